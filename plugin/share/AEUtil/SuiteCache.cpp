// SuiteCache: the catalogue of suites the effect uses, acquired on demand.
#include "share/AEUtil/SuiteCache.h"

namespace AEUtil {

namespace {

struct SuiteName {
  const char* name;
  A_long version;
};

// In the order of SuiteCache::Slot.
constexpr SuiteName kCatalogue[] = {
    {kPFWorldTransformSuite, kPFWorldTransformSuiteVersion1},
    {kPFFillMatteSuite, kPFFillMatteSuiteVersion1},
    {kPFHandleSuite, kPFHandleSuiteVersion1},
    {kPFParamUtilsSuite, kPFParamUtilsSuiteVersion1},
    {kPFRenderThreadsSuite, kPFRenderThreadsSuiteVersion1},
};

const SPBasicSuite* requireBasic(const SPBasicSuite* basic) {
  if (!basic) throw PF_Err{PF_Err_BAD_CALLBACK_PARAM};
  return basic;
}

}  // namespace

SuiteCache::SuiteCache(const SPBasicSuite* basicSuite) : basic(requireBasic(basicSuite)) {}

SuiteCache::SuiteCache(const PF_InData* in) : basic(requireBasic(in ? in->pica_basicP : nullptr)) {}

SuiteCache::~SuiteCache() {
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    if (suites[i]) basic->ReleaseSuite(basic, kCatalogue[i].name, kCatalogue[i].version);
  }
}

const void* SuiteCache::acquire(Slot slot) {
  if (const void* suite = acquireOptional(slot)) return suite;
  throw PF_Err{PF_Err_BAD_CALLBACK_PARAM};
}

const void* SuiteCache::acquireOptional(Slot slot) {
  if (!suites[slot]) {
    const void* suite = nullptr;
    const SPErr err =
        basic->AcquireSuite(basic, kCatalogue[slot].name, kCatalogue[slot].version, &suite);
    if (err != kSPNoError) return nullptr;
    if (!suite) {
      // Acquired as far as the host is concerned, but unusable: hand it back.
      basic->ReleaseSuite(basic, kCatalogue[slot].name, kCatalogue[slot].version);
      return nullptr;
    }
    suites[slot] = suite;
  }
  return suites[slot];
}

const PF_WorldTransformSuite1* SuiteCache::worldTransformSuite() {
  return static_cast<const PF_WorldTransformSuite1*>(acquire(kWorldTransform1));
}

const PF_FillMatteSuite1* SuiteCache::fillMatteSuite() {
  return static_cast<const PF_FillMatteSuite1*>(acquire(kFillMatte1));
}

const PF_HandleSuite1* SuiteCache::handleSuite() {
  return static_cast<const PF_HandleSuite1*>(acquire(kHandle1));
}

const PF_ParamUtilsSuite1* SuiteCache::paramUtilsSuite() {
  return static_cast<const PF_ParamUtilsSuite1*>(acquire(kParamUtils1));
}

const PF_RenderThreadsSuite1* SuiteCache::renderThreadsSuite() {
  return static_cast<const PF_RenderThreadsSuite1*>(acquireOptional(kRenderThreads1));
}

}  // namespace AEUtil
