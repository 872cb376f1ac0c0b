// The header layout of an OpenEXR file, walked before the library reads it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace frontend {

// Whether every attribute of the file's headers fits in the file. The OpenEXR library makes
// room for the size an attribute claims before it reads the value, so a few damaged bytes can
// make it allocate gigabytes; such a file is told apart here from the sizes alone.
struct ExrLayout {
  std::string fault;  // empty when the headers fit, else the attribute that does not and where

  // Nothing when the file does not start with the OpenEXR magic number (or cannot be opened:
  // the image reader then says why).
  static std::optional<ExrLayout> inspect(const std::filesystem::path& path);
};

}  // namespace frontend
