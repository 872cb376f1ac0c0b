// A modal dialog bound to a template of a module, with one handler per window message.
#pragma once

#include <cstdint>

#include "platform/Dialogs.h"

namespace FxOptionDlg {

// doModal runs the template with the shared dialog procedure (DialogMap), which routes each
// message of the dialog's window to the handler slot below. The object must outlive the run.
class DialogBase {
 public:
  DialogBase(dotscreen::platform::HMODULE moduleHandle, dotscreen::platform::HWND parentWindow,
             std::uint16_t dialogTemplateId)
      : module(moduleHandle), parent(parentWindow), templateId(dialogTemplateId) {}
  virtual ~DialogBase() = default;

  // The run's result: what the dialog ended with, or -1 when it could not start.
  virtual dotscreen::platform::INT_PTR doModal();
  // `focus` is the control to receive the keyboard focus.
  virtual dotscreen::platform::INT_PTR onInitDialog(dotscreen::platform::HWND window,
                                                    dotscreen::platform::WPARAM focus);
  virtual dotscreen::platform::INT_PTR onCommand(dotscreen::platform::HWND window,
                                                 std::uint16_t notifyCode,
                                                 dotscreen::platform::WPARAM wordParam,
                                                 dotscreen::platform::LPARAM control);
  virtual dotscreen::platform::INT_PTR onNotify(dotscreen::platform::HWND window,
                                                dotscreen::platform::WPARAM wordParam,
                                                dotscreen::platform::LPARAM notification);
  // The close box: ends the dialog with result 0.
  virtual dotscreen::platform::INT_PTR onClose(dotscreen::platform::HWND window);
  virtual dotscreen::platform::INT_PTR onDestroy(dotscreen::platform::HWND window);
  // Centres the window over its parent, its size unchanged.
  virtual void centerOnParent(dotscreen::platform::HWND window);
  virtual void setWindowText(dotscreen::platform::HWND window, const char* text);

  dotscreen::platform::HMODULE module;
  dotscreen::platform::HWND parent;
  std::uint16_t templateId;
};

// The position that centres a window of `size` over the span [parentStart, parentEnd), as
// the integer division of the platform truncates it (toward zero).
constexpr int centeredStart(int parentStart, int parentEnd, int size) {
  return (parentStart + parentEnd - size) / 2;
}

}  // namespace FxOptionDlg
