// About: the version line and the credits.
#include "frame/About.h"

#include <cstdio>

#include "PF_WindowSystem.h"
#include "platform/KeyState.h"
#include "resources/PluginIdentity.h"
#include "resources/ProductText.h"

namespace dotscreen::frame {

namespace {

constexpr char kStageText[] = "Release";

// The host's main window, or null when it has none to give.
PF_WindowHandle mainWindow(const PF_InData* in) {
  PF_WindowHandle window = nullptr;
  if (!in->utils || !in->utils->get_platform_data) return nullptr;
  if (in->utils->get_platform_data(in->effect_ref, PF_PlatData_MAIN_WND, &window) != PF_Err_NONE)
    return nullptr;
  return window;
}

}  // namespace

namespace About {

PF_Err show(PF_InData* in, PF_OutData* out) {
  const bool shift = platform::GetKeyState(mainWindow(in), platform::VK_SHIFT) < 0;
  const char* credits = resources::productText(resources::kProductCredits);
  if (shift) {
    in->utils->ansi.sprintf(out->return_msg, "%s %d.%d.%d %s build:%d %s\r\r%s",
                            resources::kEffectName, resources::kVersionMajor,
                            resources::kVersionMinor, resources::kVersionBug, kStageText,
                            resources::kVersionBuild, kLabel, credits);
  } else {
    in->utils->ansi.sprintf(out->return_msg, "%s %d.%d.%d %s %s\r\r%s", resources::kEffectName,
                            resources::kVersionMajor, resources::kVersionMinor,
                            resources::kVersionBug, kStageText, kLabel, credits);
  }
  return PF_Err_NONE;
}

}  // namespace About

}  // namespace dotscreen::frame
