// A file name that stands for a numbered sequence: "shot.####.png" (one '#' per digit) or
// "shot.%04d.png" (printf style; "%d" for no padding).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace frontend {

class SequencePattern {
 public:
  // The pattern in `text`, or nothing when it holds no frame-number placeholder.
  static std::optional<SequencePattern> parse(const std::string& text);

  // The file name of a frame: negative numbers keep their sign before the padded digits.
  std::string fileFor(int frame) const;

  // Frames whose files exist beside the pattern, in order.
  std::vector<int> existingFrames() const;

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string prefix_;
  std::string suffix_;
  int width_ = 0;
};

// "A-B" (A <= B, either may be negative: "-5--1") or a single "N".
struct FrameRange {
  int first = 0;
  int last = 0;
  int count() const { return last - first + 1; }
};

// Throws UserError (exit 2) naming the accepted form.
FrameRange parseFrameRange(const std::string& text);

}  // namespace frontend
