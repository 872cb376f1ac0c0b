// The windows of the module's running dialogs and their dialog objects, and the one dialog
// procedure that routes messages through them.
#pragma once

#include <map>
#include <mutex>

#include "platform/Dialogs.h"

namespace FxOptionDlg {

class DialogBase;

// Process-wide, made by the first message the procedure receives and freed with the module.
// A window enters on WM_INITDIALOG and leaves after WM_DESTROY, so a window the front end
// makes later at the same address never reaches an object that has ended.
class DialogMap {
 public:
  static DialogMap& instance();

  void enter(dotscreen::platform::HWND window, DialogBase* dialog);
  void remove(dotscreen::platform::HWND window);
  // Null for a window that has no object (yet).
  DialogBase* find(dotscreen::platform::HWND window) const;
  bool empty() const;

 private:
  mutable std::mutex mutex;
  std::map<dotscreen::platform::HWND, DialogBase*> dialogs;
};

// The procedure of every dialog of the module: WM_INITDIALOG enters the long parameter (the
// dialog object) for the window; each message then goes to that object's handler, whose
// result is returned. Messages without a handler, and windows without an object, give 0.
dotscreen::platform::INT_PTR dialogProc(dotscreen::platform::HWND window,
                                        dotscreen::platform::UINT message,
                                        dotscreen::platform::WPARAM wordParam,
                                        dotscreen::platform::LPARAM longParam);

}  // namespace FxOptionDlg
