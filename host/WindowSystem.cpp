// The C window-system calls an effect makes, served from a front end's WindowSystem.
#include "WindowSystem.h"

#include <deque>
#include <type_traits>
#include <utility>

#include "HostError.h"

namespace pfhost {

namespace {

constexpr A_u_long kButtonClicked = 0;  // the notification code of a button press

// Dialog units to screen pixels, for a font of 6 x 12 pixels on average.
A_long unitsX(A_long units) { return units * 6 / 4; }
A_long unitsY(A_long units) { return units * 12 / 8; }

std::string textOf(const A_char* text) { return text == nullptr ? std::string() : text; }

}  // namespace

const DialogControl* DialogView::control(A_long id) const {
  for (const DialogControl& c : controls)
    if (c.id == id && id != PF_DialogItem_NO_ID) return &c;
  return nullptr;
}

struct RunningDialog;

struct WindowSystem::Window {
  enum class Kind { Main, Dialog, Control };

  PF_WindowSystem table;  // first: a handle is the address of this table
  Kind kind;
  WindowSystem* system;
  RunningDialog* dialog;  // the dialog itself, or the one a control belongs to
  std::size_t control;    // a control's position in the dialog's view
};

struct RunningDialog {
  DialogView view;
  WindowSystem::Window self{};
  std::deque<WindowSystem::Window> controls;  // stable addresses, one per view control
  PF_WindowHandle parent = nullptr;
  bool ended = false;
  PF_DialogResult result = 0;
};

// The functions behind every handle's table.
struct WindowSystemCalls {
  using Window = WindowSystem::Window;

  static Window* from(PF_WindowHandle handle) {
    static_assert(std::is_standard_layout_v<Window>);
    return const_cast<Window*>(reinterpret_cast<const Window*>(handle));
  }

  static PF_WindowSystem table();

  static PF_DialogResult runModalDialog(PF_WindowHandle parent, const PF_DialogTemplate* dialog,
                                        PF_DialogProc proc, PF_LParam initParam) {
    Window* owner = from(parent);
    if (owner == nullptr || dialog == nullptr || proc == nullptr) return -1;
    WindowSystem& system = *owner->system;
    RunningDialog run;
    bool started = false;
    try {
      PF_WindowRect over = system.mainWindowRect();
      if (owner->kind == Window::Kind::Dialog) over = owner->dialog->view.rect;
      run.parent = parent;
      run.self = Window{table(), Window::Kind::Dialog, &system, &run, 0};
      run.view.dialogTemplate = dialog;
      run.view.title = textOf(dialog->title);
      run.view.rect.left = over.left + unitsX(dialog->left);
      run.view.rect.top = over.top + unitsY(dialog->top);
      run.view.rect.right = run.view.rect.left + unitsX(dialog->width);
      run.view.rect.bottom = run.view.rect.top + unitsY(dialog->height);
      PF_WParam focus = 0;
      for (A_long i = 0; i < dialog->item_count; ++i) {
        const PF_DialogItem& item = dialog->items[i];
        DialogControl control;
        control.id = item.id;
        control.kind = item.kind;
        control.style = item.style;
        control.text = textOf(item.text);
        control.rect.left = run.view.rect.left + unitsX(item.left);
        control.rect.top = run.view.rect.top + unitsY(item.top);
        control.rect.right = control.rect.left + unitsX(item.width);
        control.rect.bottom = control.rect.top + unitsY(item.height);
        run.view.controls.push_back(control);
        run.controls.push_back(
            Window{table(), Window::Kind::Control, &system, &run, static_cast<std::size_t>(i)});
        if (focus == 0 && (item.style & PF_DialogStyle_TABSTOP))
          focus = reinterpret_cast<PF_WParam>(&run.controls.back().table);
      }
      const PF_WindowHandle self = &run.self.table;
      started = true;
      proc(self, PF_WM_INITDIALOG, focus, initParam);
      while (!run.ended) {
        const DialogInput input = system.nextInput(run.view);
        switch (input.kind) {
          case DialogInput::Kind::Press: {
            const std::size_t at = pressable(run, input.control);
            proc(self, PF_WM_COMMAND,
                 static_cast<PF_WParam>(static_cast<A_u_long>(input.control) & 0xFFFF) |
                     (static_cast<PF_WParam>(kButtonClicked) << 16),
                 reinterpret_cast<PF_LParam>(&run.controls[at].table));
            break;
          }
          case DialogInput::Kind::Escape: proc(self, PF_WM_COMMAND, PF_IDCANCEL, 0); break;
          case DialogInput::Kind::Close: proc(self, PF_WM_CLOSE, 0, 0); break;
        }
      }
      proc(self, PF_WM_DESTROY, 0, 0);
      return run.result;
    } catch (...) {
      system.keep(std::current_exception());
      if (started) {
        try {
          proc(&run.self.table, PF_WM_DESTROY, 0, 0);
        } catch (...) {
          // The first failure is the one kept.
        }
      }
      return -1;
    }
  }

  // The position of a control the user can press, or HostError saying why not.
  static std::size_t pressable(const RunningDialog& run, A_long id) {
    const std::string where = "dialog \"" + run.view.title + "\": ";
    for (std::size_t i = 0; i < run.view.controls.size(); ++i) {
      const DialogControl& c = run.view.controls[i];
      if (c.id != id || id == PF_DialogItem_NO_ID) continue;
      if (c.kind != PF_DialogItem_BUTTON && c.kind != PF_DialogItem_DEFAULT_BUTTON)
        throw HostError(where + "control " + std::to_string(id) + " is not a button");
      if (!c.enabled)
        throw HostError(where + "cannot press \"" + c.text + "\" (control " + std::to_string(id) +
                        "): it is disabled");
      return i;
    }
    std::string ids;
    for (const DialogControl& c : run.view.controls)
      if (c.kind == PF_DialogItem_BUTTON || c.kind == PF_DialogItem_DEFAULT_BUTTON)
        ids += (ids.empty() ? "" : ", ") + std::to_string(c.id);
    throw HostError(where + "no button " + std::to_string(id) + " (buttons: " + ids + ")");
  }

  static PF_Err endDialog(PF_WindowHandle handle, PF_DialogResult result) {
    Window* w = from(handle);
    if (w == nullptr || w->kind != Window::Kind::Dialog) return PF_Err_BAD_CALLBACK_PARAM;
    w->dialog->ended = true;
    w->dialog->result = result;
    return PF_Err_NONE;
  }

  static PF_WindowHandle dialogItem(PF_WindowHandle handle, A_long id) {
    Window* w = from(handle);
    if (w == nullptr || w->kind != Window::Kind::Dialog || id == PF_DialogItem_NO_ID)
      return nullptr;
    const auto& controls = w->dialog->view.controls;
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (controls[i].id == id) return &w->dialog->controls[i].table;
    return nullptr;
  }

  static PF_WindowHandle parentOf(PF_WindowHandle handle) {
    Window* w = from(handle);
    if (w == nullptr) return nullptr;
    switch (w->kind) {
      case Window::Kind::Dialog: return w->dialog->parent;
      case Window::Kind::Control: return &w->dialog->self.table;
      case Window::Kind::Main: break;
    }
    return nullptr;
  }

  static PF_Err setText(PF_WindowHandle handle, const A_char* text) {
    Window* w = from(handle);
    if (w == nullptr || w->kind == Window::Kind::Main) return PF_Err_BAD_CALLBACK_PARAM;
    try {
      if (w->kind == Window::Kind::Dialog)
        w->dialog->view.title = textOf(text);
      else
        w->dialog->view.controls[w->control].text = textOf(text);
    } catch (...) {
      return PF_Err_OUT_OF_MEMORY;
    }
    return PF_Err_NONE;
  }

  static PF_Err enable(PF_WindowHandle handle, PF_Boolean on) {
    Window* w = from(handle);
    if (w == nullptr || w->kind == Window::Kind::Main) return PF_Err_BAD_CALLBACK_PARAM;
    if (w->kind == Window::Kind::Control) w->dialog->view.controls[w->control].enabled = on != 0;
    return PF_Err_NONE;
  }

  static PF_Err rect(PF_WindowHandle handle, PF_WindowRect* out) {
    Window* w = from(handle);
    if (w == nullptr || out == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    switch (w->kind) {
      case Window::Kind::Main: *out = w->system->mainWindowRect(); break;
      case Window::Kind::Dialog: *out = w->dialog->view.rect; break;
      case Window::Kind::Control: *out = w->dialog->view.controls[w->control].rect; break;
    }
    return PF_Err_NONE;
  }

  // Moving a dialog carries its controls along.
  static PF_Err move(PF_WindowHandle handle, A_long left, A_long top, A_long width, A_long height,
                     PF_Boolean) {
    Window* w = from(handle);
    if (w == nullptr || w->kind == Window::Kind::Main || width < 0 || height < 0)
      return PF_Err_BAD_CALLBACK_PARAM;
    const PF_WindowRect moved{left, top, left + width, top + height};
    if (w->kind == Window::Kind::Control) {
      w->dialog->view.controls[w->control].rect = moved;
      return PF_Err_NONE;
    }
    DialogView& view = w->dialog->view;
    const A_long dx = left - view.rect.left;
    const A_long dy = top - view.rect.top;
    for (DialogControl& c : view.controls)
      c.rect = {c.rect.left + dx, c.rect.top + dy, c.rect.right + dx, c.rect.bottom + dy};
    view.rect = moved;
    return PF_Err_NONE;
  }

  static PF_Boolean keyDown(PF_WindowHandle handle, A_long key) {
    Window* w = from(handle);
    if (w == nullptr) return 0;
    try {
      return w->system->isKeyDown(key) ? 1 : 0;
    } catch (...) {
      w->system->keep(std::current_exception());
      return 0;
    }
  }
};

PF_WindowSystem WindowSystemCalls::table() {
  return {&runModalDialog, &endDialog, &dialogItem, &parentOf, &setText,
          &enable,         &rect,      &move,       &keyDown};
}

WindowSystem::WindowSystem()
    : main(new Window{WindowSystemCalls::table(), Window::Kind::Main, this, nullptr, 0}) {}

WindowSystem::~WindowSystem() = default;

PF_WindowHandle WindowSystem::mainWindow() const noexcept { return &main->table; }

void WindowSystem::keep(std::exception_ptr error) {
  std::lock_guard guard(pendingMutex);
  if (!pending) pending = std::move(error);
}

void WindowSystem::rethrowPending() {
  std::exception_ptr error;
  {
    std::lock_guard guard(pendingMutex);
    error = std::exchange(pending, nullptr);
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace pfhost
