// Loading a plug-in library: property list first, then dlopen and the entry point.
#include "PluginModule.h"

#include <dlfcn.h>

#include <filesystem>

#include "ElfSection.h"
#include "HostError.h"

namespace pfhost {

std::shared_ptr<PluginModule> PluginModule::load(const std::string& path) {
  std::error_code ignored;
  // dlopen searches the library path for a bare name; a plug-in is always named by its file.
  const std::string file = std::filesystem::absolute(path, ignored).lexically_normal().string();
  const auto section = readElfSection(file, PF_PIPL_SECTION_NAME);
  if (!section)
    throw HostError("cannot load plug-in '" + file +
                    "': no '" PF_PIPL_SECTION_NAME
                    "' section (an effect carries its property list in that ELF section)");
  PluginInfo info = PropertyList::decode(*section, file);

  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    throw HostError("cannot load plug-in '" + file + "': " + (why ? why : "dlopen failed"));
  }
  void* entry = dlsym(library, info.entryPoint.c_str());
  if (entry == nullptr) {
    dlclose(library);
    throw HostError("cannot load plug-in '" + file +
                    "': its property list names the entry point '" + info.entryPoint +
                    "', which the library does not export");
  }
  return std::shared_ptr<PluginModule>(
      new PluginModule(file, std::move(info), library, reinterpret_cast<PF_EntryPointFunc>(entry)));
}

PluginModule::PluginModule(std::string file, PluginInfo info, void* handle,
                           PF_EntryPointFunc function)
    : filePath(std::move(file)), properties(std::move(info)), library(handle), entry(function) {}

PluginModule::~PluginModule() { dlclose(library); }

void* PluginModule::symbol(const char* name) const noexcept { return dlsym(library, name); }

}  // namespace pfhost
