// The window system a front end gives the host: modal dialogs from templates and the key state,
// handed to effects through the C interface of PF_WindowSystem.h.
#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PF_WindowSystem.h"

namespace pfhost {

// One control of a running dialog as the effect has set it up.
struct DialogControl {
  A_long id = PF_DialogItem_NO_ID;
  PF_DialogItemKind kind = PF_DialogItem_BUTTON;
  PF_DialogItemStyle style = PF_DialogStyle_NONE;
  std::string text;  // UTF-8
  bool enabled = true;
  PF_WindowRect rect{};  // screen pixels
};

// What a front end shows of a running dialog.
struct DialogView {
  const PF_DialogTemplate* dialogTemplate = nullptr;
  std::string title;  // UTF-8
  PF_WindowRect rect{};
  std::vector<DialogControl> controls;  // in template order

  // The control with that id, or null.
  const DialogControl* control(A_long id) const;
};

// The user's next act in a dialog.
struct DialogInput {
  enum class Kind { Press, Escape, Close } kind = Kind::Close;
  A_long control = 0;  // Press: the control's id

  static DialogInput press(A_long id) { return {Kind::Press, id}; }
  static DialogInput escape() { return {Kind::Escape, 0}; }
  static DialogInput close() { return {Kind::Close, 0}; }
};

// Front ends derive from this and answer nextInput() while a dialog runs. The adapter turns an
// input into the message the dialog procedure expects: a press into WM_COMMAND from that
// control, Escape into WM_COMMAND from IDCANCEL, the close box into WM_CLOSE; it asks again
// until the procedure ends the dialog, then sends WM_DESTROY.
//
// Exceptions a front end throws cannot cross the effect's code: the adapter ends the dialog as
// one that could not be shown (-1) and keeps the exception, which the host throws again once
// the effect's command has returned (rethrowPending).
class WindowSystem {
 public:
  WindowSystem();
  virtual ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // The user's next act in the running dialog. Pressing a disabled control, or one the dialog
  // does not have, is refused with a HostError.
  virtual DialogInput nextInput(const DialogView& dialog) = 0;
  // Whether the key (PF_VK_SHIFT, ...) is held down now.
  virtual bool isKeyDown(A_long virtualKey) = 0;
  // The main window's rectangle, which dialogs are centred over.
  virtual PF_WindowRect mainWindowRect() const { return {0, 0, 1920, 1080}; }

  // The handle effects receive as the main window.
  PF_WindowHandle mainWindow() const noexcept;
  // Throws, once, what a front end threw during the last command, if anything.
  void rethrowPending();

  struct Window;  // behind every handle this window system gives out

 private:
  void keep(std::exception_ptr error);

  std::unique_ptr<Window> main;
  std::mutex pendingMutex;  // renders on other threads also pass through rethrowPending
  std::exception_ptr pending;

  friend struct WindowSystemCalls;
};

}  // namespace pfhost
