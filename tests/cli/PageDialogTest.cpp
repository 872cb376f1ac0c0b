// The options dialog as a page draws it: the template's controls at their dialog-unit places
// with the texts and states the effect set, its logo as PNG, and store and restore run through
// the window system on the real settings file.
#include "PageDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "CliRunner.h"
#include "EffectSession.h"
#include "ImageFile.h"
#include "ParamSettings.h"
#include "StoredDefaultsCheck.h"

namespace {

class PageDialogTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // Each test runs in a process of its own, so the effect reads this folder from the start.
    ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    windows = std::make_shared<frontend::PageDialog>();
    session = std::make_unique<frontend::EffectSession>(frontend::locatePlugin(std::nullopt),
                                                        nullptr, windows);
    frontend::ParamSettings values(session->table());
    values.setFromText("Dot Size=33");
    session->configure(values, 64, 48, pfhost::Depth::Bits8);
  }
  std::filesystem::path settingsFile() const { return *frontend::storedDefaultsFile(); }

  std::shared_ptr<frontend::PageDialog> windows;
  std::unique_ptr<frontend::EffectSession> session;
};

TEST_F(PageDialogTest, AnUnplannedRunShowsTheDialogAndChangesNothing) {
  session->instance().doDialog();
  const auto dialog = windows->lastDialog();
  ASSERT_TRUE(dialog.has_value());
  const frontend::Json page = frontend::dialogJson(*dialog);
  EXPECT_EQ(page["width"], 235);
  EXPECT_EQ(page["height"], 170);
  EXPECT_EQ(page["font"]["points"], 9);
  const struct {
    int id;
    const char* kind;
    int left, top, width, height;
  } expected[] = {{1, "button", 180, 144, 36, 18},
                  {2000, "group", 6, 6, 222, 76},
                  {2001, "button", 36, 30, 162, 15},
                  {2002, "button", 36, 50, 162, 15},
                  {PF_DialogItem_NO_ID, "picture", 12, 90, 209, 43}};
  const frontend::Json& controls = page["controls"];
  ASSERT_EQ(controls.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].id);
    const frontend::Json& c = controls[i];
    EXPECT_EQ(c["id"], expected[i].id);
    EXPECT_EQ(c["kind"], expected[i].kind);
    EXPECT_EQ(c["left"], expected[i].left);
    EXPECT_EQ(c["top"], expected[i].top);
    EXPECT_EQ(c["width"], expected[i].width);
    EXPECT_EQ(c["height"], expected[i].height);
    EXPECT_EQ(c["enabled"], true);
  }
  EXPECT_EQ(controls[0]["default"], true);
  // The texts the effect set when the dialog opened, not the template's.
  EXPECT_NE(controls[2]["text"].get<std::string>(), dialog->dialogTemplate->items[2].text);
  EXPECT_EQ(controls[4]["bitmap"], 203);
  EXPECT_FALSE(std::filesystem::exists(settingsFile()));

  const auto png = frontend::dialogBitmapPng(*dialog, 203);
  ASSERT_TRUE(png.has_value());
  std::ofstream(path("logo.png"), std::ios::binary) << *png;
  const pfhost::World logo = frontend::readImageFile(path("logo.png"));
  EXPECT_EQ(logo.width(), 365);
  EXPECT_EQ(logo.height(), 65);
  EXPECT_FALSE(frontend::dialogBitmapPng(*dialog, 204).has_value());
}

// Store writes the instance's values to the settings file, which the plug-in reads at its next
// start; restore removes it again.
TEST_F(PageDialogTest, StoreAndRestoreWorkOnTheSettingsFile) {
  const frontend::StoredDefaultsCheck before(settingsFile());
  windows->plan(pfhost::DialogInput::press(2001));
  session->instance().doDialog();
  before.written();
  // The plug-in started afresh (in another process, as at the next start) reads it back.
  const CliResult params = runDotscreen({"params", "--json"});
  ASSERT_EQ(params.exitCode, 0) << params.err;
  double dotSize = 0;
  for (const auto& p : frontend::Json::parse(params.out))
    if (p["name"] == "Dot Size") dotSize = p["default"].get<double>();
  EXPECT_EQ(dotSize, 33);

  windows->plan(pfhost::DialogInput::press(2002));
  session->instance().doDialog();
  frontend::StoredDefaultsCheck(settingsFile()).removed();
  EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

TEST_F(PageDialogTest, APressTheDialogCannotTakeIsRefusedAndChangesNothing) {
  windows->plan(pfhost::DialogInput::press(2000));
  EXPECT_THROW(
      {
        try {
          session->instance().doDialog();
        } catch (const pfhost::HostError& e) {
          EXPECT_NE(std::string(e.what()).find("control 2000 is not a button"), std::string::npos)
              << e.what();
          throw;
        }
      },
      pfhost::HostError);
  EXPECT_FALSE(std::filesystem::exists(settingsFile()));
  // The next run is not planned: it shows the dialog and is cancelled.
  session->instance().doDialog();
  EXPECT_TRUE(windows->lastDialog().has_value());
  EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

}  // namespace
