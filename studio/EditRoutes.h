// The routes of the studio's work beyond the controls: keyframes, the About text and the options
// dialog, exports, projects and presets.
//   GET  /api/keyframes        every keyframed parameter's keyframes
//   POST /api/keyframe         {"index", "frame", "action": on|off|add|remove|linear|hold}
//   GET  /api/about            {"text"}: the effect's About text in its interface language
//   GET  /api/options          the options dialog as the effect sets it up (PageDialog JSON)
//   GET  /api/options/bitmap   ?id=N: a picture of the dialog as PNG
//   POST /api/options          {"button": 2001 | 2002 | 1 | 2}: the dialog run with that press
//   POST /api/export           {"name"}: renders the input to that file of the working folder
//   GET  /api/export           ?since=N: the export's progress and its reports from the Nth on;
//                              POST /api/export/cancel stops it
//   POST /api/project/save, /api/project/load, /api/preset/save, /api/preset/load  {"name"}
//   GET  /api/files            the projects and presets in the working folder
//   GET  /api/looks            the built-in looks; /api/looks/thumbnail?name=N&frame=F one of
//                              them on the frame, small, as RGBA rows; POST /api/look {"name"}
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "ExportJob.h"
#include "LookLibrary.h"
#include "ParamSettings.h"
#include "Project.h"

#include "StudioServer.h"
#include "StudioSession.h"

namespace studio {

// Adds the routes to the server; exports, projects and presets are files of `folder`, chosen by
// a plain name. Lives while the server runs: destroying it cancels an export under way.
class EditRoutes {
 public:
  EditRoutes(StudioServer& server, StudioSession& session, std::filesystem::path folder);
  ~EditRoutes();
  EditRoutes(const EditRoutes&) = delete;
  EditRoutes& operator=(const EditRoutes&) = delete;

 private:
  void add();
  void keyframe(const frontend::Json& body, Response& response);
  void options(const frontend::Json& body, Response& response);
  void startExport(const frontend::Json& body, Response& response);
  frontend::Json exportState(std::size_t since = 0);
  void loadInto(const pfhost::Project& project);
  frontend::LayerSize layerSize() const;
  frontend::ParamSettings lookSettings(const frontend::Look& look) const;
  pfhost::World lookThumbnail(const frontend::Look& look, int frame);

  StudioServer& server;
  StudioSession& session;
  std::filesystem::path folder;
  // The built-in looks, read on first use: a studio without them still serves everything else.
  const frontend::LookLibrary& looks();
  std::optional<frontend::LookLibrary> looks_;
  std::mutex looksMutex;
  std::mutex exportMutex;
  // The export renders a copy of the instance in a host of its own; the job goes first.
  std::unique_ptr<frontend::EffectSession> exportEffect;
  std::unique_ptr<pfhost::EffectInstance> exportInstance;
  std::unique_ptr<frontend::ExportJob> job;
  std::mutex eventsMutex;  // the job's reports, as its thread makes them
  std::vector<frontend::ExportProgress> events;
};

}  // namespace studio
