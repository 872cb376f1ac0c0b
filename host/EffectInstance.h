// One application of the effect to a layer: its parameters over time, layers, sequence data
// and renders.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "PF_Commands.h"
#include "ParamTrack.h"
#include "World.h"

namespace pfhost {

struct HostState;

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
  void setKeyframe(A_long index, double frame, const ParamValue& value);
  void clearKeyframes(A_long index);
  // The parameter's definition holding its value at `frame` (layers not filled in).
  PF_ParamDef valueAt(A_long index, double frame) const;

  // The layer of a layer parameter: a world of its own (any size and depth, kept alive by the
  // instance), or none when `layer` is null.
  void setLayer(A_long index, std::shared_ptr<const World> layer);
  // The effect's own input layer, as for PF_LayerDefault_MYSELF.
  void useInputLayer(A_long index);

  // Interface state (ui_flags) as the effect last set it through PF_UpdateParamUI.
  PF_ParamUIFlags uiFlags(A_long index) const;
  bool isEnabled(A_long index) const { return !(uiFlags(index) & PF_PUI_DISABLED); }
  void recordUiFlags(A_long index, PF_ParamUIFlags flags);

  PF_Handle sequenceData() const noexcept { return sequence; }

  // PF_Cmd_UPDATE_PARAMS_UI with the values at `frame`.
  void updateParamsUI(A_long frame = 0);
  // PF_Cmd_USER_CHANGED_PARAM for `index`; values the effect changes (CHANGED_VALUE) are kept.
  void userChangedParam(A_long index, A_long frame = 0);
  // PF_Cmd_DO_DIALOG (the effect's options dialog) with the values at `frame`.
  void doDialog(A_long frame = 0);

  // The instance's sequence data in the flat form the effect saves (PF_Cmd_SEQUENCE_FLATTEN).
  // The instance goes on from those bytes (PF_Cmd_SEQUENCE_RESETUP), as after a save. Not
  // while renders of this instance run: they hold the sequence data being replaced.
  std::vector<std::uint8_t> flatten();

  // Renders one frame and returns it, at the request's resolution and depth: always the whole
  // layer (the smart pre-render's result rectangle does not resize it). Layers are still
  // images, the same pixels at every time, scaled (nearest) to the render's resolution and
  // converted to its depth; the smart pre-render data is handed to the effect's delete
  // function once the render is over, finished or not. Throws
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
    bool input = false;                  // the effect's own layer
    std::shared_ptr<const World> world;  // or a layer of its own; neither: no layer
  };

  ParamTrack& track(A_long index);
  const ParamTrack& track(A_long index) const;
  void checkRequest(const RenderRequest& request) const;
  void runInterfaceCommand(PF_Cmd command, A_long frame, void* extra);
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
};

}  // namespace pfhost
