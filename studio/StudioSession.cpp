// The session's instance, its controls as JSON and its previews.
#include "StudioSession.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "FrameMemory.h"
#include "InterleavedRows.h"
#include "ParamValueParser.h"
#include "UserError.h"

namespace studio {

using frontend::Json;
using frontend::jsonNumber;

namespace {

// A draft preview is at most this many pixels on its longer side.
constexpr int kDraftLongestSide = 640;

double degrees(PF_Fixed v) { return v / 65536.0; }

const char* typeName(PF_ParamType type) {
  switch (type) {
    case PF_Param_LAYER: return "layer";
    case PF_Param_SLIDER: return "slider";
    case PF_Param_FLOAT_SLIDER: return "float";
    case PF_Param_ANGLE: return "angle";
    case PF_Param_CHECKBOX: return "checkbox";
    case PF_Param_COLOR: return "color";
    case PF_Param_POINT: return "point";
    case PF_Param_POPUP: return "popup";
    case PF_Param_GROUP_START: return "group";
    case PF_Param_GROUP_END: return "groupEnd";
    default: return "unknown";
  }
}

Json colorJson(const PF_Pixel& c) { return Json::array({c.red, c.green, c.blue}); }

// What the page needs to draw one control, straight from the registered definition.
Json describeParam(const frontend::ParamInfo& p, int width, int height) {
  const PF_ParamDef& def = p.def;
  const PF_ParamDefUnion& u = def.u;
  Json d = {{"index", p.index},
            {"name", p.name},
            {"type", typeName(def.param_type)},
            {"supervised", (def.flags & PF_ParamFlag_SUPERVISE) != 0},
            {"animatable", (def.flags & PF_ParamFlag_CANNOT_TIME_VARY) == 0}};
  switch (def.param_type) {
    case PF_Param_SLIDER:
      d["validMin"] = u.sd.valid_min;
      d["validMax"] = u.sd.valid_max;
      d["sliderMin"] = u.sd.slider_min;
      d["sliderMax"] = u.sd.slider_max;
      d["default"] = u.sd.dephault;
      break;
    case PF_Param_FLOAT_SLIDER:
      d["validMin"] = jsonNumber(u.fs_d.valid_min);
      d["validMax"] = jsonNumber(u.fs_d.valid_max);
      d["sliderMin"] = jsonNumber(u.fs_d.slider_min);
      d["sliderMax"] = jsonNumber(u.fs_d.slider_max);
      d["default"] = jsonNumber(u.fs_d.dephault);
      d["precision"] = u.fs_d.precision;
      d["percent"] = (u.fs_d.display_flags & PF_ValueDisplayFlag_PERCENT) != 0;
      break;
    case PF_Param_ANGLE:
      d["validMin"] = jsonNumber(degrees(u.ad.valid_min));
      d["validMax"] = jsonNumber(degrees(u.ad.valid_max));
      d["default"] = jsonNumber(degrees(u.ad.dephault));
      break;
    case PF_Param_CHECKBOX: d["default"] = u.bd.dephault != 0; break;
    case PF_Param_POPUP: {
      Json items = Json::array();
      for (std::size_t i = 0; i < p.items.size(); ++i) {
        const int item = static_cast<int>(i) + 1;
        items.push_back(
            {{"text", p.isSeparator(item) ? "" : p.items[i]}, {"separator", p.isSeparator(item)}});
      }
      d["items"] = items;
      d["default"] = u.pd.dephault;
      break;
    }
    case PF_Param_COLOR: d["default"] = colorJson(u.cd.dephault); break;
    case PF_Param_POINT: {
      const pfhost::ParamValue v = frontend::defaultParamValue(p, width, height);
      d["default"] = frontend::formatParamValue(p, v);
      d["restrictBounds"] = u.td.restrict_bounds != 0;
      break;
    }
    case PF_Param_GROUP_START:
      d["collapsed"] = (def.flags & PF_ParamFlag_START_COLLAPSED) != 0;
      break;
    default: break;
  }
  return d;
}

int draftFactor(int width, int height) {
  const int longest = std::max(width, height);
  return std::max(1, (longest + kDraftLongestSide - 1) / kDraftLongestSide);
}

PreviewImage toPreview(const pfhost::World& world) {
  PreviewImage image;
  image.width = world.width();
  image.height = world.height();
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  pfhost::rowsFromWorld(world, 0, world.height(), image.rgba.data(),
                        static_cast<std::size_t>(image.width) * 4, 4);
  return image;
}

}  // namespace

StudioSession::StudioSession(const std::filesystem::path& plugin, const std::string& input)
    : plugin_(plugin),
      effect_(plugin, gate_.cancelFlag(), dialogs_),
      source_(frontend::openFrameSource(input, std::nullopt, 0)),
      inputName_(input) {
  settings_.depth = source_->nativeDepth;
  settings_.path = pfhost::RenderPath::Smart;
  settings_.threads = static_cast<A_long>(std::max(1u, std::thread::hardware_concurrency()));
  const double fps = source_->fps > 0.0 ? source_->fps : 30.0;
  std::tie(settings_.fpsNum, settings_.fpsDen) = frontend::frameRateRational(fps);
  frontend::checkFrameMemory(input, source_->width, source_->height, settings_.depth,
                             frontend::kWorldsPerFrame);
  if (source_->sequential()) {
    // A video is read in order only: its frames are kept as they are read, so they must fit.
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(source_->width) * source_->height *
                                     pfhost::pixelSizeOf(settings_.depth);
    const std::uint64_t budget = frontend::usableMemory() / 2;
    if (frameBytes * source_->frames.size() > budget) {
      throw frontend::failure(
          "cannot keep the " + std::to_string(source_->frames.size()) + " frames of '" + input +
          "' in memory (" + std::to_string(frameBytes * source_->frames.size() >> 20) +
          " MiB, more than half of the " + std::to_string(frontend::usableMemory() >> 20) +
          " MiB usable): give a shorter clip or a sequence of files");
    }
  }
  frontend::ParamSettings none(effect_.table());
  effect_.configure(none, source_->width, source_->height, settings_.depth);
  for (const frontend::ParamInfo& p : table().all()) {
    if (p.def.param_type == PF_Param_LAYER && p.index > 0) {
      layerNames_[p.index] = frontend::formatLayer(frontend::defaultLayer(p));
    }
  }
  clearBackground_ = table().find("Clear Background").index;
}

StudioSession::~StudioSession() { gate_.supersede(); }

const frontend::ParamInfo& StudioSession::settable(int index) const {
  const auto& all = table().all();
  if (index < 1 || index >= static_cast<int>(all.size()) || !all[index].settable()) {
    throw frontend::usageError("no parameter with a value at index " + std::to_string(index));
  }
  return all[index];
}

Json StudioSession::describe() const {
  Json params = Json::array();
  for (const frontend::ParamInfo& p : table().all()) {
    if (p.index > 0) params.push_back(describeParam(p, source_->width, source_->height));
  }
  Json frames = Json::array();
  for (int f : source_->frames) frames.push_back(f);
  return {{"input",
           {{"name", inputName_},
            {"width", source_->width},
            {"height", source_->height},
            {"depth", static_cast<int>(settings_.depth)},
            {"fps", jsonNumber(static_cast<double>(settings_.fpsNum) / settings_.fpsDen)},
            {"frames", frames}}},
          {"draftDownsample", draftFactor(source_->width, source_->height)},
          {"params", params}};
}

Json StudioSession::controlState(int frame) {
  std::lock_guard hold(edits_);
  pfhost::EffectInstance& inst = instance();
  Json controls = Json::array();
  for (const frontend::ParamInfo& p : table().all()) {
    if (p.index == 0) continue;
    Json c = {{"index", p.index}, {"enabled", inst.isEnabled(p.index)}};
    if (p.def.param_type == PF_Param_LAYER) {
      c["value"] = layerNames_[p.index];
    } else if (p.settable()) {
      c["value"] =
          frontend::formatParamValue(p, pfhost::ParamValue::of(inst.valueAt(p.index, frame)));
    }
    controls.push_back(c);
  }
  return {{"frame", frame}, {"controls", controls}};
}

void StudioSession::change(int index, const std::string& text, int frame) {
  const frontend::ParamInfo& p = settable(index);
  if (p.def.param_type == PF_Param_LAYER) {
    throw frontend::usageError("'" + p.name + "' is a layer: choose none, the input or a picture");
  }
  const pfhost::ParamValue value = frontend::parseParamValue(p, text);
  gate_.supersede();  // the preview in flight shows the values before this edit
  std::lock_guard hold(edits_);
  instance().changeValue(index, value, frame);
}

void StudioSession::setLayer(int index, pfhost::LayerAssignment::Kind kind,
                             std::shared_ptr<const pfhost::World> picture, std::string name) {
  const frontend::ParamInfo& p = settable(index);
  if (p.def.param_type != PF_Param_LAYER) {
    throw frontend::usageError("'" + p.name + "' is not a layer parameter");
  }
  gate_.supersede();
  std::lock_guard hold(edits_);
  switch (kind) {
    case pfhost::LayerAssignment::Kind::None:
      instance().setLayer(index, nullptr);
      layerNames_[index] = "none";
      break;
    case pfhost::LayerAssignment::Kind::Input:
      instance().useInputLayer(index);
      layerNames_[index] = "self";
      break;
    case pfhost::LayerAssignment::Kind::File:
      layerPictures_[index] = picture;
      instance().setLayer(index, std::move(picture));
      layerNames_[index] = std::move(name);
      return;
  }
  layerPictures_.erase(index);
}

void StudioSession::setLayerClip(int index, std::shared_ptr<const pfhost::LayerFeed> clip,
                                 std::string name) {
  const frontend::ParamInfo& p = settable(index);
  if (p.def.param_type != PF_Param_LAYER) {
    throw frontend::usageError("'" + p.name + "' is not a layer parameter");
  }
  gate_.supersede();
  std::lock_guard hold(edits_);
  instance().setLayerFeed(index, std::move(clip));
  layerNames_[index] = std::move(name);
  layerPictures_.erase(index);
}

std::map<A_long, pfhost::LayerAssignment> StudioSession::layerAssignments() {
  std::lock_guard hold(edits_);
  std::map<A_long, pfhost::LayerAssignment> layers;
  for (const auto& [index, name] : layerNames_) {
    pfhost::LayerAssignment layer;
    if (name == "self") {
      layer.kind = pfhost::LayerAssignment::Kind::Input;
    } else if (name != "none") {
      layer.kind = pfhost::LayerAssignment::Kind::File;
      layer.path = name;
    }
    layers.emplace(index, std::move(layer));
  }
  return layers;
}

std::shared_ptr<const pfhost::World> StudioSession::layerPicture(const std::string& path) {
  std::lock_guard hold(edits_);
  for (const auto& [index, name] : layerNames_)
    if (name == path && layerPictures_.count(index) != 0) return layerPictures_.at(index);
  return nullptr;
}

frontend::Frame StudioSession::inputFrame(int frame) {
  std::lock_guard hold(frames_);
  if (const auto found = frameCache_.find(frame); found != frameCache_.end()) return found->second;
  const auto& frames = source_->frames;
  const auto at = std::find(frames.begin(), frames.end(), frame);
  if (at == frames.end()) {
    throw frontend::usageError("frame " + std::to_string(frame) + " is not one of the input's " +
                               std::to_string(frames.size()) + " frames (" +
                               std::to_string(frames.front()) + " to " +
                               std::to_string(frames.back()) + ")");
  }
  if (!source_->sequential()) {
    // Pictures of a sequence are read again when needed; only the last few are kept.
    if (frameCache_.size() >= 8) frameCache_.erase(frameCache_.begin());
    return frameCache_[frame] = source_->read(frame, settings_.depth);
  }
  const auto wanted = static_cast<std::size_t>(at - frames.begin());
  for (; nextSequential_ <= wanted; ++nextSequential_) {
    const int f = frames[nextSequential_];
    frameCache_[f] = source_->read(f, settings_.depth);
  }
  return frameCache_.at(frame);
}

PreviewImage StudioSession::renderPreview(const PreviewRequest& request) {
  const frontend::Frame input = inputFrame(request.frame);
  const auto start = std::chrono::steady_clock::now();
  frontend::RenderSettings settings = settings_;
  const int factor = request.draft ? draftFactor(input->width(), input->height()) : 1;
  settings.downsampleX = settings.downsampleY = factor;
  pfhost::World output;
  if (request.view == PreviewView::Dots) {
    // The dot layer alone is the output with the background cleared; the instance goes back to
    // the user's value before any edit is taken.
    std::lock_guard hold(edits_);
    const pfhost::ParamValue own =
        pfhost::ParamValue::of(instance().valueAt(clearBackground_, request.frame));
    instance().setValue(clearBackground_, pfhost::ParamValue::checkbox(true));
    try {
      output = effect_.render(*input, request.frame, settings);
    } catch (...) {
      instance().setValue(clearBackground_, own);
      throw;
    }
    instance().setValue(clearBackground_, own);
  } else {
    output = effect_.render(*input, request.frame, settings);
  }
  PreviewImage image = toPreview(output);
  image.downsample = factor;
  image.renderMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return image;
}

std::optional<PreviewImage> StudioSession::preview(const PreviewRequest& request) {
  if (request.view == PreviewView::Source) return toPreview(*inputFrame(request.frame));
  const std::uint64_t ticket = gate_.supersede();
  try {
    return gate_.runIfLatest(ticket, [&] { return renderPreview(request); });
  } catch (const frontend::UserError& e) {
    if (e.exitCode == frontend::kExitInterrupted && gate_.superseded(ticket)) return std::nullopt;
    throw;
  }
}

}  // namespace studio
