// The effect's options dialog: store the current parameter values as the defaults of new
// instances, or restore the initial defaults.
#pragma once

#include <cstdint>

#include "options/DialogBase.h"

namespace FxOptionDlg {

// What the dialog ended with.
enum OptionsResult : INT_PTR {
  kOptionsClosed = 0,   // OK, Cancel, Escape or the close box
  kOptionsStore = 1,    // "Set current parameter values to default"
  kOptionsRestore = 2,  // "Restore initial default parameter values"
};

// Runs template 201. The texts come from the options texts in `language`, whatever the
// template holds; both action buttons are disabled while `defaultsEnabled` is false.
class AEFxOptionDialog : public DialogBase {
 public:
  using DialogBase::DialogBase;

  // A dialog that cannot start counts as closed without an action.
  INT_PTR doModal() override;
  INT_PTR onInitDialog(HWND window, WPARAM focus) override;
  INT_PTR onCommand(HWND window, std::uint16_t notifyCode, WPARAM wordParam,
                    LPARAM control) override;

  char title[256] = {};
  bool defaultsEnabled = false;
  std::int32_t language = 0;  // 1 Japanese, 2 English
};

}  // namespace FxOptionDlg
