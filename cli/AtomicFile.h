// An output that appears whole or not at all: written under a temporary name beside the
// target, renamed over it once complete.
#pragma once

#include <filesystem>

namespace cli {

// Usage: write everything to tempPath(), then commit(). Destroyed uncommitted (an error,
// an interrupt), it removes the temporary file and leaves any earlier target untouched.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // In the target's folder, hidden, ending in the target's extension so that tools which
  // choose a format by the name still see the right one.
  const std::filesystem::path& tempPath() const { return temp_; }

  // Throws CliError (exit 1) when the rename fails.
  void commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  bool committed_ = false;
};

}  // namespace cli
