// Stored defaults: reading them at registration, writing them from a reading state, and the
// hosts that do not use them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ParamTestSupport.h"
#include "params/GetParamFromArray.h"
#include "params/ParamReading.h"
#include "params/StoredDefaults.h"
#include "support/ScopedTempFolder.h"

using namespace dotscreen::params;

namespace {

struct StoredDefaultsFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    builtRegistry().setStoredDefaultsSection("Version=1.5");
  }
  void TearDown() override { builtRegistry().setStoredDefaultsSection(nullptr); }

  void writeFile(const std::string& text) { std::ofstream(path) << text; }
  std::string readFile() const {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The definition registered for `id` by a fresh host reading `file`.
  PF_ParamDef registered(int id, const char* file) {
    RecordingHost host;
    EXPECT_EQ(registerAll(host, file), PF_Err_NONE);
    return host.added[static_cast<std::size_t>(builtRegistry().hostIndexOf(id) - 1)];
  }

  ScopedTempFolder folder;
  std::string path = folder.path() + "/Dotscreen.ini";
};

// The registered initial value, whatever the type; `value` and `dephault` must agree.
double initialValue(const PF_ParamDef& def) {
  switch (def.param_type) {
    case PF_Param_SLIDER: EXPECT_EQ(def.u.sd.value, def.u.sd.dephault); return def.u.sd.value;
    case PF_Param_FLOAT_SLIDER:
      EXPECT_EQ(def.u.fs_d.value, static_cast<double>(def.u.fs_d.dephault));
      return def.u.fs_d.value;
    case PF_Param_ANGLE: EXPECT_EQ(def.u.ad.value, def.u.ad.dephault); return def.u.ad.value;
    case PF_Param_CHECKBOX: EXPECT_EQ(def.u.bd.value, def.u.bd.dephault); return def.u.bd.value;
    case PF_Param_POPUP: EXPECT_EQ(def.u.pd.value, def.u.pd.dephault); return def.u.pd.value;
    default: ADD_FAILURE() << "no stored default for type " << def.param_type;
  }
  return 0;
}

struct ReadCase {
  const char* what;
  int id;
  const char* line;  // the section's only line
  double expected;
};

const ReadCase kReadCases[] = {
    {"float key missing: own default through %f", 3, "Other=1", 10.0},
    {"float text abc", 3, "Dot Size=abc", 0.0},
    {"float 12.5", 3, "Dot Size=12.5", 12.5},
    {"float key case and blanks", 3, "  dot SIZE  =   12.5  ", 12.5},
    {"float leading number only", 3, "Dot Size=7.25xyz", 7.25},
    {"float narrowed to single", 3, "Dot Size=0.1", static_cast<double>(0.1f)},
    {"float at valid max", 3, "Dot Size=1000", 1000.0},
    {"float above valid max", 3, "Dot Size=1000.5", 10.0},
    {"float below valid min", 3, "Dot Size=-1", 10.0},
    {"float nan is no decimal number", 3, "Dot Size=nan", 0.0},
    {"float inf is no decimal number", 3, "Dot Size=inf", 0.0},
    {"float hexadecimal: only its leading 0", 3, "Dot Size=0x10", 0.0},
    {"float leading point", 3, "Dot Size=-.5e1", 10.0},
    {"float exponent", 3, "Dot Size= 2.5e2", 250.0},
    {"float beyond double", 3, "Dot Size=1e400", 10.0},
    {"float negative percent in range", 4, "Dot Aspect=-100", -100.0},
    {"angle -0.5", 5, "Dot Rotation=-0.5", -32768},
    {"angle 10.00001 truncated", 5, "Dot Rotation=10.00001", 10 * 65536},
    {"angle -10.00001 truncated toward zero", 5, "Dot Rotation=-10.00001", -10 * 65536},
    {"angle two turns", 5, "Dot Rotation=720", 720 * 65536},
    {"angle beyond 16.16", 5, "Dot Rotation=40000", 0},
    {"angle inf", 5, "Dot Rotation=inf", 0},
    {"angle nan", 5, "Dot Rotation=nan", 0},
    {"angle hexadecimal: only its leading 0", 5, "Dot Rotation=0x10", 0},
    {"angle leading point", 5, "Dot Rotation=.5", 32768},
    {"checkbox 257: low byte", 16, "Invert Mask=257", 1},
    {"checkbox 1", 16, "Invert Mask=1", 1},
    {"checkbox 2", 16, "Invert Mask=2", 0},
    {"checkbox -1", 16, "Invert Mask=-1", 0},
    {"popup 65537: low 16 bits", 1, "Dot Shape=65537", 1},
    {"popup last item", 1, "Dot Shape=6", 6},
    {"popup past last item", 1, "Dot Shape=7", 1},
    {"popup 0", 1, "Dot Shape=0", 1},
    {"popup abc reads 0", 1, "Dot Shape=abc", 1},
    {"popup 65542 is 6", 1, "Dot Shape=65542", 6},
    {"effect map past its items", 136, "Effect Map 1=9", 3},
    {"effect map separator item", 136, "Effect Map 1=2", 2},
    {"slider 42", 21, "Random Seed=42", 42},
    {"slider sign and tail", 21, "Random Seed=+17abc", 17},
    {"slider valid max", 21, "Random Seed=10000", 10000},
    {"slider past valid max", 21, "Random Seed=10001", 0},
    {"slider negative", 21, "Random Seed=-3", 0},
    {"slider 2^32 + 5 wraps to 5", 21, "Random Seed=4294967301", 5},
    {"slider empty text", 21, "Random Seed=", 0},
    {"slider of group 3", 132, "Random Array=10", 10},
};

}  // namespace

TEST_F(StoredDefaultsFixture, ReadsAndMendsStoredValues) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    writeFile(std::string("[Version=1.5]\n") + c.line + "\n");
    EXPECT_EQ(initialValue(registered(c.id, path.c_str())), c.expected);
  }
}

TEST_F(StoredDefaultsFixture, ColourChannelsKeepTheirLowByteAndAlphaIsOpaque) {
  writeFile(
      "[Version=1.5]\nDot Color.r=1\nDot Color.g=258\nDot Color.a=0\n"
      "Blend Color 2.b=7\n");
  PF_ParamDef dot = registered(2, path.c_str());
  EXPECT_EQ(dot.u.cd.value.alpha, 255);
  EXPECT_EQ(dot.u.cd.value.red, 1);
  EXPECT_EQ(dot.u.cd.value.green, 2);
  EXPECT_EQ(dot.u.cd.value.blue, 20);  // key missing: built-in
  EXPECT_EQ(std::memcmp(&dot.u.cd.value, &dot.u.cd.dephault, sizeof(PF_Pixel)), 0);
  PF_ParamDef blend = registered(93, path.c_str());
  EXPECT_EQ(blend.u.cd.value.blue, 7);
  EXPECT_EQ(blend.u.cd.value.red, 255);
}

TEST_F(StoredDefaultsFixture, HostsThatUseTheFile) {
  writeFile("[Version=1.5]\nDot Size=55\n");
  struct HostCase {
    const char* what;
    A_long applId;
    A_short major, minor;
    const char* file;
    double expected;
  };
  const HostCase cases[] = {
      {"After Effects 12.11", PF_APPL_ID_AFTER_EFFECTS, 12, 11, path.c_str(), 10},
      {"After Effects 11.20", PF_APPL_ID_AFTER_EFFECTS, 11, 20, path.c_str(), 10},
      {"After Effects 12.12", PF_APPL_ID_AFTER_EFFECTS, 12, 12, path.c_str(), 55},
      {"After Effects 13.0", PF_APPL_ID_AFTER_EFFECTS, 13, 0, path.c_str(), 55},
      {"another host, old version", PF_APPL_ID_PREMIERE, 1, 0, path.c_str(), 55},
      {"no file given", PF_APPL_ID_AFTER_EFFECTS, 13, 0, nullptr, 10},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    host.reportHost(c.applId, c.major, c.minor);
    EXPECT_EQ(usesStoredDefaults(&host.in), c.expected == 55 || c.file == nullptr);
    ASSERT_EQ(registerAll(host, c.file), PF_Err_NONE);
    EXPECT_EQ(host.added[2].u.fs_d.value, c.expected);
  }
}

TEST_F(StoredDefaultsFixture, OtherSectionsAndMissingFilesGiveBuiltInDefaults) {
  writeFile("[Version=1.4]\nDot Size=55\nDot Shape=3\n");
  EXPECT_EQ(initialValue(registered(3, path.c_str())), 10.0);
  EXPECT_EQ(initialValue(registered(1, path.c_str())), 1);
  std::string missing = folder.path() + "/none.ini";
  EXPECT_EQ(initialValue(registered(3, missing.c_str())), 10.0);
  EXPECT_EQ(initialValue(registered(125, missing.c_str())), 0);
}

TEST_F(StoredDefaultsFixture, StoredValuesRoundTrip) {
  RecordingHost host;
  ASSERT_EQ(registerAll(host, nullptr), PF_Err_NONE);
  PF_ParamDef** params = host.paramArray();
  params[1]->u.pd.value = 4;
  params[2]->u.cd.value = {128, 9, 8, 7};
  params[3]->u.fs_d.value = 12.5;
  params[5]->u.ad.value = -32768;
  params[11]->u.td.x_value = 5 << 16;
  params[12]->u.bd.value = 1;
  params[22]->u.sd.value = 321;
  params[36]->u.fs_d.value = 1234.5;
  params[121]->u.ad.value = 90 << 16;

  auto state = std::make_unique<ParamReadState>();
  GetParamFromArray getter(params);
  ASSERT_EQ(readAllValues(nullptr, getter, *state), PF_Err_NONE);
  ASSERT_EQ(releaseAllValues(getter, *state), PF_Err_NONE);
  builtRegistry().forEachInHostOrder([&](const BaseParam& p) {
    p.storeDefault(path.c_str(), *state);
    return PF_Err_NONE;
  });

  const std::string text = readFile();
  for (const char* line :
       {"[Version=1.5]\n", "Dot Size=12.500000\n", "Dot Rotation=-0.500000\n", "Dot Color.r=9\n",
        "Dot Color.a=128\n", "Random Seed=321\n", "Dot Shape=4\n", "Center Dot to Front=1\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  for (const char* key : {"Center Position", "Mask Target Layer", "Randomize", "Effector1"}) {
    EXPECT_EQ(text.find(key), std::string::npos) << key;
  }

  RecordingHost next;
  ASSERT_EQ(registerAll(next, path.c_str()), PF_Err_NONE);
  EXPECT_EQ(next.added[0].u.pd.value, 4);
  EXPECT_EQ(next.added[1].u.cd.value.red, 9);
  EXPECT_EQ(next.added[1].u.cd.value.alpha, 255);
  EXPECT_EQ(next.added[2].u.fs_d.value, 12.5);
  EXPECT_EQ(next.added[4].u.ad.value, -32768);
  EXPECT_EQ(next.added[10].u.td.x_value, 50 << 16);  // points keep their built-in default
  EXPECT_EQ(next.added[11].u.bd.value, 1);
  EXPECT_EQ(next.added[21].u.sd.value, 321);
  EXPECT_EQ(next.added[35].u.fs_d.value, 1234.5);
  EXPECT_EQ(next.added[120].u.ad.value, 90 << 16);
}

TEST_F(StoredDefaultsFixture, NullPathAndValuelessDescriptorsWriteNothing) {
  auto state = std::make_unique<ParamReadState>();
  const ParamRegistry& reg = builtRegistry();
  reg.forEachInHostOrder([&](const BaseParam& p) {
    p.storeDefault(nullptr, *state);
    return PF_Err_NONE;
  });
  for (int id : {11, 15, 18, 19, 35, 36, 41, 45}) {
    reg.findById(id)->storeDefault(path.c_str(), *state);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(StoredDefaults, FailedAddIsReturnedUnchanged) {
  RecordingHost host;
  host.failAddNumber = 1;
  BaseParam* p = builtRegistry().findById(3);
  EXPECT_EQ(p->addToHost(&host.in, p->id, nullptr), PF_Err_OUT_OF_MEMORY);
}
