// The state of a key on the keyboard, from the host's window system.
#pragma once

#include "PF_WindowSystem.h"

namespace dotscreen::platform {

inline constexpr int VK_SHIFT = PF_VK_SHIFT;

// As the Windows call reports it: the high bit set (a negative value) while the key is held
// down, 0 otherwise. Without a window system (a null window) no key is held.
short GetKeyState(PF_WindowHandle window, int virtualKey);

}  // namespace dotscreen::platform
