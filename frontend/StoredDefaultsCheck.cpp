// Checking the settings file after the options dialog: rewritten and read back, or gone.
#include "StoredDefaultsCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "UserError.h"

namespace frontend {

namespace {

std::string systemReason(int error) {
  std::string text = std::strerror(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
  return text;
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A rewrite renames a new file over the old one, so it changes the identity as well as the
// times; the times alone tell it from an inode number the file system hands out again.
bool sameState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string colour(const PF_Pixel& p) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", p.red, p.green, p.blue);
  return text;
}

// Writes `size` bytes into a new file beside the settings file and removes it again: what
// every store of a key must do. The error of the first step that fails, or 0.
int trialWrite(const std::filesystem::path& folder, std::size_t size) {
  const std::filesystem::path trial =
      folder / (".Dotscreen.ini.check" + std::to_string(::getpid()));
  const int fd = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = 0;
  const std::string zeros(size, '\0');
  for (std::size_t done = 0; done < zeros.size() && error == 0;) {
    const ssize_t n = ::write(fd, zeros.data() + done, zeros.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  ::unlink(trial.c_str());
  return error;
}

}  // namespace

std::optional<std::filesystem::path> storedDefaultsFile() {
  const auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
  std::string folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); absolute(config)) {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); absolute(home)) {
    folder = std::string(home) + "/.config";
  } else {
    return std::nullopt;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return std::filesystem::path(folder) / "VELLUM" / "Tonework" / "Dotscreen.ini";
}

StoredDefaultsCheck::StoredDefaultsCheck(std::filesystem::path settingsFile)
    : file_(std::move(settingsFile)) {
  struct stat st {};
  if (::stat(file_.c_str(), &st) == 0) before_ = st;
}

void StoredDefaultsCheck::written() const {
  struct stat now {};
  if (::stat(file_.c_str(), &now) != 0 || !S_ISREG(now.st_mode) ||
      (before_ && sameState(*before_, now)))
    fail("cannot store the defaults in " + quoted(file_), "the effect wrote nothing there");
}

void StoredDefaultsCheck::stored(const std::vector<StoredValue>& stored,
                                 const std::vector<PF_ParamDef>& readBack) const {
  written();
  if (stored.size() != readBack.size())
    fail("cannot store the defaults in " + quoted(file_),
         "the plug-in registers another parameter list when loaded again");
  std::vector<std::string> differences;
  for (std::size_t i = 1; i < stored.size(); ++i)
    if (auto d = difference(stored[i], readBack[i])) differences.push_back(std::move(*d));
  if (differences.empty()) return;
  std::string detail = differences.front();
  if (differences.size() > 1)
    detail += " (and " + std::to_string(differences.size() - 1) + " more)";
  fail("cannot store the defaults in " + quoted(file_), detail);
}

void StoredDefaultsCheck::removed() const {
  struct stat now {};
  if (::lstat(file_.c_str(), &now) == 0) {
    fail("cannot remove the settings file " + quoted(file_), "it is still there");
  } else if (errno != ENOENT) {
    // A folder on the way that is a file, or one that cannot be searched: the file cannot
    // even be looked for, let alone removed.
    fail("cannot remove the settings file " + quoted(file_),
         "it cannot be looked for: " + systemReason(errno));
  }
}

std::optional<std::string> StoredDefaultsCheck::difference(const StoredValue& stored,
                                                           const PF_ParamDef& readBack) {
  const PF_ParamDef& s = stored.def;
  const auto differs = [&](const std::string& read, const std::string& wanted) {
    return "'" + stored.name + "' reads back as " + read + ", not " + wanted;
  };
  if (readBack.param_type != s.param_type)
    return "'" + stored.name + "' is another kind of parameter when loaded again";
  switch (s.param_type) {
    case PF_Param_SLIDER:
      if (s.u.sd.value != readBack.u.sd.dephault)
        return differs(std::to_string(readBack.u.sd.dephault), std::to_string(s.u.sd.value));
      break;
    // Checkboxes and popups are written as whole numbers and read back in 8 and 16 bits.
    case PF_Param_CHECKBOX:
      if (static_cast<A_char>(s.u.bd.value) != readBack.u.bd.dephault)
        return differs(std::to_string(readBack.u.bd.dephault), std::to_string(s.u.bd.value));
      break;
    case PF_Param_POPUP:
      if (static_cast<A_short>(s.u.pd.value) != readBack.u.pd.dephault)
        return differs(std::to_string(readBack.u.pd.dephault), std::to_string(s.u.pd.value));
      break;
    // Six decimals in the file, read back in single precision.
    case PF_Param_FLOAT_SLIDER: {
      const double wanted = s.u.fs_d.value;
      const double read = readBack.u.fs_d.dephault;
      if (!(std::abs(read - wanted) <= 1e-6 * (1.0 + std::abs(wanted))))
        return differs(number(read), number(wanted));
      break;
    }
    // Degrees with six decimals, truncated back to 16.16: one unit either way.
    case PF_Param_ANGLE:
      if (std::abs(static_cast<double>(s.u.ad.value) - readBack.u.ad.dephault) > 1.0)
        return differs(number(readBack.u.ad.dephault / 65536.0), number(s.u.ad.value / 65536.0));
      break;
    // Alpha is not read back: a colour always starts opaque.
    case PF_Param_COLOR: {
      const PF_Pixel& w = s.u.cd.value;
      const PF_Pixel& r = readBack.u.cd.dephault;
      if (w.red != r.red || w.green != r.green || w.blue != r.blue)
        return differs(colour(r), colour(w));
      break;
    }
    default: break;
  }
  return std::nullopt;
}

std::string StoredDefaultsCheck::whyUnchangeable() const {
  // The effect's own limit for a path, terminator included: it keeps no file past it.
  constexpr std::size_t kEffectMaxPath = 260;
  if (file_.string().size() >= kEffectMaxPath)
    return "the path is longer than the effect accepts (" + std::to_string(kEffectMaxPath - 1) +
           " characters)";
  const std::filesystem::path folder = file_.parent_path();
  std::filesystem::path walked;
  for (const std::filesystem::path& part : folder) {
    walked /= part;
    struct stat st {};
    if (::stat(walked.c_str(), &st) != 0) {
      const int error = errno;
      if (error != ENOENT) return quoted(walked) + ": " + systemReason(error);
      const std::filesystem::path parent = walked.parent_path();
      if (::access(parent.c_str(), W_OK) != 0)
        return "the folder " + quoted(walked) + " is missing and cannot be made (" +
               systemReason(errno) + ")";
      return "the folder " + quoted(walked) + " is missing";
    }
    if (!S_ISDIR(st.st_mode)) return quoted(walked) + " is a file, not a folder";
  }
  struct stat st {};
  std::size_t size = 0;
  if (::stat(file_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return quoted(file_) + " is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return quoted(file_) + " is not a regular file";
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "the file cannot be read (" + systemReason(errno) + ")";
    ::close(fd);
    size = static_cast<std::size_t>(st.st_size);
  }
  // A store writes the whole file anew for every key, beside the old one.
  if (const int error = trialWrite(folder, size > 4096 ? size : 4096); error != 0)
    return systemReason(error);
  return "";
}

void StoredDefaultsCheck::fail(const std::string& what, const std::string& detail) const {
  const std::string reason = whyUnchangeable();
  std::string message = what + ": ";
  if (reason.empty()) {
    message += detail;
  } else {
    message += reason + " (" + detail + ")";
  }
  throw failure(message);
}

}  // namespace frontend
