// The window-system adapter: an effect's modal dialog run through a scripted front end, the key
// state, and a front end's failure carried past the effect's code.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Host.h"
#include "HostTestPlugins.h"
#include "WindowSystem.h"

namespace pfhost {
namespace {

using testing::HookedEffect;
using testing::kHookDefault;

// Answers from a script and keeps every view it was shown.
class ScriptedFrontEnd : public WindowSystem {
 public:
  std::deque<DialogInput> script;
  std::vector<DialogView> seen;
  bool shift = false;

  DialogInput nextInput(const DialogView& dialog) override {
    seen.push_back(dialog);
    if (script.empty()) throw HostError("script ran out");
    const DialogInput next = script.front();
    script.pop_front();
    return next;
  }
  bool isKeyDown(A_long key) override { return key == PF_VK_SHIFT && shift; }
  PF_WindowRect mainWindowRect() const override { return {100, 50, 1100, 850}; }
};

const PF_DialogItem kItems[] = {
    {PF_IDOK, PF_DialogItem_DEFAULT_BUTTON, PF_DialogStyle_TABSTOP | PF_DialogStyle_GROUP, "OK",
     nullptr, 180, 144, 36, 18},
    {2000, PF_DialogItem_GROUP_BOX, PF_DialogStyle_NONE, "Group", nullptr, 6, 6, 222, 76},
    {2001, PF_DialogItem_BUTTON, PF_DialogStyle_TABSTOP, "Store", nullptr, 36, 30, 162, 15},
    {2002, PF_DialogItem_BUTTON, PF_DialogStyle_TABSTOP, "Restore", nullptr, 36, 50, 162, 15},
};
const PF_DialogTemplate kTemplate = {
    201, 1041, PF_DialogFrame_MODAL, "Option", "MS UI Gothic", 9, 22, 17, 235, 170, 4, kItems};

HostOptions withWindows(std::shared_ptr<WindowSystem> windows) {
  HostOptions options;
  options.windowSystem = std::move(windows);
  return options;
}

// What the test effect's dialog procedure saw, in order.
std::vector<std::string> messages;
PF_WindowHandle focusControl = nullptr;

// Centres itself over its parent, retitles itself, disables 2002 and ends with the id of the
// button pressed; the close box ends it with 0.
PF_DialogResult dialogProc(PF_WindowHandle w, A_u_long message, PF_WParam word, PF_LParam) {
  switch (message) {
    case PF_WM_INITDIALOG: {
      messages.push_back("init");
      focusControl = reinterpret_cast<PF_WindowHandle>(word);
      w->set_window_text(w, "Dotscreen");
      PF_WindowHandle restore = w->get_dialog_item(w, 2002);
      restore->enable_window(restore, 0);
      PF_WindowRect self{}, parent{};
      w->get_window_rect(w, &self);
      PF_WindowHandle owner = w->get_parent(w);
      owner->get_window_rect(owner, &parent);
      const A_long width = self.right - self.left, height = self.bottom - self.top;
      w->move_window(w, (parent.left + parent.right - width) / 2,
                     (parent.top + parent.bottom - height) / 2, width, height, 1);
      return 0;
    }
    case PF_WM_COMMAND: {
      const A_long id = static_cast<A_long>(word & 0xFFFF);
      messages.push_back("command " + std::to_string(id));
      if (id == 2000) return 1;  // not a button: nothing happens
      w->end_dialog(w, id == PF_IDOK || id == PF_IDCANCEL ? 0 : id);
      return 0;
    }
    case PF_WM_CLOSE:
      messages.push_back("close");
      w->end_dialog(w, 0);
      return 1;
    case PF_WM_DESTROY: messages.push_back("destroy"); return 1;
    default: return 0;
  }
}

// The test effect: its dialog result and the About text with the Shift state.
struct DialogEffect {
  PF_DialogResult result = -99;
  bool hadWindow = false;
  HookedEffect effect{[this](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**,
                             PF_LayerDef*, void*) -> PF_Err {
    PF_WindowHandle main = nullptr;
    if (cmd == PF_Cmd_DO_DIALOG || cmd == PF_Cmd_ABOUT)
      in->utils->get_platform_data(in->effect_ref, PF_PlatData_MAIN_WND, &main);
    hadWindow = main != nullptr;
    switch (cmd) {
      case PF_Cmd_DO_DIALOG:
        if (main != nullptr) result = main->run_modal_dialog(main, &kTemplate, &dialogProc, 7);
        return PF_Err_NONE;
      case PF_Cmd_ABOUT:
        in->utils->ansi.sprintf(
            out->return_msg, "Hook%s",
            main != nullptr && main->is_key_down(main, PF_VK_SHIFT) ? " build:4" : "");
        return PF_Err_NONE;
      default: return kHookDefault;
    }
  }};
};

TEST(WindowSystem, RunsTheEffectsDialogWithTheControlsItSetUp) {
  struct Case {
    const char* what;
    std::vector<DialogInput> script;
    PF_DialogResult result;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"store button", {DialogInput::press(2001)}, 2001, {"init", "command 2001", "destroy"}},
      {"OK", {DialogInput::press(PF_IDOK)}, 0, {"init", "command 1", "destroy"}},
      {"escape", {DialogInput::escape()}, 0, {"init", "command 2", "destroy"}},
      {"close box", {DialogInput::close()}, 0, {"init", "close", "destroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    DialogEffect effect;
    auto frontEnd = std::make_shared<ScriptedFrontEnd>();
    frontEnd->script.assign(c.script.begin(), c.script.end());
    Host host(effect.effect.module, withWindows(frontEnd));
    auto instance = host.createInstance(4, 4);
    instance->doDialog();
    EXPECT_EQ(effect.result, c.result);
    EXPECT_EQ(messages, c.messages);
    ASSERT_EQ(frontEnd->seen.size(), 1u);
    const DialogView& view = frontEnd->seen[0];
    EXPECT_EQ(view.title, "Dotscreen");
    ASSERT_EQ(view.controls.size(), 4u);
    EXPECT_TRUE(view.control(2001)->enabled);
    EXPECT_FALSE(view.control(2002)->enabled);
    EXPECT_EQ(view.control(2002)->text, "Restore");
    EXPECT_EQ(view.control(PF_IDOK)->kind, PF_DialogItem_DEFAULT_BUTTON);
    // 235 x 170 units at 1.5 pixels each, centred over the main window, controls moved along.
    EXPECT_EQ(view.rect.left, 100 + (1000 - 352) / 2);
    EXPECT_EQ(view.rect.top, 50 + (800 - 255) / 2);
    EXPECT_EQ(view.rect.right - view.rect.left, 352);
    EXPECT_EQ(view.control(2001)->rect.left, view.rect.left + 54);
    EXPECT_EQ(view.control(2001)->rect.top, view.rect.top + 45);
    EXPECT_NE(focusControl, nullptr);  // the first tab stop, OK
  }
}

TEST(WindowSystem, AControlThatIsNotAButtonOrDisabledCannotBePressed) {
  struct Case {
    const char* what;
    A_long control;
    const char* error;
  };
  const Case cases[] = {
      {"disabled", 2002, "cannot press \"Restore\" (control 2002): it is disabled"},
      {"group box", 2000, "control 2000 is not a button"},
      {"unknown", 3000, "no button 3000 (buttons: 1, 2001, 2002)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    DialogEffect effect;
    auto frontEnd = std::make_shared<ScriptedFrontEnd>();
    frontEnd->script = {DialogInput::press(c.control)};
    Host host(effect.effect.module, withWindows(frontEnd));
    auto instance = host.createInstance(4, 4);
    // The effect sees a dialog that could not be shown; the host reports the front end's error.
    EXPECT_HOST_ERROR(instance->doDialog(), c.error);
    EXPECT_EQ(effect.result, -1);
    EXPECT_EQ(messages, (std::vector<std::string>{"init", "destroy"}));
    frontEnd->script = {DialogInput::press(PF_IDOK)};
    instance->doDialog();  // the error was reported once
    EXPECT_EQ(effect.result, 0);
  }
}

TEST(WindowSystem, GivesTheKeyStateAndNoMainWindowWithoutOne) {
  DialogEffect effect;
  auto frontEnd = std::make_shared<ScriptedFrontEnd>();
  {
    Host host(effect.effect.module, withWindows(frontEnd));
    EXPECT_EQ(host.about(), "Hook");
    frontEnd->shift = true;
    EXPECT_EQ(host.about(), "Hook build:4");
    EXPECT_TRUE(effect.hadWindow);
  }
  Host bare(effect.effect.module);
  EXPECT_EQ(bare.about(), "Hook");
  EXPECT_FALSE(effect.hadWindow);
  auto instance = bare.createInstance(4, 4);
  instance->doDialog();
  EXPECT_EQ(effect.result, -99);  // no window: nothing to run the dialog over
}

}  // namespace
}  // namespace pfhost
