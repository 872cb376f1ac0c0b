// The options dialog's classes: texts, enabled buttons, outcomes, message routing and
// placement, and the template and logo the module carries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "options/AEFxOptionDialog.h"
#include "options/DialogMap.h"
#include "options/OptionsText.h"
#include "resources/DialogTemplate201.h"
#include "resources/LogoBitmap203.h"
#include "support/FakeWindowSystem.h"

using namespace dotscreen::resources;
using namespace dotscreen::platform;

namespace {

using namespace FxOptionDlg;

class OptionsDialog : public ::testing::Test {
 protected:
  AEFxOptionDialog make(std::int32_t language, bool defaultsEnabled) {
    AEFxOptionDialog dialog(GetModuleHandleA("/proc/self/exe"), windows.mainWindow(),
                            kOptionsDialogId);
    std::strcpy(dialog.title, "Dotscreen");
    dialog.language = language;
    dialog.defaultsEnabled = defaultsEnabled;
    return dialog;
  }
  std::string text(A_long id) { return windows.control(id)->text; }

  FakeWindowSystem windows;
};

TEST_F(OptionsDialog, EnglishTextsOverTheJapaneseTemplate) {
  EXPECT_STREQ(dialogTemplate201().items[2].text, kStoreTextJapanese);
  windows.user = [](FakeWindowSystem& w) { w.press(PF_IDOK); };
  EXPECT_EQ(make(kLanguageEnglish, true).doModal(), kOptionsClosed);
  EXPECT_EQ(windows.dialog()->text, "Dotscreen");
  EXPECT_EQ(text(kGroupBoxId), "Settings (Valid from next start-up)");
  EXPECT_EQ(text(kStoreButtonId), "Set current parameter values to default");
  EXPECT_EQ(text(kRestoreButtonId), "Restore initial default parameter values");
  EXPECT_EQ(text(PF_IDOK), "OK");
  EXPECT_TRUE(windows.control(kStoreButtonId)->enabled);
  EXPECT_TRUE(windows.control(kRestoreButtonId)->enabled);
}

TEST_F(OptionsDialog, JapaneseTexts) {
  windows.user = [](FakeWindowSystem& w) { w.closeBox(); };
  EXPECT_EQ(make(kLanguageJapanese, true).doModal(), kOptionsClosed);
  EXPECT_EQ(text(kGroupBoxId), "設定 （次回起動から有効になります）");
  EXPECT_EQ(text(kStoreButtonId), "現在のパラメータ設定をデフォルト値として記憶する");
  EXPECT_EQ(text(kRestoreButtonId), "パラメータのデフォルト値設定を初期状態に復帰する");
}

TEST_F(OptionsDialog, Outcomes) {
  struct Case {
    const char* what;
    std::function<void(FakeWindowSystem&)> user;
    bool defaultsEnabled;
    INT_PTR result;
  };
  const Case cases[] = {
      {"OK", [](FakeWindowSystem& w) { w.press(PF_IDOK); }, true, kOptionsClosed},
      {"Escape", [](FakeWindowSystem& w) { w.pressEscape(); }, true, kOptionsClosed},
      {"close box", [](FakeWindowSystem& w) { w.closeBox(); }, true, kOptionsClosed},
      {"store", [](FakeWindowSystem& w) { w.press(kStoreButtonId); }, true, kOptionsStore},
      {"restore", [](FakeWindowSystem& w) { w.press(kRestoreButtonId); }, true, kOptionsRestore},
      {"old host: the actions cannot be pressed",
       [](FakeWindowSystem& w) {
         w.press(kStoreButtonId);
         w.press(kRestoreButtonId);
         w.press(PF_IDOK);
       },
       false, kOptionsClosed},
      {"never shown", nullptr, true, kOptionsClosed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windows.user = c.user;
    EXPECT_EQ(make(kLanguageEnglish, c.defaultsEnabled).doModal(), c.result);
    EXPECT_EQ(windows.control(kStoreButtonId)->enabled, c.defaultsEnabled);
    EXPECT_EQ(windows.control(kRestoreButtonId)->enabled, c.defaultsEnabled);
  }
  EXPECT_TRUE(DialogMap::instance().empty());
}

TEST_F(OptionsDialog, CannotStartWithoutWindowSystem) {
  AEFxOptionDialog dialog(GetModuleHandleA("/proc/self/exe"), nullptr, kOptionsDialogId);
  EXPECT_EQ(dialog.DialogBase::doModal(), -1);
  EXPECT_EQ(dialog.doModal(), kOptionsClosed);
}

TEST_F(OptionsDialog, OtherCommandsAreNotHandled) {
  windows.user = [](FakeWindowSystem& w) {
    w.press(kGroupBoxId);
    w.press(PF_IDOK);
  };
  make(kLanguageEnglish, true).doModal();
  // WM_INITDIALOG answers 0, the group box's command 1, OK 0, WM_DESTROY 1.
  EXPECT_EQ(windows.messages,
            (std::vector<A_u_long>{WM_INITDIALOG, WM_COMMAND, WM_COMMAND, WM_DESTROY}));
  EXPECT_EQ(windows.answers, (std::vector<PF_DialogResult>{0, 1, 0, 1}));
}

TEST_F(OptionsDialog, CentresOverTheParent) {
  windows.user = [](FakeWindowSystem& w) { w.press(PF_IDOK); };
  make(kLanguageEnglish, true).doModal();
  const PF_WindowRect r = windows.dialog()->rect;
  // Parent 100..1380 by 50..770, dialog 353 by 277.
  EXPECT_EQ(r.left, 563);
  EXPECT_EQ(r.top, 271);
  EXPECT_EQ(r.right - r.left, 353);
  EXPECT_EQ(r.bottom - r.top, 277);
  EXPECT_TRUE(windows.dialog()->repainted);
}

TEST(CenterOnParent, DivisionTruncatesTowardZero) {
  struct Case {
    int start, end, size, expected;
  };
  const Case cases[] = {
      {100, 1380, 353, 563}, {0, 101, 0, 50}, {-1001, 0, 100, -550}, {-501, 0, 50, -275}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(centeredStart(c.start, c.end, c.size), c.expected);
  }
}

// Records what the procedure routes to it.
class RecordingDialog : public DialogBase {
 public:
  RecordingDialog() : DialogBase(nullptr, nullptr, 0) {}
  INT_PTR onCommand(HWND, std::uint16_t code, WPARAM word, LPARAM control) override {
    notifyCode = code;
    wordParam = word;
    longParam = control;
    return 5;
  }
  INT_PTR onNotify(HWND, WPARAM, LPARAM notification) override {
    longParam = notification;
    return 6;
  }
  std::uint16_t notifyCode = 0;
  WPARAM wordParam = 0;
  LPARAM longParam = 0;
};

TEST(DialogMap, RoutesMessagesOfEnteredWindowsOnly) {
  FakeWindowSystem windows;
  HWND window = windows.mainWindow();
  RecordingDialog dialog;
  EXPECT_EQ(dialogProc(window, WM_COMMAND, 1, 0), 0);  // not entered yet
  EXPECT_EQ(dialogProc(window, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&dialog)), 1);
  EXPECT_EQ(DialogMap::instance().find(window), &dialog);
  EXPECT_EQ(dialogProc(window, WM_COMMAND, 0x00030007, 99), 5);
  EXPECT_EQ(dialog.notifyCode, 3);
  EXPECT_EQ(dialog.wordParam, 0x00030007u);
  EXPECT_EQ(dialog.longParam, 99);
  EXPECT_EQ(dialogProc(window, WM_NOTIFY, 7, 42), 6);
  EXPECT_EQ(dialog.longParam, 42);
  EXPECT_EQ(dialogProc(window, 0x0200, 0, 0), 0);
  EXPECT_EQ(dialogProc(window, WM_DESTROY, 0, 0), 1);
  EXPECT_EQ(DialogMap::instance().find(window), nullptr);
  EXPECT_EQ(dialogProc(window, WM_COMMAND, 1, 0), 0);
}

TEST(DialogTemplate201, LoadedFromTheModule) {
  EXPECT_EQ(LoadDialogTemplate(GetModuleHandleA("/proc/self/exe"), 201), &dialogTemplate201());
  EXPECT_EQ(LoadDialogTemplate(GetModuleHandleA("/proc/self/exe"), 202), nullptr);
  EXPECT_EQ(LoadDialogTemplate(nullptr, 201), nullptr);
}

TEST(DialogTemplate201, ControlsAndLogo) {
  const PF_DialogTemplate& t = dialogTemplate201();
  EXPECT_EQ(t.id, 201);
  EXPECT_EQ(t.language, 1041);
  EXPECT_STREQ(t.font_name, "MS UI Gothic");
  EXPECT_EQ(t.font_points, 9);
  EXPECT_EQ((std::vector<int>{t.left, t.top, t.width, t.height}),
            (std::vector<int>{22, 17, 235, 170}));
  ASSERT_EQ(t.item_count, 5);
  EXPECT_EQ(t.items[0].id, PF_IDOK);
  EXPECT_EQ(t.items[0].kind, PF_DialogItem_DEFAULT_BUTTON);
  EXPECT_EQ(t.items[1].id, kGroupBoxId);
  EXPECT_EQ(t.items[3].top, 50);
  const PF_DialogBitmap* logo = t.items[4].bitmap;
  ASSERT_EQ(logo, &logoBitmap203());
  EXPECT_EQ(logo->id, 203);
  EXPECT_EQ(logo->width, 365);
  EXPECT_EQ(logo->height, 65);
  EXPECT_EQ(logo->bits_per_pixel, 24);
  EXPECT_EQ(logo->row_bytes % 4, 0);
  EXPECT_GE(logo->row_bytes, 365 * 3);
  // Some ink and some paper: a picture, not a blank.
  int ink = 0;
  for (int y = 0; y < logo->height; ++y)
    for (int x = 0; x < logo->width; ++x) ink += logo->pixels[y * logo->row_bytes + 3 * x] < 128;
  EXPECT_GT(ink, 365 * 65 / 20);
  EXPECT_LT(ink, 365 * 65 / 2);
}

TEST(OptionsText, LookupAndFallback) {
  EXPECT_STREQ(optionsText(kSettingsGroupText, kLanguageEnglish),
               "Settings (Valid from next start-up)");
  EXPECT_STREQ(optionsText(kRestoreDefaultsText, kLanguageJapanese), kRestoreTextJapanese);
  EXPECT_STREQ(optionsText(3, kLanguageEnglish), "");
  EXPECT_STREQ(optionsText(-1, kLanguageJapanese), "");
}

}  // namespace
