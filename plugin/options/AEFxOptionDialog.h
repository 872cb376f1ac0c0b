// The effect's options dialog: store the current parameter values as the defaults of new
// instances, or restore the initial defaults.
#pragma once

#include <cstdint>

#include "options/DialogBase.h"

namespace FxOptionDlg {

// What the dialog ended with.
enum OptionsResult : dotscreen::platform::INT_PTR {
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
  dotscreen::platform::INT_PTR doModal() override;
  dotscreen::platform::INT_PTR onInitDialog(dotscreen::platform::HWND window,
                                            dotscreen::platform::WPARAM focus) override;
  dotscreen::platform::INT_PTR onCommand(dotscreen::platform::HWND window, std::uint16_t notifyCode,
                                         dotscreen::platform::WPARAM wordParam,
                                         dotscreen::platform::LPARAM control) override;

  char title[256] = {};
  bool defaultsEnabled = false;
  std::int32_t language = 0;  // 1 Japanese, 2 English
};

}  // namespace FxOptionDlg
