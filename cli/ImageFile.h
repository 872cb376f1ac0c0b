// Still image files through OpenImageIO, with straight (unassociated) alpha both ways.
#pragma once

#include <filesystem>

#include "Image.h"

namespace cli {

// Reads the first subimage at the file's own depth: 8-bit files at 8, 16-bit at 16, anything
// else (half, float, 32-bit integers) at 32. Grey becomes red = green = blue; a missing alpha
// is full. Throws CliError (exit 1) naming the file when it cannot be read.
Image readImageFile(const std::filesystem::path& path);

// Writes the image in the format its extension names, at the nearest depth the format holds
// (PNG 8 or 16, JPEG 8, TIFF 8, 16 or float, OpenEXR float). Formats without alpha get RGB.
// The file appears whole or not at all. Throws CliError: exit 2 for an unknown extension,
// 1 for a failed write.
void writeImageFile(const std::filesystem::path& path, const Image& image);

// True when OpenImageIO has a writer for the path's extension.
bool isWritableImageName(const std::filesystem::path& path);

}  // namespace cli
