// Compression choices of the still formats and their defaults.
#include "Compression.h"

#include <algorithm>
#include <array>
#include <span>

#include "UserError.h"

namespace frontend {

namespace {

struct FormatCompression {
  std::string_view format;  // OpenImageIO's name of the writer
  std::string_view label;   // for messages and the help
  std::array<std::string_view, 2> extensions;
  std::span<const std::string_view> values;
  std::string_view fallback;  // the default, chosen by the time and size of 1080p frames
};

constexpr std::string_view kPngLevels[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::string_view kTiffCodecs[] = {"none", "lzw", "zip", "packbits"};
// Only the codecs that keep float pixels exactly: pxr24, b44 and dwa round them.
constexpr std::string_view kExrCodecs[] = {"none", "rle", "zips", "zip", "piz"};

constexpr FormatCompression kFormats[] = {
    {"png", "PNG", {".png", ".png"}, kPngLevels, "6"},
    {"tiff", "TIFF", {".tif", ".tiff"}, kTiffCodecs, "zip"},
    {"openexr", "OpenEXR", {".exr", ".exr"}, kExrCodecs, "zip"},
};

std::string joined(std::span<const std::string_view> values) {
  std::string text;
  for (std::string_view v : values) text += (text.empty() ? "" : ", ") + std::string(v);
  return text;
}

const FormatCompression* byFormat(std::string_view format) {
  for (const FormatCompression& f : kFormats)
    if (f.format == format) return &f;
  return nullptr;
}

const FormatCompression* byExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const FormatCompression& f : kFormats)
    if (std::find(f.extensions.begin(), f.extensions.end(), ext) != f.extensions.end()) return &f;
  return nullptr;
}

}  // namespace

std::string compressionHelp() {
  std::string text;
  for (const FormatCompression& f : kFormats) {
    text += (text.empty() ? "" : "\n") + std::string(f.label) + ": " +
            (f.format == "png" ? std::string("zlib level 0-9") : joined(f.values)) + " (default " +
            std::string(f.fallback) + ")";
  }
  return text;
}

void checkCompression(const std::filesystem::path& output, const std::string& value) {
  const FormatCompression* f = byExtension(output);
  if (f == nullptr)
    throw usageError("bad --compression '" + value + "': '" + output.string() +
                     "' takes none (it applies to .png, .tif and .exr outputs)");
  if (std::find(f->values.begin(), f->values.end(), value) == f->values.end())
    throw usageError("bad --compression '" + value + "' for " + std::string(f->label) +
                     " (give one of " + joined(f->values) + ")");
}

void applyCompression(OIIO::ImageSpec& spec, std::string_view formatName,
                      const std::string& value) {
  const FormatCompression* f = byFormat(formatName);
  if (f == nullptr) return;
  const std::string chosen = value.empty() ? std::string(f->fallback) : value;
  if (f->format == "png") {
    spec.attribute("compression", "zip:" + chosen);
    spec.attribute("png:compressionLevel", std::stoi(chosen));
  } else {
    spec.attribute("compression", chosen);
  }
}

}  // namespace frontend
