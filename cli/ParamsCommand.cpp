// dotscreen params: builds the parameter list, registers it with a small in-process host that
// records each definition, and prints what the host was given.
#include "ParamsCommand.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "PF_Blocks.h"
#include "params/ParamRegistry.h"
#include "params/ParameterList.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "usage: dotscreen params [--json]\n"
    "\n"
    "Lists the effect's parameters in host order: host index, id, name, descriptor class and\n"
    "built-in default (sliders and popups as numbers, angles in degrees, points in percent of\n"
    "the layer, colours as [r, g, b]).\n"
    "\n"
    "  --json   print a JSON array of {index, id, name, class, default}\n"
    "  --help   show this text\n";

// Records what parameter setup hands to add_param, as a host would.
struct ListingHost {
  std::vector<PF_ParamDef> added;

  static PF_Err addParam(PF_ProgPtr ref, PF_ParamIndex, PF_ParamDefPtr def) {
    reinterpret_cast<ListingHost*>(ref)->added.push_back(*def);
    return PF_Err_NONE;
  }
  static A_char* copyText(A_char* dest, const A_char* src) {
    std::size_t n = std::strlen(src);
    if (n > PF_MAX_EFFECT_PARAM_NAME_LEN) n = PF_MAX_EFFECT_PARAM_NAME_LEN;
    std::memcpy(dest, src, n);
    dest[n] = '\0';
    return dest;
  }
};

// Shortest text that reads back as the same number, independent of the locale.
std::string number(double v) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

std::string fixedNumber(PF_Fixed v) { return number(v / 65536.0); }

// The default as registered; null for parameters without a value of their own.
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
    case PF_Param_COLOR:
      return "[" + std::to_string(u.cd.dephault.red) + ", " + std::to_string(u.cd.dephault.green) +
             ", " + std::to_string(u.cd.dephault.blue) + "]";
    default: return "null";
  }
}

std::string jsonString(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

struct Row {
  int index;
  int id;
  const char* name;
  const char* className;
  std::string dflt;
};

void printTable(const std::vector<Row>& rows) {
  std::printf("%5s %5s  %-24s %-21s %s\n", "index", "id", "name", "class", "default");
  for (const Row& r : rows) {
    std::printf("%5d %5d  %-24s %-21s %s\n", r.index, r.id, r.name, r.className,
                r.dflt == "null" ? "-" : r.dflt.c_str());
  }
}

void printJson(const std::vector<Row>& rows) {
  std::string out = "[\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    out += "  {\"index\": " + std::to_string(r.index) + ", \"id\": " + std::to_string(r.id) +
           ", \"name\": " + jsonString(r.name) + ", \"class\": " + jsonString(r.className) +
           ", \"default\": " + r.dflt + "}";
    out += i + 1 < rows.size() ? ",\n" : "\n";
  }
  out += "]\n";
  std::fputs(out.c_str(), stdout);
}

}  // namespace

int runParamsCommand(const std::vector<std::string>& args) {
  bool json = false;
  for (const std::string& arg : args) {
    if (arg == "--json") {
      json = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      const char* what = !arg.empty() && arg[0] == '-' ? "unknown option" : "unexpected argument";
      std::cerr << "dotscreen params: " << what << " '" << arg
                << "' (accepted: --json, --help)\n";
      return 2;
    }
  }

  ParamRegistry& registry = ParamRegistry::instance();
  if (registry.count() == 0) buildParameterList();

  ListingHost host;
  PF_UtilCallbacks utils{};
  utils.ansi.strcpy = ListingHost::copyText;
  PF_InData in{};
  in.utils = &utils;
  in.inter.add_param = ListingHost::addParam;
  in.effect_ref = reinterpret_cast<PF_ProgPtr>(&host);

  std::vector<Row> rows;
  PF_Err err = registry.forEachInHostOrder([&](BaseParam& p) {
    // No settings file: the listing shows the built-in defaults.
    PF_Err added = p.addToHost(&in, p.id, nullptr);
    if (added == PF_Err_NONE) {
      rows.push_back(
          {p.hostIndex, p.id, p.name, p.className(), describeDefault(host.added.back())});
    }
    return added;
  });
  if (err != PF_Err_NONE) {
    std::cerr << "dotscreen params: registering parameter " << rows.size() + 1
              << " failed with error " << err << "\n";
    return 1;
  }
  if (json) {
    printJson(rows);
  } else {
    printTable(rows);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace cli
