// Instance lifecycle, parameter editing, interface commands and the two render paths.
#include "EffectInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "HandleStore.h"
#include "HostCallbacks.h"
#include "HostError.h"
#include "HostState.h"
#include "Transfer.h"

namespace pfhost {

namespace {

constexpr A_long kMaxRenderThreads = 1024;

// A size at a downsampled resolution, rounded as the effect rounds its own layers; a world
// keeps at least one pixel.
A_long scaledSize(A_long size, const PF_RationalScale& scale) {
  return std::max<A_long>(
      static_cast<A_long>(size * (static_cast<double>(scale.num) / scale.den) + 0.5), 1);
}

std::string sizeText(A_long width, A_long height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// A layer at the render's size and depth. A source already there is shared, not copied: the
// effect only reads its layers, the input outlives the render and `owner` holds the rest.
std::shared_ptr<const World> atRenderSize(const std::shared_ptr<const World>& owner,
                                          const World& source, A_long width, A_long height,
                                          Depth depth) {
  if (source.width() == width && source.height() == height && source.depth() == depth)
    return std::shared_ptr<const World>(owner, &source);
  return std::make_shared<const World>(
      transfer::resample(source.effectWorld(), width, height, depth));
}

// Calls the effect's delete function for its pre-render data once the render is over,
// whether it finished or was abandoned.
class PreRenderDataRelease {
 public:
  explicit PreRenderDataRelease(PF_PreRenderOutput& output) : out(output) {}
  ~PreRenderDataRelease() {
    if (out.delete_pre_render_data_func != nullptr)
      out.delete_pre_render_data_func(out.pre_render_data);
  }
  PreRenderDataRelease(const PreRenderDataRelease&) = delete;
  PreRenderDataRelease& operator=(const PreRenderDataRelease&) = delete;

 private:
  PF_PreRenderOutput& out;
};

// The classic path hands every value at the frame in the parameter array, index 0 the input.
void renderClassic(CallContext& context, PF_InData& in, A_long frameNumber) {
  RenderFrame& frame = *context.render;
  std::vector<PF_ParamDef> defs;
  for (std::size_t i = 0; i < frame.params.size(); ++i)
    defs.push_back(context.paramAt(static_cast<A_long>(i), frameNumber));
  std::vector<PF_ParamDef*> list;
  for (PF_ParamDef& def : defs) list.push_back(&def);
  PF_OutData out{};
  out.sequence_data = in.sequence_data;
  context.host.run(PF_Cmd_RENDER, in, out, list.data(), &frame.output.effectWorld(), nullptr);
}

// The smart pair shares one context: checkouts made in the pre-render are served after it.
void renderSmart(CallContext& context, PF_InData& in) {
  RenderFrame& frame = *context.render;
  PF_PreRenderInput preInput{};
  preInput.output_request.rect = {0, 0, frame.output.width(), frame.output.height()};
  preInput.output_request.field = PF_Field_FRAME;
  preInput.output_request.channel_mask = PF_ChannelMask_ARGB;
  preInput.bitdepth = static_cast<A_short>(frame.depth);
  PF_PreRenderOutput preOutput{};
  PF_PreRenderCallbacks preCallbacks = HostCallbacks::kPreRender;
  PF_PreRenderExtra preExtra{&preInput, &preOutput, &preCallbacks};
  const PreRenderDataRelease release(preOutput);
  PF_OutData out{};
  out.sequence_data = in.sequence_data;
  context.host.run(PF_Cmd_SMART_PRE_RENDER, in, out, nullptr, nullptr, &preExtra);

  PF_SmartRenderInput smartInput{};
  smartInput.output_request = preInput.output_request;
  smartInput.bitdepth = preInput.bitdepth;
  smartInput.pre_render_data = preOutput.pre_render_data;
  PF_SmartRenderCallbacks smartCallbacks = HostCallbacks::kSmartRender;
  PF_SmartRenderExtra smartExtra{&smartInput, &smartCallbacks};
  out = PF_OutData{};
  out.sequence_data = in.sequence_data;
  context.host.run(PF_Cmd_SMART_RENDER, in, out, nullptr, nullptr, &smartExtra);
}

}  // namespace

EffectInstance::EffectInstance(std::shared_ptr<HostState> state, A_long width, A_long height,
                               const std::vector<std::uint8_t>* flat)
    : host(std::move(state)), layerWidth(width), layerHeight(height) {
  if (width < 1 || height < 1 || width > kMaxLayerSide || height > kMaxLayerSide)
    throw HostError("cannot make an instance on a layer of " + sizeText(width, height) +
                    " pixels (each side must be 1 to " + std::to_string(kMaxLayerSide) + ")");
  const auto& defs = host->params;
  tracks.reserve(defs.size());
  layers.resize(defs.size());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    PF_ParamDef def = defs[i];
    if (def.param_type == PF_Param_POINT) {
      // Defaults arrive in percent of the layer (16.16); values are layer pixels (16.16).
      def.u.td.x_value =
          static_cast<PF_Fixed>(static_cast<std::int64_t>(def.u.td.x_dephault) * width / 100);
      def.u.td.y_value =
          static_cast<PF_Fixed>(static_cast<std::int64_t>(def.u.td.y_dephault) * height / 100);
    }
    if (def.param_type == PF_Param_LAYER)
      layers[i].input = def.u.ld.dephault == PF_LayerDefault_MYSELF;
    tracks.emplace_back(def, static_cast<A_long>(i));
  }
  if (flat != nullptr)
    resetup(*flat);
  else
    sequence = runSequenceCommand(PF_Cmd_SEQUENCE_SETUP, nullptr);
}

PF_Handle EffectInstance::runSequenceCommand(PF_Cmd command, PF_Handle data) {
  CallContext context(*host, this, nullptr);
  PF_InData in = host->inData(context);
  in.width = layerWidth;
  in.height = layerHeight;
  in.sequence_data = data;
  PF_OutData out{};
  out.global_data = host->globalData;
  out.sequence_data = data;
  host->run(command, in, out, nullptr, nullptr, nullptr);
  return out.sequence_data;
}

void EffectInstance::resetup(const std::vector<std::uint8_t>& flat) {
  PF_Handle saved = HandleStore::newHandle(flat.size());
  if (saved == nullptr)
    throw HostError("cannot restore sequence data of " + std::to_string(flat.size()) +
                    " bytes: out of memory");
  if (!flat.empty()) std::memcpy(HandleStore::lock(saved), flat.data(), flat.size());
  HandleStore::unlock(saved);
  PF_Handle restored;
  try {
    restored = runSequenceCommand(PF_Cmd_SEQUENCE_RESETUP, saved);
  } catch (...) {
    HandleStore::dispose(saved);
    throw;
  }
  // An effect disposes the handle it replaces: when it built a live record of its own, the
  // flat one is gone already. Disposing it here could free a handle that a render on
  // another thread has been given at the same address since.
  std::lock_guard guard(mutex);
  sequence = restored;
  interfaceStale = true;  // a restored record remembers nothing of the interface
}

std::vector<std::uint8_t> EffectInstance::flatten() {
  PF_Handle live;
  {
    std::lock_guard lock(mutex);
    live = sequence;
  }
  PF_Handle flatHandle = runSequenceCommand(PF_Cmd_SEQUENCE_FLATTEN, live);
  std::vector<std::uint8_t> bytes(HandleStore::size(flatHandle));
  if (const void* data = HandleStore::lock(flatHandle); data != nullptr && !bytes.empty())
    std::memcpy(bytes.data(), data, bytes.size());
  HandleStore::unlock(flatHandle);
  // The flat handle replaced the live one, which the effect disposed; the flat one is the
  // host's until it hands it back below.
  resetup(bytes);
  if (flatHandle != sequence) HandleStore::dispose(flatHandle);
  return bytes;
}

EffectInstance::~EffectInstance() {
  CallContext context(*host, this, nullptr);
  PF_InData in = host->inData(context);
  in.width = layerWidth;
  in.height = layerHeight;
  in.sequence_data = sequence;
  PF_OutData out{};
  out.sequence_data = sequence;
  try {
    host->run(PF_Cmd_SEQUENCE_SETDOWN, in, out, nullptr, nullptr, nullptr);
  } catch (const HostError&) {
    // The instance is gone whatever the effect says.
  }
}

ParamTrack& EffectInstance::track(A_long index) {
  if (index < 1 || static_cast<std::size_t>(index) >= tracks.size())
    throw HostError("no parameter " + std::to_string(index) + " (the effect has parameters 1 to " +
                    std::to_string(tracks.size() - 1) + ")");
  return tracks[index];
}

const ParamTrack& EffectInstance::track(A_long index) const {
  return const_cast<EffectInstance*>(this)->track(index);
}

void EffectInstance::setValue(A_long index, const ParamValue& value) {
  std::lock_guard guard(mutex);
  track(index).setValue(value);
  interfaceStale = true;
}

void EffectInstance::setKeyframe(A_long index, double frame, const ParamValue& value,
                                 std::optional<Interpolation> interpolation) {
  std::lock_guard guard(mutex);
  track(index).setKeyframe(frame, value, interpolation);
  interfaceStale = true;
}

bool EffectInstance::removeKeyframe(A_long index, double frame) {
  std::lock_guard guard(mutex);
  const bool removed = track(index).removeKeyframe(frame);
  interfaceStale = true;
  return removed;
}

void EffectInstance::setInterpolation(A_long index, double frame, Interpolation interpolation) {
  std::lock_guard guard(mutex);
  track(index).setInterpolation(frame, interpolation);
}

void EffectInstance::clearKeyframes(A_long index) {
  std::lock_guard guard(mutex);
  track(index).clearKeyframes();
  interfaceStale = true;
}

ParamTrack EffectInstance::trackAt(A_long index) const {
  std::lock_guard guard(mutex);
  return track(index);
}

void EffectInstance::changeValue(A_long index, const ParamValue& value, A_long frame) {
  refreshInterface();
  bool supervised;
  {
    std::lock_guard guard(mutex);
    ParamTrack& changed = track(index);
    if (changed.keyframeCount() > 0)
      changed.setKeyframe(frame, value);
    else
      changed.setValue(value);
    supervised = changed.definition().flags & PF_ParamFlag_SUPERVISE;
    interfaceStale = true;
  }
  if (supervised) userChangedParam(index, frame);
  if (wantsInterfaceUpdates()) updateParamsUI(frame);
}

PF_ParamDef EffectInstance::valueAt(A_long index, double frame) const {
  std::lock_guard guard(mutex);
  if (index == 0) return tracks[0].valueAt(frame);
  return track(index).valueAt(frame);
}

void EffectInstance::setLayer(A_long index, std::shared_ptr<const World> layer) {
  std::lock_guard guard(mutex);
  if (track(index).definition().param_type != PF_Param_LAYER)
    throw HostError("cannot give a layer to parameter " + std::to_string(index) + " \"" +
                    track(index).definition().name + "\": it is not a layer parameter");
  layers[index] = LayerSource{false, std::move(layer), nullptr};
  interfaceStale = true;
}

void EffectInstance::setLayerFeed(A_long index, std::shared_ptr<const LayerFeed> feed) {
  std::lock_guard guard(mutex);
  if (track(index).definition().param_type != PF_Param_LAYER)
    throw HostError("cannot give a layer to parameter " + std::to_string(index) + " \"" +
                    track(index).definition().name + "\": it is not a layer parameter");
  layers[index] = LayerSource{false, nullptr, std::move(feed)};
  interfaceStale = true;
}

void EffectInstance::useInputLayer(A_long index) {
  std::lock_guard guard(mutex);
  if (track(index).definition().param_type != PF_Param_LAYER)
    throw HostError("cannot give a layer to parameter " + std::to_string(index) + " \"" +
                    track(index).definition().name + "\": it is not a layer parameter");
  layers[index] = LayerSource{true, nullptr, nullptr};
  interfaceStale = true;
}

PF_ParamUIFlags EffectInstance::uiFlags(A_long index) {
  refreshInterface();
  std::lock_guard guard(mutex);
  return track(index).uiFlags();
}

void EffectInstance::recordUiFlags(A_long index, PF_ParamUIFlags flags) {
  std::lock_guard guard(mutex);
  tracks.at(index).setUiFlags(flags);
}

bool EffectInstance::wantsInterfaceUpdates() const noexcept {
  return (host->outFlags & PF_OutFlag_SEND_UPDATE_PARAMS_UI) != 0;
}

void EffectInstance::refreshInterface() {
  if (!wantsInterfaceUpdates()) return;
  std::lock_guard serial(interfaceMutex);
  refreshInterfaceLocked(interfaceFrame);
}

std::string EffectInstance::heldValuesAt(A_long frame) const {
  std::lock_guard guard(mutex);
  std::string held;
  for (std::size_t i = 1; i < tracks.size(); ++i) {
    const ParamTrack& track = tracks[i];
    if (track.keyframeCount() == 0 || track.interpolates()) continue;
    const PF_ParamDef def = track.valueAt(frame);
    held.append(reinterpret_cast<const char*>(&i), sizeof i);
    held.append(reinterpret_cast<const char*>(&def.u), sizeof def.u);
  }
  return held;
}

void EffectInstance::refreshInterfaceLocked(A_long frame) {
  std::string held = heldValuesAt(frame);
  // A value set while the command runs marks the state stale again, so it is never lost.
  if (!interfaceStale.exchange(false) && held == interfaceHeldValues) return;
  try {
    runInterfaceCommand(PF_Cmd_UPDATE_PARAMS_UI, frame, nullptr);
  } catch (...) {
    interfaceStale = true;
    throw;
  }
  interfaceFrame = frame;
  interfaceHeldValues = std::move(held);
}

PF_OutFlags EffectInstance::runInterfaceCommand(PF_Cmd command, A_long frame, void* extra) {
  CallContext context(*host, this, nullptr);
  std::vector<PF_ParamDef> defs;
  for (std::size_t i = 0; i < tracks.size(); ++i)
    defs.push_back(context.paramAt(static_cast<A_long>(i), frame));
  std::vector<PF_ParamDef*> list;
  for (PF_ParamDef& def : defs) list.push_back(&def);
  context.uiDefs = &defs;
  PF_InData in = host->inData(context);
  in.width = layerWidth;
  in.height = layerHeight;
  in.current_time = frame;
  PF_OutData out{};
  out.out_flags = host->outFlags;
  out.out_flags2 = host->outFlags2;
  {
    std::lock_guard guard(mutex);
    in.sequence_data = out.sequence_data = sequence;
  }
  host->run(command, in, out, list.data(), nullptr, extra);
  std::lock_guard guard(mutex);
  sequence = out.sequence_data;
  // Only a user change may hand values back, and only those flagged as changed count.
  if (command != PF_Cmd_USER_CHANGED_PARAM) return out.out_flags;
  for (std::size_t i = 1; i < defs.size(); ++i)
    if ((defs[i].uu.change_flags & PF_ChangeFlag_CHANGED_VALUE) &&
        defs[i].param_type != PF_Param_LAYER) {
      tracks[i].takeValue(defs[i].u, frame);
      interfaceStale = true;
    }
  return out.out_flags;
}

PF_OutFlags EffectInstance::queryDynamicFlags(A_long frame) {
  if (!(host->outFlags2 & PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS)) return host->outFlags;
  return runInterfaceCommand(PF_Cmd_QUERY_DYNAMIC_FLAGS, frame, nullptr);
}

void EffectInstance::doDialog(A_long frame) {
  runInterfaceCommand(PF_Cmd_DO_DIALOG, frame, nullptr);
}

void EffectInstance::updateParamsUI(A_long frame) {
  std::lock_guard serial(interfaceMutex);
  interfaceFrame = frame;
  interfaceHeldValues = heldValuesAt(frame);
  interfaceStale = false;
  try {
    runInterfaceCommand(PF_Cmd_UPDATE_PARAMS_UI, frame, nullptr);
  } catch (...) {
    interfaceStale = true;
    throw;
  }
}

void EffectInstance::userChangedParam(A_long index, A_long frame) {
  {
    std::lock_guard guard(mutex);
    track(index);
  }
  PF_UserChangedParamExtra extra{index};
  runInterfaceCommand(PF_Cmd_USER_CHANGED_PARAM, frame, &extra);
}

void EffectInstance::checkRequest(const RenderRequest& request) const {
  const std::string where = "cannot render effect '" + host->module->info().name + "': ";
  if (request.input == nullptr)
    throw HostError(where +
                    "no input layer (set RenderRequest::input to the layer at full resolution)");
  if (request.input->width() != layerWidth || request.input->height() != layerHeight)
    throw HostError(where + "the input is " +
                    sizeText(request.input->width(), request.input->height()) +
                    " pixels, the instance's layer " + sizeText(layerWidth, layerHeight));
  if (request.fpsNum == 0 || request.fpsDen == 0 ||
      request.fpsDen > static_cast<A_u_long>(std::numeric_limits<A_long>::max()))
    throw HostError(where + "frame rate " + std::to_string(request.fpsNum) + "/" +
                    std::to_string(request.fpsDen) +
                    " (give a positive rate, e.g. 25/1 or 30000/1001)");
  const std::int64_t time = static_cast<std::int64_t>(request.frame) * request.fpsDen;
  if (time > std::numeric_limits<A_long>::max() || time < std::numeric_limits<A_long>::min())
    throw HostError(where + "frame " + std::to_string(request.frame) +
                    " is too late for the time base");
  for (const PF_RationalScale* scale : {&request.downsampleX, &request.downsampleY})
    if (scale->num <= 0 || scale->den == 0 || scale->num > static_cast<A_long>(scale->den))
      throw HostError(where + "downsample " + std::to_string(scale->num) + "/" +
                      std::to_string(scale->den) + " (give a factor in (0, 1], e.g. 1/2)");
  if (request.threads < 1 || request.threads > kMaxRenderThreads)
    throw HostError(where + std::to_string(request.threads) + " threads (give 1 to " +
                    std::to_string(kMaxRenderThreads) + ")");
  if (request.depth == Depth::Bits16 && !(host->outFlags & PF_OutFlag_DEEP_COLOR_AWARE))
    throw HostError(where + "the effect does not render 16-bit frames (choose 8)");
  if (request.depth == Depth::Bits32 && !(host->outFlags2 & PF_OutFlag2_FLOAT_COLOR_AWARE))
    throw HostError(where + "the effect does not render 32-bit float frames");
  if (request.path == RenderPath::Smart && !(host->outFlags2 & PF_OutFlag2_SUPPORTS_SMART_RENDER))
    throw HostError(where + "the effect has no smart render (use the classic path)");
}

PF_Handle EffectInstance::prepareFrame(const RenderRequest& request, RenderFrame& frame) {
  frame.timeStep = static_cast<A_long>(request.fpsDen);
  frame.timeScale = request.fpsNum;
  frame.downsampleX = request.downsampleX;
  frame.downsampleY = request.downsampleY;
  frame.depth = request.depth;
  frame.threads = request.threads;
  std::vector<LayerSource> sources;
  PF_Handle sequenceData;
  // The render works on a copy, so edits and other renders never change what it reads. The
  // interface state is brought to this frame and copied before a render of another frame
  // can change it.
  std::unique_lock<std::mutex> serial;
  if (wantsInterfaceUpdates()) {
    serial = std::unique_lock(interfaceMutex);
    refreshInterfaceLocked(request.frame);
  }
  {
    std::lock_guard guard(mutex);
    frame.params = tracks;
    sources = layers;
    sequenceData = sequence;
  }
  if (serial.owns_lock()) serial.unlock();
  // The effect writes every output pixel (its copy of the source, or its clear, covers the
  // output), so clearing them first would be a pass over the frame for nothing.
  frame.output = World(scaledSize(layerWidth, request.downsampleX),
                       scaledSize(layerHeight, request.downsampleY), request.depth, UnsetPixels{});

  // Each distinct source is brought to the render's resolution and depth once.
  frame.layers.resize(frame.params.size());
  frame.layerSizes.resize(frame.params.size());
  std::map<const World*, std::shared_ptr<const World>> prepared;
  for (std::size_t i = 0; i < frame.params.size(); ++i) {
    if (frame.params[i].definition().param_type != PF_Param_LAYER) continue;
    const std::shared_ptr<const World> owner =
        sources[i].input  ? std::shared_ptr<const World>()
        : sources[i].feed ? sources[i].feed->at(request.frame, *request.input)
                          : sources[i].world;
    const World* source = sources[i].input ? request.input : owner.get();
    if (source == nullptr) continue;
    auto& layer = prepared[source];
    if (!layer)
      layer = atRenderSize(owner, *source, scaledSize(source->width(), request.downsampleX),
                           scaledSize(source->height(), request.downsampleY), request.depth);
    frame.layers[i] = layer;
    frame.layerSizes[i] = {source->width(), source->height()};
  }
  return sequenceData;
}

World EffectInstance::render(const RenderRequest& request) {
  checkRequest(request);
  RenderFrame frame;
  const PF_Handle sequenceData = prepareFrame(request, frame);
  const A_long outWidth = frame.output.width();
  const A_long outHeight = frame.output.height();

  CallContext context(*host, this, &frame);
  PF_InData in = host->inData(context);
  in.quality = request.quality;
  in.current_time = request.frame * static_cast<A_long>(request.fpsDen);
  in.width = layerWidth;
  in.height = layerHeight;
  in.extent_hint = PF_Rect{0, 0, static_cast<A_short>(outHeight), static_cast<A_short>(outWidth)};
  in.downsample_x = request.downsampleX;
  in.downsample_y = request.downsampleY;
  in.sequence_data = sequenceData;
  if (request.path == RenderPath::Classic)
    renderClassic(context, in, request.frame);
  else
    renderSmart(context, in);
  return std::move(frame.output);
}

}  // namespace pfhost
