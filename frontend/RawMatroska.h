// Raw frames with their timestamps as a Matroska stream, the least that ffmpeg reads from a
// pipe: one video track of uncompressed RGBA, one cluster per frame.
#pragma once

#include <cstdint>
#include <string>

namespace frontend {

// The stream's start: the EBML header, a segment of unknown size and the track. Timestamps
// are in microseconds. `deep` frames are rgba64le, the others rgba.
std::string rawMatroskaHeader(std::int32_t width, std::int32_t height, bool deep);

// What goes before a frame's `frameBytes` bytes: its cluster, timestamp and block header.
std::string rawMatroskaFrame(std::int64_t microseconds, std::size_t frameBytes);

}  // namespace frontend
