// The profile services over ProfileFile.
#include "platform/Profile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/ProfileFile.h"
#include "platform/ProfileLock.h"

namespace dotscreen::platform {

namespace {

using Platform::ProfileFile;

std::optional<std::string> lookUp(const char* section, const char* key, const char* file) {
  if (section == nullptr || key == nullptr || file == nullptr) return std::nullopt;
  ProfileFile profile;
  if (profile.load(file) != ProfileFile::LoadResult::Loaded) return std::nullopt;
  return profile.find(section, key);
}

// Windows hands back a value with one pair of enclosing quotes removed.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

bool breaksLines(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

unsigned int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                                   const char* file) {
  std::optional<std::string> text = lookUp(section, key, file);
  if (!text) return static_cast<unsigned int>(defaultValue);
  const char* p = text->c_str();
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Wraps modulo 2^32 like the 32-bit accumulation of the original, without overflow.
  std::uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<std::uint32_t>(*p++ - '0');
  return negative ? 0u - value : value;
}

unsigned int GetPrivateProfileStringA(const char* section, const char* key,
                                      const char* defaultValue, char* buffer, unsigned int size,
                                      const char* file) {
  if (buffer == nullptr || size == 0) return 0;
  std::optional<std::string> text = lookUp(section, key, file);
  std::string_view value;
  if (text) {
    value = unquote(*text);
  } else if (defaultValue != nullptr) {
    value = defaultValue;
  }
  // A stray zero byte ends the text, as it would for any caller of the copy.
  value = value.substr(0, value.find('\0'));
  std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
  if (n > 0) std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<unsigned int>(n);
}

int WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                               const char* file) {
  if (section == nullptr || file == nullptr) return 0;
  std::string_view s = section;
  if (breaksLines(s) || s.find(']') != std::string_view::npos) return 0;
  if (key != nullptr) {
    std::string_view k = key;
    if (breaksLines(k) || k.find('=') != std::string_view::npos) return 0;
    // A key that would read back as a header, a comment or nothing at all.
    std::size_t first = k.find_first_not_of(" \t");
    if (first == std::string_view::npos || k[first] == '[' || k[first] == ';') return 0;
    if (value != nullptr && breaksLines(value)) return 0;
  }

  // Other processes may edit the file at the same time: without the lock, two of them could
  // each read it, add their key and rename, the second losing the first one's key.
  Platform::ProfileLock lock(file);
  if (!lock.held()) return 0;
  ProfileFile profile;
  if (profile.load(lock.descriptor()) != ProfileFile::LoadResult::Loaded) return 0;

  bool changed = true;
  if (key == nullptr) {
    changed = profile.removeSection(s);
  } else if (value == nullptr) {
    changed = profile.removeKey(s, key);
  } else {
    profile.set(s, key, value);
  }
  if (!changed) return 1;
  if (!profile.save(file)) return 0;
  lock.replaced();
  return 1;
}

}  // namespace dotscreen::platform
