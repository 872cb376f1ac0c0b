// WorldSuite: the version-2 path and the version-1 fallback.
#include "share/AEUtil/WorldSuite.h"

#include "Pixels.h"
#include "share/AEUtil/AEException.h"

namespace AEUtil {

namespace {

// One version of the world suite, held for a scope; empty when the host does not offer it.
template <class Suite>
class ScopedWorldSuite {
 public:
  ScopedWorldSuite(const SPBasicSuite* basicSuite, A_long suiteVersion)
      : basic(basicSuite), version(suiteVersion) {
    const void* acquired = nullptr;
    if (basic && basic->AcquireSuite(basic, kPFWorldSuite, version, &acquired) == kSPNoError) {
      held = true;
      suite = static_cast<const Suite*>(acquired);
    }
  }
  ~ScopedWorldSuite() {
    if (held) basic->ReleaseSuite(basic, kPFWorldSuite, version);
  }
  ScopedWorldSuite(const ScopedWorldSuite&) = delete;
  ScopedWorldSuite& operator=(const ScopedWorldSuite&) = delete;

  const Suite* operator->() const { return suite; }
  explicit operator bool() const { return suite != nullptr; }

 private:
  const SPBasicSuite* basic;
  A_long version;
  bool held = false;
  const Suite* suite = nullptr;
};

using WorldSuite1 = ScopedWorldSuite<PF_WorldSuite1>;
using WorldSuite2 = ScopedWorldSuite<PF_WorldSuite2>;

}  // namespace

EffectWorldPtr WorldSuite::newWorld(const PF_InData* in, A_long width, A_long height,
                                    PF_PixelFormat format) {
  const SPBasicSuite* basic = in->pica_basicP;
  EffectWorldPtr handle(basic, in->effect_ref);
  if (!handle.block) return handle;
  PF_EffectWorld* record = &handle.block->world;

  PF_Err err = PF_Err_NONE;
  if (WorldSuite2 v2(basic, kPFWorldSuiteVersion2); v2) {
    err = v2->PF_NewWorld(in->effect_ref, width, height, true, format, record);
  } else if (format == kFormatArgb || format == kFormatAe16) {
    WorldSuite1 v1(basic, kPFWorldSuiteVersion1);
    if (!v1) throw PF_Err{PF_Err_BAD_CALLBACK_PARAM};
    PF_NewWorldFlags flags = PF_NewWorldFlag_CLEAR_PIXELS;
    if (format == kFormatAe16) flags |= PF_NewWorldFlag_DEEP_PIXELS;
    err = v1->new_world(in->effect_ref, width, height, flags, record);
  } else {
    // Version 1 has no way to ask for a float world; going on without one would hand the
    // caller a world that was never made.
    const auto* tag = reinterpret_cast<const char*>(&format);
    throw AEException(PF_Err_UNRECOGNIZED_PARAM_TYPE, __LINE__, __FILE__,
                      "cannot make a %d x %d world of pixel format \"%.4s\": the host offers "
                      "only version 1 of \"%s\", which makes 8 and 16-bit worlds",
                      width, height, tag, kPFWorldSuite);
  }
  if (err != PF_Err_NONE) {
    throw AEException(err, __LINE__, __FILE__, "%s", __PRETTY_FUNCTION__);
  }
  handle.world = record;
  return handle;
}

PF_Err WorldSuite::getPixelFormat(const PF_InData* in, const PF_EffectWorld* world,
                                  PF_PixelFormat* format) {
  if (WorldSuite2 v2(in->pica_basicP, kPFWorldSuiteVersion2); v2) {
    return v2->PF_GetPixelFormat(world, format);
  }
  *format = (world->world_flags & PF_WorldFlag_DEEP) ? kFormatAe16 : kFormatArgb;
  return PF_Err_NONE;
}

void WorldSuite::disposeWorld(const SPBasicSuite* basic, PF_ProgPtr effectRef,
                              PF_EffectWorld* world) noexcept {
  if (WorldSuite2 v2(basic, kPFWorldSuiteVersion2); v2) {
    v2->PF_DisposeWorld(effectRef, world);
  } else if (WorldSuite1 v1(basic, kPFWorldSuiteVersion1); v1) {
    v1->dispose_world(effectRef, world);
  }
}

}  // namespace AEUtil
