// PF_Cmd_DO_DIALOG: the dialog over the host's window, storing the current values as
// defaults and restoring the initial ones, in a settings folder of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "options/OptionsDialogCommand.h"
#include "params/ParamRegistry.h"
#include "params/ParameterList.h"
#include "resources/DialogTemplate201.h"
#include "resources/InterfaceLanguage.h"
#include "support/FakeBasicSuite.h"
#include "support/FakeWindowSystem.h"
#include "support/RecordingHost.h"
#include "support/ScopedTempFolder.h"

using namespace dotscreen::params;
using namespace dotscreen::resources;
using namespace dotscreen::options;

namespace {

namespace fs = std::filesystem;

class OptionsCommand : public ::testing::Test {
 protected:
  OptionsCommand() {
    current = this;
    if (ParamRegistry::instance().count() == 0) buildParameterList();
    ParamRegistry& registry = ParamRegistry::instance();
    registry.setStoredDefaultsSection("Version=1.5");
    EXPECT_EQ(registry.forEachInHostOrder(
                  [&](BaseParam& p) { return p.addToHost(&host.in, p.id, nullptr); }),
              PF_Err_NONE);
    params = host.paramArray();
    host.in.pica_basicP = basic.get();
    host.utils.get_platform_data = &platformData;
  }
  ~OptionsCommand() override { current = nullptr; }

  PF_ParamDef& param(const char* name) {
    const ParamRegistry& registry = ParamRegistry::instance();
    for (std::int32_t i = 1; i <= registry.count(); ++i)
      if (std::strcmp(registry.atHostIndex(i)->name, name) == 0) return *params[i];
    ADD_FAILURE() << "no parameter " << name;
    return *params[0];
  }
  void run(std::function<void(FakeWindowSystem&)> user) {
    windows.user = std::move(user);
    EXPECT_EQ(OptionsDialogCommand::run(&host.in, params), PF_Err_NONE);
  }
  fs::path settingsFile() const {
    return fs::path(appData.path()) / "VELLUM/Tonework/Dotscreen.ini";
  }
  std::string settings() const {
    std::ifstream file(settingsFile());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  bool appDataEmpty() const { return fs::is_empty(appData.path()); }

  static PF_Err platformData(PF_ProgPtr, PF_PlatDataID which, void* data) {
    if (which == PF_PlatData_MAIN_WND) {
      *static_cast<PF_WindowHandle*>(data) = current->windows.mainWindow();
      return PF_Err_NONE;
    }
    if (which == PF_PlatData_EXE_FILE_PATH) {
      std::strcpy(static_cast<char*>(data), "/proc/self/exe");  // this test is the module
      return PF_Err_NONE;
    }
    return PF_Err_BAD_CALLBACK_PARAM;
  }

  ScopedTempFolder appData;
  ScopedEnv xdg{"XDG_CONFIG_HOME", appData.path().c_str()};
  RecordingHost host;
  FakeBasicSuite basic;
  FakeWindowSystem windows;
  PF_ParamDef** params = nullptr;
  static inline OptionsCommand* current = nullptr;
};

void pressOk(FakeWindowSystem& w) { w.press(PF_IDOK); }
void pressEscape(FakeWindowSystem& w) { w.pressEscape(); }
void pressCloseBox(FakeWindowSystem& w) { w.closeBox(); }
void pressStore(FakeWindowSystem& w) { w.press(kStoreButtonId); }
void pressRestore(FakeWindowSystem& w) { w.press(kRestoreButtonId); }

TEST_F(OptionsCommand, ShowsTemplate201InTheInterfaceLanguage) {
  run(pressOk);
  ASSERT_EQ(windows.runs, 1);
  EXPECT_EQ(windows.shownTemplate, &dialogTemplate201());
  // No "-L" here and the "C" locale's ASCII code page: English, whose title is empty.
  ASSERT_EQ(interfaceLanguage(), InterfaceLanguage::English);
  EXPECT_EQ(windows.dialog()->text, "");
  EXPECT_EQ(windows.control(kStoreButtonId)->text, "Set current parameter values to default");
}

TEST_F(OptionsCommand, StoreWritesEveryValueAndTheLastStoreWins) {
  param("Dot Size").u.fs_d.value = 12.5;
  param("Dot Shape").u.pd.value = 4;
  run(pressStore);
  const std::string first = settings();
  EXPECT_NE(first.find("[Version=1.5]"), std::string::npos) << first;
  EXPECT_NE(first.find("Dot Size=12.500000"), std::string::npos) << first;
  EXPECT_NE(first.find("Dot Shape=4"), std::string::npos) << first;
  EXPECT_NE(first.find("Dot Color.g=125"), std::string::npos) << first;

  param("Dot Size").u.fs_d.value = 30.0;
  run(pressStore);
  const std::string second = settings();
  EXPECT_NE(second.find("Dot Size=30.000000"), std::string::npos) << second;
  EXPECT_EQ(second.find("12.5"), std::string::npos) << second;
  EXPECT_EQ(second.find("[Version=1.5]"), second.rfind("[Version=1.5]"));  // one section
  EXPECT_EQ(host.checkouts.size(), 0u);  // values come from the array, not the host
}

TEST_F(OptionsCommand, OkCancelAndCloseChangeNoFile) {
  for (auto user : {pressOk, pressEscape, pressCloseBox}) {
    run(user);
    EXPECT_TRUE(appDataEmpty());
  }
  run(pressStore);
  const std::string stored = settings();
  param("Dot Size").u.fs_d.value = 99.0;
  run(pressOk);
  run(pressEscape);
  run(pressCloseBox);
  EXPECT_EQ(settings(), stored);
}

TEST_F(OptionsCommand, RestoreDeletesTheFileAndItsFolders) {
  run(pressStore);
  ASSERT_TRUE(fs::exists(settingsFile()));
  run(pressRestore);
  EXPECT_TRUE(appDataEmpty());
}

TEST_F(OptionsCommand, RestoreWithoutFileLeavesNothingBehind) {
  run(pressRestore);
  EXPECT_TRUE(fs::exists(appData.path()));
  EXPECT_TRUE(appDataEmpty());
}

TEST_F(OptionsCommand, OldHostDisablesBothActions) {
  host.reportHost(PF_APPL_ID_AFTER_EFFECTS, 12, 11);
  run([](FakeWindowSystem& w) {
    pressStore(w);
    pressRestore(w);
    pressOk(w);
  });
  EXPECT_FALSE(windows.control(kStoreButtonId)->enabled);
  EXPECT_FALSE(windows.control(kRestoreButtonId)->enabled);
  EXPECT_TRUE(appDataEmpty());
}

TEST_F(OptionsCommand, NoWindowSystemDoesNothing) {
  host.utils.get_platform_data = nullptr;
  run(pressStore);
  EXPECT_EQ(windows.runs, 0);
  EXPECT_TRUE(appDataEmpty());
}

TEST_F(OptionsCommand, MissingBasicSuiteThrows) {
  host.in.pica_basicP = nullptr;
  try {
    OptionsDialogCommand::run(&host.in, params);
    ADD_FAILURE() << "no exception";
  } catch (PF_Err code) {
    EXPECT_EQ(code, PF_Err_BAD_CALLBACK_PARAM);
  }
  EXPECT_EQ(windows.runs, 0);
  EXPECT_EQ(OptionsDialogCommand::run(nullptr, params), PF_Err_NONE);
}

}  // namespace
