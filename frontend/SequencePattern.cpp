// Placeholder parsing and expansion for numbered file sequences.
#include "SequencePattern.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "UserError.h"

namespace frontend {

std::optional<SequencePattern> SequencePattern::parse(const std::string& text) {
  // The placeholder is looked for in the file name only: folders may hold '#' or '%'.
  const std::size_t nameStart =
      text.find_last_of('/') == std::string::npos ? 0 : text.find_last_of('/') + 1;
  SequencePattern p;
  p.text_ = text;
  const std::size_t hash = text.find('#', nameStart);
  if (hash != std::string::npos) {
    std::size_t end = hash;
    while (end < text.size() && text[end] == '#') ++end;
    p.prefix_ = text.substr(0, hash);
    p.suffix_ = text.substr(end);
    p.width_ = static_cast<int>(end - hash);
    return p;
  }
  for (std::size_t pct = text.find('%', nameStart); pct != std::string::npos;
       pct = text.find('%', pct + 1)) {
    std::size_t i = pct + 1;
    int width = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      width = width * 10 + (text[i] - '0');
      ++i;
      if (width > 32) break;
    }
    if (i < text.size() && text[i] == 'd' && width <= 32) {
      p.prefix_ = text.substr(0, pct);
      p.suffix_ = text.substr(i + 1);
      p.width_ = width;
      return p;
    }
  }
  return std::nullopt;
}

std::string SequencePattern::fileFor(int frame) const {
  std::string digits = std::to_string(frame < 0 ? -static_cast<long long>(frame) : frame);
  if (static_cast<int>(digits.size()) < width_) {
    digits.insert(0, static_cast<std::size_t>(width_) - digits.size(), '0');
  }
  return prefix_ + (frame < 0 ? "-" : "") + digits + suffix_;
}

std::vector<int> SequencePattern::existingFrames() const {
  std::vector<int> frames;
  const std::filesystem::path prefixPath(prefix_);
  const std::filesystem::path folder =
      prefixPath.has_parent_path() ? prefixPath.parent_path() : std::filesystem::path(".");
  const std::string namePrefix = prefix_.substr(
      prefix_.find_last_of('/') == std::string::npos ? 0 : prefix_.find_last_of('/') + 1);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= namePrefix.size() + suffix_.size() || !name.starts_with(namePrefix) ||
        !name.ends_with(suffix_)) {
      continue;
    }
    const std::string middle =
        name.substr(namePrefix.size(), name.size() - namePrefix.size() - suffix_.size());
    int frame = 0;
    const auto [end, err] = std::from_chars(middle.data(), middle.data() + middle.size(), frame);
    if (err == std::errc() && end == middle.data() + middle.size() &&
        (prefixPath.has_parent_path() ? folder / name : std::filesystem::path(name)).string() ==
            fileFor(frame)) {
      frames.push_back(frame);
    }
  }
  std::sort(frames.begin(), frames.end());
  return frames;
}

FrameRange parseFrameRange(const std::string& text) {
  const auto bad = [&] {
    return usageError("bad frame range '" + text + "' (give A-B with A <= B, e.g. 1-48, or N)");
  };
  const auto number = [&](const char* begin, const char* end, const char** stop) {
    int value = 0;
    const auto [ptr, err] = std::from_chars(begin, end, value);
    if (err != std::errc() || ptr == begin) throw bad();
    *stop = ptr;
    return value;
  };
  const char* p = text.data();
  const char* end = text.data() + text.size();
  FrameRange range;
  range.first = number(p, end, &p);
  if (p == end) {
    range.last = range.first;
    return range;
  }
  if (*p != '-') throw bad();
  range.last = number(p + 1, end, &p);
  if (p != end || range.last < range.first) throw bad();
  return range;
}

}  // namespace frontend
