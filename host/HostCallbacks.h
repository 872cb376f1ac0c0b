// The callback tables of in_data and of the smart-render extras.
#pragma once

#include <cstddef>

#include "PF_Blocks.h"

namespace pfhost {

// Each callback finds its call's context through the effect_ref it is given; one that is not
// a live context (or a null pointer argument) gets PF_Err_BAD_CALLBACK_PARAM, and a callback
// used outside the command it belongs to gets PF_Err_INVALID_CALLBACK.
struct HostCallbacks {
  static const PF_InteractCallbacks kInteract;
  static const PF_UtilCallbacks kUtils;
  static const PF_PreRenderCallbacks kPreRender;
  static const PF_SmartRenderCallbacks kSmartRender;

  static constexpr std::size_t kSprintfBound = 256;  // bytes, terminator included
  static constexpr std::size_t kPathBound = 260;     // bytes of a path from get_platform_data
};

}  // namespace pfhost
