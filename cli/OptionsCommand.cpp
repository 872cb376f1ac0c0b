// dotscreen options: the effect's options dialog on the terminal, which stores the values given
// as the defaults of new instances or restores the built-in ones.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Commands.h"
#include "EffectSession.h"
#include "InterruptGuard.h"
#include "OptionTable.h"
#include "Preset.h"
#include "StoredDefaultsCheck.h"
#include "TerminalDialog.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kOptionsIntro =
    "usage: dotscreen [-L JP|EN] options [--press BUTTON] [--set \"NAME=VALUE\"]...\n"
    "                 [--preset FILE.json] [--size WxH] [--plugin PATH]\n"
    "\n"
    "Shows the effect's options dialog. Its first button stores the parameter values given\n"
    "with --set and --preset (the others at their defaults) as the defaults of new instances;\n"
    "the second deletes them, bringing the built-in defaults back. Either applies from the\n"
    "next start of dotscreen: 'dotscreen params' then shows the new defaults.\n"
    "\n"
    "On a terminal, press the number of a button; Escape or q cancels.\n"
    "\n";

constexpr A_long kStoreButton = 2001;
constexpr A_long kRestoreButton = 2002;

// The values the dialog command stored, read from the instance as the effect read them.
std::vector<StoredValue> instanceValues(const EffectSession& session) {
  std::vector<StoredValue> values;
  for (const ParamInfo& param : session.table().all()) {
    StoredValue v{param.name, param.def};
    if (param.index > 0) v.def = session.instance().valueAt(param.index, 0);
    values.push_back(std::move(v));
  }
  return values;
}

}  // namespace

int runOptionsCommand(const std::vector<std::string>& args) {
  TerminalDialog::Settings dialog;
  std::vector<std::string> sets;
  std::vector<std::string> presets;
  std::int32_t width = 1920;
  std::int32_t height = 1080;
  std::optional<std::filesystem::path> plugin;
  OptionTable options("options", kOptionsIntro);
  options
      .value({"--press"}, "BUTTON",
             "press a button without asking: 2001 (store), 2002 (restore),\n"
             "1 (OK), 2 (Cancel) or close (the close box)",
             [&](const std::string& v) { dialog.press = TerminalDialog::parsePress(v); })
      .value({"--set"}, "\"NAME=VALUE\"", "a value to store (repeatable)",
             [&](const std::string& v) { sets.push_back(v); })
      .value({"--preset"}, "FILE.json", "values to store (repeatable; --set wins)",
             [&](const std::string& v) { presets.push_back(v); })
      .value({"--size"}, "WxH", "the layer that point values are in pixels of (default 1920x1080)",
             [&](const std::string& v) { std::tie(width, height) = parseSizeOption("--size", v); })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             [&](const std::string& v) { plugin = v; })
      .examples({"dotscreen options --press 2001 --set \"Dot Size=14\" --set \"Dot Shape=Square\"",
                 "dotscreen options --press 2001 --set \"Dot Color=#1E1E1E\" --size 1280x720",
                 "dotscreen options --press 2002"});
  if (!options.parse(args)) return 0;

  auto terminal = std::make_shared<TerminalDialog>(dialog);
  const std::filesystem::path pluginPath = locatePlugin(plugin);
  auto session = std::make_unique<EffectSession>(pluginPath, nullptr, terminal);
  ParamSettings values(session->table(), LayerSize{width, height});
  for (const std::string& preset : presets) loadPreset(preset, values);
  for (const std::string& set : sets) values.setFromText(set);
  session->configure(values, width, height, pfhost::Depth::Bits8);

  const std::optional<std::filesystem::path> path = storedDefaultsFile();
  const std::optional<StoredDefaultsCheck> check =
      path ? std::optional<StoredDefaultsCheck>(std::in_place, *path) : std::nullopt;
  // Held back while the effect stores or removes its settings: ending the process between two
  // of its per-key writes would leave a temporary file and only some keys stored.
  const InterruptGuard deferral;
  try {
    session->instance().doDialog();
  } catch (const pfhost::CommandError& e) {
    throw failure(pfhost::describeCommandError("the effect's options dialog failed", e));
  }

  const auto& last = terminal->lastInput();
  if (!last) {
    throw failure("the effect showed no dialog");
  }
  const bool pressed = last->kind == pfhost::DialogInput::Kind::Press;
  const bool store = pressed && last->control == kStoreButton;
  const bool restore = pressed && last->control == kRestoreButton;
  if (deferral.interrupted()) {
    const std::string file = path ? "'" + path->string() + "'" : "the settings file";
    throw UserError(
        kExitInterrupted,
        store     ? "interrupted: the store into " + file + " was let finish first, but not checked"
        : restore ? "interrupted: the removal of " + file + " was let finish first, but not checked"
                  : "interrupted: nothing was changed");
  }
  if ((store || restore) && !check)
    throw failure("the effect keeps no settings file: set HOME or XDG_CONFIG_HOME");

  // The effect reports nothing of its writes: the file tells what happened, and the values
  // the plug-in reads from it when loaded again, as at the next start, whether they arrived.
  if (store) {
    const std::vector<StoredValue> stored = instanceValues(*session);
    session.reset();
    const EffectSession fresh(pluginPath, nullptr);
    std::vector<PF_ParamDef> readBack;
    for (const ParamInfo& param : fresh.table().all()) readBack.push_back(param.def);
    check->stored(stored, readBack);
    std::printf(
        "Stored the parameter values as the defaults of new instances in '%s'.\n"
        "They apply from the next start.\n",
        path->c_str());
  } else if (restore) {
    check->removed();
    if (check->existedBefore()) {
      std::printf(
          "Restored the built-in defaults: removed '%s'.\n"
          "They apply from the next start.\n",
          path->c_str());
    } else {
      std::printf("The built-in defaults are in force: there was no settings file '%s'.\n",
                  path->c_str());
    }
  } else {
    std::printf("Closed without a change (settings file: '%s').\n",
                path ? path->c_str() : "none: set HOME or XDG_CONFIG_HOME");
  }
  if (std::fflush(stdout) != 0) throw failure("cannot write to standard output");
  if (deferral.interrupted()) throw UserError(kExitInterrupted, "interrupted");
  return 0;
}

}  // namespace cli
