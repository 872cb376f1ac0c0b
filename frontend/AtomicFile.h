// An output that appears whole or not at all: written under a temporary name beside the
// target, flushed to the disk and renamed over it once complete.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace frontend {

// Every file the command writes goes through here. The temporary file is made first (so a
// missing or read-only folder is reported before any work), every write and the close are
// checked, the data is fsync'ed before the rename and the folder after it. On any failure the
// temporary file is removed, an earlier target stays as it was, and UserError (exit 1) names
// the target and the reason, never the temporary name.
//
// The two one-call forms cover what is written at once; the object form is for a writer that
// fills the temporary file over time (an encoder process): construct, write to tempPath(),
// then commit(). Destroyed uncommitted (an error, an interrupt), it removes the temporary file.
class AtomicFile {
 public:
  static void write(const std::filesystem::path& target, std::string_view bytes);
  // `produce` writes the whole file at the path it is given (an image library, say).
  static void write(const std::filesystem::path& target,
                    const std::function<void(const std::filesystem::path& temp)>& produce);

  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // In the target's folder, hidden, ending in the target's extension so that tools which
  // choose a format by the name still see the right one. It exists, empty, from construction.
  const std::filesystem::path& tempPath() const { return temp_; }

  void commit();

  // Refuses, as the constructor would, a target whose folder is missing, is not a folder or
  // cannot be written: for outputs checked before the work that fills them starts.
  static void checkFolder(const std::filesystem::path& target);

  // "cannot write 'TARGET': REASON (...)", the message of every failure above.
  [[noreturn]] void fail(const std::string& reason) const;

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  bool committed_ = false;
};

}  // namespace frontend
