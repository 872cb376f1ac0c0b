// The suites and callbacks an effect reaches from inside a command: worlds, handles, text,
// platform data and interface updates, and the host options that withhold suites.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "HandleStore.h"
#include "Host.h"
#include "HostCallbacks.h"
#include "HostTestPlugins.h"

namespace pfhost {
namespace {

using testing::HookedEffect;
using testing::kHookDefault;
using testing::SuiteRef;

// Runs `body` inside a classic render of HookEffect on a 4 x 4 layer.
void insideRender(const std::function<void(PF_InData*)>& body, HostOptions options = {}) {
  HookedEffect effect(
      [&](PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef**, PF_LayerDef*, void*) -> PF_Err {
        if (cmd != PF_Cmd_RENDER) return kHookDefault;
        body(in);
        return PF_Err_NONE;
      });
  Host host(effect.module, std::move(options));
  const World input(4, 4, Depth::Bits8);
  host.createInstance(4, 4)->render({.input = &input});
}

TEST(SuiteTable, OffersTheKnownSuitesLessThoseWithheld) {
  HostOptions all;
  HostOptions limited;
  limited.withheldSuites = {kPFFillMatteSuite};
  limited.worldSuiteV1Only = true;
  const SuiteTable full(all), partial(limited);
  const struct {
    const char* name;
    A_long version;
    bool inFull, inPartial;
  } cases[] = {
      {kPFWorldSuite, 1, true, true},         {kPFWorldSuite, 2, true, false},
      {kPFWorldSuite, 3, false, false},       {kPFWorldTransformSuite, 1, true, true},
      {kPFFillMatteSuite, 1, true, false},    {kPFHandleSuite, 1, true, true},
      {kPFParamUtilsSuite, 1, true, true},    {kPFParamUtilsSuite, 2, false, false},
      {kPFRenderThreadsSuite, 1, true, true}, {"PF Unknown Suite", 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.version));
    EXPECT_EQ(full.find(c.name, c.version) != nullptr, c.inFull);
    EXPECT_EQ(partial.find(c.name, c.version) != nullptr, c.inPartial);
  }
  const SPBasicSuite* basic = partial.basicSuite();
  const void* suite = &cases;
  EXPECT_EQ(basic->AcquireSuite(basic, kPFFillMatteSuite, 1, &suite), kSPSuiteNotFoundError);
  EXPECT_EQ(suite, nullptr);
  EXPECT_EQ(basic->AcquireSuite(basic, kPFHandleSuite, 1, &suite), kSPNoError);
  EXPECT_EQ(suite, &HandleStore::kSuite);
  EXPECT_EQ(partial.outstanding(), 1);
  EXPECT_EQ(basic->ReleaseSuite(basic, kPFHandleSuite, 1), kSPNoError);
  EXPECT_EQ(partial.outstanding(), 0);
}

// The effect learns the threads of the request it renders; a request for none is refused.
TEST(RenderThreadsSuite, GivesTheRequestsThreadCount) {
  for (const A_long threads : {1, 3, 16}) {
    SCOPED_TRACE(threads);
    A_long answer = 0;
    PF_Err err = -1;
    HookedEffect effect(
        [&](PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef**, PF_LayerDef*, void*) -> PF_Err {
          if (cmd != PF_Cmd_RENDER) return kHookDefault;
          SuiteRef<PF_RenderThreadsSuite1> suite(in, kPFRenderThreadsSuite, 1);
          if (!suite) return PF_Err_BAD_CALLBACK_PARAM;
          err = suite->PF_GetRenderThreadCount(in->effect_ref, &answer);
          return PF_Err_NONE;
        });
    Host host(effect.module, {});
    const World input(4, 4, Depth::Bits8);
    host.createInstance(4, 4)->render({.input = &input, .threads = threads});
    EXPECT_EQ(err, PF_Err_NONE);
    EXPECT_EQ(answer, threads);
  }
  HookedEffect effect([](PF_Cmd, PF_InData*, PF_OutData*, PF_ParamDef**, PF_LayerDef*,
                         void*) -> PF_Err { return kHookDefault; });
  Host host(effect.module, {});
  const World input(4, 4, Depth::Bits8);
  EXPECT_THROW(host.createInstance(4, 4)->render({.input = &input, .threads = 0}), HostError);
}

TEST(WorldSuite, MakesClearedWorldsAtEachDepth) {
  insideRender([](PF_InData* in) {
    SuiteRef<PF_WorldSuite2> worlds(in, kPFWorldSuite, 2);
    ASSERT_TRUE(worlds);
    for (PF_PixelFormat format :
         {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
      SCOPED_TRACE(format);
      PF_EffectWorld world;
      std::memset(&world, 0xAB, sizeof world);
      ASSERT_EQ(worlds->PF_NewWorld(in->effect_ref, 5, 3, false, format, &world), PF_Err_NONE);
      PF_PixelFormat asked = PF_PixelFormat_INVALID;
      EXPECT_EQ(worlds->PF_GetPixelFormat(&world, &asked), PF_Err_NONE);
      EXPECT_EQ(asked, format);
      EXPECT_EQ(world.width, 5);
      EXPECT_EQ(world.height, 3);
      EXPECT_EQ((world.world_flags & PF_WorldFlag_DEEP) != 0, format == PF_PixelFormat_ARGB64);
      const auto* bytes = static_cast<const std::uint8_t*>(world.data);
      EXPECT_TRUE(std::all_of(bytes, bytes + world.rowbytes * world.height,
                              [](std::uint8_t b) { return b == 0; }));
      EXPECT_EQ(worlds->PF_DisposeWorld(in->effect_ref, &world), PF_Err_NONE);
      EXPECT_EQ(world.data, nullptr);
      EXPECT_EQ(worlds->PF_DisposeWorld(in->effect_ref, &world), PF_Err_BAD_CALLBACK_PARAM);
    }
    PF_EffectWorld world;
    EXPECT_EQ(worlds->PF_NewWorld(in->effect_ref, 2, 2, true, PF_PixelFormat_INVALID, &world),
              PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(worlds->PF_NewWorld(nullptr, 2, 2, true, PF_PixelFormat_ARGB32, &world),
              PF_Err_BAD_CALLBACK_PARAM);
  });
}

// A render with threads clears a new world in bands: every byte, also where a world just
// disposed of left its pixels.
TEST(WorldSuite, ClearsLargeWorldsOnTheRendersThreads) {
  for (const A_long threads : {1, 4}) {
    SCOPED_TRACE(threads);
    bool allClear = false;
    HookedEffect effect(
        [&](PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef**, PF_LayerDef*, void*) -> PF_Err {
          if (cmd != PF_Cmd_RENDER) return kHookDefault;
          SuiteRef<PF_WorldSuite2> worlds(in, kPFWorldSuite, 2);
          if (!worlds) return PF_Err_BAD_CALLBACK_PARAM;
          PF_EffectWorld world;
          for (int round = 0; round < 2; ++round) {
            if (const PF_Err err = worlds->PF_NewWorld(in->effect_ref, 1024, 601, false,
                                                       PF_PixelFormat_ARGB32, &world))
              return err;
            const auto* bytes = static_cast<std::uint8_t*>(world.data);
            const std::size_t count = static_cast<std::size_t>(world.rowbytes) * world.height;
            allClear = std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
            std::memset(world.data, 0xAB, count);
            worlds->PF_DisposeWorld(in->effect_ref, &world);
            if (!allClear) break;
          }
          return PF_Err_NONE;
        });
    Host host(effect.module, {});
    const World input(4, 4, Depth::Bits8);
    host.createInstance(4, 4)->render({.input = &input, .threads = threads});
    EXPECT_TRUE(allClear);
  }
}

TEST(WorldSuite, OffersOnlyVersionOneWhenAskedAndMakesDeepWorlds) {
  HostOptions options;
  options.worldSuiteV1Only = true;
  insideRender(
      [](PF_InData* in) {
        EXPECT_FALSE((SuiteRef<PF_WorldSuite2>(in, kPFWorldSuite, 2)));
        SuiteRef<PF_WorldSuite1> worlds(in, kPFWorldSuite, 1);
        ASSERT_TRUE(worlds);
        PF_EffectWorld world{};
        ASSERT_EQ(
            worlds->new_world(in->effect_ref, 3, 2,
                              PF_NewWorldFlag_CLEAR_PIXELS | PF_NewWorldFlag_DEEP_PIXELS, &world),
            PF_Err_NONE);
        EXPECT_NE(world.world_flags & PF_WorldFlag_DEEP, 0);
        EXPECT_EQ(world.rowbytes, 3 * static_cast<A_long>(sizeof(PF_Pixel16)));
        EXPECT_EQ(world.host_pixel_format, PF_PixelFormat_ARGB64);
        EXPECT_EQ(worlds->dispose_world(in->effect_ref, &world), PF_Err_NONE);
        // A world the effect forgets is freed with its call.
        ASSERT_EQ(worlds->new_world(in->effect_ref, 3, 2, PF_NewWorldFlag_NONE, &world),
                  PF_Err_NONE);
        EXPECT_EQ(world.host_pixel_format, PF_PixelFormat_ARGB32);
      },
      options);
}

TEST(HostOptions, WithheldSuitesCannotBeAcquiredInsideCommands) {
  HostOptions options;
  options.withheldSuites = {kPFWorldTransformSuite, kPFParamUtilsSuite};
  insideRender(
      [](PF_InData* in) {
        EXPECT_FALSE((SuiteRef<PF_WorldTransformSuite1>(in, kPFWorldTransformSuite, 1)));
        EXPECT_FALSE((SuiteRef<PF_ParamUtilsSuite1>(in, kPFParamUtilsSuite, 1)));
        EXPECT_TRUE((SuiteRef<PF_FillMatteSuite1>(in, kPFFillMatteSuite, 1)));
      },
      options);
}

TEST(HandleStore, AllocatesLocksSizesAndDisposes) {
  const std::size_t before = HandleStore::liveCount();
  PF_Handle h = HandleStore::newHandle(10);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(HandleStore::size(h), 10u);
  auto* bytes = static_cast<std::uint8_t*>(HandleStore::lock(h));
  ASSERT_NE(bytes, nullptr);
  EXPECT_TRUE(std::all_of(bytes, bytes + 10, [](std::uint8_t b) { return b == 0; }));
  bytes[9] = 7;
  HandleStore::unlock(h);
  EXPECT_EQ(static_cast<std::uint8_t*>(HandleStore::lock(h))[9], 7);
  HandleStore::unlock(h);
  EXPECT_EQ(HandleStore::liveCount(), before + 1);
  HandleStore::dispose(h);
  EXPECT_EQ(HandleStore::liveCount(), before);
  // A disposed handle is no longer live: no pointer, no size, a second dispose does nothing.
  EXPECT_EQ(HandleStore::lock(h), nullptr);
  EXPECT_EQ(HandleStore::size(h), 0u);
  HandleStore::dispose(h);
  EXPECT_EQ(HandleStore::lock(nullptr), nullptr);
  EXPECT_EQ(HandleStore::newHandle(HandleStore::kMaxSize + 1), nullptr);
}

TEST(HandleStore, IsSafeFromManyThreads) {
  const std::size_t before = HandleStore::liveCount();
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &mismatches] {
      for (int i = 0; i < 2000; ++i) {
        PF_Handle h = HandleStore::newHandle(sizeof(int));
        *static_cast<int*>(HandleStore::lock(h)) = t * 10000 + i;
        HandleStore::unlock(h);
        if (*static_cast<int*>(HandleStore::lock(h)) != t * 10000 + i) ++mismatches;
        HandleStore::unlock(h);
        HandleStore::dispose(h);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(HandleStore::liveCount(), before);
}

TEST(UtilityCallbacks, BoundTheirTextsAndGivePlatformData) {
  std::string path;
  insideRender([&](PF_InData* in) {
    char buffer[400];
    std::memset(buffer, 'x', sizeof buffer);
    const std::string longText(300, 'a');
    EXPECT_EQ(in->utils->ansi.sprintf(buffer, "%s-%d", longText.c_str(), 5), 255);
    EXPECT_EQ(std::strlen(buffer), 255u);
    EXPECT_EQ(buffer[256], 'x');
    EXPECT_EQ(in->utils->ansi.sprintf(buffer, "%d.%d", 1, 5), 3);
    EXPECT_STREQ(buffer, "1.5");

    PF_ParamDef def{};
    std::memset(def.name, 'y', sizeof def.name);
    in->utils->ansi.strcpy(def.name, "A name that is much longer than thirty-one characters");
    EXPECT_EQ(std::strlen(def.name), static_cast<std::size_t>(PF_MAX_EFFECT_PARAM_NAME_LEN));

    char file[HostCallbacks::kPathBound];
    ASSERT_EQ(in->utils->get_platform_data(in->effect_ref, PF_PlatData_EXE_FILE_PATH, file),
              PF_Err_NONE);
    path = file;
    void* window = &def;
    EXPECT_EQ(in->utils->get_platform_data(in->effect_ref, PF_PlatData_MAIN_WND, &window),
              PF_Err_NONE);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(in->utils->get_platform_data(in->effect_ref, 99, file), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(in->utils->get_platform_data(nullptr, PF_PlatData_EXE_FILE_PATH, file),
              PF_Err_BAD_CALLBACK_PARAM);
  });
  EXPECT_EQ(path, PluginModule::load(testing::pluginPath("HookEffect"))->path());
}

// The effect disables parameter 1 at interface update; the state is kept by the instance and
// handed to the next render's parameter array.
TEST(ParamUtilsSuite, RecordsTheInterfaceStateTheEffectSets) {
  PF_ParamUIFlags seenAtRender = -1;
  HookedEffect effect([&](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef** params,
                          PF_LayerDef*, void*) -> PF_Err {
    switch (cmd) {
      case PF_Cmd_PARAMS_SETUP: {
        PF_ParamDef def = testing::paramDef(PF_Param_CHECKBOX, "Toggle");
        out->num_params = 2;
        return in->inter.add_param(in->effect_ref, -1, &def);
      }
      case PF_Cmd_UPDATE_PARAMS_UI: {
        SuiteRef<PF_ParamUtilsSuite1> utils(in, kPFParamUtilsSuite, 1);
        PF_ParamDef copy = *params[1];
        copy.ui_flags |= PF_PUI_DISABLED;
        EXPECT_EQ(utils->PF_UpdateParamUI(in->effect_ref, 1, &copy), PF_Err_NONE);
        EXPECT_EQ(utils->PF_UpdateParamUI(in->effect_ref, 7, &copy), PF_Err_INVALID_INDEX);
        return PF_Err_NONE;
      }
      case PF_Cmd_RENDER: seenAtRender = params[1]->ui_flags; return PF_Err_NONE;
      default: return kHookDefault;
    }
  });
  Host host(effect.module);
  auto instance = host.createInstance(2, 2);
  EXPECT_TRUE(instance->isEnabled(1));
  instance->updateParamsUI();
  EXPECT_FALSE(instance->isEnabled(1));
  const World input(2, 2, Depth::Bits8);
  instance->render({.input = &input});
  EXPECT_EQ(seenAtRender, PF_PUI_DISABLED);
}

TEST(InteractCallbacks, RefuseUnknownContextsAndIndices) {
  insideRender([](PF_InData* in) {
    PF_ParamDef def{};
    EXPECT_EQ(in->inter.checkout_param(nullptr, 0, 0, 1, 25, &def), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(in->inter.checkout_param(in->effect_ref, 5, 0, 1, 25, &def), PF_Err_INVALID_INDEX);
    EXPECT_EQ(in->inter.checkout_param(in->effect_ref, 0, 0, 1, 0, &def),
              PF_Err_BAD_CALLBACK_PARAM);
    ASSERT_EQ(in->inter.checkout_param(in->effect_ref, 0, 0, 1, 25, &def), PF_Err_NONE);
    EXPECT_EQ(def.u.ld.width, 4);
    EXPECT_NE(def.u.ld.data, nullptr);
    EXPECT_EQ(in->inter.checkin_param(in->effect_ref, &def), PF_Err_NONE);
    EXPECT_EQ(in->inter.progress(nullptr, 1, 2), PF_Err_BAD_CALLBACK_PARAM);
  });
}

}  // namespace
}  // namespace pfhost
