// One application of the effect to a layer: its parameters over time, layers, sequence data
// and renders.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LayerFeed.h"
#include "PF_Commands.h"
#include "ParamTrack.h"
#include "World.h"

namespace pfhost {

struct HostState;
struct RenderFrame;

enum class RenderPath { Classic, Smart };

// One frame to render. Times: frame n at fpsNum / fpsDen frames per second is in_data time
// n * fpsDen at time scale fpsNum.
struct RenderRequest {
  A_long frame = 0;
  A_u_long fpsNum = 25;
  A_u_long fpsDen = 1;
  PF_RationalScale downsampleX{1, 1};  // render resolution = layer size * downsample
  PF_RationalScale downsampleY{1, 1};
  Depth depth = Depth::Bits8;
  RenderPath path = RenderPath::Classic;
  PF_Quality quality = PF_Quality_HI;
  const World* input = nullptr;  // the layer at full resolution, any depth; required
  // Threads the effect may use for this one frame (it asks through "PF Render Threads
  // Suite"): the cores a front end can spare while this frame is the only one in flight.
  A_long threads = 1;
};

// Parameter values and layers may be changed between renders; renders of different frames
// may run at once on several threads (each works on a snapshot of the parameters taken when
// it starts). Destroying the instance runs PF_Cmd_SEQUENCE_SETDOWN.
class EffectInstance {
 public:
  ~EffectInstance();
  EffectInstance(const EffectInstance&) = delete;
  EffectInstance& operator=(const EffectInstance&) = delete;

  A_long width() const noexcept { return layerWidth; }
  A_long height() const noexcept { return layerHeight; }
  std::size_t paramCount() const noexcept { return tracks.size(); }

  // Values and keyframes, per parameter index (1..); frames may be fractional. Point values
  // are in layer pixels (16.16) at full resolution. Throw HostError for an index out of range
  // or a value of another kind than the parameter.
  void setValue(A_long index, const ParamValue& value);
  // Without `interpolation` a keyframe already at `frame` keeps its own; a new one is Linear.
  void setKeyframe(A_long index, double frame, const ParamValue& value,
                   std::optional<Interpolation> interpolation = std::nullopt);
  // Returns whether there was a keyframe at `frame`; the last one's value stays as the value.
  bool removeKeyframe(A_long index, double frame);
  // Throws HostError when the parameter has no keyframe at `frame`.
  void setInterpolation(A_long index, double frame, Interpolation interpolation);
  void clearKeyframes(A_long index);
  // The parameter's definition holding its value at `frame` (layers not filled in).
  PF_ParamDef valueAt(A_long index, double frame) const;
  // A copy of the parameter's track: its constant value (definition().u) and keyframes.
  ParamTrack trackAt(A_long index) const;

  // A user's edit in the effect controls at `frame`: a keyframe there when the parameter is
  // keyframed, else its value; then PF_Cmd_USER_CHANGED_PARAM when the parameter is
  // supervised (keeping what the effect changes) and PF_Cmd_UPDATE_PARAMS_UI when the effect
  // asks for interface updates. The effect first sees the controls as they were before.
  void changeValue(A_long index, const ParamValue& value, A_long frame = 0);

  // The layer of a layer parameter: a world of its own (any size and depth, kept alive by the
  // instance), or none when `layer` is null.
  void setLayer(A_long index, std::shared_ptr<const World> layer);
  // A layer that changes with time: each render takes the feed's layer at its frame.
  void setLayerFeed(A_long index, std::shared_ptr<const LayerFeed> feed);
  // The effect's own input layer, as for PF_LayerDefault_MYSELF.
  void useInputLayer(A_long index);

  // Interface state (ui_flags) as the effect sets it through PF_UpdateParamUI for the values
  // in force. An effect that sets PF_OutFlag_SEND_UPDATE_PARAMS_UI gets PF_Cmd_UPDATE_PARAMS_UI
  // here first when the instance is new or restored or a value or layer changed since the
  // last one; so a restore that sets many values sends one, with all of them in place.
  // Renders keep the state current the same way, at their own frame (see render).
  PF_ParamUIFlags uiFlags(A_long index);
  bool isEnabled(A_long index) { return !(uiFlags(index) & PF_PUI_DISABLED); }
  void recordUiFlags(A_long index, PF_ParamUIFlags flags);
  // Sends the pending PF_Cmd_UPDATE_PARAMS_UI described above, if any.
  void refreshInterface();

  PF_Handle sequenceData() const noexcept { return sequence; }

  // PF_Cmd_UPDATE_PARAMS_UI with the values at `frame`.
  void updateParamsUI(A_long frame = 0);
  // PF_Cmd_USER_CHANGED_PARAM for `index`; values the effect changes (CHANGED_VALUE) are kept.
  void userChangedParam(A_long index, A_long frame = 0);
  // PF_Cmd_DO_DIALOG (the effect's options dialog) with the values at `frame`; the dialog
  // runs through HostOptions::windowSystem.
  void doDialog(A_long frame = 0);
  // PF_Cmd_QUERY_DYNAMIC_FLAGS at `frame`: the out flags the effect answers, starting from those
  // of global setup (which are the answer for an effect that does not take the query). With
  // PF_OutFlag_WIDE_TIME_INPUT clear the output does not depend on the time by itself, so a
  // front end may reuse a still's output across frames while nothing is keyframed.
  PF_OutFlags queryDynamicFlags(A_long frame = 0);

  // The instance's sequence data in the flat form the effect saves (PF_Cmd_SEQUENCE_FLATTEN).
  // The instance goes on from those bytes (PF_Cmd_SEQUENCE_RESETUP), as after a save. Not
  // while renders of this instance run: they hold the sequence data being replaced.
  std::vector<std::uint8_t> flatten();

  // Renders one frame and returns it, at the request's resolution and depth: always the whole
  // layer (the smart pre-render's result rectangle does not resize it). Layers are still
  // images, the same pixels at every time, scaled (nearest) to the render's resolution and
  // converted to its depth; the smart pre-render data is handed to the effect's delete
  // function once the render is over, finished or not. A layer given as a feed is the feed's
  // layer at the request's frame. The effect renders with the interface
  // state of the frame, as a host that keeps its controls current would give it: when the
  // state is stale, or a keyframed held value (popup, checkbox, anything that cannot
  // interpolate) differs at the frame from the last update, PF_Cmd_UPDATE_PARAMS_UI comes
  // first at the frame. Interpolated values (sliders, angles, points, colours) never call
  // for one. Throws
  // HostError for a request the effect or this instance cannot take, CommandError when the
  // effect fails (PF_Interrupt_CANCEL when the render was cancelled through progress).
  World render(const RenderRequest& request);

 private:
  friend class Host;
  // A new instance (PF_Cmd_SEQUENCE_SETUP), or one restored from flat sequence data
  // (PF_Cmd_SEQUENCE_RESETUP) when `flat` is given.
  EffectInstance(std::shared_ptr<HostState> host, A_long width, A_long height,
                 const std::vector<std::uint8_t>* flat);

  struct LayerSource {
    bool input = false;                     // the effect's own layer
    std::shared_ptr<const World> world;     // or a layer of its own; neither: no layer
    std::shared_ptr<const LayerFeed> feed;  // or one that changes with the frame
  };

  ParamTrack& track(A_long index);
  const ParamTrack& track(A_long index) const;
  void checkRequest(const RenderRequest& request) const;
  // Fills `frame` for one render: a snapshot of the values and layers with the interface state
  // of the request's frame, the output world, and each layer at the render's resolution and
  // depth. Returns the sequence data to render with.
  PF_Handle prepareFrame(const RenderRequest& request, RenderFrame& frame);
  // The values the interface state may follow at `frame` that are not constant: the bytes of
  // each keyframed parameter that holds its values between keyframes. Equal bytes mean the
  // same choices, so the same state.
  std::string heldValuesAt(A_long frame) const;
  // Brings the interface state up to date for `frame` (see render); interfaceMutex is held.
  void refreshInterfaceLocked(A_long frame);
  // Returns out_data's out_flags, which start as those of global setup.
  PF_OutFlags runInterfaceCommand(PF_Cmd command, A_long frame, void* extra);
  bool wantsInterfaceUpdates() const noexcept;
  // Runs a sequence command with `data` as in_data's sequence data; returns out_data's.
  PF_Handle runSequenceCommand(PF_Cmd command, PF_Handle data);
  void resetup(const std::vector<std::uint8_t>& flat);

  std::shared_ptr<HostState> host;
  A_long layerWidth;
  A_long layerHeight;
  mutable std::mutex mutex;  // guards tracks, layers and sequence against concurrent use
  std::vector<ParamTrack> tracks;
  std::vector<LayerSource> layers;
  PF_Handle sequence = nullptr;
  std::mutex interfaceMutex;  // one PF_Cmd_UPDATE_PARAMS_UI refresh at a time
  std::atomic<bool> interfaceStale{true};
  std::atomic<A_long> interfaceFrame{0};  // the frame of the last interface command
  std::string interfaceHeldValues;        // heldValuesAt(interfaceFrame) at that command
};

}  // namespace pfhost
