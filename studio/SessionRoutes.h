// The routes of the page and of one session's controls and previews:
//   GET  /                 the page (the token written into it for its requests)
//   GET  /<asset>          the page's scripts and styles
//   GET  /api/session      the parameters as registered and the input (StudioSession::describe)
//   GET  /api/controls     values and enabled states at ?frame=N
//   POST /api/change       {"index", "value", "frame"}: a user's edit; replies the controls, or
//                          with ?preview=1&draft=0|1&view=... the controls then the preview (as
//                          below, the controls' length in X-Controls-Length)
//   POST /api/layer        {"index", "layer": "none" | "self"}; replies the controls
//   POST /api/layer-file   ?index=N&name=FILE, the picture as the body (checked by its content,
//                          at most the session's upload limit); replies the controls
//   GET  /api/preview      ?frame=N&draft=0|1&view=result|source|dots: 8-bit RGBA rows, the
//                          size in X-Width and X-Height; 204 when a newer request superseded it
#pragma once

#include "StudioServer.h"
#include "StudioSession.h"

namespace studio {

void addSessionRoutes(StudioServer& server, StudioSession& session);

}  // namespace studio
