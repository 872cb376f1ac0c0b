// Keyframes, About, options, exports, projects and presets over HTTP.
#include "EditRoutes.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "ClipLayer.h"
#include "EffectStack.h"
#include "ExportJob.h"
#include "HostError.h"
#include "ImageFile.h"
#include "InterleavedRows.h"
#include "ParamValueParser.h"
#include "Preset.h"
#include "Project.h"
#include "ProjectFile.h"
#include "StoredDefaultsCheck.h"
#include "UserError.h"

namespace studio {

using frontend::Json;

namespace {

int integerMember(const Json& body, const char* name) {
  const auto at = body.find(name);
  if (at == body.end() || !at->is_number_integer())
    throw frontend::usageError(std::string("the request has no whole number \"") + name + "\"");
  return at->get<int>();
}

std::string stringMember(const Json& body, const char* name) {
  const auto at = body.find(name);
  if (at == body.end() || !at->is_string())
    throw frontend::usageError(std::string("the request has no text \"") + name + "\"");
  return at->get<std::string>();
}

// A project or preset chosen by name in the folder: a plain file name, as for exports.
std::filesystem::path namedFile(const std::filesystem::path& folder, const std::string& name,
                                const char* extension, const char* what) {
  const auto refuse = [&](const std::string& why) -> std::filesystem::path {
    throw frontend::usageError("cannot use '" + name + "' as a " + what + ": " + why +
                               " (give a file name such as shot" + extension + ")");
  };
  if (name.empty()) refuse("no name given");
  if (name.find_first_of("/\\") != std::string::npos) refuse("the name holds a path separator");
  if (name.find("..") != std::string::npos) refuse("the name holds \"..\"");
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      refuse("the name holds a control character");
  if (std::filesystem::path(name).extension() != extension)
    refuse(std::string("the name does not end in ") + extension);
  return folder / name;
}

// Host errors of an edit (a parameter that cannot vary over time, a keyframe that is not there)
// are the request's.
template <class Work>
auto asRequestError(Work&& work) {
  try {
    return work();
  } catch (const pfhost::HostError& e) {
    throw frontend::usageError(e.what());
  }
}

// The parameters of `settings` on an instance: every value and layer they hold, then their
// keyframes (which replace the values of the parameters they key).
void applySettings(pfhost::EffectInstance& instance, const frontend::ParamSettings& settings) {
  for (const auto& [index, value] : settings.values()) instance.setValue(index, value);
  for (const auto& [index, keys] : settings.keyframes())
    for (const frontend::Keyframe& k : keys)
      instance.setKeyframe(index, k.frame, k.value, k.interpolation);
}

Json keyframesJson(pfhost::EffectInstance& instance) {
  Json params = Json::array();
  for (std::size_t i = 1; i < instance.paramCount(); ++i) {
    const pfhost::ParamTrack track = instance.trackAt(static_cast<A_long>(i));
    if (track.keyframeCount() == 0) continue;
    Json keys = Json::array();
    for (const auto& [frame, u] : track.keyframes())
      keys.push_back(
          {{"frame", frontend::jsonNumber(frame)},
           {"interpolation",
            track.interpolationAt(frame) == pfhost::Interpolation::Hold ? "hold" : "linear"}});
    params.push_back({{"index", i}, {"keyframes", std::move(keys)}});
  }
  return {{"params", std::move(params)}};
}

}  // namespace

EditRoutes::EditRoutes(StudioServer& s, StudioSession& e, std::filesystem::path f)
    : server(s), session(e), folder(std::move(f)) {
  add();
}

EditRoutes::~EditRoutes() = default;

void EditRoutes::keyframe(const Json& body, Response& response) {
  const int index = integerMember(body, "index");
  const int frame = integerMember(body, "frame");
  const std::string action = stringMember(body, "action");
  const auto& params = session.table().all();
  if (index < 1 || index >= static_cast<int>(params.size()) || !params[index].settable() ||
      params[index].def.param_type == PF_Param_LAYER)
    throw frontend::usageError("no parameter with keyframes at index " + std::to_string(index));
  session.alone([&](pfhost::EffectInstance& instance) {
    asRequestError([&] {
      const pfhost::ParamValue now = pfhost::ParamValue::of(instance.valueAt(index, frame));
      if (action == "on" || action == "add") {
        instance.setKeyframe(index, frame, now);
      } else if (action == "off") {
        instance.setValue(index, now);
      } else if (action == "remove") {
        if (!instance.removeKeyframe(index, frame))
          throw frontend::usageError("'" + params[index].name + "' has no keyframe at frame " +
                                     std::to_string(frame));
      } else if (action == "linear" || action == "hold") {
        instance.setInterpolation(
            index, frame,
            action == "hold" ? pfhost::Interpolation::Hold : pfhost::Interpolation::Linear);
      } else {
        throw frontend::usageError("bad keyframe action '" + action +
                                   "' (give on, off, add, remove, linear or hold)");
      }
    });
  });
  Json reply = keyframesJson(session.instance());
  reply["controls"] = session.controlState(frame)["controls"];
  replyJson(response, reply);
}

void EditRoutes::options(const Json& body, Response& response) {
  const int button = integerMember(body, "button");
  if (button != 1 && button != 2 && button != 2001 && button != 2002)
    throw frontend::usageError("bad button " + std::to_string(button) +
                               " (give 2001 to store, 2002 to restore, 1 for OK, 2 for Cancel)");
  const std::optional<std::filesystem::path> file = frontend::storedDefaultsFile();
  if ((button == 2001 || button == 2002) && !file)
    throw frontend::failure("the effect keeps no settings file: set HOME or XDG_CONFIG_HOME");
  const std::optional<frontend::StoredDefaultsCheck> check =
      file ? std::optional<frontend::StoredDefaultsCheck>(std::in_place, *file) : std::nullopt;
  session.alone([&](pfhost::EffectInstance& instance) {
    session.dialogs().plan(button == 2 ? pfhost::DialogInput::escape()
                                       : pfhost::DialogInput::press(button));
    asRequestError([&] { instance.doDialog(); });
  });
  std::string message = "Closed without a change.";
  if (button == 2001) {
    check->written();
    message = "Stored the current values as the defaults of new instances in '" + file->string() +
              "'. They apply from the next start.";
  } else if (button == 2002) {
    check->removed();
    message = check->existedBefore()
                  ? "Restored the built-in defaults: removed '" + file->string() +
                        "'. They apply from the next start."
                  : "The built-in defaults are in force: there was no settings file.";
  }
  replyJson(response, {{"message", message}});
}

void EditRoutes::startExport(const Json& body, Response& response) {
  std::lock_guard hold(exportMutex);
  if (job && job->progress().state == frontend::ExportProgress::State::Running)
    throw frontend::usageError("an export is already running (cancel it first)");
  job.reset();
  exportInstance.reset();
  exportEffect.reset();
  auto source = frontend::openFrameSource(session.inputName(), std::nullopt, 0);
  frontend::ExportJob::Setup setup;
  setup.target = frontend::exportTarget(folder, stringMember(body, "name"),
                                        static_cast<int>(source->frames.size()));
  // The export renders a copy of the instance as it is now, in a host of its own whose
  // renders its cancel stops: edits and previews go on meanwhile without touching it.
  auto layers = session.layerAssignments();
  const pfhost::Project snapshot = session.alone([&](pfhost::EffectInstance& instance) {
    return pfhost::captureProject(session.effect().host(), instance, std::move(layers));
  });
  exportEffect = std::make_unique<frontend::EffectSession>(session.plugin(), setup.stop.get());
  exportInstance =
      pfhost::restoreProject(exportEffect->host(), snapshot, source->width, source->height,
                             [&](const std::string& path) { return session.layerPicture(path); });
  frontend::RenderSettings settings = session.renderSettings();
  // A clip layer moves with the export's frames through a decoder of its own.
  for (const auto& [index, layer] : snapshot.layers) {
    if (layer.kind == pfhost::LayerAssignment::Kind::File && frontend::isClipName(layer.path))
      exportInstance->setLayerFeed(index, frontend::openClipLayer(layer.path, settings.depth));
  }
  setup.depth = settings.depth;
  setup.fps = static_cast<double>(settings.fpsNum) / settings.fpsDen;
  setup.jobs = 2;
  settings.threads = std::max<A_long>(1, settings.threads / setup.jobs);
  pfhost::EffectInstance* instance = exportInstance.get();
  setup.render = [instance, settings](const frontend::Frame& input, int frame) {
    pfhost::RenderRequest request;
    request.frame = frame;
    request.fpsNum = settings.fpsNum;
    request.fpsDen = settings.fpsDen;
    request.depth = settings.depth;
    request.path = settings.path;
    request.quality = settings.quality;
    request.threads = settings.threads;
    request.input = input.get();
    try {
      return std::make_shared<const pfhost::World>(instance->render(request));
    } catch (const pfhost::CommandError& e) {
      throw frontend::failure(pfhost::describeCommandError(
          "the effect failed to render frame " + std::to_string(frame), e));
    }
  };
  setup.source = std::move(source);
  {
    std::lock_guard log(eventsMutex);
    events.clear();
  }
  job = std::make_unique<frontend::ExportJob>(std::move(setup),
                                              [this](const frontend::ExportProgress& p) {
                                                std::lock_guard log(eventsMutex);
                                                events.push_back(p);
                                              });
  replyJson(response, exportState());
}

namespace {

Json progressJson(const frontend::ExportProgress& p) {
  static constexpr const char* kStates[] = {"running", "done", "cancelled", "failed"};
  return {{"state", kStates[static_cast<int>(p.state)]},
          {"framesDone", p.framesDone},
          {"frameCount", p.frameCount},
          {"fps", frontend::jsonNumber(p.framesPerSecond)},
          {"message", p.message}};
}

}  // namespace

// The progress now, and every report of the export from the `since`th on: a page that asks
// less often than frames are written still sees each of them.
Json EditRoutes::exportState(std::size_t since) {
  if (!job) return {{"state", "none"}, {"events", Json::array()}};
  Json state = progressJson(job->progress());
  state["name"] = job->target().filename().string();
  Json list = Json::array();
  {
    std::lock_guard log(eventsMutex);
    for (std::size_t i = since; i < events.size(); ++i) list.push_back(progressJson(events[i]));
    state["eventCount"] = events.size();
  }
  state["events"] = std::move(list);
  return state;
}

// A saved project's values, keyframes and layer files, onto the session's instance.
void EditRoutes::loadInto(const pfhost::Project& project) {
  asRequestError([&] { pfhost::checkProject(session.effect().host(), project, "'project'"); });
  const double sx =
      project.width > 0 ? static_cast<double>(session.source().width) / project.width : 1.0;
  const double sy =
      project.height > 0 ? static_cast<double>(session.source().height) / project.height : 1.0;
  session.alone([&](pfhost::EffectInstance& instance) {
    for (const pfhost::ProjectParam& p : project.params) {
      const auto placed = [&](pfhost::ParamValue v) {
        if (v.type == PF_Param_POINT) {
          v.x = static_cast<PF_Fixed>(std::lround(v.x * sx));
          v.y = static_cast<PF_Fixed>(std::lround(v.y * sy));
        }
        return v;
      };
      instance.setValue(p.index, placed(p.value));
      for (const auto& [frame, key] : p.keyframes)
        instance.setKeyframe(p.index, frame, placed(key),
                             p.holds.count(frame) != 0 ? pfhost::Interpolation::Hold
                                                       : pfhost::Interpolation::Linear);
    }
  });
  for (const auto& [index, layer] : project.layers) {
    if (layer.kind == pfhost::LayerAssignment::Kind::File) {
      const pfhost::Depth depth = session.renderSettings().depth;
      if (frontend::isClipName(layer.path)) {
        session.setLayerClip(index, frontend::openClipLayer(layer.path, depth), layer.path);
        continue;
      }
      std::shared_ptr<const pfhost::World> picture = session.layerPicture(layer.path);
      if (!picture)
        picture = std::make_shared<const pfhost::World>(frontend::readImageFile(layer.path, depth));
      session.setLayer(index, layer.kind, std::move(picture), layer.path);
    } else {
      session.setLayer(index, layer.kind);
    }
  }
}

const frontend::LookLibrary& EditRoutes::looks() {
  std::lock_guard hold(looksMutex);
  if (!looks_) looks_.emplace(frontend::LookLibrary::installed());
  return *looks_;
}

frontend::LayerSize EditRoutes::layerSize() const {
  return {session.source().width, session.source().height};
}

// A look starts from the defaults: every value, keyframe and layer it does not give is the
// parameter's default, as for 'dotscreen render --look'.
frontend::ParamSettings EditRoutes::lookSettings(const frontend::Look& look) const {
  if (frontend::isStackFile(look.file))
    throw frontend::usageError("the look '" + look.name +
                               "' is a stack of several instances: render it with "
                               "'dotscreen render --look " +
                               look.name + "'");
  frontend::ParamSettings settings(session.table(), layerSize());
  for (const frontend::ParamInfo& p : session.table().all()) {
    if (!p.settable()) continue;
    if (p.def.param_type == PF_Param_LAYER)
      settings.setLayer(p, frontend::defaultLayer(p));
    else
      settings.set(p, frontend::defaultParamValue(p, layerSize().width, layerSize().height));
  }
  frontend::loadPreset(look.file, settings);
  for (const auto& [index, layer] : settings.layers())
    if (layer.kind == pfhost::LayerAssignment::Kind::File)
      throw frontend::usageError("the look '" + look.name + "' needs the picture '" + layer.path +
                                 "' as a layer: render it with 'dotscreen render --look'");
  return settings;
}

// The look on the frame, small: an instance of its own on the session's host, at a
// downsampling that keeps the longer side near 160 pixels.
pfhost::World EditRoutes::lookThumbnail(const frontend::Look& look, int frame) {
  const frontend::ParamSettings settings = lookSettings(look);
  const frontend::Frame input = session.inputFrame(frame);
  const int longest = std::max(input->width(), input->height());
  const auto factor = static_cast<A_u_long>(std::max(1, (longest + 159) / 160));
  return session.alone([&](pfhost::EffectInstance&) {
    auto instance = session.effect().host().createInstance(input->width(), input->height());
    applySettings(*instance, settings);
    for (const auto& [index, layer] : settings.layers()) {
      if (layer.kind == pfhost::LayerAssignment::Kind::Input) instance->useInputLayer(index);
      if (layer.kind == pfhost::LayerAssignment::Kind::None) instance->setLayer(index, nullptr);
    }
    const frontend::RenderSettings& own = session.renderSettings();
    pfhost::RenderRequest request;
    request.frame = frame;
    request.fpsNum = own.fpsNum;
    request.fpsDen = own.fpsDen;
    request.depth = own.depth;
    request.path = own.path;
    request.threads = own.threads;
    request.downsampleX = request.downsampleY = PF_RationalScale{1, factor};
    request.input = input.get();
    try {
      return instance->render(request);
    } catch (const pfhost::CommandError& e) {
      throw frontend::failure(pfhost::describeCommandError(
          "the effect failed to render the look '" + look.name + "'", e));
    }
  });
}

void EditRoutes::add() {
  server.get("/api/keyframes", [this](const Request&, Response& response) {
    // Read without stopping the preview in flight: the instance guards its own tracks.
    replyJson(response, keyframesJson(session.instance()));
  });
  server.post("/api/keyframe", [this](const Request& request, Response& response) {
    keyframe(requestJson(request), response);
  });
  server.get("/api/about", [this](const Request&, Response& response) {
    replyJson(response, {{"text", session.effect().aboutText()}});
  });
  server.get("/api/options", [this](const Request&, Response& response) {
    session.alone([&](pfhost::EffectInstance& instance) {
      session.dialogs().plan(pfhost::DialogInput::escape());
      asRequestError([&] { instance.doDialog(); });
    });
    const auto dialog = session.dialogs().lastDialog();
    if (!dialog) throw frontend::failure("the effect showed no options dialog");
    Json reply = frontend::dialogJson(*dialog);
    const auto file = frontend::storedDefaultsFile();
    reply["settingsFile"] = file ? file->string() : "";
    replyJson(response, reply);
  });
  server.get("/api/options/bitmap", [this](const Request& request, Response& response) {
    const auto dialog = session.dialogs().lastDialog();
    const int id = request.has_param("id") ? std::atoi(request.get_param_value("id").c_str()) : 0;
    const auto png = dialog ? frontend::dialogBitmapPng(*dialog, id) : std::nullopt;
    if (!png) {
      replyJson(response, {{"error", "no picture " + std::to_string(id) + " in the dialog"}}, 404);
      return;
    }
    response.set_content(*png, "image/png");
  });
  server.post("/api/options", [this](const Request& request, Response& response) {
    options(requestJson(request), response);
  });
  server.post("/api/export", [this](const Request& request, Response& response) {
    startExport(requestJson(request), response);
  });
  server.get("/api/export", [this](const Request& request, Response& response) {
    std::lock_guard hold(exportMutex);
    const std::string since = request.has_param("since") ? request.get_param_value("since") : "0";
    replyJson(response, exportState(std::strtoul(since.c_str(), nullptr, 10)));
  });
  server.post("/api/export/cancel", [this](const Request&, Response& response) {
    std::lock_guard hold(exportMutex);
    if (job) job->cancel();
    replyJson(response, exportState());
  });
  server.post("/api/project/save", [this](const Request& request, Response& response) {
    const auto path =
        namedFile(folder, stringMember(requestJson(request), "name"), ".dsproj", "project");
    auto layers = session.layerAssignments();
    const pfhost::Project project = session.alone([&](pfhost::EffectInstance& instance) {
      return pfhost::captureProject(session.effect().host(), instance, std::move(layers));
    });
    frontend::writeProjectFile(path, project);
    replyJson(response, {{"message", "Saved the project as '" + path.filename().string() + "'."}});
  });
  server.post("/api/project/load", [this](const Request& request, Response& response) {
    const auto path =
        namedFile(folder, stringMember(requestJson(request), "name"), ".dsproj", "project");
    loadInto(frontend::readProjectFile(path));
    replyJson(response, {{"message", "Loaded the project '" + path.filename().string() + "'."}});
  });
  server.post("/api/preset/save", [this](const Request& request, Response& response) {
    const auto path =
        namedFile(folder, stringMember(requestJson(request), "name"), ".json", "preset");
    frontend::ParamSettings settings(session.table(), layerSize());
    session.alone([&](pfhost::EffectInstance& instance) {
      for (const frontend::ParamInfo& p : session.table().all()) {
        if (!p.settable() || p.def.param_type == PF_Param_LAYER) continue;
        const pfhost::ParamTrack track = instance.trackAt(p.index);
        settings.set(p, pfhost::ParamValue::of(track.definition()));
        for (const auto& [frame, u] : track.keyframes()) {
          PF_ParamDef def = track.definition();
          def.u = u;
          settings.key(p, frame, pfhost::ParamValue::of(def), track.interpolationAt(frame));
        }
      }
    });
    frontend::savePreset(path, settings, session.source().width, session.source().height);
    replyJson(response, {{"message", "Saved the preset as '" + path.filename().string() + "'."}});
  });
  server.post("/api/preset/load", [this](const Request& request, Response& response) {
    const auto path =
        namedFile(folder, stringMember(requestJson(request), "name"), ".json", "preset");
    frontend::ParamSettings settings(session.table(), layerSize());
    frontend::loadPreset(path, settings);
    session.alone([&](pfhost::EffectInstance& instance) { applySettings(instance, settings); });
    replyJson(response, {{"message", "Loaded the preset '" + path.filename().string() + "'."}});
  });
  server.get("/api/looks", [this](const Request&, Response& response) {
    Json list = Json::array();
    for (const frontend::Look& look : looks().all())
      if (!frontend::isStackFile(look.file)) {
        // The paper the command lays the look's render over, for the thumbnail's background.
        frontend::ParamSettings scratch(session.table(), layerSize());
        const frontend::PresetInfo info = frontend::loadPreset(look.file, scratch);
        char paper[8] = "";
        if (info.background)
          std::snprintf(paper, sizeof paper, "#%02X%02X%02X", info.background->red,
                        info.background->green, info.background->blue);
        list.push_back(
            {{"name", look.name}, {"description", look.description}, {"background", paper}});
      }
    replyJson(response, {{"looks", std::move(list)}});
  });
  server.get("/api/looks/thumbnail", [this](const Request& request, Response& response) {
    const std::string name = request.has_param("name") ? request.get_param_value("name") : "";
    const int frame = request.has_param("frame")
                          ? std::atoi(request.get_param_value("frame").c_str())
                          : session.source().frames.front();
    const pfhost::World world = lookThumbnail(looks().find(name), frame);
    std::string rgba(static_cast<std::size_t>(world.width()) * world.height() * 4, '\0');
    pfhost::rowsFromWorld(world, 0, world.height(), reinterpret_cast<std::uint8_t*>(rgba.data()),
                          static_cast<std::size_t>(world.width()) * 4, 4);
    response.set_header("X-Width", std::to_string(world.width()));
    response.set_header("X-Height", std::to_string(world.height()));
    response.set_content(rgba, "application/octet-stream");
  });
  server.post("/api/look", [this](const Request& request, Response& response) {
    const frontend::Look& look = looks().find(stringMember(requestJson(request), "name"));
    const frontend::ParamSettings settings = lookSettings(look);
    session.alone([&](pfhost::EffectInstance& instance) { applySettings(instance, settings); });
    for (const auto& [index, layer] : settings.layers())
      if (layer.kind != pfhost::LayerAssignment::Kind::File) session.setLayer(index, layer.kind);
    replyJson(response, {{"message", "Loaded the look '" + look.name + "'."}});
  });
  server.get("/api/files", [this](const Request&, Response& response) {
    Json projects = Json::array();
    Json presets = Json::array();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::filesystem::path& p = entry.path();
      if (!entry.is_regular_file(ec) || p.filename().string().starts_with(".")) continue;
      if (p.extension() == ".dsproj") projects.push_back(p.filename().string());
      if (p.extension() == ".json") presets.push_back(p.filename().string());
    }
    replyJson(response, {{"projects", projects}, {"presets", presets}});
  });
}

}  // namespace studio
