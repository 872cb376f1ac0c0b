// DialogBase: the default handlers.
#include "options/DialogBase.h"

#include "options/DialogMap.h"
#include "resources/DialogTemplate201.h"

namespace FxOptionDlg {

dotscreen::platform::INT_PTR DialogBase::doModal() {
  return dotscreen::platform::DialogBoxIndirectParamA(
      module, dotscreen::resources::LoadDialogTemplate(module, templateId), parent, &dialogProc,
      reinterpret_cast<dotscreen::platform::LPARAM>(this));
}

dotscreen::platform::INT_PTR DialogBase::onInitDialog(dotscreen::platform::HWND,
                                                      dotscreen::platform::WPARAM) {
  return 1;
}

dotscreen::platform::INT_PTR DialogBase::onCommand(dotscreen::platform::HWND, std::uint16_t,
                                                   dotscreen::platform::WPARAM,
                                                   dotscreen::platform::LPARAM) {
  return 1;
}

dotscreen::platform::INT_PTR DialogBase::onNotify(dotscreen::platform::HWND,
                                                  dotscreen::platform::WPARAM,
                                                  dotscreen::platform::LPARAM) {
  return 0;
}

dotscreen::platform::INT_PTR DialogBase::onClose(dotscreen::platform::HWND window) {
  dotscreen::platform::EndDialog(window, 0);
  return 1;
}

dotscreen::platform::INT_PTR DialogBase::onDestroy(dotscreen::platform::HWND) { return 1; }

void DialogBase::centerOnParent(dotscreen::platform::HWND window) {
  dotscreen::platform::RECT own{};
  dotscreen::platform::RECT outer{};
  if (!dotscreen::platform::GetWindowRect(window, &own) ||
      !dotscreen::platform::GetWindowRect(dotscreen::platform::GetParent(window), &outer))
    return;
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  dotscreen::platform::MoveWindow(window, centeredStart(outer.left, outer.right, width),
                                  centeredStart(outer.top, outer.bottom, height), width, height, 1);
}

void DialogBase::setWindowText(dotscreen::platform::HWND window, const char* text) {
  dotscreen::platform::SetWindowTextA(window, text);
}

}  // namespace FxOptionDlg
