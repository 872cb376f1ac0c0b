// KeyState: key states through the window system.
#include "platform/KeyState.h"

namespace dotscreen::platform {

short GetKeyState(PF_WindowHandle window, int virtualKey) {
  if (!window || !window->is_key_down) return 0;
  return window->is_key_down(window, virtualKey) ? static_cast<short>(0x8000) : 0;
}

}  // namespace dotscreen::platform
