// A modal dialog bound to a template of a module, with one handler per window message.
#pragma once

#include <cstdint>

#include "platform/Dialogs.h"

namespace FxOptionDlg {

// doModal runs the template with the shared dialog procedure (DialogMap), which routes each
// message of the dialog's window to the handler slot below. The object must outlive the run.
class DialogBase {
 public:
  DialogBase(HMODULE moduleHandle, HWND parentWindow, std::uint16_t dialogTemplateId)
      : module(moduleHandle), parent(parentWindow), templateId(dialogTemplateId) {}
  virtual ~DialogBase() = default;

  // The run's result: what the dialog ended with, or -1 when it could not start.
  virtual INT_PTR doModal();
  // `focus` is the control to receive the keyboard focus.
  virtual INT_PTR onInitDialog(HWND window, WPARAM focus);
  virtual INT_PTR onCommand(HWND window, std::uint16_t notifyCode, WPARAM wordParam,
                            LPARAM control);
  virtual INT_PTR onNotify(HWND window, WPARAM wordParam, LPARAM notification);
  // The close box: ends the dialog with result 0.
  virtual INT_PTR onClose(HWND window);
  virtual INT_PTR onDestroy(HWND window);
  // Centres the window over its parent, its size unchanged.
  virtual void centerOnParent(HWND window);
  virtual void setWindowText(HWND window, const char* text);

  HMODULE module;
  HWND parent;
  std::uint16_t templateId;
};

// The position that centres a window of `size` over the span [parentStart, parentEnd), as
// the integer division of the platform truncates it (toward zero).
constexpr int centeredStart(int parentStart, int parentEnd, int size) {
  return (parentStart + parentEnd - size) / 2;
}

}  // namespace FxOptionDlg
