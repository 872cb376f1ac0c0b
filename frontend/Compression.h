// How a still file's pixels are packed. Every choice is lossless: PNG's zlib level, TIFF's and
// OpenEXR's codec.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <OpenImageIO/imageio.h>

namespace frontend {

// The --compression values, per format, and the default of each.
std::string compressionHelp();

// Checks a --compression value against the output's extension; throws UserError (exit 2)
// naming what that format accepts, or that the output takes none.
void checkCompression(const std::filesystem::path& output, const std::string& value);

// Sets the compression an ImageSpec asks of a writer of `formatName`: `value`, already
// checked, or the format's default when empty.
void applyCompression(OIIO::ImageSpec& spec, std::string_view formatName, const std::string& value);

}  // namespace frontend
