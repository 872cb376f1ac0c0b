// Colour matrices, timecodes and rotations as ffprobe names them and ffmpeg takes them.
#include "VideoTags.h"

#include <cmath>
#include <cstdio>

namespace frontend {

VideoTags VideoTags::forRgb() {
  VideoTags tags;
  tags.matrix = "bt709";
  tags.range = "tv";
  tags.primaries = "bt709";
  tags.transfer = "bt709";
  return tags;
}

std::string scaleMatrix(const std::string& colorSpace) {
  if (colorSpace == "bt709") return "bt709";
  if (colorSpace == "fcc") return "fcc";
  if (colorSpace == "smpte240m") return "smpte240m";
  if (colorSpace == "bt2020nc" || colorSpace == "bt2020c") return "bt2020";
  return "bt601";  // bt470bg, smpte170m and untagged
}

std::string readScaleFilter(const VideoTags& tags) {
  return "scale=in_color_matrix=" + scaleMatrix(tags.matrix) +
         ":in_range=" + (tags.range == "pc" ? "pc" : "tv") + ":flags=accurate_rnd+full_chroma_int";
}

std::string timecodeAfter(const std::string& timecode, long long frames, double fps) {
  int h = 0, m = 0, s = 0, f = 0;
  char separator = 0;
  if (std::sscanf(timecode.c_str(), "%d:%d:%d%c%d", &h, &m, &s, &separator, &f) != 5 ||
      (separator != ':' && separator != ';' && separator != '.') || fps <= 0.0) {
    return timecode;
  }
  const long long nominal = std::llround(fps);
  if (nominal <= 0) return timecode;
  // Drop-frame counts skip the first two numbers (four at 59.94) of every minute but each tenth.
  const long long drop = separator == ':' ? 0 : std::llround(fps * 0.066666);
  const long long minutes = 60LL * h + m;
  long long number = ((h * 3600LL + m * 60LL + s) * nominal + f) - drop * (minutes - minutes / 10);
  number += frames;
  if (number < 0) return timecode;
  if (drop > 0) {
    const long long perTenMinutes = nominal * 600 - drop * 9;
    const long long perMinute = nominal * 60 - drop;
    const long long tens = number / perTenMinutes;
    const long long rest = number % perTenMinutes;
    number += drop * 9 * tens + (rest > drop ? drop * ((rest - drop) / perMinute) : 0);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld%c%02lld", number / nominal / 3600 % 24,
                number / nominal / 60 % 60, number / nominal % 60, separator, number % nominal);
  return text;
}

int quarterTurns(double degrees) {
  const long turns = std::lround(degrees / 90.0) % 4;
  return static_cast<int>((turns + 4) % 4) * 90;
}

}  // namespace frontend
