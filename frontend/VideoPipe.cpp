// ffmpeg for decoding and encoding, frames through a pipe.
#include "VideoPipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "InterleavedRows.h"
#include "RawMatroska.h"
#include "UserError.h"

namespace frontend {

namespace {

std::string lowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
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

bool videoHoldsAlpha(const std::filesystem::path& path) {
  const std::string ext = lowerExtension(path);
  return ext == ".mov" || ext == ".webm";
}

VideoReader::VideoReader(const std::filesystem::path& path, const VideoInfo& info,
                         std::optional<FrameRange> range)
    : path_(path), info_(info) {
  // The frames as stored: a display rotation is kept as a tag on the output, not applied.
  std::vector<std::string> args{"ffmpeg", "-nostdin", "-v", "error", "-noautorotate"};
  // ffmpeg's own VP9 decoder ignores the alpha plane that WebM carries beside the picture.
  if (info.codec == "vp9" && info.alphaPlane) args.insert(args.end(), {"-c:v", "libvpx-vp9"});
  args.insert(args.end(), {"-i", fileArg(path), "-map", "0:v:0"});
  std::string filters;
  if (range) {
    filters = "trim=start_frame=" + std::to_string(range->first) +
              ":end_frame=" + std::to_string(range->last + 1) + ",setpts=PTS-STARTPTS,";
  }
  filters += readScaleFilter(info.tags);
  args.insert(args.end(), {"-vf", filters, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt",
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
                         const Settings& settings)
    : path_(path),
      width_(width),
      height_(height),
      deep_(settings.depth != pfhost::Depth::Bits8),
      settings_(settings),
      file_(path) {
  const std::string ext = lowerExtension(path);
  const bool mov = ext == ".mov";
  const bool webm = ext == ".webm";
  const bool avc = ext == ".mp4" || ext == ".mkv" || ext == ".m4v";
  if (!mov && !webm && !avc) {
    throw usageError("cannot write '" + path.string() + "': unknown video extension '" + ext +
                     "' (use .mp4, .mov, .mkv or .webm)");
  }
  const VideoTags& tags = settings.tags;
  const bool timed = !tags.frameTimes.empty();
  const auto warn = [&](const std::string& message) {
    if (settings.warn) settings.warn("'" + path.string() + "': " + message);
  };
  // The MP4 family holds the display rotation; Matroska and WebM get the frames turned.
  const bool rotationTag = tags.rotation != 0 && !webm && ext != ".mkv";
  if (rotationTag) encoded_.emplace(path);

  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // -xerror: without it ffmpeg can report a failed write of the file's end (a full disk)
  // with exit status 0, leaving a file that does not play.
  std::vector<std::string> args{"ffmpeg", "-nostdin", "-v", "error", "-xerror", "-y"};
  if (timed) {
    // Frames at varying times go over the pipe as Matroska, each with its timestamp.
    args.insert(args.end(), {"-f", "matroska"});
  } else {
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", deep_ ? "rgba64le" : "rgba", "-s", size,
                             "-framerate", rateArg(settings.fps)});
  }
  args.insert(args.end(), {"-i", "pipe:0"});
  const auto& streams = settings.streams;
  // From the input's first frame on, the copied streams are taken from the file's start and
  // moved earlier by the video's start in it, so the two keep their distance (the frames'
  // own timestamps are whole frames, too coarse to carry it); from a later frame on, they are
  // sought to it.
  const bool fromFileStart = streams && streams->fromFirstFrame;
  std::vector<std::string> streamArgs{"-map", "0:v"};
  if (streams) {
    // The file's start is not sought: seeking drops the audio's priming packets, which come
    // before it, and the audio then starts late.
    if (!fromFileStart) {
      args.insert(args.end(), {"-ss", numberArg(streams->startSeconds)});
    } else if (streams->startSeconds > 0.0) {
      args.insert(args.end(), {"-itsoffset", numberArg(-streams->startSeconds)});
    }
    const double duration =
        streams->durationSeconds + (fromFileStart ? streams->startSeconds : 0.0);
    args.insert(args.end(), {"-t", numberArg(duration), "-i", fileArg(streams->source)});
    // Copied packets start at the seek point of the whole file (a video key frame), so audio
    // from a later frame on is decoded and encoded again, cut where the frames start.
    if (streams->audio && webm) {
      streamArgs.insert(streamArgs.end(), {"-map", "1:a", "-c:a", "libopus"});
    } else if (streams->audio && fromFileStart) {
      streamArgs.insert(streamArgs.end(), {"-map", "1:a", "-c:a", "copy"});
    } else if (streams->audio) {
      streamArgs.insert(streamArgs.end(), {"-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
    }
    bool anySubtitles = false;
    for (std::size_t i = 0; streams->subtitles && i < tags.subtitles.size(); ++i) {
      const std::string& codec = tags.subtitles[i];
      const bool text = codec == "subrip" || codec == "ass" || codec == "ssa" ||
                        codec == "mov_text" || codec == "webvtt" || codec == "text";
      if (ext != ".mkv" && !text) {
        warn("subtitle stream " + std::to_string(i) + " (" + codec +
             ", pictures) is not kept: only .mkv holds picture subtitles");
        continue;
      }
      streamArgs.insert(streamArgs.end(), {"-map", "1:s:" + std::to_string(i)});
      anySubtitles = true;
    }
    if (anySubtitles) {
      streamArgs.insert(streamArgs.end(), {"-c:s", ext == ".mkv" ? "copy"
                                                   : webm        ? "webvtt"
                                                                 : "mov_text"});
    }
  }
  args.insert(args.end(), streamArgs.begin(), streamArgs.end());

  std::string filters;
  std::int32_t shownWidth = width, shownHeight = height;
  if (!rotationTag && tags.rotation != 0) {
    filters = tags.rotation == 180  ? "hflip,vflip,"
              : tags.rotation == 90 ? "transpose=cclock,"
                                    : "transpose=clock,";
    if (tags.rotation != 180) std::swap(shownWidth, shownHeight);
  }
  // 4:2:0 H.264 and HEVC code whole chroma pairs, also in their cropping: an odd size is
  // padded by repeating its last column or row.
  if (avc && (shownWidth % 2 != 0 || shownHeight % 2 != 0)) {
    const std::int32_t evenWidth = shownWidth + shownWidth % 2;
    const std::int32_t evenHeight = shownHeight + shownHeight % 2;
    filters += std::string("format=") + (deep_ ? "gbrap16le" : "gbrap") +
               ",pad=" + std::to_string(evenWidth) + ":" + std::to_string(evenHeight) +
               ",fillborders=right=" + std::to_string(evenWidth - shownWidth) +
               ":bottom=" + std::to_string(evenHeight - shownHeight) + ":mode=smear,";
    warn("written " + std::to_string(evenWidth) + "x" + std::to_string(evenHeight) + " for " +
         std::to_string(shownWidth) + "x" + std::to_string(shownHeight) +
         ": 4:2:0 H.264 and HEVC hold even sizes only, the last column or row is repeated"
         " (.webm keeps odd sizes)");
  }
  // Untagged input is coded back as it was read, by ffmpeg's default matrix, and stays untagged.
  // ProRes is limited range by definition.
  const bool knownMatrix = tags.matrix.empty() || scaleMatrix(tags.matrix) != "bt601" ||
                           tags.matrix == "bt470bg" || tags.matrix == "smpte170m";
  VideoTags colour = tags;
  if (!knownMatrix) {  // RGB-coded video and the like: coded as RGB pictures are
    colour.matrix = "bt709";
    colour.range = "tv";
  }
  const std::string range = colour.range == "pc" && !mov ? "pc" : "tv";
  filters += "scale=out_color_matrix=" + scaleMatrix(colour.matrix) + ":out_range=" + range +
             ":flags=accurate_rnd+full_chroma_int";
  // The tags go on the frames too: ProRes takes them from there, not from the options below.
  filters += ",setparams=range=" + range;
  if (!colour.matrix.empty()) filters += ":colorspace=" + colour.matrix;
  if (!colour.primaries.empty()) filters += ":color_primaries=" + colour.primaries;
  if (!colour.transfer.empty()) filters += ":color_trc=" + colour.transfer;
  args.insert(args.end(), {"-vf", filters});

  if (mov) {
    args.insert(args.end(),
                {"-c:v", "prores_ks", "-profile:v", "4444", "-pix_fmt", "yuva444p10le"});
  } else if (webm) {
    if (deep_) warn("VP9 with alpha holds 8 bits: the frames are written at 8 bits");
    args.insert(args.end(),
                {"-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "24", "-pix_fmt", "yuva420p"});
  } else if (deep_) {
    args.insert(args.end(), {"-c:v", "libx265", "-crf", "16", "-preset", "medium", "-pix_fmt",
                             "yuv420p10le", "-x265-params", "log-level=error"});
    // hvc1: the sample entry that players of the MP4 family expect for HEVC.
    if (ext != ".mkv") args.insert(args.end(), {"-tag:v", "hvc1"});
  } else {
    args.insert(args.end(),
                {"-c:v", "libx264", "-crf", "16", "-preset", "medium", "-pix_fmt", "yuv420p"});
  }
  if (!colour.matrix.empty()) args.insert(args.end(), {"-colorspace", colour.matrix});
  if (!colour.primaries.empty()) args.insert(args.end(), {"-color_primaries", colour.primaries});
  if (!colour.transfer.empty()) args.insert(args.end(), {"-color_trc", colour.transfer});
  if (!colour.range.empty() || mov) args.insert(args.end(), {"-color_range", range});
  if (!tags.fieldOrder.empty() && webm) {
    warn("the interlaced field order is not kept: VP9 in WebM is progressive");
  } else if (!tags.fieldOrder.empty()) {
    args.insert(args.end(), {"-field_order", tags.fieldOrder});
    // H.264 and ProRes code the two fields apart; HEVC carries the order as a tag.
    if (mov || (avc && !deep_)) {
      const bool topFirst = tags.fieldOrder == "tt" || tags.fieldOrder == "tb";
      args.insert(args.end(), {"-flags", "+ildct+ilme", "-top", topFirst ? "1" : "0"});
    }
  }
  if (!tags.timecode.empty()) {
    if (webm) {
      warn("the timecode " + tags.timecode + " is not kept: WebM holds none");
    } else {
      args.insert(args.end(), {"-timecode", tags.timecode});
    }
  }
  // Each frame's own time: passed through, in a time base fine enough to hold it.
  if (timed) args.insert(args.end(), {"-fps_mode", "passthrough", "-enc_time_base", "1:90000"});
  args.push_back(fileArg(encoded_ ? encoded_->tempPath() : file_.tempPath()));
  ffmpeg_ = std::make_unique<Subprocess>(args, Subprocess::Pipe::ToChild);
}

void VideoWriter::remuxRotated() {
  std::vector<std::string> args{"ffmpeg",
                                "-nostdin",
                                "-v",
                                "error",
                                "-xerror",
                                "-y",
                                "-i",
                                fileArg(encoded_->tempPath()),
                                "-map",
                                "0:v",
                                "-map",
                                "0:a?",
                                "-map",
                                "0:s?",
                                "-c",
                                "copy",
                                "-metadata:s:v:0",
                                "rotate=" + std::to_string(settings_.tags.rotation)};
  // The timecode track is made anew from the tag: a copy does not carry it.
  if (!settings_.tags.timecode.empty())
    args.insert(args.end(), {"-timecode", settings_.tags.timecode});
  args.push_back(fileArg(file_.tempPath()));
  ffmpeg_ = std::make_unique<Subprocess>(args, Subprocess::Pipe::None);
  if (ffmpeg_->wait() != 0) fail();
}

void VideoWriter::fail() {
  ffmpeg_->wait();
  // ffmpeg names the file it writes, which is the temporary one: the user knows the target.
  std::string message = ffmpeg_->errorOutput();
  for (const AtomicFile* file : {&file_, encoded_ ? &*encoded_ : nullptr}) {
    if (!file) continue;
    const std::string temp = file->tempPath().string();
    for (std::size_t at = message.find(temp); at != std::string::npos;
         at = message.find(temp, at + path_.string().size()))
      message.replace(at, temp.size(), path_.string());
  }
  throw failure("cannot write '" + path_.string() +
                "': " + (message.empty() ? std::string("ffmpeg stopped early") : message));
}

void VideoWriter::write(const pfhost::World& frame) {
  if (frame.width() != width_ || frame.height() != height_) {
    throw failure("cannot write '" + path_.string() + "': frames of a video must all be " +
                  std::to_string(width_) + "x" + std::to_string(height_));
  }
  const std::vector<double>& times = settings_.tags.frameTimes;
  if (!times.empty()) {
    std::string header;
    if (written_ == 0) header = rawMatroskaHeader(width_, height_, deep_);
    // Past the times given (not expected), frames follow at the nominal rate.
    const double seconds = written_ < times.size()
                               ? times[written_]
                               : times.back() + (written_ - times.size() + 1) / settings_.fps;
    header += rawMatroskaFrame(std::llround(seconds * 1e6),
                               static_cast<std::size_t>(width_) * height_ * 4 * (deep_ ? 2 : 1));
    if (!ffmpeg_->writeAll(header.data(), header.size())) fail();
  }
  const bool sent = deep_ ? writeFrame<std::uint16_t>(*ffmpeg_, frame)
                          : writeFrame<std::uint8_t>(*ffmpeg_, frame);
  if (!sent) fail();
  ++written_;
}

void VideoWriter::finish() {
  if (ffmpeg_->wait() != 0) fail();
  if (encoded_) remuxRotated();
  file_.commit();
}

}  // namespace frontend
