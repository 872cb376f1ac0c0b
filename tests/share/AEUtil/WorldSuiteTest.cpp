#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Pixels.h"
#include "share/AEUtil/AEException.h"
#include "share/AEUtil/WorldSuite.h"
#include "support/FakeBasicSuite.h"

namespace {

using AEUtil::AEException;
using AEUtil::EffectWorldPtr;
using AEUtil::WorldSuite;

// The host side of both world-suite versions: worlds get their pixels from the heap, filled
// with a pattern unless clearing was asked for, so a world that was not cleared shows.
struct WorldHost {
  static inline int made = 0;
  static inline int disposed = 0;
  static inline PF_NewWorldFlags lastFlags = 0;
  static inline PF_Boolean lastClear = false;
  static inline PF_PixelFormat lastFormat = 0;
  static inline PF_Err failWith = PF_Err_NONE;

  static void reset() {
    made = disposed = 0, lastFlags = 0, lastClear = false, lastFormat = 0, failWith = PF_Err_NONE;
  }

  static void fillWorld(PF_EffectWorld* world, A_long width, A_long height, A_long pixelSize,
                        bool clear) {
    const std::size_t bytes = static_cast<std::size_t>(width * height * pixelSize);
    auto* data = new unsigned char[bytes];
    std::memset(data, clear ? 0 : 0xAB, bytes);
    world->data = data;
    world->width = width;
    world->height = height;
    world->rowbytes = width * pixelSize;
    ++made;
  }
  static PF_Err dispose(PF_ProgPtr, PF_EffectWorld* world) {
    delete[] static_cast<unsigned char*>(world->data);
    world->data = nullptr;
    ++disposed;
    return PF_Err_NONE;
  }

  static PF_Err newWorld1(PF_ProgPtr, A_long width, A_long height, PF_NewWorldFlags flags,
                          PF_EffectWorld* world) {
    lastFlags = flags;
    if (failWith) return failWith;
    const bool deep = flags & PF_NewWorldFlag_DEEP_PIXELS;
    fillWorld(world, width, height, deep ? 8 : 4, flags & PF_NewWorldFlag_CLEAR_PIXELS);
    world->world_flags = deep ? PF_WorldFlag_DEEP : 0;
    return PF_Err_NONE;
  }
  static PF_Err newWorld2(PF_ProgPtr, A_long width, A_long height, PF_Boolean clear,
                          PF_PixelFormat format, PF_EffectWorld* world) {
    lastClear = clear;
    lastFormat = format;
    if (failWith) return failWith;
    const A_long size = format == AEUtil::kFormatAe32 ? 16 : format == AEUtil::kFormatAe16 ? 8 : 4;
    fillWorld(world, width, height, size, clear);
    world->host_pixel_format = format;
    return PF_Err_NONE;
  }
  static PF_Err pixelFormat2(const PF_EffectWorld* world, PF_PixelFormat* format) {
    *format = world->host_pixel_format;
    return PF_Err_NONE;
  }

  static constexpr PF_WorldSuite1 kSuite1{&newWorld1, &dispose};
  static constexpr PF_WorldSuite2 kSuite2{&newWorld2, &dispose, &pixelFormat2};
};

class WorldSuiteTest : public testing::Test {
 protected:
  void SetUp() override {
    WorldHost::reset();
    in.pica_basicP = basic.get();
  }
  void offerVersion1() { basic.offer(kPFWorldSuite, 1, &WorldHost::kSuite1); }
  void offerVersion2() { basic.offer(kPFWorldSuite, 2, &WorldHost::kSuite2); }

  static bool allZero(const PF_EffectWorld& world) {
    const auto* bytes = static_cast<const unsigned char*>(world.data);
    const std::size_t size = static_cast<std::size_t>(world.rowbytes * world.height);
    for (std::size_t i = 0; i < size; ++i) {
      if (bytes[i] != 0) return false;
    }
    return true;
  }

  FakeBasicSuite basic;
  PF_InData in{};
};

testing::AssertionResult throwsAE(void (*body)(const PF_InData&), const PF_InData& in, PF_Err code,
                                  const char* inMessage) {
  try {
    body(in);
  } catch (const AEException& e) {
    if (e.code != code) return testing::AssertionFailure() << "code " << e.code;
    if (std::string(e.what()).find(inMessage) == std::string::npos) {
      return testing::AssertionFailure() << "message \"" << e.what() << "\"";
    }
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "nothing thrown";
}

TEST_F(WorldSuiteTest, VersionOneMakesClearedEightAndSixteenBitWorlds) {
  offerVersion1();
  struct Case {
    PF_PixelFormat format;
    PF_NewWorldFlags flags;
    A_long rowbytes;
  };
  constexpr Case kCases[] = {
      {AEUtil::kFormatArgb, PF_NewWorldFlag_CLEAR_PIXELS, 5 * 4},
      {AEUtil::kFormatAe16, PF_NewWorldFlag_CLEAR_PIXELS | PF_NewWorldFlag_DEEP_PIXELS, 5 * 8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    {
      const EffectWorldPtr world = WorldSuite::newWorld(&in, 5, 3, c.format);
      ASSERT_TRUE(world);
      EXPECT_EQ(WorldHost::lastFlags, c.flags);
      EXPECT_EQ(world->rowbytes, c.rowbytes);
      EXPECT_TRUE(allZero(*world.get()));
      PF_PixelFormat format = AEUtil::kFormatBadf;
      EXPECT_EQ(WorldSuite::getPixelFormat(&in, world.get(), &format), PF_Err_NONE);
      EXPECT_EQ(format, c.format);
    }
    EXPECT_EQ(WorldHost::disposed, WorldHost::made);
  }
  EXPECT_EQ(basic.acquired(kPFWorldSuite, 1), basic.released(kPFWorldSuite, 1));
  EXPECT_EQ(basic.acquired(kPFWorldSuite, 2), 0);
}

TEST_F(WorldSuiteTest, VersionOneRefusesAFloatWorld) {
  offerVersion1();
  EXPECT_TRUE(
      throwsAE([](const PF_InData& i) { WorldSuite::newWorld(&i, 4, 4, AEUtil::kFormatAe32); }, in,
               PF_Err_UNRECOGNIZED_PARAM_TYPE, "\"ae32\""));
  EXPECT_EQ(WorldHost::made, 0);
  EXPECT_EQ(WorldHost::disposed, 0);
}

TEST_F(WorldSuiteTest, VersionTwoIsPreferredAndAskedToClear) {
  offerVersion1();
  offerVersion2();
  {
    const EffectWorldPtr world = WorldSuite::newWorld(&in, 2, 2, AEUtil::kFormatAe32);
    ASSERT_TRUE(world);
    EXPECT_TRUE(WorldHost::lastClear);
    EXPECT_EQ(WorldHost::lastFormat, AEUtil::kFormatAe32);
    EXPECT_EQ(world->rowbytes, 2 * 16);
    PF_PixelFormat format = AEUtil::kFormatBadf;
    EXPECT_EQ(WorldSuite::getPixelFormat(&in, world.get(), &format), PF_Err_NONE);
    EXPECT_EQ(format, AEUtil::kFormatAe32);
  }
  EXPECT_EQ(WorldHost::disposed, 1);
  EXPECT_EQ(basic.acquired(kPFWorldSuite, 1), 0);
  EXPECT_EQ(basic.acquired(kPFWorldSuite, 2), basic.released(kPFWorldSuite, 2));
}

TEST_F(WorldSuiteTest, HostFailureThrowsItsCodeWithTheLocation) {
  offerVersion2();
  WorldHost::failWith = PF_Err_OUT_OF_MEMORY;
  EXPECT_TRUE(
      throwsAE([](const PF_InData& i) { WorldSuite::newWorld(&i, 2, 2, AEUtil::kFormatArgb); }, in,
               PF_Err_OUT_OF_MEMORY, "WorldSuite.cpp("));
  EXPECT_TRUE(
      throwsAE([](const PF_InData& i) { WorldSuite::newWorld(&i, 2, 2, AEUtil::kFormatArgb); }, in,
               PF_Err_OUT_OF_MEMORY, "newWorld("));
  // The location is the source file from the top of the tree, whatever folder it was built in.
  try {
    WorldSuite::newWorld(&in, 2, 2, AEUtil::kFormatArgb);
    ADD_FAILURE() << "nothing thrown";
  } catch (const AEException& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("plugin/share/AEUtil/WorldSuite.cpp("))
        << e.what();
  }
  // No world was made, so none is disposed.
  EXPECT_EQ(WorldHost::disposed, 0);
  EXPECT_EQ(basic.acquired(kPFWorldSuite, 2), basic.released(kPFWorldSuite, 2));
}

TEST_F(WorldSuiteTest, NoWorldSuiteThrowsBareBadCallbackParam) {
  PF_Err thrown = PF_Err_NONE;
  try {
    WorldSuite::newWorld(&in, 2, 2, AEUtil::kFormatArgb);
  } catch (PF_Err code) {
    thrown = code;
  }
  EXPECT_EQ(thrown, PF_Err_BAD_CALLBACK_PARAM);
}

TEST_F(WorldSuiteTest, WorldLivesUntilItsLastHolderGoes) {
  offerVersion2();
  std::vector<EffectWorldPtr> holders;
  holders.push_back(WorldSuite::newWorld(&in, 1, 1, AEUtil::kFormatArgb));
  holders.push_back(holders.front());
  EffectWorldPtr moved = std::move(holders.front());
  EXPECT_EQ(moved.useCount(), 2);
  EXPECT_FALSE(holders.front());
  holders.clear();
  EXPECT_EQ(WorldHost::disposed, 0);
  EXPECT_EQ(moved.useCount(), 1);
  moved = EffectWorldPtr();
  EXPECT_EQ(WorldHost::disposed, 1);
  EXPECT_EQ(basic.acquired(kPFWorldSuite, 2), basic.released(kPFWorldSuite, 2));
}

}  // namespace
