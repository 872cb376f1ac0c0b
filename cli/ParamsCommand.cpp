// dotscreen params: the parameters as the host received them at parameter setup, with the
// values and enabled states of an instance given the values on the command line.
#include "ParamsCommand.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "ArgumentReader.h"
#include "CliError.h"
#include "EffectSession.h"
#include "Preset.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "usage: dotscreen params [--json] [--set \"NAME=VALUE\"]... [--preset FILE.json]\n"
    "                        [--size WxH] [--plugin PATH]\n"
    "\n"
    "Lists the effect's parameters in host order, as the host received them at parameter\n"
    "setup: host index, id, name, descriptor class, default (defaults you stored with\n"
    "'dotscreen options' included), the value in force and whether the effect enables the\n"
    "parameter for those values. Sliders and popups show numbers, angles degrees, checkboxes\n"
    "0 or 1, colours [r, g, b]; point defaults are in percent of the layer, point values in\n"
    "layer pixels.\n"
    "\n"
    "  --json              a JSON array of {index, id, name, class, default, value, enabled}\n"
    "  --set \"NAME=VALUE\"  a value, as 'dotscreen render' takes it (repeatable)\n"
    "  --preset FILE.json  values from a preset (repeatable; --set wins)\n"
    "  --size WxH          the layer the values are for (default 1920x1080)\n"
    "  --plugin PATH       the effect to load (default: libdotscreen.so of this build)\n"
    "  --help              show this text\n";

// Shortest text that reads back as the same number, independent of the locale.
std::string number(double v) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

std::string fixedNumber(PF_Fixed v) { return number(v / 65536.0); }

std::string colorText(const PF_Pixel& c) {
  return "[" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
         std::to_string(c.blue) + "]";
}

// The registered default; null for parameters without a value of their own.
std::string describeDefault(const PF_ParamDef& def) {
  const PF_ParamDefUnion& u = def.u;
  switch (def.param_type) {
    case PF_Param_SLIDER: return std::to_string(u.sd.dephault);
    case PF_Param_FLOAT_SLIDER: return number(u.fs_d.dephault);
    case PF_Param_ANGLE: return fixedNumber(u.ad.dephault);
    case PF_Param_POPUP: return std::to_string(u.pd.dephault);
    case PF_Param_CHECKBOX: return std::to_string(static_cast<int>(u.bd.dephault));
    case PF_Param_POINT:
      return "[" + fixedNumber(u.td.x_dephault) + ", " + fixedNumber(u.td.y_dephault) + "]";
    case PF_Param_COLOR: return colorText(u.cd.dephault);
    default: return "null";
  }
}

// The value in force, of the default's kind; points in layer pixels.
std::string describeValue(const PF_ParamDef& def) {
  const PF_ParamDefUnion& u = def.u;
  switch (def.param_type) {
    case PF_Param_SLIDER: return std::to_string(u.sd.value);
    case PF_Param_FLOAT_SLIDER: return number(u.fs_d.value);
    case PF_Param_ANGLE: return fixedNumber(u.ad.value);
    case PF_Param_POPUP: return std::to_string(u.pd.value);
    case PF_Param_CHECKBOX: return std::to_string(static_cast<int>(u.bd.value));
    case PF_Param_POINT:
      return "[" + fixedNumber(u.td.x_value) + ", " + fixedNumber(u.td.y_value) + "]";
    case PF_Param_COLOR: return colorText(u.cd.value);
    default: return "null";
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

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

struct Row {
  int index;
  int id;
  std::string name;
  const char* className;
  std::string dflt;
  std::string value;
  bool enabled;
};

void printTable(const std::vector<Row>& rows) {
  std::printf("%5s %5s  %-24s %-21s %-22s %-22s %s\n", "index", "id", "name", "class", "default",
              "value", "enabled");
  const auto dash = [](const std::string& v) { return v == "null" ? "-" : v.c_str(); };
  for (const Row& r : rows) {
    std::printf("%5d %5d  %-24s %-21s %-22s %-22s %s\n", r.index, r.id, r.name.c_str(), r.className,
                dash(r.dflt), dash(r.value), r.enabled ? "yes" : "no");
  }
}

void printJson(const std::vector<Row>& rows) {
  std::string out = "[\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    out += "  {\"index\": " + std::to_string(r.index) + ", \"id\": " + std::to_string(r.id) +
           ", \"name\": " + jsonString(r.name) + ", \"class\": " + jsonString(r.className) +
           ", \"default\": " + r.dflt + ", \"value\": " + r.value +
           ", \"enabled\": " + (r.enabled ? "true" : "false") + "}";
    out += i + 1 < rows.size() ? ",\n" : "\n";
  }
  out += "]\n";
  std::fputs(out.c_str(), stdout);
}

struct ParamsArgs {
  bool json = false;
  bool help = false;
  std::vector<std::string> sets;
  std::vector<std::string> presets;
  std::int32_t width = 1920;
  std::int32_t height = 1080;
  std::optional<std::filesystem::path> plugin;
};

ParamsArgs parseParamsArgs(const std::vector<std::string>& words) {
  ParamsArgs a;
  ArgumentReader r("params", words);
  while (!r.done()) {
    const std::string w = r.next();
    if (!r.isOption())
      throw usageError("unexpected argument '" + w + "' (see 'dotscreen params --help')");
    if (w == "--json") {
      a.json = true;
    } else if (w == "-h" || w == "--help") {
      a.help = true;
    } else if (w == "--set") {
      a.sets.push_back(r.value());
    } else if (w == "--preset") {
      a.presets.push_back(r.value());
    } else if (w == "--size") {
      const std::string v = r.value();
      const std::size_t x = v.find_first_of("xX");
      if (x == std::string::npos)
        throw usageError("bad --size '" + v + "' (give WxH, e.g. 1920x1080)");
      a.width = parseIntOption("--size", v.substr(0, x), 1, 32767);
      a.height = parseIntOption("--size", v.substr(x + 1), 1, 32767);
    } else if (w == "--plugin") {
      a.plugin = r.value();
    } else {
      r.unknown();
    }
  }
  return a;
}

int listParams(const ParamsArgs& a) {
  EffectSession session(locatePlugin(a.plugin), nullptr);
  ParamSettings values(session.table());
  for (const std::string& preset : a.presets) loadPreset(preset, values);
  for (const std::string& set : a.sets) values.setFromText(set);
  session.configure(values, a.width, a.height, Depth::Eight);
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
  const ParamsArgs a = parseParamsArgs(args);
  if (a.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  return listParams(a);
}

}  // namespace cli
