// The shell and file services over the POSIX file system.
#include "platform/ShellFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dotscreen::platform {

namespace {

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

bool isFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Without trailing separators, as the shell gives folders, so that callers can append
// "/name" and compare paths as texts.
std::string applicationDataFolder() {
  std::string folder;
  // A relative XDG_CONFIG_HOME is invalid by the XDG rules and must be ignored.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); isAbsolute(config)) {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); isAbsolute(home)) {
    folder = std::string(home) + "/.config";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// One mkdir, where a folder that is already there counts as success.
int makeOne(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return ERROR_SUCCESS;
  if (errno == EEXIST) return isFolder(path) ? ERROR_SUCCESS : ERROR_FILE_EXISTS;
  if (errno == EACCES || errno == EPERM || errno == EROFS) return ERROR_ACCESS_DENIED;
  return ERROR_PATH_NOT_FOUND;
}

}  // namespace

int SHGetSpecialFolderPathA(void* owner, char* path, int csidl, int create) {
  if (!path) return 0;
  path[0] = '\0';
  if (csidl != CSIDL_APPDATA) return 0;
  const std::string folder = applicationDataFolder();
  if (folder.empty() || folder.size() >= static_cast<std::size_t>(MAX_PATH)) return 0;
  if (create) {
    const int made = SHCreateDirectoryExA(owner, folder.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) return 0;
  }
  std::memcpy(path, folder.c_str(), folder.size() + 1);
  return 1;
}

int SHCreateDirectoryExA(void*, const char* path, const void*) {
  if (!isAbsolute(path)) return ERROR_BAD_PATHNAME;
  const std::string target(path);
  if (target.size() >= static_cast<std::size_t>(MAX_PATH)) return ERROR_FILENAME_EXCED_RANGE;
  if (isFolder(target)) return ERROR_ALREADY_EXISTS;
  // Every prefix ending before a separator, then the whole path.
  for (std::size_t slash = target.find('/', 1); slash != std::string::npos;
       slash = target.find('/', slash + 1)) {
    if (slash == 0 || target[slash - 1] == '/') continue;
    if (const int err = makeOne(target.substr(0, slash)); err != ERROR_SUCCESS) return err;
  }
  return makeOne(target);
}

int RemoveDirectoryA(const char* path) { return path && ::rmdir(path) == 0 ? 1 : 0; }

int DeleteFileA(const char* path) {
  struct stat info;
  if (!path || ::lstat(path, &info) != 0 || S_ISDIR(info.st_mode)) return 0;
  return ::unlink(path) == 0 ? 1 : 0;
}

int PathRemoveFileSpecA(char* path) {
  if (!path || path[0] == '\0') return 0;
  char* slash = std::strrchr(path, '/');
  if (!slash) {
    path[0] = '\0';
    return 1;
  }
  if (slash == path) {
    // The root keeps its separator.
    if (path[1] == '\0') return 0;
    path[1] = '\0';
    return 1;
  }
  *slash = '\0';
  return 1;
}

}  // namespace dotscreen::platform
