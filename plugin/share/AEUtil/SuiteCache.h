// The suites one command acquires, each once, all released when the command ends.
#pragma once

#include <cstddef>

#include "PF_EffectAPI.h"

namespace AEUtil {

// Made by a handler for the duration of its call, never shared between calls:
//   1. construction keeps the basic suite (a missing one throws the bare PF_Err 516);
//   2. the first request for a suite acquires it, later requests return the kept pointer;
//   3. destruction releases every acquired suite under its name and version.
// A suite that cannot be acquired throws the bare PF_Err 516.
class SuiteCache {
 public:
  explicit SuiteCache(const SPBasicSuite* basic);
  explicit SuiteCache(const PF_InData* in);
  ~SuiteCache();

  SuiteCache(const SuiteCache&) = delete;
  SuiteCache& operator=(const SuiteCache&) = delete;

  const PF_WorldTransformSuite1* worldTransformSuite();
  const PF_FillMatteSuite1* fillMatteSuite();
  const PF_HandleSuite1* handleSuite();
  const PF_ParamUtilsSuite1* paramUtilsSuite();
  // Optional: null when the host does not offer it.
  const PF_RenderThreadsSuite1* renderThreadsSuite();

  const SPBasicSuite* basicSuite() const { return basic; }

 private:
  enum Slot : std::size_t {
    kWorldTransform1,
    kFillMatte1,
    kHandle1,
    kParamUtils1,
    kRenderThreads1,
    kSlotCount
  };

  const void* acquire(Slot slot);
  const void* acquireOptional(Slot slot);

  const SPBasicSuite* basic;
  const void* suites[kSlotCount] = {};
};

}  // namespace AEUtil
