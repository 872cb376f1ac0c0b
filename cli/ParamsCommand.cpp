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
#include "ParamFacts.h"
#include "Preset.h"
#include "UserError.h"

namespace cli {

using namespace frontend;
namespace {

constexpr const char* kIntro =
    "usage: dotscreen params [NAME] [--json] [--set \"NAME=VALUE\"]... [--preset FILE.json]\n"
    "                        [--size WxH] [--plugin PATH]\n"
    "\n"
    "Lists the effect's parameters in host order, as the host received them at parameter\n"
    "setup: host index, id, name, kind, range (valid / slider), default (defaults you stored\n"
    "with 'dotscreen options' included), the value in force and whether the effect enables the\n"
    "parameter for those values; below each, its units and what it does in the picture, and\n"
    "for a popup its items numbered as --set takes them. With NAME, that parameter in full.\n"
    "Sliders and popups show numbers, angles degrees, checkboxes 0 or 1, colours [r, g, b];\n"
    "point defaults are in percent of the layer, point values in layer pixels.\n"
    "\n";

// A row of the listing: what the effect registered, and the instance's value and state.
struct Row {
  Json facts;
  Json value;
  bool enabled;
};

// A value in the table: "-" for none, arrays as "[a, b]", popups with their item's text.
std::string cell(const Json& v, const Json& items = nullptr) {
  if (v.is_null()) return "-";
  if (!items.is_null()) {
    for (const Json& item : items)
      if (item.at("number") == v) return v.dump() + " " + item.at("text").get<std::string>();
  }
  if (v.is_string()) return v.get<std::string>();
  if (!v.is_array()) return v.dump();
  std::string text;
  for (const Json& item : v) text += (text.empty() ? "" : ", ") + item.dump();
  return "[" + text + "]";
}

// "0..1000 / 0..100" for the listing; "-" without a range.
std::string rangeCell(const Json& range) {
  if (range.is_null()) return "-";
  const auto span = [](const Json& pair) { return pair[0].dump() + ".." + pair[1].dump(); };
  return span(range.at("valid")) +
         (range.contains("slider") ? " / " + span(range.at("slider")) : "");
}

std::string text(const Json& v) { return v.is_null() ? std::string() : v.get<std::string>(); }

void printTable(const std::vector<Row>& rows) {
  const char* const indent = "             ";  // under the name
  std::printf("%5s %5s  %-24s %-15s %-21s %-22s %-22s %s\n", "index", "id", "name", "kind",
              "range (valid/slider)", "default", "value", "enabled");
  for (const Row& r : rows) {
    const Json& f = r.facts;
    std::printf("%5d %5d  %-24s %-15s %-21s %-22s %-22s %s\n", f.at("index").get<int>(),
                f.at("id").get<int>(), text(f.at("name")).c_str(), text(f.at("kind")).c_str(),
                rangeCell(f.at("range")).c_str(), cell(f.at("default"), f.at("items")).c_str(),
                cell(r.value, f.at("items")).c_str(), r.enabled ? "yes" : "no");
    const std::string units = text(f.at("units"));
    const std::string about = text(f.at("description"));
    if (!about.empty())
      std::printf("%s%s%s\n", indent, units.empty() ? "" : (units + ": ").c_str(), about.c_str());
    if (!f.at("items").is_null())
      std::printf("%sitems: %s\n", indent, paramItemsText(f.at("items")).c_str());
  }
}

// One parameter in full, a line per fact.
void printOne(const Row& r) {
  const Json& f = r.facts;
  const auto line = [](const char* label, const std::string& value) {
    if (!value.empty()) std::printf("  %-13s %s\n", label, value.c_str());
  };
  std::printf("%s\n", text(f.at("name")).c_str());
  line("what it does", text(f.at("description")));
  line("kind", text(f.at("kind")) + " (" + text(f.at("class")) + ")");
  line("host index", f.at("index").dump());
  line("id", f.at("id").dump());
  line("units", text(f.at("units")));
  const Json& range = f.at("range");
  if (!range.is_null()) {
    const auto span = [](const Json& pair) { return pair[0].dump() + " to " + pair[1].dump(); };
    line("valid", span(range.at("valid")));
    if (range.contains("slider")) line("slider", span(range.at("slider")));
    if (range.contains("decimals")) line("decimals", range.at("decimals").dump());
  }
  if (!f.at("items").is_null()) {
    line("items", paramItemsText(f.at("items")));
    line("", "(--set takes an item's text or its number)");
  }
  line("default", cell(f.at("default"), f.at("items")));
  line("value", cell(r.value, f.at("items")));
  line("enabled", r.enabled ? "yes" : "no");
}

Json rowJson(const Row& r) {
  Json entry = r.facts;
  entry["value"] = r.value;
  entry["enabled"] = r.enabled;
  return entry;
}

struct ParamsArgs {
  std::optional<std::string> name;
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
      .positional(
          [&](const std::string& w) {
            if (a.name) throw usageError("more than one NAME: '" + *a.name + "' and '" + w + "'");
            a.name = w;
          },
          "NAME")
      .flag({"--json"},
            "JSON: an array of {index, id, name, class, kind, default, range,\n"
            "units, items, description, value, enabled}, one object with NAME",
            [&] { a.json = true; })
      .value({"--set"}, "\"NAME=VALUE\"", "a value, as 'dotscreen render' takes it (repeatable)",
             [&](const std::string& v) { a.sets.push_back(v); })
      .value({"--preset"}, "FILE.json", "values from a preset (repeatable; --set wins)",
             [&](const std::string& v) { a.presets.push_back(v); })
      .value(
          {"--size"}, "WxH", "the layer the values are for (default 1920x1080)",
          [&](const std::string& v) { std::tie(a.width, a.height) = parseSizeOption("--size", v); })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             [&](const std::string& v) { a.plugin = v; })
      .examples({"dotscreen params", "dotscreen params \"Dot Size\"",
                 "dotscreen params --json --set \"Enable Effector 1=on\" --size 1280x720"});
  if (!options.parse(words)) return std::nullopt;
  return a;
}

// A parameter by its exact name, group names included; a near miss is refused with the
// nearest names.
const ParamInfo& namedParam(const ParamTable& table, const std::string& name) {
  for (const ParamInfo& p : table.all())
    if (p.index > 0 && !p.name.empty() && p.name == name) return p;
  return table.find(name);
}

int listParams(const ParamsArgs& a) {
  EffectSession session(locatePlugin(a.plugin), nullptr);
  const ParamInfo* only = a.name ? &namedParam(session.table(), *a.name) : nullptr;
  ParamSettings values(session.table(), LayerSize{a.width, a.height});
  for (const std::string& preset : a.presets) loadPreset(preset, values);
  for (const std::string& set : a.sets) values.setFromText(set);
  session.configure(values, a.width, a.height, pfhost::Depth::Bits8);
  pfhost::EffectInstance& instance = session.instance();

  std::vector<Row> rows;
  for (const ParamInfo& param : session.table().all()) {
    if (param.index == 0 || (only != nullptr && &param != only)) continue;
    try {
      const Json value = param.def.param_type == PF_Param_LAYER
                             ? layerValue(values.layerOf(param))
                             : paramValue(instance.valueAt(param.index, 0));
      rows.push_back({paramFacts(param), value, instance.isEnabled(param.index)});
    } catch (const pfhost::CommandError& e) {
      throw failure(pfhost::describeCommandError("the effect failed to update its controls", e));
    }
  }
  if (a.json && only != nullptr) {
    std::fputs((rowJson(rows.front()).dump(2) + "\n").c_str(), stdout);
  } else if (a.json) {
    Json list = Json::array();
    for (const Row& r : rows) list.push_back(rowJson(r));
    std::fputs((list.dump(2) + "\n").c_str(), stdout);
  } else if (only != nullptr) {
    printOne(rows.front());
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
