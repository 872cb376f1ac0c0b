// Uploads told apart by their content: OpenImageIO for pictures, ffprobe for clips.
#include "UploadCheck.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "AtomicFile.h"
#include "FrameMemory.h"
#include "ImageFile.h"
#include "UserError.h"
#include "VideoPipe.h"

namespace frontend {

namespace {

constexpr const char* kAccepted =
    "give a picture (PNG, JPEG, TIFF, OpenEXR, WebP, ...) or a clip (MP4, MOV, MKV, WebM, ...)";

std::string megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

// The usual extension of an OpenImageIO format, so that the kept file says what it is.
std::string pictureExtension(std::string format) {
  if (format == "jpeg") return ".jpg";
  if (format == "tiff") return ".tif";
  if (format == "openexr") return ".exr";
  std::transform(format.begin(), format.end(), format.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return "." + format;
}

// The format OpenImageIO finds in the file's content, or empty.
std::string pictureFormat(const std::filesystem::path& file) {
  auto in = OIIO::ImageInput::open(file.string());
  if (!in) {
    OIIO::geterror();  // the library keeps the last error per thread: clear it
    return {};
  }
  return in->format_name();
}

void checkSize(const std::string& name, std::int64_t width, std::int64_t height) {
  const std::int64_t limit = pfhost::kMaxLayerSide;
  if (width < 1 || height < 1 || width > limit || height > limit)
    throw usageError("'" + name + "' claims " + std::to_string(width) + " x " +
                     std::to_string(height) + " pixels (accepted: 1 to " + std::to_string(limit) +
                     " pixels a side)");
}

// The failures of the checks below are the upload's: they carry the usage status and name the
// file as the user gave it.
template <class Check>
auto asRefusal(const std::filesystem::path& probe, const std::string& name, Check check) {
  try {
    return check();
  } catch (const UserError& e) {
    std::string message = e.what();
    const std::string quotedProbe = "'" + probe.string() + "'";
    for (std::size_t at = 0; (at = message.find(quotedProbe, at)) != std::string::npos;)
      message.replace(at, quotedProbe.size(), "'" + name + "'");
    throw usageError(message);
  }
}

}  // namespace

UploadedMedia checkUpload(std::string_view bytes, const std::string& name,
                          const std::filesystem::path& folder, const std::string& stem,
                          std::size_t maxBytes) {
  if (bytes.size() > maxBytes)
    throw usageError("'" + name + "' is " + megabytes(bytes.size()) +
                     ", more than the studio takes (uploads up to " + megabytes(maxBytes) + ")");
  if (bytes.empty()) throw usageError("'" + name + "' is empty (" + kAccepted + ")");

  // Looked at under a name without an extension, so that only the content decides.
  const std::filesystem::path probe = folder / (stem + ".upload");
  AtomicFile::write(probe, bytes);
  struct Removal {
    std::filesystem::path path;
    ~Removal() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove(path, ignored);
    }
  } removal{probe};

  UploadedMedia media;
  pfhost::Depth depth = pfhost::Depth::Bits8;
  const std::string format = pictureFormat(probe);
  if (!format.empty()) {
    const ImageFileReader reader = asRefusal(probe, name, [&] { return ImageFileReader(probe); });
    media.width = reader.width();
    media.height = reader.height();
    depth = reader.depth();
    media.file = folder / (stem + pictureExtension(format));
  } else {
    VideoInfo info;
    try {
      info = probeVideo(probe);
    } catch (const UserError&) {
      throw usageError("'" + name + "' is neither a picture nor a clip (" + kAccepted + ")");
    }
    checkSize(name, info.width, info.height);
    media.kind = UploadedMedia::Kind::Clip;
    media.width = info.width;
    media.height = info.height;
    media.frameCount = info.frameCount;
    media.hasAudio = info.hasAudio;
    // ffmpeg reads by content; the extension only marks the file as a clip.
    const std::filesystem::path given(name);
    media.file = folder / (stem + (isVideoName(given) ? given.extension().string() : ".mkv"));
  }
  asRefusal(probe, name, [&] {
    checkFrameMemory(name, media.width, media.height, depth, kWorldsPerFrame);
    return 0;
  });
  std::error_code ec;
  std::filesystem::rename(probe, media.file, ec);
  if (ec) throw failure("cannot keep '" + name + "' in '" + folder.string() + "': " + ec.message());
  removal.path.clear();
  return media;
}

}  // namespace frontend
