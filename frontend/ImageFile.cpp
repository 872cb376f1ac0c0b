// Image file reading and writing: scanlines or tiles a band at a time between the file and
// the world, through the host's interleaved rows (file channel order and depth mapping).
#include "ImageFile.h"

#include <OpenImageIO/color.h>
#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>
#include <OpenImageIO/strutil.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "AssociatedAlpha.h"
#include "AtomicFile.h"
#include "Compression.h"
#include "ExrLayout.h"
#include "InterleavedRows.h"
#include "PngLayout.h"
#include "UserError.h"

namespace frontend {

namespace OIIO = OIIO_NAMESPACE;

using pfhost::Depth;
using pfhost::InterleavedLayout;
using pfhost::InterleavedRows;
using pfhost::World;

namespace {

Depth depthOfFile(OIIO::TypeDesc format) {
  if (format == OIIO::TypeDesc::UINT8 || format == OIIO::TypeDesc::INT8) return Depth::Bits8;
  if (format == OIIO::TypeDesc::UINT16 || format == OIIO::TypeDesc::INT16) return Depth::Bits16;
  return Depth::Bits32;
}

bool isOpenExr(const char* formatName) { return std::string_view(formatName) == "openexr"; }

// Rows of a band for a format, 0 for the usual small band. OpenEXR compresses the chunks of
// one call (16 scanlines under its default ZIP) in parallel, so its bands hold a chunk for
// every core; the other formats encode row by row, and small bands stay in the cache.
A_long bandRowsFor(const char* formatName) {
  if (!isOpenExr(formatName)) return 0;
  return 16 * static_cast<A_long>(std::max(1u, std::thread::hardware_concurrency()));
}

// The header was read, so a decoder that fails later met a file cut short or damaged; its
// own lines follow, indented, for the detail.
UserError damaged(const std::filesystem::path& path, const std::string& detail) {
  std::string message = "cannot read '" + path.string() + "': the file is truncated or damaged";
  std::size_t start = 0;
  while (start < detail.size()) {
    const std::size_t end = std::min(detail.find('\n', start), detail.size());
    if (end > start) message += "\n  " + detail.substr(start, end - start);
    start = end + 1;
  }
  return failure(message);
}

// Refuses a size the host would not take before anything of that size is made: a header of a
// few bytes can claim gigabytes.
void checkClaimedSize(const std::filesystem::path& path, std::uint64_t width,
                      std::uint64_t height) {
  const auto limit = static_cast<std::uint64_t>(pfhost::kMaxLayerSide);
  if (width >= 1 && height >= 1 && width <= limit && height <= limit) return;
  throw failure("cannot read '" + path.string() + "': the file claims " + std::to_string(width) +
                " x " + std::to_string(height) + " pixels (accepted: 1 to " +
                std::to_string(limit) + " pixels a side)");
}

// Whether the decoder hands over premultiplied colour: asked for straight alpha, it says so of
// the files that hold it (PNG, TIFF tagged unassociated); TIFF tagged associated and what it
// premultiplies itself (WebP) and OpenEXR, premultiplied by definition, come premultiplied.
bool holdsAssociatedAlpha(const OIIO::ImageInput& in) {
  const OIIO::ImageSpec& spec = in.spec();
  return spec.alpha_channel >= 0 && spec.get_int_attribute("oiio:UnassociatedAlpha", 0) == 0;
}

// Tiled files are read a row of tiles at a time, the others in bands of scanlines.
template <pfhost::FileChannel F>
void readBands(OIIO::ImageInput& in, const std::filesystem::path& path, OIIO::TypeDesc type,
               World& world) {
  const OIIO::ImageSpec& spec = in.spec();
  const bool tiled = spec.tile_width > 0 && spec.tile_height > 0;
  const InterleavedLayout layout = InterleavedLayout::ofFile(spec.nchannels, spec.alpha_channel);
  const bool associated = holdsAssociatedAlpha(in);
  InterleavedRows<F> band(layout, spec.width, spec.height,
                          tiled ? spec.tile_height : bandRowsFor(in.format_name()));
  for (A_long y = 0; y < spec.height; y += band.rows()) {
    const A_long count = std::min(band.rows(), spec.height - y);
    const int top = spec.y + y;
    const bool read = tiled
                          ? in.read_tiles(0, 0, spec.x, spec.x + spec.width, top, top + count,
                                          spec.z, spec.z + 1, 0, spec.nchannels, type, band.data())
                          : in.read_scanlines(0, 0, top, top + count, spec.z, 0, spec.nchannels,
                                              type, band.data());
    if (!read) throw damaged(path, in.geterror());
    if (associated) {
      unpremultiplyRows(band.data(), static_cast<std::size_t>(spec.width) * count, layout.channels,
                        layout.alpha);
    }
    band.into(world, y, count, pfhost::ChannelRoute::ThroughOwnDepth);
  }
}

// The channel type written for a world depth in a format.
OIIO::TypeDesc fileTypeFor(const std::string& formatName, Depth depth) {
  if (formatName == "openexr") return OIIO::TypeDesc::FLOAT;
  if (formatName == "tiff") {
    return depth == Depth::Bits8    ? OIIO::TypeDesc::UINT8
           : depth == Depth::Bits16 ? OIIO::TypeDesc::UINT16
                                    : OIIO::TypeDesc::FLOAT;
  }
  if (formatName == "png") {
    return depth == Depth::Bits8 ? OIIO::TypeDesc::UINT8 : OIIO::TypeDesc::UINT16;
  }
  return OIIO::TypeDesc::UINT8;
}

// The OpenEXR header attribute naming the colour space of the values: OpenImageIO does not
// write its own tag into OpenEXR files, and reads them all as linear.
constexpr const char* kExrColorSpace = "colorSpace";

// Tags what the values are where it is not what the format is taken to hold untagged (linear
// light for OpenEXR, sRGB for the others), so an untagged input stays an untagged output.
void tagColorSpace(OIIO::ImageSpec& spec, const char* formatName, const std::string& name) {
  const bool exr = isOpenExr(formatName);
  if (OIIO::Strutil::iequals(name, exr ? "linear" : "sRGB")) return;
  spec.attribute("oiio:ColorSpace", name);
  if (exr) spec.attribute(kExrColorSpace, name);
}

// OpenImageIO's colour management: its own spaces, or those of an OpenColorIO configuration
// named by $OCIO.
OIIO::ColorConfig& colorConfig() {
  static OIIO::ColorConfig config;
  return config;
}

// The configuration's spelling of a colour space named in any case ("Linear" tags what
// OpenImageIO calls "linear"), or empty.
std::string colorSpaceNamed(const std::string& name) {
  for (const auto& known : colorConfig().getColorSpaceNames())
    if (OIIO::Strutil::iequals(known, name)) return known;
  return {};
}

// Converts the colour of interleaved rows between two colour spaces; alpha and the order of
// the values stay. Integer values go through float and are rounded back.
template <pfhost::FileChannel F>
void convertRows(F* values, std::size_t pixels, int channels, const OIIO::ColorProcessor& to) {
  constexpr std::size_t kChunk = 1024;
  std::vector<float> rgb(kChunk * 3);
  for (std::size_t first = 0; first < pixels; first += kChunk) {
    const std::size_t count = std::min(kChunk, pixels - first);
    F* px = values + first * channels;
    if constexpr (std::is_same_v<F, float>) {
      to.apply(px, static_cast<int>(count), 1, 3, sizeof(float), channels * sizeof(float),
               OIIO::AutoStride);
    } else {
      constexpr float kMax = std::numeric_limits<F>::max();
      for (std::size_t p = 0; p < count; ++p)
        for (int c = 0; c < 3; ++c) rgb[p * 3 + c] = px[p * channels + c] / kMax;
      to.apply(rgb.data(), static_cast<int>(count), 1, 3, sizeof(float), 3 * sizeof(float),
               OIIO::AutoStride);
      for (std::size_t p = 0; p < count; ++p)
        for (int c = 0; c < 3; ++c)
          px[p * channels + c] =
              static_cast<F>(std::clamp(rgb[p * 3 + c], 0.0f, 1.0f) * kMax + 0.5f);
    }
  }
}

// What an OpenEXR output carries of its input unchanged: the first part's channels beyond
// colour and alpha, and the further parts.
struct CarriedExtras {
  std::unique_ptr<OIIO::ImageInput> source;
  int channels = 0;           // appended after colour and alpha
  int firstChannel = 0;       // where they start in the source
  std::vector<float> values;  // `channels` a pixel, the first part's rows
  std::vector<OIIO::ImageSpec> parts;
};

// The extras of `from` for a world of its first part's size; nothing when it has none, is no
// longer readable as it was, or was rendered at another size.
std::optional<CarriedExtras> carriedExtras(const std::filesystem::path& from, const World& world,
                                           const StillMetadata& carried) {
  CarriedExtras extras;
  extras.source = OIIO::ImageInput::open(from.string());
  if (!extras.source) return std::nullopt;
  const OIIO::ImageSpec& first = extras.source->spec();
  if (first.width != world.width() || first.height != world.height()) return std::nullopt;
  // The channels beyond colour and alpha come last, as OpenImageIO orders OpenEXR's.
  const int count = static_cast<int>(carried.otherChannels.size());
  const int start = first.nchannels - count;
  const bool tail = count > 0 && start >= carried.channels &&
                    std::equal(carried.otherChannels.begin(), carried.otherChannels.end(),
                               first.channelnames.begin() + start);
  if (tail) {
    extras.channels = count;
    extras.firstChannel = start;
    extras.values.resize(first.image_pixels() * static_cast<std::size_t>(count));
    if (!extras.source->read_image(0, 0, start, first.nchannels, OIIO::TypeDesc::FLOAT,
                                   extras.values.data()))
      return std::nullopt;
  }
  for (int part = 1; extras.source->seek_subimage(part, 0); ++part) {
    // Deep parts hold a list of samples a pixel, which only the deep calls move.
    if (extras.source->spec().deep) {
      extras.parts.clear();
      break;
    }
    extras.parts.push_back(extras.source->spec());
  }
  if (extras.channels == 0 && extras.parts.empty()) return std::nullopt;
  return extras;
}

// Bands of interleaved rows to the encoder, premultiplied on the way for a format that holds
// premultiplied colour; with `extras`, their channels beside each row and their parts after.
template <pfhost::FileChannel F>
void writeAs(OIIO::ImageOutput& out, const std::filesystem::path& path, const OIIO::ImageSpec& spec,
             const World& world, bool premultiplied, const OIIO::ColorProcessor* convert,
             const CarriedExtras* extras) {
  const auto encode = [&](const std::string& name) {
    const auto fail = [&] {
      return failure("cannot write '" + path.string() + "': " + out.geterror());
    };
    std::vector<OIIO::ImageSpec> specs{spec};
    if (extras) specs.insert(specs.end(), extras->parts.begin(), extras->parts.end());
    if (!(specs.size() > 1 ? out.open(name, static_cast<int>(specs.size()), specs.data())
                           : out.open(name, spec)))
      throw fail();
    const int extraChannels = extras ? extras->channels : 0;
    const int channels = spec.nchannels - extraChannels;
    // Grey files take the red of red, green and blue rows, packed in place.
    const bool alpha = spec.alpha_channel >= 0;
    const bool grey = channels - (alpha ? 1 : 0) == 1;
    const int rowChannels = grey ? channels + 2 : channels;
    std::vector<F> wide;
    InterleavedRows<F> band(InterleavedLayout{rowChannels, alpha ? 3 : -1}, world.width(),
                            world.height(), bandRowsFor(out.format_name()));
    for (A_long y = 0; y < world.height(); y += band.rows()) {
      const A_long count = std::min(band.rows(), world.height() - y);
      band.from(world, y, count);
      if (convert) {
        convertRows(band.data(), static_cast<std::size_t>(world.width()) * count, rowChannels,
                    *convert);
      }
      const std::size_t pixels = static_cast<std::size_t>(world.width()) * count;
      if (grey) {
        F* values = band.data();
        for (std::size_t p = 0; p < pixels; ++p) {
          values[p * channels] = values[p * rowChannels];
          if (alpha) values[p * channels + 1] = values[p * rowChannels + 3];
        }
      }
      if constexpr (std::is_same_v<F, float>) {
        if (premultiplied && alpha)
          premultiplyRows(band.data(), pixels, channels, spec.alpha_channel);
      }
      const F* rows = band.data();
      if (extraChannels > 0) {
        if constexpr (std::is_same_v<F, float>) {
          wide.resize(pixels * spec.nchannels);
          const float* carried =
              extras->values.data() + static_cast<std::size_t>(y) * world.width() * extraChannels;
          for (std::size_t p = 0; p < pixels; ++p) {
            std::copy_n(band.data() + p * channels, channels, wide.data() + p * spec.nchannels);
            std::copy_n(carried + p * extraChannels, extraChannels,
                        wide.data() + p * spec.nchannels + channels);
          }
          rows = wide.data();
        }
      }
      if (!out.write_scanlines(spec.y + y, spec.y + y + count, 0, spec.format, rows)) throw fail();
    }
    // Further parts go across as the file holds them, in their own channel types.
    for (std::size_t part = 1; part < specs.size(); ++part) {
      std::vector<unsigned char> values(specs[part].image_bytes(true));
      if (!extras->source->read_image(static_cast<int>(part), 0, 0, specs[part].nchannels,
                                      OIIO::TypeUnknown, values.data()))
        throw failure("cannot carry part " + std::to_string(part + 1) + " into '" + path.string() +
                      "': " + extras->source->geterror());
      if (!out.open(name, specs[part], OIIO::ImageOutput::AppendSubimage) ||
          !out.write_image(OIIO::TypeUnknown, values.data()))
        throw fail();
    }
    if (!out.close()) throw fail();
  };
  // Encoded in memory where the format allows it, then written with every write checked: an
  // image library's own buffered file writes can lose a full disk's error at the close.
  // OpenEXR's multi-part writer puts its parts together only in a file of its own.
  const bool multiPart = extras && !extras->parts.empty();
  if (out.supports("ioproxy") && !multiPart) {
    std::vector<unsigned char> encoded;
    OIIO::Filesystem::IOVecOutput proxy(encoded);
    out.set_ioproxy(&proxy);
    encode(path.string());
    AtomicFile::write(
        path, std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
  } else {
    AtomicFile::write(path, [&](const std::filesystem::path& temp) { encode(temp.string()); });
  }
}

StillMetadata metadataOf(const OIIO::ImageSpec& spec) {
  StillMetadata m;
  const InterleavedLayout layout = InterleavedLayout::ofFile(spec.nchannels, spec.alpha_channel);
  m.hasAlpha = layout.alpha >= 0;
  m.channels = (layout.channels - (m.hasAlpha ? 1 : 0) >= 3 ? 3 : 1) + (m.hasAlpha ? 1 : 0);
  const auto number = [&](const char* name) -> std::optional<float> {
    if (const auto* v = spec.find_attribute(name, OIIO::TypeDesc::FLOAT)) return v->get_float();
    return std::nullopt;
  };
  m.xResolution = number("XResolution");
  m.yResolution = number("YResolution");
  m.pixelAspectRatio = number("PixelAspectRatio");
  m.resolutionUnit = spec.get_string_attribute("ResolutionUnit");
  m.gamma = number("oiio:Gamma");
  if (const auto* icc = spec.find_attribute("ICCProfile");
      icc && icc->type().basetype == OIIO::TypeDesc::UINT8) {
    const auto* bytes = static_cast<const unsigned char*>(icc->data());
    m.iccProfile.assign(bytes, bytes + icc->type().size() * icc->nvalues());
  }
  // OpenImageIO calls every OpenEXR linear; one written here says what it holds by name.
  m.colorSpace =
      spec.get_string_attribute(kExrColorSpace, spec.get_string_attribute("oiio:ColorSpace"));
  if (spec.x != 0 || spec.y != 0 || spec.full_x != 0 || spec.full_y != 0 ||
      spec.full_width != spec.width || spec.full_height != spec.height) {
    m.windows = StillMetadata::Windows{spec.x,      spec.y,          spec.full_x,
                                       spec.full_y, spec.full_width, spec.full_height};
  }
  const int colour = m.channels - (m.hasAlpha ? 1 : 0);
  int colourSeen = 0;
  for (int c = 0; c < spec.nchannels; ++c) {
    if (c == layout.alpha || colourSeen++ < colour) continue;
    m.otherChannels.push_back(c < static_cast<int>(spec.channelnames.size())
                                  ? spec.channelnames[c]
                                  : "channel " + std::to_string(c));
  }
  return m;
}

// Whether every pixel has red = green = blue, and whether every alpha is full.
struct WorldShades {
  bool grey = true;
  bool opaque = true;
};

WorldShades shadesOf(const World& world) {
  WorldShades shades;
  pfhost::withPixelType(world.depth(), [&]<class P>(std::type_identity<P>) {
    const auto full =
        static_cast<typename AEUtil::PixelTraits<P>::Channel>(AEUtil::PixelTraits<P>::kFull);
    for (A_long y = 0; y < world.height() && (shades.grey || shades.opaque); ++y) {
      for (A_long x = 0; x < world.width(); ++x) {
        const P& p = world.at<P>(x, y);
        shades.grey = shades.grey && p.red == p.green && p.green == p.blue;
        shades.opaque = shades.opaque && p.alpha == full;
      }
    }
  });
  return shades;
}

}  // namespace

ImageFileReader::ImageFileReader(const std::filesystem::path& path) : path_(path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw failure("cannot read '" + path.string() +
                  "': " + (std::filesystem::exists(path, ec) ? "not a file" : "no such file") +
                  " (give an existing image, sequence pattern, video or solid:WxH)");
  }
  if (const auto png = PngLayout::inspect(path)) {
    if (png->width != 0) checkClaimedSize(path, png->width, png->height);
    if (!png->fault.empty()) throw damaged(path, png->fault);
  }
  if (const auto exr = ExrLayout::inspect(path); exr && !exr->fault.empty())
    throw damaged(path, exr->fault);
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  input_ = OIIO::ImageInput::open(path.string(), &config);
  if (!input_) {
    throw failure("cannot read '" + path.string() + "': " + OIIO::geterror() +
                  " (accepted: PNG, TIFF, OpenEXR, JPEG and the other formats of OpenImageIO)");
  }
  const OIIO::ImageSpec& spec = input_->spec();
  if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0) {
    throw failure("cannot read '" + path.string() + "': the image has no pixels");
  }
  checkClaimedSize(path, static_cast<std::uint64_t>(spec.width),
                   static_cast<std::uint64_t>(spec.height));
  orientation_ = ExifOrientation::of(spec.get_int_attribute("Orientation", 1));
  width_ = orientation_.swapsSides() ? spec.height : spec.width;
  height_ = orientation_.swapsSides() ? spec.width : spec.height;
  depth_ = depthOfFile(spec.format);
  metadata_ = metadataOf(spec);
  while (input_->seek_subimage(metadata_.parts, 0)) ++metadata_.parts;
  if (!input_->seek_subimage(0, 0)) throw damaged(path, input_->geterror());
}

ImageFileReader::~ImageFileReader() = default;
ImageFileReader::ImageFileReader(ImageFileReader&&) noexcept = default;
ImageFileReader& ImageFileReader::operator=(ImageFileReader&&) noexcept = default;

World ImageFileReader::read(Depth depth) {
  const OIIO::ImageSpec& spec = input_->spec();
  World world(spec.width, spec.height, depth);
  switch (depth_) {
    case Depth::Bits8: readBands<std::uint8_t>(*input_, path_, OIIO::TypeDesc::UINT8, world); break;
    case Depth::Bits16:
      readBands<std::uint16_t>(*input_, path_, OIIO::TypeDesc::UINT16, world);
      break;
    case Depth::Bits32: readBands<float>(*input_, path_, OIIO::TypeDesc::FLOAT, world); break;
  }
  return orientation_.turnsNothing() ? world : orientation_.apply(world);
}

World readImageFile(const std::filesystem::path& path, std::optional<Depth> depth) {
  ImageFileReader reader(path);
  return reader.read(depth.value_or(reader.depth()));
}

bool isWritableImageName(const std::filesystem::path& path) {
  return path.has_extension() && OIIO::ImageOutput::create(path.string()) != nullptr;
}

std::vector<std::string> notKeptOnWriting(const StillMetadata& carried,
                                          const std::filesystem::path& output, bool stillOutput,
                                          bool atInputSize) {
  std::vector<std::string> notes;
  auto out =
      stillOutput && output.has_extension() ? OIIO::ImageOutput::create(output.string()) : nullptr;
  const bool exr = out && isOpenExr(out->format_name());
  // OpenEXR takes the further channels and parts along when the render has the input's size.
  const bool carriesAlong = exr && atInputSize;
  if (carried.windows && !exr) {
    const auto& w = *carried.windows;
    notes.push_back("the data window at " + std::to_string(w.x) + "," + std::to_string(w.y) +
                    " of the display window " + std::to_string(w.fullWidth) + " x " +
                    std::to_string(w.fullHeight) + " at " + std::to_string(w.fullX) + "," +
                    std::to_string(w.fullY) +
                    " is not kept: the output holds the data window's pixels (write .exr to "
                    "keep both windows)");
  }
  if (!carried.otherChannels.empty() && !carriesAlong) {
    std::string names;
    for (const auto& name : carried.otherChannels) names += (names.empty() ? "" : ", ") + name;
    notes.push_back("the channel" + std::string(carried.otherChannels.size() > 1 ? "s " : " ") +
                    names + " beyond colour and alpha " +
                    (carried.otherChannels.size() > 1 ? "are" : "is") + " not written");
  }
  if (carried.parts > 1 && !carriesAlong) {
    notes.push_back("only the first of the input's " + std::to_string(carried.parts) +
                    " parts is rendered and written");
  }
  return notes;
}

bool isKnownColorSpace(const std::string& name) { return !colorSpaceNamed(name).empty(); }

std::string knownColorSpaces() {
  std::string names;
  for (const auto& name : colorConfig().getColorSpaceNames())
    names += (names.empty() ? "" : ", ") + name;
  return names;
}

bool imageHoldsAlpha(const std::filesystem::path& path) {
  const auto out = path.has_extension() ? OIIO::ImageOutput::create(path.string()) : nullptr;
  return out && out->supports("alpha");
}

void writeImageFile(const std::filesystem::path& path, const World& world,
                    const std::string& compression, const StillMetadata* carried,
                    const std::string& convertTo, const std::filesystem::path* carryFrom) {
  auto out = path.has_extension() ? OIIO::ImageOutput::create(path.string()) : nullptr;
  if (!out) {
    throw usageError("cannot write '" + path.string() + "': unknown image extension '" +
                     path.extension().string() +
                     "' (use .png, .tif, .exr, .jpg, a sequence pattern or a video file)");
  }
  // The JPEG library ends the process on an image it cannot hold, even when encoding to
  // memory, so the one such limit it has is checked here.
  constexpr A_long kMaxJpegSide = 65500;
  if (std::string_view(out->format_name()) == "jpeg" &&
      (world.width() > kMaxJpegSide || world.height() > kMaxJpegSide)) {
    throw failure("cannot write '" + path.string() + "': the image is " +
                  std::to_string(world.width()) + " x " + std::to_string(world.height()) +
                  " pixels and JPEG holds at most " + std::to_string(kMaxJpegSide) +
                  " a side (write .png, .tif or .exr)");
  }
  const OIIO::TypeDesc type = fileTypeFor(out->format_name(), world.depth());
  const WorldShades shades = carried ? shadesOf(world) : WorldShades{false, false};
  const bool grey = carried && carried->channels <= 2 && shades.grey;
  const bool alpha = out->supports("alpha") && !(carried && !carried->hasAlpha && shades.opaque);
  const int channels = (grey ? 1 : 3) + (alpha ? 1 : 0);
  OIIO::ImageSpec spec(world.width(), world.height(), channels, type);
  // OpenEXR colour is premultiplied by definition; the other formats are written straight and
  // tagged so.
  const bool premultiplied = isOpenExr(out->format_name());
  if (alpha) {
    spec.alpha_channel = channels - 1;
    if (!premultiplied) spec.attribute("oiio:UnassociatedAlpha", 1);
  }
  applyCompression(spec, out->format_name(), compression);
  if (grey)
    spec.channelnames = alpha ? std::vector<std::string>{"Y", "A"} : std::vector<std::string>{"Y"};
  if (carried && carried->windows && isOpenExr(out->format_name()) && world.width() == spec.width &&
      world.height() == spec.height) {
    const auto& w = *carried->windows;
    spec.x = w.x;
    spec.y = w.y;
    spec.full_x = w.fullX;
    spec.full_y = w.fullY;
    spec.full_width = w.fullWidth;
    spec.full_height = w.fullHeight;
  }
  if (carried) {
    if (carried->xResolution) spec.attribute("XResolution", *carried->xResolution);
    if (carried->yResolution) spec.attribute("YResolution", *carried->yResolution);
    if (!carried->resolutionUnit.empty()) spec.attribute("ResolutionUnit", carried->resolutionUnit);
    if (carried->pixelAspectRatio) spec.attribute("PixelAspectRatio", *carried->pixelAspectRatio);
    // The PNG writer writes a gAMA chunk for a colour space named by its gamma.
    // A conversion tags the space it converts into instead.
    if (carried->gamma && convertTo.empty()) {
      spec.attribute("oiio:Gamma", *carried->gamma);
      tagColorSpace(spec, out->format_name(),
                    OIIO::Strutil::fmt::format("Gamma{:g}", *carried->gamma));
    } else if (!carried->colorSpace.empty() && convertTo.empty()) {
      tagColorSpace(spec, out->format_name(), carried->colorSpace);
    }
    if (!carried->iccProfile.empty()) {
      spec.attribute("ICCProfile",
                     OIIO::TypeDesc(OIIO::TypeDesc::UINT8, carried->iccProfile.size()),
                     carried->iccProfile.data());
    }
  }
  OIIO::ColorProcessorHandle convert;
  if (!convertTo.empty()) {
    const std::string tagged =
        carried && !carried->colorSpace.empty() ? carried->colorSpace : std::string("sRGB");
    const std::string from = colorSpaceNamed(tagged);
    const std::string to = colorSpaceNamed(convertTo);
    if (from.empty() || to.empty()) {
      throw failure("cannot convert '" + path.string() + "' from " + tagged + " to " + convertTo +
                    ": " + (from.empty() ? tagged : convertTo) +
                    " is no colour space OpenImageIO knows (known: " + knownColorSpaces() + ")");
    }
    {
      static std::mutex creating;
      const std::lock_guard lock(creating);
      convert = colorConfig().createColorProcessor(from, to);
      if (!convert) {
        throw failure("cannot convert '" + path.string() + "' from " + from + " to " + to + ": " +
                      colorConfig().geterror());
      }
    }
    tagColorSpace(spec, out->format_name(), to);
  }
  std::optional<CarriedExtras> extras;
  if (carried && carryFrom && isOpenExr(out->format_name()) &&
      (!carried->otherChannels.empty() || carried->parts > 1))
    extras = carriedExtras(*carryFrom, world, *carried);
  if (extras && extras->channels > 0) {
    const OIIO::ImageSpec& from = extras->source->spec(0, 0);
    std::vector<OIIO::TypeDesc> formats(static_cast<std::size_t>(spec.nchannels), type);
    for (int c = extras->firstChannel; c < from.nchannels; ++c) {
      spec.channelnames.push_back(from.channelnames[c]);
      formats.push_back(from.channelformat(c));
      if (c == from.z_channel) spec.z_channel = spec.nchannels;
      ++spec.nchannels;
    }
    spec.channelformats = formats;
  }
  const CarriedExtras* carriedAlong = extras ? &*extras : nullptr;
  if (type == OIIO::TypeDesc::UINT8) {
    writeAs<std::uint8_t>(*out, path, spec, world, premultiplied, convert.get(), carriedAlong);
  } else if (type == OIIO::TypeDesc::UINT16) {
    writeAs<std::uint16_t>(*out, path, spec, world, premultiplied, convert.get(), carriedAlong);
  } else {
    writeAs<float>(*out, path, spec, world, premultiplied, convert.get(), carriedAlong);
  }
}

}  // namespace frontend
