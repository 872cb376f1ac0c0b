// A window system for tests: a main window, and modal dialogs built from templates whose
// controls record the texts and enabled states they are given; a script plays the user,
// pressing buttons or the close box.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PF_WindowSystem.h"

class FakeWindowSystem {
 public:
  struct Window;
  // What a window handle points at: the functions, then the window they belong to.
  struct Handle {
    PF_WindowSystem funcs;
    Window* window;
  };

  struct Window {
    Handle h{};
    FakeWindowSystem* owner = nullptr;
    Window* parent = nullptr;
    A_long id = PF_DialogItem_NO_ID;
    PF_DialogItemKind kind = 0;
    std::string text;
    bool enabled = true;
    PF_WindowRect rect{};
    int moves = 0;
    bool repainted = false;
    std::vector<std::unique_ptr<Window>> controls;

    PF_WindowHandle handle() const { return &h.funcs; }
  };

  FakeWindowSystem() {
    main = makeWindow(nullptr);
    main->rect = {100, 50, 1380, 770};
  }
  FakeWindowSystem(const FakeWindowSystem&) = delete;
  FakeWindowSystem& operator=(const FakeWindowSystem&) = delete;

  PF_WindowHandle mainWindow() const { return main->handle(); }

  // The last dialog run (kept after its run ends), and one of its controls.
  Window* dialog() const { return last.get(); }
  Window* control(A_long id) const {
    if (!last) return nullptr;
    for (const auto& c : last->controls)
      if (c->id == id) return c.get();
    return nullptr;
  }

  // The user's actions while a dialog runs. Pressing a disabled control does nothing.
  void press(A_long id) {
    Window* c = control(id);
    if (running && !ended && c && c->enabled) send(PF_WM_COMMAND, static_cast<PF_WParam>(id), c);
  }
  void pressEscape() {
    if (running && !ended) send(PF_WM_COMMAND, PF_IDCANCEL, nullptr);
  }
  void closeBox() {
    if (running && !ended) send(PF_WM_CLOSE, 0, nullptr);
  }

  // Played after WM_INITDIALOG; a run the script leaves open gives -1.
  std::function<void(FakeWindowSystem&)> user;
  bool shiftDown = false;
  PF_WindowRect dialogRect{0, 0, 353, 277};

  const PF_DialogTemplate* shownTemplate = nullptr;
  int runs = 0;
  std::vector<A_u_long> messages;        // every message sent to a dialog procedure, in order
  std::vector<PF_DialogResult> answers;  // what the procedure answered to each

 private:
  static Window& self(PF_WindowHandle h) { return *reinterpret_cast<const Handle*>(h)->window; }

  std::unique_ptr<Window> makeWindow(Window* parent) {
    auto w = std::make_unique<Window>();
    w->h.window = w.get();
    w->h.funcs = PF_WindowSystem{&runModal, &endDialog,  &dialogItem, &parentOf, &setText,
                                 &enable,   &windowRect, &moveWindow, &keyDown};
    w->owner = this;
    w->parent = parent;
    return w;
  }

  void send(A_u_long message, PF_WParam word, Window* control) {
    messages.push_back(message);
    answers.push_back(proc(last->handle(), message, word,
                           reinterpret_cast<PF_LParam>(control ? control->handle() : nullptr)));
  }

  static PF_DialogResult runModal(PF_WindowHandle parent, const PF_DialogTemplate* dialog,
                                  PF_DialogProc proc, PF_LParam init) {
    FakeWindowSystem& fake = *self(parent).owner;
    ++fake.runs;
    fake.shownTemplate = dialog;
    fake.last = fake.makeWindow(&self(parent));
    fake.last->text = dialog->title ? dialog->title : "";
    fake.last->rect = fake.dialogRect;
    for (A_long i = 0; i < dialog->item_count; ++i) {
      auto c = fake.makeWindow(fake.last.get());
      c->id = dialog->items[i].id;
      c->kind = dialog->items[i].kind;
      c->text = dialog->items[i].text ? dialog->items[i].text : "";
      fake.last->controls.push_back(std::move(c));
    }
    fake.proc = proc;
    fake.running = true;
    fake.ended = false;
    fake.result = -1;
    fake.messages.push_back(PF_WM_INITDIALOG);
    fake.answers.push_back(proc(fake.last->handle(), PF_WM_INITDIALOG, 0, init));
    if (fake.user) fake.user(fake);
    fake.send(PF_WM_DESTROY, 0, nullptr);
    fake.running = false;
    return fake.ended ? fake.result : -1;
  }
  static PF_Err endDialog(PF_WindowHandle dialog, PF_DialogResult result) {
    FakeWindowSystem& fake = *self(dialog).owner;
    if (!fake.running || &self(dialog) != fake.last.get()) return PF_Err_BAD_CALLBACK_PARAM;
    fake.ended = true;
    fake.result = result;
    return PF_Err_NONE;
  }
  static PF_WindowHandle dialogItem(PF_WindowHandle dialog, A_long id) {
    for (const auto& c : self(dialog).controls)
      if (c->id == id) return c->handle();
    return nullptr;
  }
  static PF_WindowHandle parentOf(PF_WindowHandle window) {
    Window* parent = self(window).parent;
    return parent ? parent->handle() : nullptr;
  }
  static PF_Err setText(PF_WindowHandle window, const A_char* text) {
    self(window).text = text;
    return PF_Err_NONE;
  }
  static PF_Err enable(PF_WindowHandle window, PF_Boolean on) {
    self(window).enabled = on != 0;
    return PF_Err_NONE;
  }
  static PF_Err windowRect(PF_WindowHandle window, PF_WindowRect* rect) {
    *rect = self(window).rect;
    return PF_Err_NONE;
  }
  static PF_Err moveWindow(PF_WindowHandle window, A_long left, A_long top, A_long width,
                           A_long height, PF_Boolean repaint) {
    Window& w = self(window);
    w.rect = {left, top, left + width, top + height};
    ++w.moves;
    w.repainted = repaint != 0;
    return PF_Err_NONE;
  }
  static PF_Boolean keyDown(PF_WindowHandle window, A_long key) {
    return key == PF_VK_SHIFT && self(window).owner->shiftDown;
  }

  std::unique_ptr<Window> main;
  std::unique_ptr<Window> last;
  PF_DialogProc proc = nullptr;
  bool running = false;
  bool ended = false;
  PF_DialogResult result = -1;
};
