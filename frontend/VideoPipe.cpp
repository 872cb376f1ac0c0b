// ffprobe for the stream description, ffmpeg for decoding and encoding.
#include "VideoPipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "InterleavedRows.h"
#include "JsonDocument.h"
#include "UserError.h"

namespace frontend {

namespace {

std::string lowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

double parseRate(const std::string& text) {
  const std::size_t slash = text.find('/');
  const double num = std::strtod(text.c_str(), nullptr);
  const double den =
      slash == std::string::npos ? 1.0 : std::strtod(text.c_str() + slash + 1, nullptr);
  return den > 0.0 ? num / den : 0.0;
}

std::string fileArg(const std::filesystem::path& path) { return "file:" + path.string(); }

std::string numberArg(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

// Frames over the pipe are rgba or rgba64le, red first; this machine's order is little-endian.
template <pfhost::FileChannel F>
bool readFrame(Subprocess& ffmpeg, const std::filesystem::path& path, pfhost::World& frame) {
  pfhost::InterleavedRows<F> band(pfhost::InterleavedLayout{}, frame.width(), frame.height());
  for (A_long y = 0; y < frame.height(); y += band.rows()) {
    const A_long count = std::min(band.rows(), frame.height() - y);
    std::size_t got = 0;
    if (!ffmpeg.readAll(band.data(), band.bytes(count), got)) {
      const int status = ffmpeg.wait();
      if (status != 0 || got != 0 || y != 0) {
        const std::string message = ffmpeg.errorOutput();
        throw failure("cannot read '" + path.string() +
                      "': " + (message.empty() ? "the video ends inside a frame" : message));
      }
      return false;
    }
    band.into(frame, y, count, pfhost::ChannelRoute::Direct);
  }
  return true;
}

template <pfhost::FileChannel F>
bool writeFrame(Subprocess& ffmpeg, const pfhost::World& frame) {
  pfhost::InterleavedRows<F> band(pfhost::InterleavedLayout{}, frame.width(), frame.height());
  for (A_long y = 0; y < frame.height(); y += band.rows()) {
    const A_long count = std::min(band.rows(), frame.height() - y);
    band.from(frame, y, count);
    if (!ffmpeg.writeAll(band.data(), band.bytes(count))) return false;
  }
  return true;
}

std::string rateArg(double fps) {
  const auto [num, den] = frameRateRational(fps);
  return std::to_string(num) + "/" + std::to_string(den);
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> frameRateRational(double fps) {
  const double whole = std::round(fps);
  if (std::fabs(fps - whole) < 1e-9) return {static_cast<std::uint32_t>(whole), 1};
  // NTSC rates: 23.976, 29.97, 59.94 and the like are n * 1000 / 1001.
  const double ntsc = std::round(fps * 1.001);
  if (std::fabs(fps * 1.001 - ntsc) < 1e-3) {
    return {static_cast<std::uint32_t>(ntsc * 1000), 1001};
  }
  return {static_cast<std::uint32_t>(std::lround(fps * 1000.0)), 1000};
}

bool isVideoName(const std::filesystem::path& path) {
  const std::string ext = lowerExtension(path);
  return ext == ".mp4" || ext == ".mov" || ext == ".mkv" || ext == ".webm" || ext == ".avi" ||
         ext == ".m4v";
}

bool isWritableVideoName(const std::filesystem::path& path) {
  const std::string ext = lowerExtension(path);
  return ext == ".mp4" || ext == ".mov" || ext == ".mkv" || ext == ".webm" || ext == ".m4v";
}

bool videoHoldsAlpha(const std::filesystem::path& path, std::int32_t width, std::int32_t height) {
  const std::string ext = lowerExtension(path);
  return ext == ".mov" || (ext == ".webm" && width % 2 == 0 && height % 2 == 0);
}

VideoInfo probeVideo(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw failure("cannot read '" + path.string() + "': no such file (give an existing video)");
  }
  Subprocess probe({"ffprobe", "-v", "error", "-show_entries",
                    "stream=codec_type,width,height,avg_frame_rate,r_frame_rate,nb_frames,pix_fmt",
                    "-of", "json", fileArg(path)},
                   Subprocess::Pipe::FromChild);
  std::string text;
  char buffer[4096];
  for (std::size_t got = 0;;) {
    const bool more = probe.readAll(buffer, sizeof buffer, got);
    text.append(buffer, got);
    if (!more) break;
  }
  if (probe.wait() != 0) {
    throw failure("cannot read '" + path.string() + "': " + probe.errorOutput());
  }
  VideoInfo info;
  bool video = false;
  try {
    const Json doc = Json::parse(text);
    const auto streams = doc.find("streams");
    for (const Json& s : streams != doc.end() && streams->is_array() ? *streams : Json::array()) {
      const std::string type = s.value("codec_type", "");
      if (type == "audio") info.hasAudio = true;
      if (type != "video" || video) continue;
      video = true;
      const auto number = [&](const char* key) {
        const auto v = s.find(key);
        if (v == s.end()) return -1.0;
        if (v->is_number()) return v->get<double>();
        return v->is_string() ? std::strtod(v->get_ref<const std::string&>().c_str(), nullptr)
                              : -1.0;
      };
      const auto string = [&](const char* key) {
        const auto v = s.find(key);
        return v != s.end() && v->is_string() ? v->get<std::string>() : std::string();
      };
      info.width = static_cast<std::int32_t>(number("width"));
      info.height = static_cast<std::int32_t>(number("height"));
      info.fps = parseRate(string("avg_frame_rate"));
      if (info.fps <= 0.0) info.fps = parseRate(string("r_frame_rate"));
      info.frameCount =
          s.contains("nb_frames") ? static_cast<std::int64_t>(number("nb_frames")) : -1;
      const std::string pix = string("pix_fmt");
      // Formats deeper than 8 bits carry their byte order ("yuv420p10le", "rgba64be"); the
      // packed 16-bit RGB formats that also do hold fewer bits per channel.
      info.deep = (pix.ends_with("le") || pix.ends_with("be")) && !pix.starts_with("rgb5") &&
                  !pix.starts_with("bgr5") && !pix.starts_with("rgb4") && !pix.starts_with("bgr4");
    }
  } catch (const Json::exception&) {
    throw failure("cannot read '" + path.string() + "': ffprobe's description is not readable");
  }
  if (!video || info.width <= 0 || info.height <= 0) {
    throw failure("cannot read '" + path.string() + "': no video stream in the file");
  }
  // Containers such as Matroska do not record the count: count the packets instead.
  if (info.frameCount <= 0) {
    Subprocess count({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets",
                      "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", fileArg(path)},
                     Subprocess::Pipe::FromChild);
    char digits[64] = {};
    std::size_t got = 0;
    count.readAll(digits, sizeof digits - 1, got);
    if (count.wait() == 0) {
      const long long packets = std::strtoll(digits, nullptr, 10);
      if (packets > 0) info.frameCount = packets;
    }
  }
  return info;
}

VideoReader::VideoReader(const std::filesystem::path& path, const VideoInfo& info,
                         std::optional<FrameRange> range)
    : path_(path), info_(info) {
  std::vector<std::string> args{"ffmpeg", "-nostdin",    "-v",   "error",
                                "-i",     fileArg(path), "-map", "0:v:0"};
  if (range) {
    args.insert(args.end(), {"-vf", "trim=start_frame=" + std::to_string(range->first) +
                                        ":end_frame=" + std::to_string(range->last + 1) +
                                        ",setpts=PTS-STARTPTS"});
  }
  args.insert(args.end(), {"-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt",
                           info.deep ? "rgba64le" : "rgba", "pipe:1"});
  ffmpeg_ = std::make_unique<Subprocess>(args, Subprocess::Pipe::FromChild);
}

bool VideoReader::next(pfhost::World& frame, pfhost::Depth depth) {
  pfhost::World next(info_.width, info_.height, depth);
  const bool read = info_.deep ? readFrame<std::uint16_t>(*ffmpeg_, path_, next)
                               : readFrame<std::uint8_t>(*ffmpeg_, path_, next);
  if (read) frame = std::move(next);
  return read;
}

VideoWriter::VideoWriter(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                         double fps, pfhost::Depth depth, std::optional<Audio> audio)
    : path_(path),
      width_(width),
      height_(height),
      deep_(depth != pfhost::Depth::Bits8),
      file_(path) {
  const std::string ext = lowerExtension(path);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // -xerror: without it ffmpeg can report a failed write of the file's end (a full disk)
  // with exit status 0, leaving a file that does not play.
  std::vector<std::string> args{
      "ffmpeg", "-nostdin", "-v",         "error",      "-xerror",
      "-y",     "-f",       "rawvideo",   "-pix_fmt",   deep_ ? "rgba64le" : "rgba",
      "-s",     size,       "-framerate", rateArg(fps), "-i",
      "pipe:0"};
  if (audio) {
    args.insert(args.end(),
                {"-ss", numberArg(audio->startSeconds), "-t", numberArg(audio->durationSeconds),
                 "-i", fileArg(audio->source), "-map", "0:v", "-map", "1:a?"});
    args.insert(args.end(), {"-c:a", ext == ".webm" ? "libopus" : "copy"});
  }
  const bool even = width % 2 == 0 && height % 2 == 0;
  if (ext == ".mov") {
    args.insert(args.end(),
                {"-c:v", "prores_ks", "-profile:v", "4444", "-pix_fmt", "yuva444p10le"});
  } else if (ext == ".webm") {
    args.insert(args.end(), {"-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "24", "-pix_fmt",
                             even ? "yuva420p" : "yuv444p"});
  } else if (ext == ".mp4" || ext == ".mkv" || ext == ".m4v") {
    // 4:2:0 needs even sizes; odd frames go out as 4:4:4 rather than being cropped.
    args.insert(args.end(), {"-c:v", "libx264", "-crf", "16", "-preset", "medium", "-pix_fmt",
                             even ? "yuv420p" : "yuv444p"});
  } else {
    throw usageError("cannot write '" + path.string() + "': unknown video extension '" + ext +
                     "' (use .mp4, .mov, .mkv or .webm)");
  }
  args.push_back(fileArg(file_.tempPath()));
  ffmpeg_ = std::make_unique<Subprocess>(args, Subprocess::Pipe::ToChild);
}

void VideoWriter::fail() {
  ffmpeg_->wait();
  // ffmpeg names the file it writes, which is the temporary one: the user knows the target.
  std::string message = ffmpeg_->errorOutput();
  const std::string temp = file_.tempPath().string();
  for (std::size_t at = message.find(temp); at != std::string::npos;
       at = message.find(temp, at + path_.string().size()))
    message.replace(at, temp.size(), path_.string());
  throw failure("cannot write '" + path_.string() +
                "': " + (message.empty() ? std::string("ffmpeg stopped early") : message));
}

void VideoWriter::write(const pfhost::World& frame) {
  if (frame.width() != width_ || frame.height() != height_) {
    throw failure("cannot write '" + path_.string() + "': frames of a video must all be " +
                  std::to_string(width_) + "x" + std::to_string(height_));
  }
  const bool sent = deep_ ? writeFrame<std::uint16_t>(*ffmpeg_, frame)
                          : writeFrame<std::uint8_t>(*ffmpeg_, frame);
  if (!sent) fail();
}

void VideoWriter::finish() {
  if (ffmpeg_->wait() != 0) fail();
  file_.commit();
}

}  // namespace frontend
