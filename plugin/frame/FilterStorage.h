// Static storage for the module's one filter object, and the command sequence around it.
#pragma once

#include <new>

#include "PF_EffectAPI.h"
#include "frame/BaseFilter.h"
#include "frame/FailureConversion.h"

namespace dotscreen::frame {

// Holds the filter in place (never on the heap) with the pointer to it and two flags:
// `constructed`, set once the first command has built the filter and the registry, and
// `alive`, cleared when global setdown ends the object's life. The first command takes no
// lock: the host delivers global setup before any other command.
template <class Filter>
class FilterStorage {
 public:
  using BuildRegistry = void (*)();

  constexpr explicit FilterStorage(BuildRegistry build) : buildRegistry(build) {}
  FilterStorage(const FilterStorage&) = delete;
  FilterStorage& operator=(const FilterStorage&) = delete;

  // Before a command: the first one constructs the filter, builds the registry and runs
  // firstCall, whose result it returns; the constructed flag is set whatever that result.
  // A command after global setdown finds the object's life ended and constructs it again,
  // without building the registry a second time.
  PF_Err prepare(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output) {
    if (constructed) {
      if (!filter) filter = new (storage) Filter();
      return PF_Err_NONE;
    }
    filter = new (storage) Filter();
    buildRegistry();
    const PF_Err result = filter->firstCall(in, out, params, output);
    constructed = true;
    return result;
  }

  // After global setdown: runs the destructor; the storage stays, and so does the registry.
  void endLife() noexcept {
    if (!filter) return;
    filter->~BaseFilter();
    filter = nullptr;
  }

  // The living filter; prepare() must have run.
  BaseFilter& get() const { return *filter; }

  bool isConstructed() const { return constructed; }
  bool isAlive() const { return filter != nullptr; }

 private:
  alignas(Filter) unsigned char storage[sizeof(Filter)] = {};
  BaseFilter* filter = nullptr;
  bool constructed = false;
  BuildRegistry buildRegistry;
};

// One call of the entry point, over `storage`:
//   1. no in_data or no basic suite: PF_Err_BAD_CALLBACK_PARAM, nothing else;
//   2. prepare the filter (a first call's non-zero result is returned undispatched);
//   3. dispatch, and end the filter's life after PF_Cmd_GLOBAL_SETDOWN.
// Steps 2 and 3 run under the failure conversion; nothing escapes.
template <class Filter>
PF_Err runCommand(FilterStorage<Filter>& storage, PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                  PF_ParamDef* params[], PF_LayerDef* output, void* extra) noexcept {
  if (!in || !in->pica_basicP) return PF_Err_BAD_CALLBACK_PARAM;
  return convertFailures(out, [&]() -> PF_Err {
    if (const PF_Err err = storage.prepare(in, out, params, output); err != PF_Err_NONE) {
      return err;
    }
    const PF_Err result = storage.get().dispatch(cmd, in, out, params, output, extra);
    if (cmd == PF_Cmd_GLOBAL_SETDOWN) storage.endLife();
    return result;
  });
}

}  // namespace dotscreen::frame
