// DialogMap: window-to-object routing for the module's dialogs.
#include "options/DialogMap.h"

#include "options/DialogBase.h"

namespace FxOptionDlg {

DialogMap& DialogMap::instance() {
  static DialogMap map;
  return map;
}

void DialogMap::enter(dotscreen::platform::HWND window, DialogBase* dialog) {
  std::lock_guard lock(mutex);
  dialogs[window] = dialog;
}

void DialogMap::remove(dotscreen::platform::HWND window) {
  std::lock_guard lock(mutex);
  dialogs.erase(window);
}

DialogBase* DialogMap::find(dotscreen::platform::HWND window) const {
  std::lock_guard lock(mutex);
  const auto it = dialogs.find(window);
  return it == dialogs.end() ? nullptr : it->second;
}

bool DialogMap::empty() const {
  std::lock_guard lock(mutex);
  return dialogs.empty();
}

dotscreen::platform::INT_PTR dialogProc(dotscreen::platform::HWND window,
                                        dotscreen::platform::UINT message,
                                        dotscreen::platform::WPARAM wordParam,
                                        dotscreen::platform::LPARAM longParam) {
  DialogMap& map = DialogMap::instance();
  if (message == dotscreen::platform::WM_INITDIALOG)
    map.enter(window, reinterpret_cast<DialogBase*>(longParam));
  DialogBase* dialog = map.find(window);
  if (!dialog) return 0;
  switch (message) {
    case dotscreen::platform::WM_INITDIALOG: return dialog->onInitDialog(window, wordParam);
    case dotscreen::platform::WM_COMMAND:
      return dialog->onCommand(window, dotscreen::platform::HIWORD(wordParam), wordParam,
                               longParam);
    case dotscreen::platform::WM_NOTIFY: return dialog->onNotify(window, wordParam, longParam);
    case dotscreen::platform::WM_CLOSE: return dialog->onClose(window);
    case dotscreen::platform::WM_DESTROY: {
      const dotscreen::platform::INT_PTR result = dialog->onDestroy(window);
      map.remove(window);
      return result;
    }
    default: return 0;
  }
}

}  // namespace FxOptionDlg
