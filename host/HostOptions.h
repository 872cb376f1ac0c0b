// What a host tells its effects about itself, and the switches tests use to vary it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "PF_Commands.h"

namespace pfhost {

class WindowSystem;

struct HostOptions {
  A_long applId = PF_APPL_ID_AFTER_EFFECTS;  // in_data->appl_id
  PF_SpecVersion version{13, 28};            // in_data->version

  // Suites the basic suite refuses by name, as a host without them would.
  std::set<std::string> withheldSuites;
  // Offer "PF World Suite" version 1 only, as an older host does.
  bool worldSuiteV1Only = false;

  // Asked at every progress call with (current, total); false cancels the render. May be
  // called from several render threads at once.
  std::function<bool(A_long current, A_long total)> progress;
  // Cancel once a render has made this many progress calls (the next call reports the cancel).
  std::optional<A_long> cancelAfterProgressCalls;

  // The front end's windows: the effect's main window, its dialogs and the key state. Without
  // one the effect gets a null main window.
  std::shared_ptr<WindowSystem> windowSystem;
};

}  // namespace pfhost
