// The advisory lock that makes one edit of a settings file atomic with respect to other
// processes editing it.
#pragma once

#include <string>

namespace Platform {

// Held from construction to destruction around one read-modify-rename of the file at `path`:
//   1. the constructor opens the file (creating it empty when missing, so that there is
//      something to lock), takes an exclusive flock on it and checks that the path still
//      names the file it locked, starting again if not;
//   2. the caller reads through descriptor(), writes a new file and renames it over the path,
//      then calls replaced();
//   3. the destructor releases the lock, removing the empty file it created when nothing was
//      renamed over it.
// The lock sits on the settings file itself rather than on a file beside it, so that nothing
// but the settings file is ever left in its folder. Since every edit replaces the file, a
// process that waited for the lock may wake holding it on a file no longer in the folder:
// the check in step 1 sends it round again onto the new one. Readers take no lock: a rename
// shows them the old or the new file, never a mixture.
class ProfileLock {
 public:
  explicit ProfileLock(const char* path);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // False when the file could not be opened, created or locked.
  bool held() const { return fd >= 0; }
  // Open on the locked file, read from its start.
  int descriptor() const { return fd; }
  void replaced() { created = false; }

 private:
  std::string path;
  int fd = -1;
  bool created = false;
};

}  // namespace Platform
