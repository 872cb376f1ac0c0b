// The shell and file services of the Windows API that the effect names, with their names and
// argument lists: the user's application-data folder, folder creation and removal, file
// deletion and path trimming. Paths use '/' separators.
#pragma once

namespace dotscreen::platform {

// The longest path the effect handles, terminator included.
inline constexpr int MAX_PATH = 260;

// The special folder of the roaming application data: $XDG_CONFIG_HOME when it is set to an
// absolute path, else $HOME/.config.
inline constexpr int CSIDL_APPDATA = 26;

// Result codes of SHCreateDirectoryExA.
inline constexpr int ERROR_SUCCESS = 0;
inline constexpr int ERROR_PATH_NOT_FOUND = 3;
inline constexpr int ERROR_ACCESS_DENIED = 5;
inline constexpr int ERROR_FILE_EXISTS = 80;
inline constexpr int ERROR_BAD_PATHNAME = 161;
inline constexpr int ERROR_ALREADY_EXISTS = 183;
inline constexpr int ERROR_FILENAME_EXCED_RANGE = 206;

// Writes the folder of `csidl` into `path` (MAX_PATH bytes), creating it with its parents
// when `create` is nonzero. Returns nonzero on success; on failure (an unknown folder id, no
// usable environment, a path that does not fit) `path` is left empty.
int SHGetSpecialFolderPathA(void* owner, char* path, int csidl, int create);

// Creates the folder `path` (absolute) and every missing parent. ERROR_SUCCESS when it was
// created, ERROR_ALREADY_EXISTS when it was already a folder, ERROR_FILE_EXISTS when a file
// stands in the way (of it or of a parent), ERROR_BAD_PATHNAME for a relative path,
// ERROR_FILENAME_EXCED_RANGE for one of MAX_PATH characters or more, ERROR_PATH_NOT_FOUND or
// ERROR_ACCESS_DENIED otherwise.
int SHCreateDirectoryExA(void* owner, const char* path, const void* security);

// Removes the folder `path` when it is empty. Returns nonzero on success.
int RemoveDirectoryA(const char* path);

// Deletes the file `path` (not a folder). Returns nonzero on success; a missing file fails.
int DeleteFileA(const char* path);

// Cuts the last component and its separator off `path` in place: "/a/b/c.ini" gives "/a/b",
// "/a" gives "/" and "name" gives "". Returns nonzero when something was removed.
int PathRemoveFileSpecA(char* path);

}  // namespace dotscreen::platform
