// Locking a settings file that every edit replaces.
#include "platform/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {
namespace {

// Bounds the rounds of step 1 when other processes keep replacing or removing the file, or a
// dangling link stands at the path (it exists for O_EXCL and is missing for a plain open).
constexpr int kMaxAttempts = 1000;

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Read-write where allowed: on NFS an exclusive flock needs a file open for writing. A
// read-only file or file system, or a folder at the path, still opens for reading.
int openExisting(const char* path) {
  int fd = ::open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR))
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  return fd;
}

int lockWaiting(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

ProfileLock::ProfileLock(const char* file) : path(file) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    bool made = false;
    int candidate = openExisting(file);
    if (candidate < 0 && errno == ENOENT) {
      // Mode 0666 lets the umask decide, as for any newly created file.
      candidate = ::open(file, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (candidate < 0 && errno == EEXIST) continue;
      made = candidate >= 0;
    }
    if (candidate < 0) return;
    if (lockWaiting(candidate) != 0) {
      ::close(candidate);
      return;
    }
    struct stat locked {};
    struct stat named {};
    if (::fstat(candidate, &locked) == 0 && ::stat(file, &named) == 0 && sameFile(locked, named)) {
      fd = candidate;
      created = made;
      return;
    }
    ::close(candidate);
  }
}

ProfileLock::~ProfileLock() {
  if (fd < 0) return;
  // Only our own placeholder goes, still empty and still at the path: the lock keeps other
  // writers out, so nobody can have put another file there meanwhile.
  struct stat locked {};
  struct stat named {};
  if (created && ::fstat(fd, &locked) == 0 && locked.st_size == 0 &&
      ::stat(path.c_str(), &named) == 0 && sameFile(locked, named))
    ::unlink(path.c_str());
  ::close(fd);
}

}  // namespace Platform
