#include <gtest/gtest.h>

#include "share/AEUtil/SuiteCache.h"
#include "support/FakeBasicSuite.h"

namespace {

using AEUtil::SuiteCache;

struct OfferedSuites {
  PF_WorldTransformSuite1 transform{};
  PF_FillMatteSuite1 fill{};
  PF_HandleSuite1 handles{};
  PF_ParamUtilsSuite1 paramUtils{};

  void offerAll(FakeBasicSuite& basic) const {
    basic.offer(kPFWorldTransformSuite, 1, &transform);
    basic.offer(kPFFillMatteSuite, 1, &fill);
    basic.offer(kPFHandleSuite, 1, &handles);
    basic.offer(kPFParamUtilsSuite, 1, &paramUtils);
  }
};

// The bare code a body throws, or PF_Err_NONE when it throws nothing.
template <class Body>
PF_Err codeThrownBy(Body&& body) {
  try {
    body();
  } catch (PF_Err code) {
    return code;
  }
  return PF_Err_NONE;
}

TEST(SuiteCache, UnusedCacheAcquiresAndReleasesNothing) {
  FakeBasicSuite basic;
  OfferedSuites suites;
  suites.offerAll(basic);
  { SuiteCache cache(basic.get()); }
  EXPECT_EQ(basic.totalAcquired(), 0);
  EXPECT_EQ(basic.totalReleased(), 0);
}

TEST(SuiteCache, AcquiresOnceAndReleasesOnceAtTheEnd) {
  FakeBasicSuite basic;
  OfferedSuites suites;
  suites.offerAll(basic);
  {
    SuiteCache cache(basic.get());
    EXPECT_EQ(cache.fillMatteSuite(), &suites.fill);
    EXPECT_EQ(cache.fillMatteSuite(), &suites.fill);
    EXPECT_EQ(cache.worldTransformSuite(), &suites.transform);
    EXPECT_EQ(basic.acquired(kPFFillMatteSuite, 1), 1);
    EXPECT_EQ(basic.released(kPFFillMatteSuite, 1), 0);
  }
  EXPECT_EQ(basic.released(kPFFillMatteSuite, 1), 1);
  EXPECT_EQ(basic.released(kPFWorldTransformSuite, 1), 1);
  EXPECT_EQ(basic.released(kPFHandleSuite, 1), 0);
  EXPECT_EQ(basic.totalAcquired(), 2);
  EXPECT_EQ(basic.totalReleased(), 2);
}

TEST(SuiteCache, EachAccessorAsksForItsOwnSuiteAtVersionOne) {
  FakeBasicSuite basic;
  OfferedSuites suites;
  suites.offerAll(basic);
  SuiteCache cache(basic.get());
  EXPECT_EQ(cache.worldTransformSuite(), &suites.transform);
  EXPECT_EQ(cache.fillMatteSuite(), &suites.fill);
  EXPECT_EQ(cache.handleSuite(), &suites.handles);
  EXPECT_EQ(cache.paramUtilsSuite(), &suites.paramUtils);
}

TEST(SuiteCache, MissingBasicSuiteThrowsBareBadCallbackParam) {
  EXPECT_EQ(codeThrownBy([] { SuiteCache cache(static_cast<const SPBasicSuite*>(nullptr)); }),
            PF_Err_BAD_CALLBACK_PARAM);
  const PF_InData in{};
  EXPECT_EQ(codeThrownBy([&] { SuiteCache cache(&in); }), PF_Err_BAD_CALLBACK_PARAM);
}

TEST(SuiteCache, SuiteTheHostCannotGiveThrowsBareBadCallbackParam) {
  FakeBasicSuite basic;
  OfferedSuites suites;
  suites.offerAll(basic);
  basic.withhold(kPFFillMatteSuite, 1);
  EXPECT_EQ(codeThrownBy([&] { SuiteCache(basic.get()).fillMatteSuite(); }),
            PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(basic.totalReleased(), 0);
}

TEST(SuiteCache, NullSuiteFromTheHostIsHandedBackAndThrows) {
  FakeBasicSuite basic;
  basic.offer(kPFHandleSuite, 1, nullptr);
  EXPECT_EQ(codeThrownBy([&] { SuiteCache(basic.get()).handleSuite(); }),
            PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(basic.acquired(kPFHandleSuite, 1), 1);
  EXPECT_EQ(basic.released(kPFHandleSuite, 1), 1);
}

TEST(SuiteCache, FailureAfterAcquisitionsStillReleasesThem) {
  FakeBasicSuite basic;
  OfferedSuites suites;
  suites.offerAll(basic);
  basic.withhold(kPFParamUtilsSuite, 1);
  EXPECT_EQ(codeThrownBy([&] {
              SuiteCache cache(basic.get());
              cache.handleSuite();
              cache.paramUtilsSuite();
            }),
            PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(basic.released(kPFHandleSuite, 1), 1);
  EXPECT_EQ(basic.totalReleased(), 1);
}

}  // namespace
