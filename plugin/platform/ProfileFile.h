// One initialization file held as its lines, for the profile services in Profile.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Lines are kept as they were read (a trailing carriage return included), so that a rewrite
// changes only the lines it edits. Reading is forgiving: a line that is neither a section
// header, a key=value pair nor a comment is ignored, and a header without its closing bracket
// opens a section that no name matches, so its keys are never taken for another section's.
class ProfileFile {
 public:
  // Files above this size are not read, and not rewritten either (that would lose their end).
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  enum class LoadResult { Loaded, Missing, Unreadable };

  LoadResult load(const char* path);
  // The file open on `fd`, read from its start; the caller keeps the descriptor.
  LoadResult load(int fd);

  // The value of the first `key` in the first section named `section`, trimmed.
  std::optional<std::string> find(std::string_view section, std::string_view key) const;

  void set(std::string_view section, std::string_view key, std::string_view value);
  // Both return false when there was nothing to remove.
  bool removeKey(std::string_view section, std::string_view key);
  bool removeSection(std::string_view section);

  // Writes a temporary file in the same folder and renames it over `path`.
  bool save(const char* path) const;

 private:
  enum class Kind { Other, Header, BrokenHeader, Entry };
  struct Line {
    std::string text;
    bool carriageReturn = false;
  };
  struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;  // section name of a header, key of an entry
    std::string_view value;
  };

  static Parsed parse(const std::string& text);
  // Index of the header line of the first section named `section`, or npos.
  std::size_t findSection(std::string_view section) const;
  // One past the last line of the section whose header is at `header`.
  std::size_t sectionEnd(std::size_t header) const;
  std::size_t findKey(std::size_t header, std::string_view key) const;

  std::vector<Line> lines;
};

}  // namespace Platform
