// The About text: the version line, with the build under Shift, then the credits.
#include <gtest/gtest.h>

#include <string>

#include "frame/About.h"
#include "resources/ProductText.h"
#include "support/FakeWindowSystem.h"
#include "support/RecordingHost.h"

using namespace dotscreen::resources;
using namespace dotscreen::frame;

namespace {

// A host whose main window belongs to a fake window system, or that has none.
class AboutHost : public ::testing::Test {
 protected:
  AboutHost() {
    current = this;
    host.utils.get_platform_data = &platformData;
  }
  ~AboutHost() override { current = nullptr; }

  std::string about() {
    EXPECT_EQ(About::show(&host.in, &out), PF_Err_NONE);
    return out.return_msg;
  }

  static PF_Err platformData(PF_ProgPtr, PF_PlatDataID which, void* data) {
    if (which != PF_PlatData_MAIN_WND) return PF_Err_BAD_CALLBACK_PARAM;
    *static_cast<PF_WindowHandle*>(data) =
        current->withWindows ? current->windows.mainWindow() : nullptr;
    return PF_Err_NONE;
  }

  RecordingHost host;
  FakeWindowSystem windows;
  bool withWindows = true;
  PF_OutData out{};
  static inline AboutHost* current = nullptr;
};

TEST_F(AboutHost, VersionLineThenCredits) {
  const std::string credits = productText(kProductCredits);
  EXPECT_EQ(about(), "Dotscreen 1.5.4 Release Halftone dot screen\r\r" + credits);
  windows.shiftDown = true;
  EXPECT_EQ(about(), "Dotscreen 1.5.4 Release build:3 Halftone dot screen\r\r" + credits);
}

TEST_F(AboutHost, NoWindowSystemMeansNoShift) {
  windows.shiftDown = true;
  withWindows = false;
  EXPECT_EQ(about().find("build:"), std::string::npos);
  host.utils.get_platform_data = nullptr;
  EXPECT_EQ(about().find("build:"), std::string::npos);
}

}  // namespace
