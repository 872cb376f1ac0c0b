// The chunk layout of a PNG file, walked before a decoder reads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace frontend {

// What the chunks of a PNG file say without decoding them: the size its header claims and
// whether each chunk is whole, from the signature to the end chunk or the end of the file. The PNG
// library reports a cut file from deep inside its decoder and prints its own lines on the way, so a
// file that ends early is told apart here first, from the chunk lengths alone.
struct PngLayout {
  std::uint32_t width = 0;  // from the header chunk; 0 when there is none
  std::uint32_t height = 0;
  std::string fault;  // empty when the chunks are whole, else what is cut and where

  // Nothing when the file does not start with the PNG signature (or cannot be opened: the
  // image reader then says why).
  static std::optional<PngLayout> inspect(const std::filesystem::path& path);
};

}  // namespace frontend
