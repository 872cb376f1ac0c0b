// DialogBase: the default handlers.
#include "options/DialogBase.h"

#include "options/DialogMap.h"
#include "resources/DialogTemplate201.h"

namespace FxOptionDlg {

INT_PTR DialogBase::doModal() {
  return DialogBoxIndirectParamA(module, dotscreen::resources::LoadDialogTemplate(module, templateId), parent,
                                 &dialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR DialogBase::onInitDialog(HWND, WPARAM) { return 1; }

INT_PTR DialogBase::onCommand(HWND, std::uint16_t, WPARAM, LPARAM) { return 1; }

INT_PTR DialogBase::onNotify(HWND, WPARAM, LPARAM) { return 0; }

INT_PTR DialogBase::onClose(HWND window) {
  EndDialog(window, 0);
  return 1;
}

INT_PTR DialogBase::onDestroy(HWND) { return 1; }

void DialogBase::centerOnParent(HWND window) {
  RECT own{};
  RECT outer{};
  if (!GetWindowRect(window, &own) || !GetWindowRect(GetParent(window), &outer)) return;
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  MoveWindow(window, centeredStart(outer.left, outer.right, width),
             centeredStart(outer.top, outer.bottom, height), width, height, 1);
}

void DialogBase::setWindowText(HWND window, const char* text) { SetWindowTextA(window, text); }

}  // namespace FxOptionDlg
