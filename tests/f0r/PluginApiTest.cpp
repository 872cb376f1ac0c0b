// The plug-in's frei0r functions called directly, as a host calls them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "Frei0rLibrary.h"
#include "Preset.h"
#include "ProjectSettings.h"
#include "support/ScopedTempFolder.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;

// What the process writes to stderr within the scope.
class StderrCapture {
 public:
  StderrCapture() : file(std::tmpfile()) {
    std::fflush(stderr);
    saved = dup(2);
    dup2(fileno(file), 2);
  }
  ~StderrCapture() {
    restore();
    std::fclose(file);
  }
  std::string text() {
    restore();
    std::rewind(file);
    std::string out;
    for (int c; (c = std::fgetc(file)) != EOF;) out.push_back(static_cast<char>(c));
    return out;
  }

 private:
  void restore() {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    saved = -1;
  }
  std::FILE* file;
  int saved = -1;
};

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class PluginApi : public ::testing::Test {
 public:
  // The reference session outlives the plug-in's host: a host that goes away sends the effect
  // its global setdown, which would end the effect's filter object under the plug-in's host
  // and have the next commands of its threads make it again.
  void SetUp() override {
    reference = std::make_unique<frontend::EffectSession>(effectPluginPath(), nullptr);
    ASSERT_NE(lib.handle, nullptr);
    ASSERT_EQ(lib.init(), 1);
  }
  void TearDown() override {
    for (f0r_instance_t i : instances) lib.destruct(i);
    lib.deinit();
    reference.reset();
  }
  template <class Fill>
  Rgba referenceRender(const Rgba& in, int width, int height, int index, double fps, Fill fill) {
    return ::referenceRender(*reference, in, width, height, index, fps, fill);
  }
  f0r_instance_t make(int width = kWidth, int height = kHeight) {
    f0r_instance_t i = lib.construct(width, height);
    EXPECT_NE(i, nullptr);
    instances.push_back(i);
    return i;
  }
  void setDouble(f0r_instance_t i, const std::string& name, double v) {
    lib.setParam(i, &v, lib.indexOf(name));
  }
  void setText(f0r_instance_t i, const std::string& name, const std::string& text) {
    const char* value = text.c_str();
    lib.setParam(i, &value, lib.indexOf(name));
  }
  Rgba run(f0r_instance_t i, const Rgba& in, double time) {
    Rgba out(in.size(), 0xDEADBEEF);
    lib.update(i, time, in.data(), out.data());
    return out;
  }

  std::unique_ptr<frontend::EffectSession> reference;
  Frei0rLibrary lib;
  std::vector<f0r_instance_t> instances;
  const Rgba frame = testFrame(kWidth, kHeight);
};

TEST_F(PluginApi, DescribesAFilterWithThePresetFirstAndTheEffectsValuesByName) {
  f0r_plugin_info_t info{};
  lib.pluginInfo(&info);
  EXPECT_STREQ(info.name, "dotscreen");
  EXPECT_EQ(info.plugin_type, F0R_PLUGIN_TYPE_FILTER);
  EXPECT_EQ(info.color_model, F0R_COLOR_MODEL_RGBA8888);
  EXPECT_EQ(info.frei0r_version, FREI0R_MAJOR_VERSION);

  std::vector<std::string> expected = {"preset", "frame rate"};
  for (const frontend::ParamInfo& p : reference->table().all())
    if (p.settable()) expected.push_back(p.name);
  ASSERT_EQ(info.num_params, static_cast<int>(expected.size()));
  for (int i = 0; i < info.num_params; ++i) {
    f0r_param_info_t p{};
    lib.paramInfo(&p, i);
    EXPECT_EQ(p.name, expected[static_cast<std::size_t>(i)]) << "parameter " << i;
    EXPECT_NE(p.explanation, nullptr);
  }

  struct Case {
    const char* name;
    int type;
    const char* explanation;  // a part of it
  };
  const Case cases[] = {
      {"preset", F0R_PARAM_STRING, "preset or project"},
      {"frame rate", F0R_PARAM_STRING, "frames per second"},
      {"Dot Shape", F0R_PARAM_DOUBLE, "0 Circle, 0.2 Square, 0.4 Round Square"},
      {"Dot Size", F0R_PARAM_DOUBLE, "0..1 spans 0..100"},
      {"Global Rotation", F0R_PARAM_DOUBLE, "0..360 degrees"},
      {"Dot Color", F0R_PARAM_COLOR, "colour"},
      {"Center Position", F0R_PARAM_POSITION, "fractions of the frame"},
      {"Clear Background", F0R_PARAM_BOOL, "on or off"},
      {"Mask Target Layer", F0R_PARAM_STRING, "self"},
      // The separator after the first item is no choice.
      {"Effect Map 1", F0R_PARAM_DOUBLE, "0 Use Custom Map, 0.25 Radial, 0.5 Radial Mirror"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f0r_param_info_t p{};
    lib.paramInfo(&p, lib.indexOf(c.name));
    EXPECT_EQ(p.type, c.type);
    EXPECT_NE(std::string(p.explanation).find(c.explanation), std::string::npos) << p.explanation;
  }
  for (const char* group : {"Randomize", "Effector1"}) {
    for (int i = 0; i < info.num_params; ++i) {
      f0r_param_info_t p{};
      lib.paramInfo(&p, i);
      EXPECT_STRNE(p.name, group);
    }
  }
}

TEST_F(PluginApi, ReportsDefaultsInTheHostsTerms) {
  const f0r_instance_t i = make();
  double size = -1.0, shape = -1.0, map = -1.0;
  lib.getParam(i, &size, lib.indexOf("Dot Size"));
  lib.getParam(i, &shape, lib.indexOf("Dot Shape"));
  lib.getParam(i, &map, lib.indexOf("Effect Map 1"));
  EXPECT_DOUBLE_EQ(size, 0.1);  // 10 on 0..100
  EXPECT_EQ(shape, 0.0);        // Circle
  EXPECT_EQ(map, 0.25);         // Radial, item 3 after a separator
  f0r_param_position_t centre{};
  lib.getParam(i, &centre, lib.indexOf("Center Position"));
  EXPECT_EQ(centre.x, 0.5);
  EXPECT_EQ(centre.y, 0.5);
  f0r_param_color_t colour{};
  lib.getParam(i, &colour, lib.indexOf("Dot Color"));
  EXPECT_EQ(colour.g, 125 / 255.0f);
  char* rate = nullptr;
  lib.getParam(i, &rate, lib.indexOf("frame rate"));
  EXPECT_STREQ(rate, "30");
}

// Each host value renders as 'dotscreen render --set' of the effect value it stands for.
TEST_F(PluginApi, MapsHostValuesOntoTheEffectsRanges) {
  struct Case {
    const char* what;
    std::function<void(PluginApi&, f0r_instance_t)> host;
    std::vector<std::string> sets;
  };
  const std::vector<Case> cases = {
      {"slider 0..1 onto 0..100",
       [](PluginApi& t, f0r_instance_t i) { t.setDouble(i, "Dot Size", 0.14); },
       {"Dot Size=14"}},
      {"angle 0..1 onto 0..360 degrees",
       [](PluginApi& t, f0r_instance_t i) { t.setDouble(i, "Global Rotation", 0.125); },
       {"Global Rotation=45"}},
      {"popup in equal steps",
       [](PluginApi& t, f0r_instance_t i) { t.setDouble(i, "Dot Shape", 0.8); },
       {"Dot Shape=Star"}},
      {"popup to the nearest item",
       [](PluginApi& t, f0r_instance_t i) { t.setDouble(i, "Dot Shape", 0.71); },
       {"Dot Shape=Star"}},
      {"popup past a separator",
       [](PluginApi& t, f0r_instance_t i) {
         t.setDouble(i, "Enable Effector 1", 1.0);
         t.setDouble(i, "Effect Map 1", 0.75);
         t.setDouble(i, "Size 1", 0.05);
       },
       {"Enable Effector 1=on", "Effect Map 1=Linear", "Size 1=50"}},
      {"checkbox from 0.5",
       [](PluginApi& t, f0r_instance_t i) { t.setDouble(i, "Clear Background", 0.5); },
       {"Clear Background=on"}},
      {"colour channels 0..1",
       [](PluginApi& t, f0r_instance_t i) {
         f0r_param_color_t c{0.0f, 0.5f, 1.0f};
         t.lib.setParam(i, &c, t.lib.indexOf("Dot Color"));
       },
       {"Dot Color=0,128,255"}},
      {"point in fractions of the frame",
       [](PluginApi& t, f0r_instance_t i) {
         f0r_param_position_t p{0.25, 0.75};
         t.lib.setParam(i, &p, t.lib.indexOf("Center Position"));
       },
       {"Center Position=40,67.5"}},
      {"whole-number slider, rounded",
       [](PluginApi& t, f0r_instance_t i) {
         t.setDouble(i, "Size", 0.5);
         t.setDouble(i, "Random Seed", 0.304);
       },
       {"Size=0.5", "Random Seed=30"}},
      {"mask layer: the frame itself",
       [](PluginApi& t, f0r_instance_t i) {
         t.setDouble(i, "Mask", 1.0);
         t.setText(i, "Mask Target Layer", "self");
       },
       {"Mask=Layer", "Mask Target Layer=self"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const f0r_instance_t i = make();
    c.host(*this, i);
    const Rgba expected = referenceRender(frame, kWidth, kHeight, 0, 30.0, [&](auto& settings) {
      for (const std::string& set : c.sets) settings.setFromText(set);
    });
    EXPECT_TRUE(run(i, frame, 0.0) == expected);
  }
}

class PresetFolder : public PluginApi {
 protected:
  std::string writePreset(const std::string& text) {
    const std::string path = folder.path() + "/look.json";
    std::ofstream(path) << text;
    return path;
  }
  ScopedTempFolder folder;
};

// A keyframed preset at 25 frames a second: the time picks the frame, the frame rate the
// seconds between frames; frames without usable times are counted.
TEST_F(PresetFolder, TimesBecomeFramesOfThePresetsKeyframes) {
  const std::string preset = writePreset(
      R"({"values": {"Dot Shape": "Star"}, "keyframes": {"Dot Size": [[0, 4], [4, 24]]}})");
  const auto reference = [&](int index) {
    return referenceRender(frame, kWidth, kHeight, index, 25.0,
                           [&](auto& settings) { frontend::loadPreset(preset, settings); });
  };
  const f0r_instance_t timed = make();
  setText(timed, "preset", preset);
  setText(timed, "frame rate", "25");
  EXPECT_TRUE(run(timed, frame, 0.08) == reference(2));
  EXPECT_TRUE(run(timed, frame, 0.12) == reference(3));
  EXPECT_TRUE(run(timed, frame, 0.0) == reference(0));

  const f0r_instance_t untimed = make();
  setText(untimed, "preset", preset);
  setText(untimed, "frame rate", "25");
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(run(untimed, frame, -3.6893488147419103e+20) == reference(index));
  }
  EXPECT_TRUE(run(untimed, frame, std::nan("")) == reference(3));
}

TEST_F(PresetFolder, HostValuesOtherThanTheDefaultsWinOverThePreset) {
  const std::string preset = writePreset(
      R"({"values": {"Dot Shape": "Star", "Dot Size": 30},
          "keyframes": {"Global Rotation": [[0, 0], [10, 90]]}})");
  const f0r_instance_t i = make();
  setText(i, "preset", preset);
  setDouble(i, "Dot Size", 0.1);         // the default: the preset's 30 stays
  setDouble(i, "Global Rotation", 0.5);  // 180 degrees at every frame, keyframes dropped
  const Rgba expected = referenceRender(frame, kWidth, kHeight, 5, 30.0, [&](auto& settings) {
    settings.setFromText("Dot Shape=Star");
    settings.setFromText("Dot Size=30");
    settings.setFromText("Global Rotation=180");
  });
  EXPECT_TRUE(run(i, frame, 5 / 30.0) == expected);
}

TEST_F(PresetFolder, ReadsProjectsSavedByTheCommand) {
  frontend::EffectSession& session = *reference;
  frontend::ParamSettings settings(session.table());
  settings.setFromText("Dot Shape=Diamond");
  settings.setFromText("Mask=None");
  settings.keyFromText("Dot Size@0=6");
  settings.keyFromText("Dot Size@2=16");
  session.configure(settings, kWidth, kHeight, pfhost::Depth::Bits8);
  const std::string project = folder.path() + "/shot.dsproj";
  frontend::saveProject(project, session, settings);

  const f0r_instance_t i = make();
  setText(i, "preset", project);
  const Rgba expected = referenceRender(frame, kWidth, kHeight, 1, 30.0, [&](auto& s) {
    s.setFromText("Dot Shape=Diamond");
    s.setFromText("Mask=None");
    s.keyFromText("Dot Size@0=6");
    s.keyFromText("Dot Size@2=16");
  });
  EXPECT_TRUE(run(i, frame, 1 / 30.0) == expected);
}

// Faults pass frames through and say so once per cause; a change of parameters tries again.
TEST_F(PresetFolder, FaultsPassFramesThroughAndAreToldOnce) {
  struct Case {
    const char* what;
    std::function<void(PluginApi&, f0r_instance_t)> set;
    const char* message;
  };
  const std::string missing = folder.path() + "/missing.json";
  const std::string broken = writePreset(R"({"values": {"Dot Size": 5000}})");
  const std::vector<Case> cases = {
      {"preset that cannot be read",
       [&](PluginApi& t, f0r_instance_t i) { t.setText(i, "preset", missing); }, "missing.json"},
      {"preset value out of range",
       [&](PluginApi& t, f0r_instance_t i) { t.setText(i, "preset", broken); }, "look.json"},
      {"slider above 1", [](PluginApi& t, f0r_instance_t i) { t.setDouble(i, "Dot Size", 1.5); },
       "'Dot Size' = 1.5 is out of range (0 to 1)"},
      {"popup below 0", [](PluginApi& t, f0r_instance_t i) { t.setDouble(i, "Mask", -0.5); },
       "'Mask' = -0.5 is out of range"},
      {"layer other than self or none",
       [](PluginApi& t, f0r_instance_t i) { t.setText(i, "Mask Target Layer", "photo.png"); },
       "'Mask Target Layer' = 'photo.png' is out of range (self or none)"},
      {"frame rate of no number",
       [](PluginApi& t, f0r_instance_t i) { t.setText(i, "frame rate", "fast"); },
       "frame rate 'fast'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const f0r_instance_t i = make();
    c.set(*this, i);
    StderrCapture err;
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(run(i, frame, n / 30.0) == frame);
    const std::string told = err.text();
    EXPECT_EQ(countOf(told, "\n"), 1) << told;
    EXPECT_EQ(countOf(told, c.message), 1) << told;
    EXPECT_NE(told.find("pass through unchanged"), std::string::npos) << told;
  }
  // Mended, the same instance renders again.
  const f0r_instance_t i = make();
  setDouble(i, "Dot Size", 1.5);
  EXPECT_TRUE(run(i, frame, 0.0) == frame);
  setDouble(i, "Dot Size", 0.14);
  const Rgba expected = referenceRender(frame, kWidth, kHeight, 0, 30.0,
                                        [&](auto& s) { s.setFromText("Dot Size=14"); });
  EXPECT_TRUE(run(i, frame, 0.0) == expected);
}

TEST_F(PluginApi, InstancesOnThreadsAtOnceRenderAsAlone) {
  const f0r_instance_t a = make();
  const f0r_instance_t b = make(96, 64);
  setDouble(a, "Dot Shape", 0.2);
  setDouble(b, "Dot Size", 0.3);
  const Rgba frameB = testFrame(96, 64, 1);
  const Rgba expectedA = referenceRender(frame, kWidth, kHeight, 0, 30.0,
                                         [](auto& s) { s.setFromText("Dot Shape=Square"); });
  const Rgba expectedB =
      referenceRender(frameB, 96, 64, 0, 30.0, [](auto& s) { s.setFromText("Dot Size=30"); });
  std::vector<Rgba> outA(6), outB(6);
  std::thread ta([&] {
    for (auto& out : outA) out = run(a, frame, 0.0);
  });
  std::thread tb([&] {
    for (auto& out : outB) out = run(b, frameB, 0.0);
  });
  ta.join();
  tb.join();
  for (const Rgba& out : outA) EXPECT_TRUE(out == expectedA);
  for (const Rgba& out : outB) EXPECT_TRUE(out == expectedB);
}

TEST_F(PluginApi, UpdateTwoRendersItsFirstInput) {
  const f0r_instance_t i = make();
  setDouble(i, "Dot Size", 0.2);
  Rgba out(frame.size());
  lib.update2(i, 0.0, frame.data(), nullptr, nullptr, out.data());
  EXPECT_TRUE(out == referenceRender(frame, kWidth, kHeight, 0, 30.0,
                                     [](auto& s) { s.setFromText("Dot Size=20"); }));
}

// Each in a fresh process, so the effect is not loaded yet when f0r_init runs.
TEST(PluginStart, InitFailsWithTheReasonWhenTheEffectCannotLoad) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScopedTempFolder folder;
  const std::string notAPlugin = folder.path() + "/libdotscreen.so";
  std::ofstream(notAPlugin) << "not a library";
  struct Case {
    std::string plugin;
    const char* message;
  };
  const Case cases[] = {{folder.path() + "/none.so", "cannot find the effect '.*none.so'"},
                        {notAPlugin, "cannot start: cannot load plug-in"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin);
    EXPECT_EXIT(
        {
          ::setenv("DOTSCREEN_PLUGIN", c.plugin.c_str(), 1);
          Frei0rLibrary lib;
          const int started = lib.init();
          const f0r_instance_t i = lib.construct(kWidth, kHeight);
          std::_Exit(started == 0 && i == nullptr ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), c.message);
  }
}

}  // namespace
