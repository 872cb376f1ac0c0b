// dotscreen about: the effect's About text, in the interface language the effect reads from
// the command line ("dotscreen -L JP about").
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "EffectSession.h"
#include "OptionTable.h"
#include "TerminalDialog.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kAboutIntro =
    "usage: dotscreen [-L JP|EN] about [--shift] [--plugin PATH]\n"
    "\n"
    "Prints the effect's About text. -L before the command chooses the effect's interface\n"
    "language (JP Japanese, any other code English; without it the locale's code page\n"
    "decides: Japanese for Shift_JIS).\n"
    "\n";

}  // namespace

int runAboutCommand(const std::vector<std::string>& args) {
  bool shift = false;
  std::optional<std::filesystem::path> plugin;
  OptionTable options("about", kAboutIntro);
  options
      .flag({"--shift"}, "as with the Shift key held down: the build number is shown too",
            [&] { shift = true; })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             [&](const std::string& v) { plugin = v; })
      .examples({"dotscreen about", "dotscreen about --shift", "dotscreen -L JP about"});
  if (!options.parse(args)) return 0;
  TerminalDialog::Settings keys;
  keys.shift = shift;
  EffectSession session(locatePlugin(plugin), nullptr, std::make_shared<TerminalDialog>(keys));
  const std::string text = session.aboutText();
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) != 0) throw failure("cannot write to standard output");
  return 0;
}

}  // namespace cli
