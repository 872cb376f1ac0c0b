// ffprobe's stream description as JSON, and the video's packet times.
#include "VideoProbe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "JsonDocument.h"
#include "Subprocess.h"
#include "UserError.h"

namespace frontend {

namespace {

std::string fileArg(const std::filesystem::path& path) { return "file:" + path.string(); }

double parseRate(const std::string& text) {
  const std::size_t slash = text.find('/');
  const double num = std::strtod(text.c_str(), nullptr);
  const double den =
      slash == std::string::npos ? 1.0 : std::strtod(text.c_str() + slash + 1, nullptr);
  return den > 0.0 ? num / den : 0.0;
}

// The presentation times of the video's packets in order, those the demuxer marks as
// discarded (before an edit list's start) left out. False when ffprobe fails.
bool packetTimes(const std::filesystem::path& path, std::vector<double>& times) {
  Subprocess probe({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                    "packet=pts_time,flags", "-of", "csv=p=0", fileArg(path)},
                   Subprocess::Pipe::FromChild);
  std::string text;
  char buffer[65536];
  for (std::size_t got = 0;;) {
    const bool more = probe.readAll(buffer, sizeof buffer, got);
    text.append(buffer, got);
    if (!more) break;
  }
  if (probe.wait() != 0) return false;
  bool timed = true;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    const std::size_t comma = line.find(',');
    const std::string flags = comma == std::string::npos ? "" : line.substr(comma + 1);
    if (flags.find('D') != std::string::npos) continue;
    char* parsed = nullptr;
    const double t = std::strtod(line.c_str(), &parsed);
    if (parsed == line.c_str()) timed = false;  // N/A: counted, but no time to keep
    times.push_back(t);
  }
  if (!timed) {
    times.assign(times.size(), 0.0);
    return true;
  }
  std::sort(times.begin(), times.end());
  return true;
}

// Whether every frame follows the one before by the frame duration, within a quarter of it:
// the rounding of container time bases stays well inside that, a skipped frame does not.
// A Matroska track's DURATION tag ("00:00:03.023000000") in seconds, or 0.
double taggedDuration(const Json& stream) {
  const auto tags = stream.find("tags");
  if (tags == stream.end() || !tags->is_object()) return 0.0;
  for (const auto& [key, value] : tags->items()) {
    if (key != "DURATION" && key != "duration") continue;
    if (!value.is_string()) return 0.0;
    int hours = 0, minutes = 0;
    double seconds = 0.0;
    if (std::sscanf(value.get_ref<const std::string&>().c_str(), "%d:%d:%lf", &hours, &minutes,
                    &seconds) != 3)
      return 0.0;
    return hours * 3600.0 + minutes * 60.0 + seconds;
  }
  return 0.0;
}

bool steady(const std::vector<double>& times, double fps) {
  if (fps <= 0.0) return true;
  for (std::size_t i = 1; i < times.size(); ++i) {
    if (std::fabs((times[i] - times[i - 1]) * fps - 1.0) > 0.25) return false;
  }
  return true;
}

}  // namespace

VideoInfo probeVideo(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw failure("cannot read '" + path.string() + "': no such file (give an existing video)");
  }
  Subprocess probe({"ffprobe", "-v", "error", "-show_entries",
                    "stream=codec_type,codec_name,width,height,avg_frame_rate,r_frame_rate,"
                    "nb_frames,pix_fmt,color_space,color_range,color_primaries,color_transfer,"
                    "field_order,start_time:stream_tags=timecode,alpha_mode,duration:"
                    "stream_side_data=rotation:"
                    "format=start_time:format_tags=timecode",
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
  double trackDuration = 0.0;  // the video track's DURATION tag, where the container has one
  try {
    const Json doc = Json::parse(text);
    const auto stringOf = [](const Json& object, const char* key) {
      const auto v = object.find(key);
      return v != object.end() && v->is_string() ? v->get<std::string>() : std::string();
    };
    // Tag names differ in case between containers (TIMECODE in Matroska).
    const auto timecodeOf = [&](const Json& object) {
      const auto tags = object.find("tags");
      if (tags == object.end() || !tags->is_object()) return std::string();
      for (const auto& [key, value] : tags->items()) {
        std::string lower = key;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == "timecode" && value.is_string()) return value.get<std::string>();
      }
      return std::string();
    };
    const auto streams = doc.find("streams");
    for (const Json& s : streams != doc.end() && streams->is_array() ? *streams : Json::array()) {
      const std::string type = s.value("codec_type", "");
      if (type == "audio") info.hasAudio = true;
      if (type == "subtitle") info.tags.subtitles.push_back(stringOf(s, "codec_name"));
      if (info.tags.timecode.empty()) info.tags.timecode = timecodeOf(s);
      if (type != "video" || video) continue;
      video = true;
      const auto number = [&](const char* key) {
        const auto v = s.find(key);
        if (v == s.end()) return -1.0;
        if (v->is_number()) return v->get<double>();
        return v->is_string() ? std::strtod(v->get_ref<const std::string&>().c_str(), nullptr)
                              : -1.0;
      };
      info.width = static_cast<std::int32_t>(number("width"));
      info.height = static_cast<std::int32_t>(number("height"));
      info.fps = parseRate(stringOf(s, "avg_frame_rate"));
      if (info.fps <= 0.0) info.fps = parseRate(stringOf(s, "r_frame_rate"));
      info.frameCount =
          s.contains("nb_frames") ? static_cast<std::int64_t>(number("nb_frames")) : -1;
      trackDuration = taggedDuration(s);
      const std::string pix = stringOf(s, "pix_fmt");
      // Formats deeper than 8 bits carry their byte order ("yuv420p10le", "rgba64be"); the
      // packed 16-bit RGB formats that also do hold fewer bits per channel.
      info.deep = (pix.ends_with("le") || pix.ends_with("be")) && !pix.starts_with("rgb5") &&
                  !pix.starts_with("bgr5") && !pix.starts_with("rgb4") && !pix.starts_with("bgr4");
      info.codec = stringOf(s, "codec_name");
      const auto streamTags = s.find("tags");
      if (streamTags != s.end() && streamTags->is_object()) {
        for (const auto& [key, value] : streamTags->items()) {
          if ((key == "alpha_mode" || key == "ALPHA_MODE") && value.is_string())
            info.alphaPlane = value.get<std::string>() == "1";
        }
      }
      VideoTags& tags = info.tags;
      tags.matrix = stringOf(s, "color_space");
      tags.range = stringOf(s, "color_range");
      // The old full-range formats say so by their name alone.
      if (tags.range.empty() && pix.starts_with("yuvj")) tags.range = "pc";
      tags.primaries = stringOf(s, "color_primaries");
      tags.transfer = stringOf(s, "color_transfer");
      for (std::string* tag : {&tags.matrix, &tags.range, &tags.primaries, &tags.transfer}) {
        if (*tag == "unknown" || *tag == "reserved") tag->clear();
      }
      tags.start = number("start_time");
      const std::string field = stringOf(s, "field_order");
      if (field == "tt" || field == "bb" || field == "tb" || field == "bt") tags.fieldOrder = field;
      const auto sideData = s.find("side_data_list");
      if (sideData != s.end() && sideData->is_array()) {
        for (const Json& d : *sideData) {
          const auto rotation = d.find("rotation");
          if (rotation != d.end() && rotation->is_number())
            tags.rotation = quarterTurns(rotation->get<double>());
        }
      }
    }
    if (doc.contains("format")) {
      const Json& format = doc["format"];
      if (info.tags.timecode.empty()) info.tags.timecode = timecodeOf(format);
      // Other streams may start before the video (audio priming): the output keeps the gap.
      const double fileStart = std::strtod(stringOf(format, "start_time").c_str(), nullptr);
      info.tags.start = std::max(0.0, info.tags.start - fileStart);
    } else {
      info.tags.start = std::max(0.0, info.tags.start);
    }
  } catch (const Json::exception&) {
    throw failure("cannot read '" + path.string() + "': ffprobe's description is not readable");
  }
  if (!video || info.width <= 0 || info.height <= 0) {
    throw failure("cannot read '" + path.string() + "': no video stream in the file");
  }
  // The packets give the count where the container does not record it (Matroska), and each
  // frame's time, kept frame by frame when the rate varies.
  std::vector<double> times;
  if (packetTimes(path, times)) {
    if (info.frameCount <= 0 && !times.empty()) {
      info.frameCount = static_cast<std::int64_t>(times.size());
      // Matroska writes the track's length into its header, so a file cut short has fewer
      // packets than that length holds frames: counted by the length, its reader ends early.
      const auto byLength = static_cast<std::int64_t>(std::llround(trackDuration * info.fps));
      if (info.fps > 0.0 && byLength > info.frameCount + 1) info.frameCount = byLength;
    }
    if (static_cast<std::int64_t>(times.size()) == info.frameCount && !steady(times, info.fps))
      info.tags.frameTimes = std::move(times);
  }
  return info;
}

}  // namespace frontend
