// The window system of the dotscreen command: an effect's dialog shown on the terminal, the
// user's choice read from the keyboard or given by a script, and the Shift key as an option.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "WindowSystem.h"

namespace cli {

// A dialog is shown as its title, its group texts and its buttons numbered from the top;
// disabled buttons are listed but cannot be chosen. On a terminal one key picks a number;
// Escape or q cancels (as the dialog's Escape key does). Without a terminal, lines of input
// are read the same way, and the end of the input cancels. A scripted press (--press) is
// answered without showing anything.
class TerminalDialog : public pfhost::WindowSystem {
 public:
  struct Settings {
    bool shift = false;                        // the Shift key held down
    std::optional<pfhost::DialogInput> press;  // the one input of a script
    std::FILE* in = stdin;
    std::FILE* out = stdout;
  };

  explicit TerminalDialog(Settings settings);

  // "2001", "2002", "1" (OK), "2" (Cancel, as Escape) or "close" (the close box); UserError
  // (exit 2) for anything else.
  static pfhost::DialogInput parsePress(const std::string& text);

  // A scripted press of a disabled button, or of no button at all, is UserError (exit 2).
  pfhost::DialogInput nextInput(const pfhost::DialogView& dialog) override;
  bool isKeyDown(A_long virtualKey) override;

  // The input that ended the last dialog, if one ran.
  const std::optional<pfhost::DialogInput>& lastInput() const { return last; }

 private:
  pfhost::DialogInput ask(const pfhost::DialogView& dialog);

  Settings settings;
  bool scriptUsed = false;
  std::optional<pfhost::DialogInput> last;
};

}  // namespace cli
