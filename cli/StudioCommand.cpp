// dotscreen studio: the effect's controls and a live preview in the browser.
#include "Commands.h"
#include "EffectSession.h"
#include "InterruptGuard.h"
#include "OptionTable.h"
#include "Studio.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kStudioIntro = R"(usage: dotscreen studio [INPUT] [--port N] [--open]

Serves Dotscreen Studio on 127.0.0.1: the effect's controls, as the effect declares them, and a
live preview of INPUT (an image, a sequence pattern, a video or solid:WxH[:#AARRGGBB]; default a
white 1280x720 layer). The address printed carries a token that every request must hold;
requests from other sites are refused. Ctrl-C stops the studio.

)";

}  // namespace

int runStudioCommand(const std::vector<std::string>& args) {
  studio::StudioOptions options;
  OptionTable table("studio", kStudioIntro);
  table
      .positional([&](const std::string& w) {
        if (options.input) {
          throw usageError("more than one INPUT: '" + *options.input + "' and '" + w + "'");
        }
        options.input = w;
      })
      .value({"--port"}, "N", "the port to serve on (default: a free one)",
             [&](const std::string& v) { options.port = parseIntOption("--port", v, 1, 65535); })
      .flag({"--open"}, "open the address in the desktop's browser (xdg-open)",
            [&] { options.open = true; })
      .value({"--folder"}, "DIR",
             "the working folder: exports, projects and presets are files there,\n"
             "chosen by name (default: the current folder)",
             [&](const std::string& v) { options.folder = v; })
      .value({"--max-upload"}, "MB",
             "the largest picture the page may upload, in MiB (default 256);\n"
             "uploads are kept in dotscreen-uploads/ of the working folder",
             [&](const std::string& v) {
               options.maxUploadBytes =
                   static_cast<std::size_t>(parseIntOption("--max-upload", v, 1, 4096)) << 20;
             })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             [&](const std::string& v) { options.plugin = v; })
      .examples({"dotscreen studio", "dotscreen studio photo.jpg --open",
                 "dotscreen studio clip.mp4 --port 8080"});
  if (!table.parse(args)) return 0;
  const InterruptGuard guard;
  return studio::runStudio(options, guard.flag());
}

}  // namespace cli
