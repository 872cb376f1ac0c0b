// Still image files through OpenImageIO, read into host worlds in the straight alpha the effect
// works in and written straight from them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <OpenImageIO/oiioversion.h>

#include "ExifOrientation.h"
#include "World.h"

OIIO_NAMESPACE_BEGIN
class ImageInput;
OIIO_NAMESPACE_END

namespace frontend {

// What a still holds besides its pixels, carried from an input file to a still output.
struct StillMetadata {
  int channels = 4;  // the file's: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
  bool hasAlpha = true;
  std::optional<float> xResolution, yResolution;  // pixels per resolutionUnit
  std::optional<float> pixelAspectRatio;          // the writers derive one resolution from it
  std::string resolutionUnit;                     // "in", "cm" or "none"
  std::optional<float> gamma;                     // a PNG's gAMA, as OpenImageIO gives it
  std::vector<unsigned char> iccProfile;
  // What the values are, as OpenImageIO names it ("sRGB", "Linear", "Rec709", "GammaX.Y"); the
  // effect changes no encoding, so an output is tagged with the input's.
  std::string colorSpace;
  // An OpenEXR picture whose data window is not its display window: the frame holds the data
  // window's pixels, and both windows go to an OpenEXR output.
  struct Windows {
    int x = 0, y = 0;  // the data window's corner
    int fullX = 0, fullY = 0, fullWidth = 0, fullHeight = 0;
  };
  std::optional<Windows> windows;
  std::vector<std::string> otherChannels;  // beyond colour and alpha (Z, for one), not rendered
  int parts = 1;                           // subimages or OpenEXR parts; the first is rendered
};

// An image file opened for its first subimage: the size and depth are known at once, the
// pixels are decoded by read(). Grey becomes red = green = blue; a missing alpha is full.
// Premultiplied colour (OpenEXR, TIFF tagged associated, WebP) is divided by its alpha. A picture
// tagged with an EXIF orientation (JPEG from cameras and phones) is turned as viewers show it, and
// its size is the turned one.
class ImageFileReader {
 public:
  // Throws UserError (exit 1) naming the file when it is missing, not a readable image, cut
  // short (PNG chunks are walked first), or claims more than the host's 32767 pixels a side.
  // Nothing of the claimed size is allocated before read().
  explicit ImageFileReader(const std::filesystem::path& path);
  ~ImageFileReader();
  ImageFileReader(ImageFileReader&&) noexcept;
  ImageFileReader& operator=(ImageFileReader&&) noexcept;

  std::int32_t width() const noexcept { return width_; }
  std::int32_t height() const noexcept { return height_; }
  // The file's own depth: 8-bit files 8, 16-bit 16, anything else (half, float, 32-bit
  // integers) 32.
  pfhost::Depth depth() const noexcept { return depth_; }
  const StillMetadata& metadata() const noexcept { return metadata_; }

  // The pixels at `depth`, decoded a band of rows at a time into the world. At another depth
  // than the file's own, values are those of the own depth converted. Throws UserError (exit 1).
  pfhost::World read(pfhost::Depth depth);

 private:
  std::filesystem::path path_;
  std::unique_ptr<OIIO_NAMESPACE::ImageInput> input_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  pfhost::Depth depth_ = pfhost::Depth::Bits8;
  ExifOrientation orientation_;
  StillMetadata metadata_;
};

// The whole file at `depth`, by default its own. Throws UserError (exit 1).
pfhost::World readImageFile(const std::filesystem::path& path,
                            std::optional<pfhost::Depth> depth = std::nullopt);

// What writing `output` with `carried` cannot keep of the input, a line each ("the depth
// channel Z is not written"): for the user to be told once before the work starts.
std::vector<std::string> notKeptOnWriting(const StillMetadata& carried,
                                          const std::filesystem::path& output, bool stillOutput,
                                          bool atInputSize);

// Whether OpenImageIO converts between `name` and the usual spaces (its own: linear, sRGB,
// Rec709; more with an OpenColorIO configuration in $OCIO).
bool isKnownColorSpace(const std::string& name);
// The spaces offered in messages.
std::string knownColorSpaces();

// Writes the world in the format its extension names, at the nearest depth the format holds
// (PNG 8 or 16, JPEG 8, TIFF 8, 16 or float, OpenEXR float), a band of rows at a time.
// Formats without alpha get RGB; OpenEXR gets premultiplied colour, the others straight.
// `compression` is a value checkCompression took, or empty for the format's default. With
// `carried`, an input's metadata goes along where the format holds it: resolution, gamma and
// ICC profile; a grey input stays grey while the render is grey, and an input without alpha gets
// none while the render is opaque; its colour space tag and, into OpenEXR, its data and display
// windows; with `carryFrom`, the file the world was rendered from, also that file's channels
// beyond colour and alpha and its further parts, unchanged, while the world has the size of its
// first part. With `convertTo`, colour is converted from the input's space (sRGB when it names
// none) into that one and tagged so. The file appears whole or not at all. Throws UserError: exit 2
// for an unknown extension, 1 for a failed write.
void writeImageFile(const std::filesystem::path& path, const pfhost::World& world,
                    const std::string& compression = {}, const StillMetadata* carried = nullptr,
                    const std::string& convertTo = {},
                    const std::filesystem::path* carryFrom = nullptr);

// True when OpenImageIO has a writer for the path's extension.
bool isWritableImageName(const std::filesystem::path& path);
// Whether the image format of `path` holds an alpha channel (JPEG does not).
bool imageHoldsAlpha(const std::filesystem::path& path);

}  // namespace frontend
