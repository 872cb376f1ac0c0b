// in_data's interaction and utility callbacks, and the pre-render and smart-render callbacks.
#include "HostCallbacks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CallContext.h"
#include "EffectInstance.h"
#include "HandleStore.h"
#include "HostState.h"
#include "Transfer.h"
#include "WindowSystem.h"

namespace pfhost {

namespace {

PF_Err checkoutParam(PF_ProgPtr ref, PF_ParamIndex index, A_long time, A_long step, A_u_long scale,
                     PF_ParamDef* def) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || def == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return context->checkoutParam(index, time, step, scale, *def);
}

PF_Err checkinParam(PF_ProgPtr ref, PF_ParamDef* def) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || def == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return PF_Err_NONE;
}

PF_Err addParam(PF_ProgPtr ref, PF_ParamIndex index, PF_ParamDefPtr def) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || def == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (context->recording == nullptr) return PF_Err_INVALID_CALLBACK;
  std::vector<PF_ParamDef>& list = *context->recording;
  // Parameters are appended; an explicit index must be the next one.
  if (index != -1 && static_cast<std::size_t>(index) != list.size()) return PF_Err_INVALID_INDEX;
  list.push_back(*def);
  return PF_Err_NONE;
}

PF_Err abortCheck(PF_ProgPtr ref) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return context->cancelled() ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

PF_Err progress(PF_ProgPtr ref, A_long current, A_long total) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return context->progress(current, total);
}

PF_Err utilityCopy(PF_ProgPtr ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* srcRect,
                   PF_Rect* dstRect) {
  if (CallContext::from(ref) == nullptr || src == nullptr || dst == nullptr)
    return PF_Err_BAD_CALLBACK_PARAM;
  return transfer::copy(*src, *dst, srcRect, dstRect, transfer::Filter::Nearest);
}

PF_Err platformData(PF_ProgPtr ref, PF_PlatDataID which, void* data) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || data == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  switch (which) {
    case PF_PlatData_MAIN_WND:
      *static_cast<PF_WindowHandle*>(data) = context->host.options.windowSystem
                                                 ? context->host.options.windowSystem->mainWindow()
                                                 : nullptr;
      return PF_Err_NONE;
    case PF_PlatData_EXE_FILE_PATH:
    case PF_PlatData_RES_FILE_PATH: {
      const std::string& path = context->host.module->path();
      // A cut path would name another file: refuse rather than truncate.
      if (path.size() >= HostCallbacks::kPathBound) return PF_Err_BAD_CALLBACK_PARAM;
      std::memcpy(data, path.c_str(), path.size() + 1);
      return PF_Err_NONE;
    }
    default: return PF_Err_BAD_CALLBACK_PARAM;
  }
}

A_long boundedSprintf(A_char* buffer, const A_char* format, ...) {
  if (buffer == nullptr || format == nullptr) return 0;
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, HostCallbacks::kSprintfBound, format, args);
  va_end(args);
  if (written < 0) {
    buffer[0] = '\0';
    return 0;
  }
  return std::min<A_long>(written, HostCallbacks::kSprintfBound - 1);
}

A_char* boundedStrcpy(A_char* dest, const A_char* src) {
  if (dest == nullptr) return dest;
  // Bounded by the parameter-name field, the one thing effects copy into.
  constexpr std::size_t kBound = PF_MAX_EFFECT_PARAM_NAME_LEN + 1;
  const std::size_t n = src == nullptr ? 0 : strnlen(src, kBound - 1);
  if (n > 0) std::memmove(dest, src, n);
  dest[n] = '\0';
  return dest;
}

PF_Err checkoutLayer(PF_ProgPtr ref, PF_ParamIndex index, A_long id,
                     const PF_RenderRequest* request, A_long, A_long, A_u_long,
                     PF_CheckoutResult* result) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || request == nullptr || result == nullptr)
    return PF_Err_BAD_CALLBACK_PARAM;
  RenderFrame* render = context->render;
  if (render == nullptr) return PF_Err_INVALID_CALLBACK;
  if (index < 0 || static_cast<std::size_t>(index) >= render->params.size() ||
      render->params[index].definition().param_type != PF_Param_LAYER)
    return PF_Err_INVALID_INDEX;
  {
    std::lock_guard guard(render->checkoutMutex);
    render->checkouts[id] = index;
  }
  *result = PF_CheckoutResult{};
  result->par = {1, 1};
  const auto& layer = render->layers[index];
  if (!layer) return PF_Err_NONE;
  const PF_LRect bounds{0, 0, layer->width(), layer->height()};
  const PF_LRect& want = request->rect;
  result->result_rect = {std::max(want.left, bounds.left), std::max(want.top, bounds.top),
                         std::min(want.right, bounds.right), std::min(want.bottom, bounds.bottom)};
  if (result->result_rect.left >= result->result_rect.right ||
      result->result_rect.top >= result->result_rect.bottom)
    result->result_rect = PF_LRect{};
  result->max_result_rect = bounds;
  result->ref_width = render->layerSizes[index].first;
  result->ref_height = render->layerSizes[index].second;
  return PF_Err_NONE;
}

PF_Err checkoutLayerPixels(PF_ProgPtr ref, A_long id, PF_EffectWorld** pixels) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || pixels == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  RenderFrame* render = context->render;
  if (render == nullptr) return PF_Err_INVALID_CALLBACK;
  std::lock_guard guard(render->checkoutMutex);
  const auto found = render->checkouts.find(id);
  if (found == render->checkouts.end()) return PF_Err_BAD_CALLBACK_PARAM;
  const auto& layer = render->layers[found->second];
  // The record is writable by type only: a checked-out layer is the effect's to read.
  *pixels = layer ? const_cast<PF_EffectWorld*>(&layer->effectWorld()) : nullptr;
  return PF_Err_NONE;
}

PF_Err checkinLayerPixels(PF_ProgPtr ref, A_long id) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  RenderFrame* render = context->render;
  if (render == nullptr) return PF_Err_INVALID_CALLBACK;
  std::lock_guard guard(render->checkoutMutex);
  return render->checkouts.contains(id) ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM;
}

PF_Err checkoutOutput(PF_ProgPtr ref, PF_EffectWorld** output) {
  CallContext* context = CallContext::from(ref);
  if (context == nullptr || output == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (context->render == nullptr) return PF_Err_INVALID_CALLBACK;
  *output = &context->render->output.effectWorld();
  return PF_Err_NONE;
}

}  // namespace

const PF_InteractCallbacks HostCallbacks::kInteract = {&checkoutParam, &checkinParam, &addParam,
                                                       &abortCheck, &progress};

const PF_UtilCallbacks HostCallbacks::kUtils = {
    &utilityCopy,          &HandleStore::newHandle,
    &HandleStore::lock,    &HandleStore::unlock,
    &HandleStore::dispose, &HandleStore::size,
    &platformData,         {&boundedSprintf, &boundedStrcpy}};

const PF_PreRenderCallbacks HostCallbacks::kPreRender = {&checkoutLayer};

const PF_SmartRenderCallbacks HostCallbacks::kSmartRender = {&checkoutLayerPixels,
                                                             &checkinLayerPixels, &checkoutOutput};

}  // namespace pfhost
