// The metadata MLT's frei0r service reads for a filter (filter_frei0r.dotscreen.yml in its frei0r
// data folder): title, description and each parameter's kind, range and default, so that
// editors built on MLT show named controls.
#pragma once

#include <string>

#include "PluginParams.h"

namespace f0r {

std::string mltMetadata(const PluginParamList& params, const std::string& version);

}  // namespace f0r
