// A loaded effect plug-in: its shared library, decoded property list and entry point.
#pragma once

#include <memory>
#include <string>

#include "PF_EffectAPI.h"
#include "PropertyList.h"

namespace pfhost {

// The property list is read from the file's ".pipl" section before the library is opened,
// so a file that is not an effect is refused without running any of its code.
class PluginModule {
 public:
  // Throws HostError when the file is missing, not an ELF shared library, has no or a
  // malformed property list, cannot be opened, or lacks the entry point the list names.
  static std::shared_ptr<PluginModule> load(const std::string& path);

  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  const PluginInfo& info() const noexcept { return properties; }
  const std::string& path() const noexcept { return filePath; }  // absolute
  PF_EntryPointFunc entryPoint() const noexcept { return entry; }

  // Another exported symbol of the library, or null.
  void* symbol(const char* name) const noexcept;

 private:
  PluginModule(std::string file, PluginInfo info, void* library, PF_EntryPointFunc function);

  std::string filePath;
  PluginInfo properties;
  void* library;
  PF_EntryPointFunc entry;
};

}  // namespace pfhost
