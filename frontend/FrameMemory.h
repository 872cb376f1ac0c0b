// The memory a frame takes to render, weighed against what the machine gives the process
// before any world of that size is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "World.h"

namespace frontend {

// Worlds of the frame's size a render holds at once: the input, the effect's dot layer, the
// output and the rows handed to the encoder.
inline constexpr int kWorldsPerFrame = 4;

// Physical memory, lowered by the process's address-space and data limits and by its control
// group's memory limit where those are set.
std::uint64_t usableMemory();

// Frames a sequence may have in flight at once within `budget` bytes, each counted at
// kWorldsPerFrame worlds of its size and depth; at least 1.
std::size_t framesWithin(std::uint64_t budget, std::int32_t width, std::int32_t height,
                         pfhost::Depth depth);

// Throws UserError (exit 1) naming `what` (the input as given), the frame's size and depth, what
// `worlds` worlds of it take and what the machine has, when that is more than usableMemory().
void checkFrameMemory(const std::string& what, std::int32_t width, std::int32_t height,
                      pfhost::Depth depth, int worlds);

}  // namespace frontend
