// Values from every source reach the render with the interface state they give: an enabled
// Radial effector disables its map layer, which the classic path then leaves out, so the
// effector acts in smart renders only.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace {

class InterfaceState : public ScratchFolder {
 protected:
  std::string renderTo(const std::string& name, std::vector<std::string> values,
                       const std::string& path) {
    std::vector<std::string> args = {"render", "solid:48x40:#FF808080", "--quiet", "--path", path,
                                     "-o",     this->path(name)};
    args.insert(args.end(), values.begin(), values.end());
    const CliResult r = runDotscreen(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(this->path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

const std::vector<std::string> kDots = {"--set", "Dot Size=6",      "--set", "Dot Distance X=4",
                                        "--set", "Dot Distance Y=4"};
const std::vector<std::string> kRadialEffector = {
    "--set", "Enable Effector 1=on", "--set", "Absolute 1=on", "--set", "ABS Size 1=1"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(InterfaceState, ARadialEffectorActsInSmartRendersOnlyWhateverGaveTheValues) {
  const std::string withoutEffector = renderTo("off.png", kDots, "classic");
  ASSERT_FALSE(withoutEffector.empty());
  const CliResult saved =
      runDotscreen(join(join({"render", "solid:48x40:#FF808080", "--save-preset", path("look.json"),
                              "--save-project", path("look.dsproj")},
                             kDots),
                        kRadialEffector));
  ASSERT_EQ(saved.exitCode, 0) << saved.err;

  struct Case {
    const char* source;
    std::vector<std::string> values;
  };
  const Case cases[] = {{"--set", join(kDots, kRadialEffector)},
                        {"preset", {"--preset", path("look.json")}},
                        {"project", {"--project", path("look.dsproj")}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(renderTo("classic.png", c.values, "classic"), withoutEffector);
    EXPECT_NE(renderTo("smart.png", c.values, "smart"), withoutEffector)
        << "the smart render did not apply the effector";
  }
}

}  // namespace
