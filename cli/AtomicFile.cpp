// Temporary-file-then-rename writes.
#include "AtomicFile.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "CliError.h"

namespace cli {

namespace {
std::atomic<unsigned> tempCounter{0};
}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
  const std::string name = "." + target_.filename().string() + ".part-" +
                           std::to_string(::getpid()) + "-" + std::to_string(++tempCounter) +
                           target_.extension().string();
  temp_ = target_.parent_path() / name;
}

AtomicFile::~AtomicFile() {
  if (!committed_) {
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
}

void AtomicFile::commit() {
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    throw failure("cannot write '" + target_.string() + "': " + std::strerror(errno) +
                  " (check that its folder exists and is writable)");
  }
  committed_ = true;
}

}  // namespace cli
