// Suite lookup, and the suite functions that reach the calling effect's context.
#include "SuiteTable.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "BandedTransfer.h"
#include "CallContext.h"
#include "EffectInstance.h"
#include "HandleStore.h"
#include "HostState.h"
#include "Transfer.h"

namespace pfhost {

namespace {

// A render's threads share large rectangles, in bands of rows.
A_long threadsOf(const CallContext& context) {
  return context.render != nullptr ? context.render->threads : 1;
}

PF_Err newWorld(PF_ProgPtr ref, A_long width, A_long height, Depth depth, PF_EffectWorld* world) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || world == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return context->worlds.make(width, height, depth, *world, threadsOf(*context));
}

PF_Err disposeWorld(PF_ProgPtr ref, PF_EffectWorld* world) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || world == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return context->worlds.dispose(*world);
}

PF_Err newWorldV2(PF_ProgPtr ref, A_long width, A_long height, PF_Boolean, PF_PixelFormat format,
                  PF_EffectWorld* world) {
  const auto depth = depthOf(format);
  if (!depth) return PF_Err_BAD_CALLBACK_PARAM;
  return newWorld(ref, width, height, *depth, world);  // always cleared
}

PF_Err newWorldV1(PF_ProgPtr ref, A_long width, A_long height, PF_NewWorldFlags flags,
                  PF_EffectWorld* world) {
  return newWorld(ref, width, height,
                  (flags & PF_NewWorldFlag_DEEP_PIXELS) ? Depth::Bits16 : Depth::Bits8, world);
}

PF_Err getPixelFormat(const PF_EffectWorld* world, PF_PixelFormat* format) {
  if (world == nullptr || format == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  const auto depth = depthOf(*world);
  *format = depth ? pixelFormatOf(*depth) : PF_PixelFormat_INVALID;
  return depth ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM;
}

PF_Err copyWith(PF_ProgPtr ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* srcRect,
                PF_Rect* dstRect, transfer::Filter filter) {
  const CallContext* context = CallContext::from(ref);
  if (context == nullptr || src == nullptr || dst == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return transfer::copyInBands(threadsOf(*context), *src, *dst, srcRect, dstRect, filter);
}

PF_Err copyNearest(PF_ProgPtr ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* srcRect,
                   PF_Rect* dstRect) {
  return copyWith(ref, src, dst, srcRect, dstRect, transfer::Filter::Nearest);
}

PF_Err copyBilinear(PF_ProgPtr ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* srcRect,
                    PF_Rect* dstRect) {
  return copyWith(ref, src, dst, srcRect, dstRect, transfer::Filter::Bilinear);
}

PF_Err transferRect(PF_ProgPtr ref, PF_Quality, PF_ModeFlags flags, PF_Field,
                    const PF_Rect* srcRect, const PF_EffectWorld* src, const PF_CompositeMode* mode,
                    const PF_MaskWorld* mask, A_long destX, A_long destY, PF_EffectWorld* dst) {
  const CallContext* context = CallContext::from(ref);
  if (context == nullptr || src == nullptr || mode == nullptr || dst == nullptr)
    return PF_Err_BAD_CALLBACK_PARAM;
  return transfer::transferRectInBands(threadsOf(*context), flags, srcRect, *src, *mode, mask,
                                       destX, destY, *dst);
}

PF_Err fill(PF_ProgPtr ref, const PF_Pixel* color, const PF_Rect* rect, PF_EffectWorld* world) {
  const CallContext* context = CallContext::from(ref);
  if (context == nullptr || color == nullptr || world == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return transfer::fillInBands(threadsOf(*context), *color, rect, *world);
}

// Only ui_flags is taken from the effect's definition: the interface state, nothing else.
PF_Err updateParamUI(PF_ProgPtr ref, PF_ParamIndex index, const PF_ParamDef* def) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || def == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (context->recording != nullptr) {
    if (index < 0 || static_cast<std::size_t>(index) >= context->recording->size())
      return PF_Err_INVALID_INDEX;
    (*context->recording)[index].ui_flags = def->ui_flags;
    return PF_Err_NONE;
  }
  if (context->instance == nullptr) return PF_Err_INVALID_CALLBACK;
  if (index < 0 || static_cast<std::size_t>(index) >= context->instance->paramCount())
    return PF_Err_INVALID_INDEX;
  context->instance->recordUiFlags(index, def->ui_flags);
  if (context->render != nullptr) context->render->params[index].setUiFlags(def->ui_flags);
  if (context->uiDefs != nullptr) (*context->uiDefs)[index].ui_flags = def->ui_flags;
  return PF_Err_NONE;
}

PF_Err renderThreadCount(PF_ProgPtr ref, A_long* count) {
  const CallContext* context = CallContext::from(ref);
  if (context == nullptr || count == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *count = context->render != nullptr ? context->render->threads : 1;
  return PF_Err_NONE;
}

const PF_WorldSuite1 kWorldSuite1 = {&newWorldV1, &disposeWorld};
const PF_WorldSuite2 kWorldSuite2 = {&newWorldV2, &disposeWorld, &getPixelFormat};
const PF_WorldTransformSuite1 kTransformSuite = {&copyNearest, &copyBilinear, &transferRect};
const PF_FillMatteSuite1 kFillSuite = {&fill};
const PF_ParamUtilsSuite1 kParamUtilsSuite = {&updateParamUI};
const PF_RenderThreadsSuite1 kRenderThreadsSuite = {&renderThreadCount};

}  // namespace

SuiteTable::SuiteTable(const HostOptions& hostOptions)
    : basic{&SuiteTable::acquire, &SuiteTable::release}, options(&hostOptions) {
  static_assert(std::is_standard_layout_v<SuiteTable>);
}

const void* SuiteTable::find(const char* name, A_long version) const {
  if (name == nullptr || options->withheldSuites.contains(name)) return nullptr;
  const std::string_view suite(name);
  if (suite == kPFWorldSuite) {
    if (version == kPFWorldSuiteVersion1) return &kWorldSuite1;
    if (version == kPFWorldSuiteVersion2 && !options->worldSuiteV1Only) return &kWorldSuite2;
    return nullptr;
  }
  if (version != 1) return nullptr;
  if (suite == kPFWorldTransformSuite) return &kTransformSuite;
  if (suite == kPFFillMatteSuite) return &kFillSuite;
  if (suite == kPFHandleSuite) return &HandleStore::kSuite;
  if (suite == kPFParamUtilsSuite) return &kParamUtilsSuite;
  if (suite == kPFRenderThreadsSuite) return &kRenderThreadsSuite;
  return nullptr;
}

SPErr SuiteTable::acquire(const SPBasicSuite* self, const char* name, A_long version,
                          const void** suite) {
  if (self == nullptr || suite == nullptr) return kSPSuiteNotFoundError;
  // `basic` is the first member of this standard-layout class.
  const auto* table = reinterpret_cast<const SuiteTable*>(self);
  *suite = table->find(name, version);
  if (*suite == nullptr) return kSPSuiteNotFoundError;
  ++table->held;
  return kSPNoError;
}

SPErr SuiteTable::release(const SPBasicSuite* self, const char* name, A_long version) {
  if (self == nullptr) return kSPSuiteNotFoundError;
  const auto* table = reinterpret_cast<const SuiteTable*>(self);
  if (table->find(name, version) == nullptr) return kSPSuiteNotFoundError;
  --table->held;
  return kSPNoError;
}

}  // namespace pfhost
