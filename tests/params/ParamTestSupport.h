// The registry the params tests share (built once per process) and registration through a
// recording host.
#pragma once

#include "params/ParamRegistry.h"
#include "params/ParameterList.h"
#include "support/RecordingHost.h"

// The list may be built only once per process: every test goes through here.
inline dotscreen::params::ParamRegistry& builtRegistry() {
  static const bool built = (dotscreen::params::buildParameterList(), true);
  (void)built;
  return dotscreen::params::ParamRegistry::instance();
}

// What parameter setup does: every descriptor in host order, stopping at the first failure.
inline PF_Err registerAll(RecordingHost& host, const char* iniPath) {
  return builtRegistry().forEachInHostOrder(
      [&](dotscreen::params::BaseParam& p) { return p.addToHost(&host.in, p.id, iniPath); });
}
