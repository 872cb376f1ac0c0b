// Who the effect is to the host: its version and the capabilities it announces. Global setup
// answers these values and the property list carries the same ones.
#pragma once

#include "PF_EffectAPI.h"

namespace dotscreen::resources {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 5;
inline constexpr int kVersionBug = 4;
inline constexpr int kVersionStage = PF_Stage_RELEASE;
inline constexpr int kVersionBuild = 3;

inline constexpr A_u_long kPluginVersion =
    PF_VERSION(kVersionMajor, kVersionMinor, kVersionBug, kVersionStage, kVersionBuild);
static_assert(kPluginVersion == 0x000AA603);

inline constexpr PF_OutFlags kGlobalOutFlags =
    PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_I_DO_DIALOG | PF_OutFlag_USE_OUTPUT_EXTENT |
    PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_SEND_UPDATE_PARAMS_UI;
static_assert(kGlobalOutFlags == 0x06000062);

inline constexpr PF_OutFlags2 kGlobalOutFlags2 =
    PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS | PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG |
    PF_OutFlag2_I_AM_THREADSAFE | PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE;
static_assert(kGlobalOutFlags2 == 0x00001419);

inline constexpr char kEffectName[] = "Dotscreen";
inline constexpr char kEffectCategory[] = "VELLUM";
// The effect's identity in saved projects: never change it.
inline constexpr char kEffectMatchName[] = "VELLUM DOTSCREEN";

}  // namespace dotscreen::resources
