// End-to-end runs of 'dotscreen params': the list as the host received it, with the values and
// enabled states of an instance given the values on the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRunner.h"
#include "JsonDocument.h"

namespace {

class ParamsCommand : public ScratchFolder {
 protected:
  // Runs with a settings folder of its own, so that no stored defaults of the user count.
  CliResult run(std::vector<std::string> args) {
    args.insert(args.begin(), "params");
    return runDotscreen(args, {"/usr/bin/env", "XDG_CONFIG_HOME=" + path("config")});
  }

  frontend::Json listing(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--json"};
    all.insert(all.end(), args.begin(), args.end());
    const CliResult r = run(all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return frontend::Json::parse(r.out);
  }
};

const frontend::Json& entry(const frontend::Json& list, const std::string& name) {
  for (const frontend::Json& e : list)
    if (e.at("name") == name) return e;
  throw std::runtime_error("no parameter " + name);
}

bool enabled(const frontend::Json& list, const std::string& name) {
  return entry(list, name).at("enabled").get<bool>();
}

TEST_F(ParamsCommand, ListsEveryParameterWithAValueOfTheDefaultsKind) {
  const frontend::Json list = listing({"--size", "200x100"});
  ASSERT_EQ(list.size(), 122u);
  int index = 1;
  for (const frontend::Json& e : list) {
    SCOPED_TRACE(e.at("name").get<std::string>());
    EXPECT_EQ(e.at("index"), index++);
    for (const char* key : {"id", "name", "class", "default", "value", "enabled"})
      EXPECT_TRUE(e.contains(key)) << key;
    const frontend::Json& dflt = e.at("default");
    const frontend::Json& value = e.at("value");
    EXPECT_EQ(dflt.is_number(), value.is_number());
    EXPECT_EQ(dflt.is_array(), value.is_array());
    EXPECT_EQ(dflt.is_null(), value.is_null());
    if (e.at("class") != "ParamAddPoint" && dflt.is_number()) {
      EXPECT_EQ(dflt.get<double>(), value.get<double>());  // nothing was set
    }
  }
  // Point defaults are in percent of the layer, values in its pixels.
  const frontend::Json& centre = entry(list, "Center Position");
  EXPECT_EQ(centre.at("class"), "ParamAddPoint");
  EXPECT_EQ(centre.at("default"), frontend::Json::array({50, 50}));
  EXPECT_EQ(centre.at("value"), frontend::Json::array({100, 50}));
}

TEST_F(ParamsCommand, EnabledStatesFollowTheValuesGiven) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool targetLayer, invertMask, effectMap1, angle1;
  };
  const Case cases[] = {
      {"defaults", {}, false, true, false, false},
      {"mask from a layer", {"--set", "Mask=Layer"}, true, true, false, false},
      {"no mask", {"--set", "Mask=None"}, false, false, false, false},
      {"effector 1 on", {"--set", "Enable Effector 1=on"}, false, true, true, false},
      {"linear map",
       {"--set", "Enable Effector 1=on", "--set", "Effect Map 1=Linear"},
       false,
       true,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const frontend::Json list = listing(c.args);
    EXPECT_EQ(enabled(list, "Mask Target Layer"), c.targetLayer);
    EXPECT_EQ(enabled(list, "Invert Mask"), c.invertMask);
    EXPECT_EQ(enabled(list, "Effect Map 1"), c.effectMap1);
    EXPECT_EQ(enabled(list, "Angle 1"), c.angle1);
    EXPECT_TRUE(enabled(list, "Enable Effector 1"));
  }
  const frontend::Json set = listing({"--set", "Dot Size=33"});
  EXPECT_EQ(entry(set, "Dot Size").at("value"), 33);
  EXPECT_EQ(entry(set, "Dot Size").at("default"), 10);
}

TEST_F(ParamsCommand, TableShowsValuesAndEnabledStates) {
  const CliResult r = run({"--set", "Mask=None"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("default                value                  enabled"), std::string::npos);
  const std::size_t row = r.out.find("Invert Mask");
  ASSERT_NE(row, std::string::npos);
  const std::string line = r.out.substr(row, r.out.find('\n', row) - row);
  EXPECT_TRUE(line.ends_with(" no")) << line;
}

TEST_F(ParamsCommand, RefusesABadCommandLine) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--colour"}, "dotscreen params: unknown option '--colour'"},
      {{"extra"}, "dotscreen params: unexpected argument 'extra'"},
      {{"--size", "200"}, "bad --size '200' (give WxH, e.g. 1920x1080)"},
      {{"--size", "0x10"}, "bad --size '0' (give a whole number from 1 to 32767)"},
      {{"--set", "Dot Sise=3"}, "unknown parameter 'Dot Sise' (did you mean 'Dot Size'"},
      {{"--set", "Mask=Sometimes"}, "Mask"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
