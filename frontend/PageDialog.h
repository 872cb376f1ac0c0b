// The window system of a front end that draws an effect's dialogs itself, on a web page: each
// run of a dialog is answered with one planned input, and what the dialog showed is kept as
// data for the page (its template's controls at their dialog-unit positions, the texts and
// enabled states the effect set, its pictures as PNG).
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "JsonDocument.h"
#include "WindowSystem.h"

namespace frontend {

// Protocol: plan() the input of the next run (none planned: the run is cancelled as with the
// Escape key, which changes nothing, so a run only shows the dialog), then run the effect's
// dialog command; lastDialog() is what it showed. A press the dialog cannot take (a disabled
// button, an id it does not have) ends the run, and the host throws HostError saying why once
// the command is over. A press that leaves the dialog open is followed by Escape.
class PageDialog : public pfhost::WindowSystem {
 public:
  void plan(pfhost::DialogInput input);
  void setShift(bool down);

  pfhost::DialogInput nextInput(const pfhost::DialogView& dialog) override;
  bool isKeyDown(A_long virtualKey) override;

  // The dialog as the last run showed it when it last asked for input.
  std::optional<pfhost::DialogView> lastDialog() const;

 private:
  mutable std::mutex mutex_;
  std::optional<pfhost::DialogInput> planned_;
  bool shift_ = false;
  std::optional<pfhost::DialogView> last_;
};

// The dialog for a page to draw:
//   {"title": "...", "font": {"name": "MS UI Gothic", "points": 9}, "width": 235, "height": 170,
//    "controls": [{"id": 2001, "kind": "button", "text": "...", "enabled": true, "default": false,
//                  "left": 36, "top": 30, "width": 162, "height": 15}, ...]}
// in dialog units; kinds button, group, picture (with "bitmap": its resource id, whose PNG
// dialogBitmapPng gives). Controls come in template order, with the texts and enabled states
// of the running dialog.
Json dialogJson(const pfhost::DialogView& dialog);

// The PNG of the picture with that resource id in the dialog's template, or nothing.
std::optional<std::string> dialogBitmapPng(const pfhost::DialogView& dialog, A_long bitmapId);

}  // namespace frontend
