// The stored-defaults file over the shell and file services.
#include "options/StoredDefaultsFile.h"

#include <cstdio>
#include <cstring>

#include "params/ParamRegistry.h"
#include "params/StoredDefaults.h"
#include "platform/ShellFiles.h"
#include "resources/PluginIdentity.h"

namespace dotscreen::options {

namespace {

// True when `folder` lies strictly below `root`.
bool isInside(const char* folder, const char* root) {
  const std::size_t rootLength = std::strlen(root);
  if (rootLength == 0 || std::strncmp(folder, root, rootLength) != 0) return false;
  // The root "/" ends in its own separator.
  if (root[rootLength - 1] == '/') return folder[rootLength] != '\0';
  return folder[rootLength] == '/' && folder[rootLength + 1] != '\0';
}

}  // namespace

bool defaultsFilePath(char* path) {
  path[0] = '\0';
  char folder[platform::MAX_PATH];
  if (!platform::SHGetSpecialFolderPathA(nullptr, folder, platform::CSIDL_APPDATA, 0)) return false;
  const int length = std::snprintf(path, platform::MAX_PATH, "%s/%s/%s", folder, kDefaultsFolder,
                                   kDefaultsFileName);
  if (length < 0 || length >= platform::MAX_PATH) {
    path[0] = '\0';
    return false;
  }
  return true;
}

void deleteDefaultsFile(const char* path) {
  if (!path || path[0] == '\0') return;
  platform::DeleteFileA(path);
  char root[platform::MAX_PATH];
  if (!platform::SHGetSpecialFolderPathA(nullptr, root, platform::CSIDL_APPDATA, 0)) return;
  char folder[platform::MAX_PATH];
  std::snprintf(folder, sizeof folder, "%s", path);
  if (!platform::PathRemoveFileSpecA(folder)) return;
  while (isInside(folder, root)) {
    if (!platform::RemoveDirectoryA(folder)) return;
    if (!platform::PathRemoveFileSpecA(folder)) return;
  }
}

PF_Err setupParamsWithStoredDefaults(PF_InData* in, PF_OutData* out) {
  params::ParamRegistry& registry = params::ParamRegistry::instance();
  char path[platform::MAX_PATH] = {};
  // Without a path the descriptors use their built-in defaults, as for a host that does not
  // read the file.
  const bool withFile = params::usesStoredDefaults(in) && defaultsFilePath(path);
  if (withFile) {
    char section[128];
    std::snprintf(section, sizeof section, "Version=%d.%d", resources::kVersionMajor,
                  resources::kVersionMinor);
    registry.setStoredDefaultsSection(section);
  } else {
    registry.setStoredDefaultsSection(nullptr);
  }
  const char* iniPath = withFile ? path : nullptr;
  const PF_Err err = registry.forEachInHostOrder(
      [&](params::BaseParam& param) { return param.addToHost(in, param.id, iniPath); });
  out->num_params = registry.hostParamCount();
  return err;
}

}  // namespace dotscreen::options
