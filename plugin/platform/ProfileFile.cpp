// Parsing, editing and atomic saving of one initialization file.
#include "platform/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace Platform {
namespace {

constexpr std::size_t npos = std::string::npos;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// ASCII only: names must not compare differently under another locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ProfileFile::LoadResult ProfileFile::load(const char* path) {
  lines.clear();
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Unreadable;
  LoadResult result = load(fd);
  ::close(fd);
  return result;
}

ProfileFile::LoadResult ProfileFile::load(int fd) {
  lines.clear();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
    return LoadResult::Unreadable;
  }
  std::string data;
  char chunk[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    data.append(chunk, static_cast<std::size_t>(n));
    if (data.size() > kMaxFileBytes) {
      ok = false;
      break;
    }
  }
  if (!ok) return LoadResult::Unreadable;

  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == npos) end = data.size();
    Line line;
    line.text.assign(data, start, end - start);
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.carriageReturn = true;
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return LoadResult::Loaded;
}

ProfileFile::Parsed ProfileFile::parse(const std::string& text) {
  std::string_view s = trim(text);
  Parsed p;
  if (s.empty() || s.front() == ';') return p;
  if (s.front() == '[') {
    std::size_t close = s.find(']');
    if (close == npos) {
      p.kind = Kind::BrokenHeader;
      return p;
    }
    p.kind = Kind::Header;
    p.name = trim(s.substr(1, close - 1));
    return p;
  }
  std::size_t eq = s.find('=');
  if (eq == npos) return p;
  p.kind = Kind::Entry;
  p.name = trim(s.substr(0, eq));
  p.value = trim(s.substr(eq + 1));
  return p;
}

std::size_t ProfileFile::findSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Parsed p = parse(lines[i].text);
    if (p.kind == Kind::Header && sameName(p.name, section)) return i;
  }
  return npos;
}

std::size_t ProfileFile::sectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines.size()) {
    Kind k = parse(lines[i].text).kind;
    if (k == Kind::Header || k == Kind::BrokenHeader) break;
    ++i;
  }
  return i;
}

std::size_t ProfileFile::findKey(std::size_t header, std::string_view key) const {
  std::size_t end = sectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    Parsed p = parse(lines[i].text);
    if (p.kind == Kind::Entry && sameName(p.name, key)) return i;
  }
  return npos;
}

std::optional<std::string> ProfileFile::find(std::string_view section, std::string_view key) const {
  std::size_t header = findSection(section);
  if (header == npos) return std::nullopt;
  std::size_t at = findKey(header, trim(key));
  if (at == npos) return std::nullopt;
  return std::string(parse(lines[at].text).value);
}

void ProfileFile::set(std::string_view section, std::string_view key, std::string_view value) {
  std::string text;
  text.append(key).append("=").append(value);
  std::size_t header = findSection(section);
  if (header == npos) {
    lines.push_back(Line{"[" + std::string(section) + "]"});
    lines.push_back(Line{std::move(text)});
    return;
  }
  std::size_t at = findKey(header, trim(key));
  if (at != npos) {
    lines[at].text = std::move(text);
    return;
  }
  // After the section's last non-blank line, so that blank lines stay between sections.
  std::size_t insert = sectionEnd(header);
  while (insert > header + 1 && trim(lines[insert - 1].text).empty()) --insert;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert),
               Line{std::move(text), lines[header].carriageReturn});
}

bool ProfileFile::removeKey(std::string_view section, std::string_view key) {
  std::size_t header = findSection(section);
  if (header == npos) return false;
  std::size_t at = findKey(header, trim(key));
  if (at == npos) return false;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool ProfileFile::removeSection(std::string_view section) {
  std::size_t header = findSection(section);
  if (header == npos) return false;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
              lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
  return true;
}

bool ProfileFile::save(const char* requested) const {
  // Through a symbolic link the file it names is replaced, not the link.
  std::string path = requested;
  struct stat entry {};
  if (::lstat(requested, &entry) == 0 && S_ISLNK(entry.st_mode)) {
    char* target = ::realpath(requested, nullptr);
    if (target == nullptr) return false;
    path = target;
    std::free(target);
  }

  std::string data;
  for (const Line& line : lines) {
    data += line.text;
    data += line.carriageReturn ? "\r\n" : "\n";
  }

  // A unique name beside the target, so that the rename stays within one file system.
  static std::atomic<unsigned> serial{0};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u", static_cast<long>(::getpid()),
                  serial.fetch_add(1));
    tmp = path + suffix;
    // Mode 0666 lets the umask decide, as for any newly created file.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  struct stat st {};
  bool ok = writeAll(fd, data);
  if (ok && ::stat(path.c_str(), &st) == 0) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace Platform
