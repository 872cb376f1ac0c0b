// Image file reading and writing, converting between file channel order (red, green, blue,
// alpha) and world order (alpha, red, green, blue) only here.
#include "ImageFile.h"

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>

#include <string>
#include <system_error>
#include <vector>

#include "AtomicFile.h"
#include "CliError.h"

namespace cli {

namespace OIIO = OIIO_NAMESPACE;

namespace {

Depth depthOfFile(OIIO::TypeDesc format) {
  if (format == OIIO::TypeDesc::UINT8 || format == OIIO::TypeDesc::INT8) return Depth::Eight;
  if (format == OIIO::TypeDesc::UINT16 || format == OIIO::TypeDesc::INT16) return Depth::Sixteen;
  return Depth::Float;
}

template <class FileChannel, AEUtil::HostPixel P>
void fromFile(const std::vector<FileChannel>& buffer, const OIIO::ImageSpec& spec, Image& image) {
  using Map = ChannelMap<P>;
  const auto channel = [](FileChannel v) {
    if constexpr (std::is_same_v<FileChannel, std::uint8_t>)
      return Map::fromFile8(v);
    else if constexpr (std::is_same_v<FileChannel, std::uint16_t>)
      return Map::fromFile16(v);
    else
      return Map::fromFileFloat(v);
  };
  const int n = spec.nchannels;
  const int alpha = spec.alpha_channel >= 0 && spec.alpha_channel < n ? spec.alpha_channel
                    : (n == 2 || n >= 4)                              ? (n == 2 ? 1 : 3)
                                                                      : -1;
  const bool grey = n < 3;
  const auto full = static_cast<typename Map::Channel>(AEUtil::PixelTraits<P>::kFull);
  for (std::int32_t y = 0; y < image.height(); ++y) {
    const FileChannel* row = buffer.data() + static_cast<std::size_t>(y) * image.width() * n;
    for (std::int32_t x = 0; x < image.width(); ++x) {
      const FileChannel* px = row + static_cast<std::size_t>(x) * n;
      P& out = image.at<P>(x, y);
      out.red = channel(px[0]);
      out.green = grey ? out.red : channel(px[1]);
      out.blue = grey ? out.red : channel(px[2]);
      out.alpha = alpha >= 0 ? channel(px[alpha]) : full;
    }
  }
}

template <class FileChannel>
Image readAs(OIIO::ImageInput& in, const std::filesystem::path& path, OIIO::TypeDesc type) {
  const OIIO::ImageSpec& spec = in.spec();
  std::vector<FileChannel> buffer(static_cast<std::size_t>(spec.width) * spec.height *
                                  spec.nchannels);
  if (!in.read_image(0, 0, 0, spec.nchannels, type, buffer.data())) {
    throw failure("cannot read '" + path.string() + "': " + in.geterror());
  }
  Image image(spec.width, spec.height, depthOfFile(spec.format));
  withDepth(image.depth(),
            [&]<class P>(std::type_identity<P>) { fromFile<FileChannel, P>(buffer, spec, image); });
  return image;
}

// The channel type written for a world depth in a format.
OIIO::TypeDesc fileTypeFor(const std::string& formatName, Depth depth) {
  if (formatName == "openexr") return OIIO::TypeDesc::FLOAT;
  if (formatName == "tiff") {
    return depth == Depth::Eight     ? OIIO::TypeDesc::UINT8
           : depth == Depth::Sixteen ? OIIO::TypeDesc::UINT16
                                     : OIIO::TypeDesc::FLOAT;
  }
  if (formatName == "png") {
    return depth == Depth::Eight ? OIIO::TypeDesc::UINT8 : OIIO::TypeDesc::UINT16;
  }
  return OIIO::TypeDesc::UINT8;
}

template <class FileChannel, AEUtil::HostPixel P>
std::vector<FileChannel> toFile(const Image& image, int channels) {
  using Map = ChannelMap<P>;
  const auto channel = [](typename Map::Channel v) {
    if constexpr (std::is_same_v<FileChannel, std::uint8_t>)
      return Map::toFile8(v);
    else if constexpr (std::is_same_v<FileChannel, std::uint16_t>)
      return Map::toFile16(v);
    else
      return Map::toFileFloat(v);
  };
  std::vector<FileChannel> buffer(static_cast<std::size_t>(image.width()) * image.height() *
                                  channels);
  FileChannel* out = buffer.data();
  for (std::int32_t y = 0; y < image.height(); ++y) {
    for (std::int32_t x = 0; x < image.width(); ++x) {
      const P& p = image.at<P>(x, y);
      *out++ = channel(p.red);
      *out++ = channel(p.green);
      *out++ = channel(p.blue);
      if (channels == 4) *out++ = channel(p.alpha);
    }
  }
  return buffer;
}

template <class FileChannel>
void writeAs(OIIO::ImageOutput& out, const std::filesystem::path& path, OIIO::ImageSpec& spec,
             const Image& image) {
  const auto buffer = withDepth(image.depth(), [&]<class P>(std::type_identity<P>) {
    return toFile<FileChannel, P>(image, spec.nchannels);
  });
  const auto encode = [&](const std::string& name) {
    if (!out.open(name, spec) || !out.write_image(spec.format, buffer.data()) || !out.close())
      throw failure("cannot write '" + path.string() + "': " + out.geterror());
  };
  // Encoded in memory where the format allows it, then written with every write checked: an
  // image library's own buffered file writes can lose a full disk's error at the close.
  if (out.supports("ioproxy")) {
    std::vector<unsigned char> encoded;
    OIIO::Filesystem::IOVecOutput proxy(encoded);
    out.set_ioproxy(&proxy);
    encode(path.string());
    AtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(encoded.data()),
                                             encoded.size()));
  } else {
    AtomicFile::write(path, [&](const std::filesystem::path& temp) { encode(temp.string()); });
  }
}

}  // namespace

Image readImageFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw failure("cannot read '" + path.string() +
                  "': " + (std::filesystem::exists(path, ec) ? "not a file" : "no such file") +
                  " (give an existing image, sequence pattern, video or solid:WxH)");
  }
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  auto in = OIIO::ImageInput::open(path.string(), &config);
  if (!in) {
    throw failure("cannot read '" + path.string() + "': " + OIIO::geterror() +
                  " (accepted: PNG, TIFF, OpenEXR, JPEG and the other formats of OpenImageIO)");
  }
  const OIIO::ImageSpec& spec = in->spec();
  if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0) {
    throw failure("cannot read '" + path.string() + "': the image has no pixels");
  }
  switch (depthOfFile(spec.format)) {
    case Depth::Eight:
      return readAs<std::uint8_t>(*in, path, OIIO::TypeDesc::UINT8);
    case Depth::Sixteen:
      return readAs<std::uint16_t>(*in, path, OIIO::TypeDesc::UINT16);
    case Depth::Float:
      break;
  }
  return readAs<float>(*in, path, OIIO::TypeDesc::FLOAT);
}

bool isWritableImageName(const std::filesystem::path& path) {
  return path.has_extension() && OIIO::ImageOutput::create(path.string()) != nullptr;
}

void writeImageFile(const std::filesystem::path& path, const Image& image) {
  auto out = path.has_extension() ? OIIO::ImageOutput::create(path.string()) : nullptr;
  if (!out) {
    throw usageError("cannot write '" + path.string() + "': unknown image extension '" +
                     path.extension().string() +
                     "' (use .png, .tif, .exr, .jpg, a sequence pattern or a video file)");
  }
  const OIIO::TypeDesc type = fileTypeFor(out->format_name(), image.depth());
  const int channels = out->supports("alpha") ? 4 : 3;
  OIIO::ImageSpec spec(image.width(), image.height(), channels, type);
  if (channels == 4) {
    spec.alpha_channel = 3;
    spec.attribute("oiio:UnassociatedAlpha", 1);
  }
  if (type == OIIO::TypeDesc::UINT8) {
    writeAs<std::uint8_t>(*out, path, spec, image);
  } else if (type == OIIO::TypeDesc::UINT16) {
    writeAs<std::uint16_t>(*out, path, spec, image);
  } else {
    writeAs<float>(*out, path, spec, image);
  }
}

}  // namespace cli
