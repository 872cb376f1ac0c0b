// DialogMap: window-to-object routing for the module's dialogs.
#include "options/DialogMap.h"

#include "options/DialogBase.h"

namespace FxOptionDlg {

DialogMap& DialogMap::instance() {
  static DialogMap map;
  return map;
}

void DialogMap::enter(HWND window, DialogBase* dialog) {
  std::lock_guard lock(mutex);
  dialogs[window] = dialog;
}

void DialogMap::remove(HWND window) {
  std::lock_guard lock(mutex);
  dialogs.erase(window);
}

DialogBase* DialogMap::find(HWND window) const {
  std::lock_guard lock(mutex);
  const auto it = dialogs.find(window);
  return it == dialogs.end() ? nullptr : it->second;
}

bool DialogMap::empty() const {
  std::lock_guard lock(mutex);
  return dialogs.empty();
}

INT_PTR dialogProc(HWND window, UINT message, WPARAM wordParam, LPARAM longParam) {
  DialogMap& map = DialogMap::instance();
  if (message == WM_INITDIALOG) map.enter(window, reinterpret_cast<DialogBase*>(longParam));
  DialogBase* dialog = map.find(window);
  if (!dialog) return 0;
  switch (message) {
    case WM_INITDIALOG:
      return dialog->onInitDialog(window, wordParam);
    case WM_COMMAND:
      return dialog->onCommand(window, HIWORD(wordParam), wordParam, longParam);
    case WM_NOTIFY:
      return dialog->onNotify(window, wordParam, longParam);
    case WM_CLOSE:
      return dialog->onClose(window);
    case WM_DESTROY: {
      const INT_PTR result = dialog->onDestroy(window);
      map.remove(window);
      return result;
    }
    default:
      return 0;
  }
}

}  // namespace FxOptionDlg
