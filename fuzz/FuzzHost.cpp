// The fuzz targets' shared host and scratch folder.
#include "FuzzHost.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {

namespace {

std::filesystem::path makeScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dotscreen-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) fail("cannot make a scratch folder in the temp folder");
  const std::filesystem::path folder = pattern;
  std::filesystem::create_directories(folder / "config");
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
  });
  return folder;
}

}  // namespace

const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = makeScratchFolder();
  return folder;
}

const std::filesystem::path& settingsFile() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path folder = scratchFolder() / "config" / "VELLUM" / "Tonework";
    std::filesystem::create_directories(folder);
    return folder / "Dotscreen.ini";
  }();
  return file;
}

std::shared_ptr<pfhost::PluginModule> plugin() {
  scratchFolder();
  static const auto module = pfhost::PluginModule::load(DOTSCREEN_PLUGIN_PATH);
  return module;
}

pfhost::Host& host() {
  static pfhost::Host* const shared = [] {
    std::error_code ignored;
    std::filesystem::remove(settingsFile(), ignored);
    return new pfhost::Host(plugin());
  }();
  return *shared;
}

const frontend::ParamTable& table() {
  static const frontend::ParamTable shared(host().params());
  return shared;
}

std::filesystem::path writeScratchFile(const std::filesystem::path& name, const std::uint8_t* data,
                                       std::size_t size) {
  const std::filesystem::path path = scratchFolder() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) fail("cannot write the scratch file " + path.string());
  return path;
}

void fail(std::string_view what) {
  std::fprintf(stderr, "fuzz target: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzz
