// End-to-end runs of 'dotscreen params': the list as the host received it, with the values and
// enabled states of an instance given the values on the command line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "JsonDocument.h"
#include "ParamDescriptions.h"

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
    for (const char* key : {"id", "name", "class", "kind", "default", "range", "units", "items",
                            "description", "value", "enabled"})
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

// Ranges, units, items and descriptions as the listing gives them, for one parameter of each
// shape of range.
TEST_F(ParamsCommand, KindsRangesUnitsAndItems) {
  const frontend::Json list = listing({});
  const frontend::Json& size = entry(list, "Dot Size");
  EXPECT_EQ(size.at("kind"), "slider");
  EXPECT_EQ(size.at("range"),
            frontend::Json::parse(R"({"valid": [0, 1000], "slider": [0, 100], "decimals": 1})"));
  EXPECT_EQ(size.at("units"), "pixels");
  EXPECT_TRUE(size.at("items").is_null());
  const frontend::Json& seed = entry(list, "Random Seed");
  EXPECT_EQ(seed.at("kind"), "integer slider");
  EXPECT_EQ(seed.at("range"),
            frontend::Json::parse(R"({"valid": [0, 10000], "slider": [0, 100]})"));
  EXPECT_TRUE(entry(list, "Dot Rotation").at("range").is_null());
  EXPECT_EQ(entry(list, "Custom Map Layer 2").at("default"), "self");
  EXPECT_EQ(entry(list, "Mask Target Layer").at("default"), "none");
  EXPECT_EQ(entry(list, "Randomize").at("kind"), "group");
  // Separators are left out and the numbers are those values take.
  const frontend::Json& map = entry(list, "Effect Map 3");
  EXPECT_EQ(map.at("items"), frontend::Json::parse(R"([
      {"number": 1, "text": "Use Custom Map"}, {"number": 3, "text": "Radial"},
      {"number": 4, "text": "Radial Mirror"}, {"number": 5, "text": "Linear"},
      {"number": 6, "text": "Linear Mirror"}])"));
  for (const frontend::Json& item : entry(list, "Blend Mode 1").at("items")) {
    SCOPED_TRACE(item.dump());
    EXPECT_NE(item.at("text"), "(-");
    const frontend::Json set =
        listing({"--set", "Blend Mode 1=" + item.at("text").get<std::string>()});
    EXPECT_EQ(entry(set, "Blend Mode 1").at("value"), item.at("number"));
  }
  // Every slider shown in percent says so in its units.
  for (const char* name : {"Dot Aspect", "Dot Opacity", "S", "Falloff 2", "ABS Opacity 3"})
    EXPECT_TRUE(entry(list, name).at("units").get<std::string>().starts_with("%")) << name;
}

// The descriptions are the front ends' own table: it must name exactly the parameters the
// effect registers, so that a parameter added, renamed or removed shows here.
TEST_F(ParamsCommand, EveryRegisteredParameterHasADescriptionAndNoOtherIsDescribed) {
  std::set<std::string> registered;
  for (const frontend::Json& e : listing({})) {
    const std::string name = e.at("name").get<std::string>();
    if (name.empty()) continue;  // group ends
    registered.insert(name);
    EXPECT_TRUE(e.at("description").is_string()) << name;
  }
  const std::vector<std::string> names = frontend::describedParamNames();
  const std::set<std::string> described(names.begin(), names.end());
  EXPECT_EQ(described.size(), names.size()) << "a name is described twice";
  EXPECT_EQ(described, registered);
  for (const std::string& name : names) {
    const auto about = frontend::describeParam(name);
    ASSERT_TRUE(about) << name;
    EXPECT_FALSE(about->text.empty()) << name;
    EXPECT_EQ(about->text.find('#'), std::string::npos) << name;
    EXPECT_EQ(about->text.find('\n'), std::string::npos) << name;
  }
  EXPECT_FALSE(frontend::describeParam("Size 4"));
  EXPECT_FALSE(frontend::describeParam("Size #"));
}

TEST_F(ParamsCommand, TableShowsValuesAndEnabledStates) {
  const CliResult r = run({"--set", "Mask=None", "--set", "Dot Shape=Star"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::size_t header = r.out.find("enabled");
  ASSERT_NE(header, std::string::npos);
  const auto line = [&](const std::string& start) {
    const std::size_t row = r.out.find(start);
    EXPECT_NE(row, std::string::npos) << start;
    return row == std::string::npos ? std::string()
                                    : r.out.substr(row, r.out.find('\n', row) - row);
  };
  EXPECT_EQ(line("   17    16  Invert Mask").substr(header), "no");
  EXPECT_EQ(line("   15    14  Mask").substr(header), "yes");
  EXPECT_NE(line("    1     1  Dot Shape").find("1 Circle               5 Star"),
            std::string::npos);
  // Below a row: its units and description, and a popup's items without separators.
  EXPECT_NE(r.out.find("\n             pixels: the size of every dot's box"), std::string::npos);
  EXPECT_NE(r.out.find("\n             items: 1 Normal, 3 Add, 4 Substract"), std::string::npos);
}

TEST_F(ParamsCommand, OneParameterInFull) {
  const CliResult r = run({"Falloff 2", "--set", "Enable Effector 2=on"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* part :
       {"Falloff 2\n", "  what it does  the soft part of the map's edge", "  kind          slider",
        "  units         % of Size 2\n", "  valid         0 to 100\n", "  slider        0 to 100\n",
        "  decimals      1\n", "  default       100\n", "  enabled       yes\n"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << " in:\n" << r.out;
  EXPECT_EQ(r.out.find("Falloff 3"), std::string::npos);

  const CliResult popup = run({"Tiling 1"});
  ASSERT_EQ(popup.exitCode, 0) << popup.err;
  EXPECT_NE(popup.out.find("  items         1 None, 2 Repeat, 3 Mirror, 4 Extend Edge\n"),
            std::string::npos)
      << popup.out;
  EXPECT_NE(popup.out.find("  default       4 Extend Edge\n"), std::string::npos) << popup.out;

  // The JSON of one is the listing's entry for it.
  const CliResult one = run({"--json", "Falloff 2"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_EQ(frontend::Json::parse(one.out), entry(listing({}), "Falloff 2"));
}

TEST_F(ParamsCommand, RefusesABadCommandLine) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--colour"}, "dotscreen params: unknown option '--colour'"},
      {{"--size", "200"}, "bad --size '200' (give WxH, e.g. 1920x1080)"},
      {{"--size", "0x10"}, "bad --size '0' (give a whole number from 1 to 32767)"},
      {{"--set", "Dot Sise=3"}, "unknown parameter 'Dot Sise' (did you mean 'Dot Size'"},
      {{"--set", "Mask=Sometimes"}, "Mask"},
      {{"Dot Sise"}, "unknown parameter 'Dot Sise' (did you mean 'Dot Size'"},
      {{"Dot Size", "Dot Shape"}, "more than one NAME: 'Dot Size' and 'Dot Shape'"},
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
