// 'dotscreen studio': a session on the input, served to the browser on the loopback address.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace studio {

struct StudioOptions {
  std::optional<std::string> input;  // none: a white solid layer
  int port = 0;                      // 0: a free port
  bool open = false;                 // start the desktop's browser on the address
  std::optional<std::filesystem::path> plugin;
  std::filesystem::path folder = ".";  // where exports, projects and presets go
  std::size_t maxUploadBytes = 256u << 20;
};

// Serves until `stop` becomes true; prints the address (with the token) on stdout first.
// Throws UserError when the input, the plug-in or the port fails.
int runStudio(const StudioOptions& options, const std::atomic<bool>& stop);

}  // namespace studio
