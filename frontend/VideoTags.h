// What a video output keeps of its input besides the pictures: the colour coding, the display
// rotation, the field order, the timecode and the subtitles, and the ffmpeg arguments that
// read and write them.
#pragma once

#include <string>
#include <vector>

namespace frontend {

// By ffprobe's names; an empty string where the input does not say.
struct VideoTags {
  std::string matrix;      // color_space: bt709, smpte170m, bt470bg, bt2020nc, ...
  std::string range;       // color_range: tv (limited) or pc (full)
  std::string primaries;   // color_primaries
  std::string transfer;    // color_transfer
  std::string fieldOrder;  // tt, bb, tb or bt for interlaced video; empty for progressive
  std::string timecode;    // of the first frame: hh:mm:ss:ff, or hh:mm:ss;ff when drop-frame
  int rotation = 0;        // of the display matrix, degrees counter-clockwise: 0, 90, 180, 270
  double start = 0.0;      // of the first frame after the file's start, seconds
  std::vector<std::string> subtitles;  // the codec of each subtitle stream, in order
  // Each frame's presentation time [s] when the rate varies; empty at a steady rate.
  std::vector<double> frameTimes;

  // What a video made from RGB pictures (stills, sequences, solids) is coded and tagged as:
  // BT.709 in limited range, the video convention for sRGB-like pictures.
  static VideoTags forRgb();
};

// The scale filter's colour matrix for an input's or output's color_space; BT.601, ffmpeg's
// own default, for an untagged one, so that a file read and written untagged keeps its values.
std::string scaleMatrix(const std::string& colorSpace);

// The scale filter that turns an input's Y'CbCr into RGB by its own matrix and range, with
// exact rounding: a pass-through then returns each value to within the 8-bit rounding and
// repeated passes do not drift.
std::string readScaleFilter(const VideoTags& tags);

// `timecode` moved on by `frames` at `fps`; drop-frame timecodes skip their numbers as the
// NTSC count does. An unreadable timecode comes back unchanged.
std::string timecodeAfter(const std::string& timecode, long long frames, double fps);

// Normalises a display-matrix angle (any sign, any turn) to 0, 90, 180 or 270, the nearest.
int quarterTurns(double degrees);

}  // namespace frontend
