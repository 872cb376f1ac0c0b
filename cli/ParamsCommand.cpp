// dotscreen params: the parameters as the host received them at parameter setup, with the
// values and enabled states of an instance given the values on the command line.
#include "ParamsCommand.h"

#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "EffectSession.h"
#include "JsonDocument.h"
#include "OptionTable.h"
#include "Preset.h"
#include "UserError.h"

namespace cli {

using namespace frontend;
namespace {

constexpr const char* kIntro =
    "usage: dotscreen params [--json] [--set \"NAME=VALUE\"]... [--preset FILE.json]\n"
    "                        [--size WxH] [--plugin PATH]\n"
    "\n"
    "Lists the effect's parameters in host order, as the host received them at parameter\n"
    "setup: host index, id, name, descriptor class, default (defaults you stored with\n"
    "'dotscreen options' included), the value in force and whether the effect enables the\n"
    "parameter for those values. Sliders and popups show numbers, angles degrees, checkboxes\n"
    "0 or 1, colours [r, g, b]; point defaults are in percent of the layer, point values in\n"
    "layer pixels.\n"
    "\n";

Json fixedNumber(PF_Fixed v) { return jsonNumber(v / 65536.0); }

Json colorJson(const PF_Pixel& c) { return Json::array({c.red, c.green, c.blue}); }

// The registered default; null for parameters without a value of their own.
Json describeDefault(const PF_ParamDef& def) {
  const PF_ParamDefUnion& u = def.u;
  switch (def.param_type) {
    case PF_Param_SLIDER: return u.sd.dephault;
    case PF_Param_FLOAT_SLIDER: return jsonNumber(u.fs_d.dephault);
    case PF_Param_ANGLE: return fixedNumber(u.ad.dephault);
    case PF_Param_POPUP: return u.pd.dephault;
    case PF_Param_CHECKBOX: return static_cast<int>(u.bd.dephault);
    case PF_Param_POINT:
      return Json::array({fixedNumber(u.td.x_dephault), fixedNumber(u.td.y_dephault)});
    case PF_Param_COLOR: return colorJson(u.cd.dephault);
    default: return nullptr;
  }
}

// The value in force, of the default's kind; points in layer pixels.
Json describeValue(const PF_ParamDef& def) {
  const PF_ParamDefUnion& u = def.u;
  switch (def.param_type) {
    case PF_Param_SLIDER: return u.sd.value;
    case PF_Param_FLOAT_SLIDER: return jsonNumber(u.fs_d.value);
    case PF_Param_ANGLE: return fixedNumber(u.ad.value);
    case PF_Param_POPUP: return u.pd.value;
    case PF_Param_CHECKBOX: return static_cast<int>(u.bd.value);
    case PF_Param_POINT: return Json::array({fixedNumber(u.td.x_value), fixedNumber(u.td.y_value)});
    case PF_Param_COLOR: return colorJson(u.cd.value);
    default: return nullptr;
  }
}

// The effect's descriptor classes are one per kind of host parameter.
const char* className(PF_ParamType type) {
  switch (type) {
    case PF_Param_LAYER: return "ParamAddLayer";
    case PF_Param_SLIDER: return "ParamAddSlider";
    case PF_Param_FLOAT_SLIDER: return "ParamAddFloatSlider";
    case PF_Param_ANGLE: return "ParamAddAngle";
    case PF_Param_CHECKBOX: return "ParamAddCheckbox";
    case PF_Param_COLOR: return "ParamAddColor";
    case PF_Param_POINT: return "ParamAddPoint";
    case PF_Param_POPUP: return "ParamAddPopup";
    case PF_Param_GROUP_START: return "ParamAddTopic";
    case PF_Param_GROUP_END: return "ParamEndTopic";
    default: return "unknown";
  }
}

struct Row {
  int index;
  int id;
  std::string name;
  const char* className;
  Json dflt;
  Json value;
  bool enabled;
};

// A value in the table: "-" for none, arrays as "[a, b]".
std::string cell(const Json& v) {
  if (v.is_null()) return "-";
  if (!v.is_array()) return v.dump();
  std::string text;
  for (const Json& item : v) text += (text.empty() ? "" : ", ") + item.dump();
  return "[" + text + "]";
}

void printTable(const std::vector<Row>& rows) {
  std::printf("%5s %5s  %-24s %-21s %-22s %-22s %s\n", "index", "id", "name", "class", "default",
              "value", "enabled");
  for (const Row& r : rows) {
    std::printf("%5d %5d  %-24s %-21s %-22s %-22s %s\n", r.index, r.id, r.name.c_str(), r.className,
                cell(r.dflt).c_str(), cell(r.value).c_str(), r.enabled ? "yes" : "no");
  }
}

void printJson(const std::vector<Row>& rows) {
  Json list = Json::array();
  for (const Row& r : rows) {
    list.push_back({{"index", r.index},
                    {"id", r.id},
                    {"name", r.name},
                    {"class", r.className},
                    {"default", r.dflt},
                    {"value", r.value},
                    {"enabled", r.enabled}});
  }
  std::fputs((list.dump(2) + "\n").c_str(), stdout);
}

struct ParamsArgs {
  bool json = false;
  std::vector<std::string> sets;
  std::vector<std::string> presets;
  std::int32_t width = 1920;
  std::int32_t height = 1080;
  std::optional<std::filesystem::path> plugin;
};

// The arguments, or nothing when --help was given and printed.
std::optional<ParamsArgs> parseParamsArgs(const std::vector<std::string>& words) {
  ParamsArgs a;
  OptionTable options("params", kIntro);
  options
      .flag({"--json"}, "a JSON array of {index, id, name, class, default, value, enabled}",
            [&] { a.json = true; })
      .value({"--set"}, "\"NAME=VALUE\"", "a value, as 'dotscreen render' takes it (repeatable)",
             [&](const std::string& v) { a.sets.push_back(v); })
      .value({"--preset"}, "FILE.json", "values from a preset (repeatable; --set wins)",
             [&](const std::string& v) { a.presets.push_back(v); })
      .value(
          {"--size"}, "WxH", "the layer the values are for (default 1920x1080)",
          [&](const std::string& v) { std::tie(a.width, a.height) = parseSizeOption("--size", v); })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             [&](const std::string& v) { a.plugin = v; });
  if (!options.parse(words)) return std::nullopt;
  return a;
}

int listParams(const ParamsArgs& a) {
  EffectSession session(locatePlugin(a.plugin), nullptr);
  ParamSettings values(session.table());
  for (const std::string& preset : a.presets) loadPreset(preset, values);
  for (const std::string& set : a.sets) values.setFromText(set);
  session.configure(values, a.width, a.height, pfhost::Depth::Bits8);
  pfhost::EffectInstance& instance = session.instance();

  std::vector<Row> rows;
  const std::vector<PF_ParamDef>& received = session.host().params();
  for (std::size_t i = 1; i < received.size(); ++i) {
    const PF_ParamDef& def = received[i];
    const auto index = static_cast<A_long>(i);
    const ParamInfo& info = session.table().all()[i];
    try {
      rows.push_back({index, def.uu.id, info.name, className(def.param_type), describeDefault(def),
                      describeValue(instance.valueAt(index, 0)), instance.isEnabled(index)});
    } catch (const pfhost::CommandError& e) {
      throw failure(pfhost::describeCommandError("the effect failed to update its controls", e));
    }
  }
  if (a.json) {
    printJson(rows);
  } else {
    printTable(rows);
  }
  if (std::fflush(stdout) != 0) throw failure("cannot write the listing to standard output");
  return 0;
}

}  // namespace

int runParamsCommand(const std::vector<std::string>& args) {
  const std::optional<ParamsArgs> a = parseParamsArgs(args);
  return a ? listParams(*a) : 0;
}

}  // namespace cli
