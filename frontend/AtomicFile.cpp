// Temporary-file-then-rename writes.
#include "AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "UserError.h"

namespace frontend {

namespace {

std::atomic<unsigned> tempCounter{0};

std::string systemReason(int error) { return std::strerror(error); }

std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : ".";
}

// The folder is named rather than the temporary file, whose name the user never gave. Returns
// when the folder exists and is a folder.
void refuseMissingFolder(const std::filesystem::path& target) {
  const std::filesystem::path folder = folderOf(target);
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  const bool missing = status.type() == std::filesystem::file_type::not_found;
  if (missing || status.type() != std::filesystem::file_type::directory) {
    throw failure("cannot write '" + target.string() + "': the folder '" + folder.string() +
                  (missing ? "' does not exist" : "' is not a folder") +
                  " (create it first or write somewhere else)");
  }
}

}  // namespace

void AtomicFile::write(const std::filesystem::path& target, std::string_view bytes) {
  AtomicFile file(target);
  const int fd = ::open(file.temp_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) file.fail(systemReason(errno));
  const char* const end = bytes.data() + bytes.size();
  for (const char* at = bytes.data(); at != end;) {
    const ssize_t written = ::write(fd, at, static_cast<std::size_t>(end - at));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      ::close(fd);
      file.fail(systemReason(error));
    }
    at += written;
  }
  if (::close(fd) != 0) file.fail(systemReason(errno));
  file.commit();
}

void AtomicFile::write(const std::filesystem::path& target,
                       const std::function<void(const std::filesystem::path& temp)>& produce) {
  AtomicFile file(target);
  produce(file.temp_);
  file.commit();
}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
  const std::string name = "." + target_.filename().string() + ".part-" +
                           std::to_string(::getpid()) + "-" + std::to_string(++tempCounter) +
                           target_.extension().string();
  temp_ = target_.parent_path() / name;
  // Made here, exclusively, so that an unusable folder fails with its own reason before a
  // writer runs, and no other file of that name is ever overwritten.
  const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      refuseMissingFolder(target_);
      fail(systemReason(ENOENT));
    }
    fail(systemReason(error));
  }
  if (::close(fd) != 0) {
    const int error = errno;
    std::remove(temp_.c_str());
    fail(systemReason(error));
  }
}

AtomicFile::~AtomicFile() {
  if (!committed_) {
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
}

void AtomicFile::commit() {
  // The data reaches the disk before the name does: a crash never leaves a short target.
  const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(systemReason(errno));
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    fail(systemReason(error));
  }
  if (::close(fd) != 0) fail(systemReason(errno));
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) fail(systemReason(errno));
  committed_ = true;
  // Makes the rename itself durable. The target is complete and in place by now, so a folder
  // that cannot be synced is not reported as a failed write.
  const std::filesystem::path folder = folderOf(target_);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void AtomicFile::checkFolder(const std::filesystem::path& target) {
  refuseMissingFolder(target);
  const std::filesystem::path folder = folderOf(target);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw failure("cannot write '" + target.string() + "': the folder '" + folder.string() +
                  "' cannot be written (" + systemReason(errno) +
                  ") (write somewhere else or change the folder's permissions)");
  }
}

void AtomicFile::fail(const std::string& reason) const {
  throw failure("cannot write '" + target_.string() + "': " + reason +
                " (check that its folder exists, is writable and has room)");
}

}  // namespace frontend
