// dotscreen info: what the host reads from a plug-in's property list, without running it.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "EffectSession.h"
#include "HostError.h"
#include "OptionTable.h"
#include "PF_Commands.h"
#include "PluginModule.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kInfoIntro = R"(usage: dotscreen info [PLUGIN]

Prints the property list of an effect plug-in: name, category, match name, entry point,
versions and capability flags. PLUGIN defaults to this build's libdotscreen.so.

)";

struct FlagName {
  A_u_long bit;
  const char* name;
};

constexpr FlagName kOutFlags[] = {
    {PF_OutFlag_WIDE_TIME_INPUT, "PF_OutFlag_WIDE_TIME_INPUT"},
    {PF_OutFlag_I_DO_DIALOG, "PF_OutFlag_I_DO_DIALOG"},
    {PF_OutFlag_USE_OUTPUT_EXTENT, "PF_OutFlag_USE_OUTPUT_EXTENT"},
    {PF_OutFlag_DEEP_COLOR_AWARE, "PF_OutFlag_DEEP_COLOR_AWARE"},
    {PF_OutFlag_SEND_UPDATE_PARAMS_UI, "PF_OutFlag_SEND_UPDATE_PARAMS_UI"},
};

constexpr FlagName kOutFlags2[] = {
    {PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS, "PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS"},
    {PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG, "PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG"},
    {PF_OutFlag2_I_AM_THREADSAFE, "PF_OutFlag2_I_AM_THREADSAFE"},
    {PF_OutFlag2_SUPPORTS_SMART_RENDER, "PF_OutFlag2_SUPPORTS_SMART_RENDER"},
    {PF_OutFlag2_FLOAT_COLOR_AWARE, "PF_OutFlag2_FLOAT_COLOR_AWARE"},
};

template <std::size_t N>
std::string flagText(A_u_long flags, const FlagName (&names)[N]) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", flags);
  std::string text = hex;
  A_u_long rest = flags;
  for (const FlagName& f : names) {
    if (flags & f.bit) {
      text += std::string(rest == flags ? "  " : " | ") + f.name;
      rest &= ~f.bit;
    }
  }
  if (rest != 0) {
    std::snprintf(hex, sizeof hex, "0x%X", rest);
    text += std::string(rest == flags ? "  " : " | ") + "other bits " + hex;
  }
  return text;
}

// PF_VERSION's packing: version 13 bits, subversion 4, bug version 4, stage 2, build 9.
std::string versionText(A_u_long v) {
  static constexpr const char* kStages[] = {"develop", "alpha", "beta", "release"};
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u %s build %u (0x%08X)", (v >> 19) & 0x1fff,
                (v >> 15) & 0xf, (v >> 11) & 0xf, kStages[(v >> 9) & 0x3], v & 0x1ff, v);
  return text;
}

}  // namespace

int runInfoCommand(const std::vector<std::string>& args) {
  std::optional<std::filesystem::path> path;
  OptionTable options("info", kInfoIntro);
  options.positional([&](const std::string& w) {
    if (path) throw usageError("more than one PLUGIN given (see 'dotscreen info --help')");
    path = w;
  });
  options.examples({"dotscreen info", "dotscreen info libdotscreen.so",
                    "DOTSCREEN_PLUGIN=libdotscreen.so dotscreen info"});
  if (!options.parse(args)) return 0;
  const auto file = locatePlugin(path);
  std::shared_ptr<pfhost::PluginModule> module;
  try {
    module = pfhost::PluginModule::load(file.string());
  } catch (const pfhost::HostError& e) {
    throw failure(std::string("cannot load plug-in: ") + e.what());
  }
  const pfhost::PluginInfo& info = module->info();
  std::printf("file:            %s\n", module->path().c_str());
  std::printf("name:            %s\n", info.name.c_str());
  std::printf("category:        %s\n", info.category.c_str());
  std::printf("match name:      %s\n", info.matchName.c_str());
  std::printf("entry point:     %s\n", info.entryPoint.c_str());
  std::printf("list version:    %d.%d\n", info.piplMajor, info.piplMinor);
  std::printf("spec version:    %d.%d\n", info.specMajor, info.specMinor);
  std::printf("effect version:  %s\n", versionText(info.version).c_str());
  std::printf("out flags:       %s\n", flagText(info.outFlags, kOutFlags).c_str());
  std::printf("out flags 2:     %s\n", flagText(info.outFlags2, kOutFlags2).c_str());
  return 0;
}

}  // namespace cli
