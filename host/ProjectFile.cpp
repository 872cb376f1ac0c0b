// Project files: capturing and restoring an instance, and the text form.
//
// The text form is UTF-8, one record a line; words are separated by spaces, texts are in
// double quotes (with \" \\ and \n escapes), blank lines and lines starting with # are skipped:
//
//   dotscreen-project 1                  the format and its version; the first line
//   effect "PF DOTSCREEN"                the effect's match name
//   layer-size 1920 1080                 the layer that point values are pixels of
//   param 3 3 float "Dot Size" 10        index, disk id, kind, name, value
//   key 48 float 20                      a keyframe of the param above: frame, kind, value
//   layer 16 file "/photos/mask.png"     a layer parameter: none, input or file "PATH"
//   sequence 71657370...                 the flat sequence data in hexadecimal (may be empty)
//   end                                  the last line: a file without it is incomplete
//
// Values by kind: slider, popup (1-based item) and checkbox (0 or 1) an integer; float a
// decimal number; angle and point the raw 16.16 fixed-point integers (degrees; x y in layer
// pixels), so that they read back to the same bits; color four integers a r g b, 0 to 255.
#include "ProjectFile.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "HostError.h"

namespace pfhost {

namespace {

constexpr const char* kMagic = "dotscreen-project";
constexpr int kFormatVersion = 1;

struct KindName {
  PF_ParamType type;
  const char* word;
};
constexpr KindName kKinds[] = {
    {PF_Param_SLIDER, "slider"},      {PF_Param_POPUP, "popup"}, {PF_Param_CHECKBOX, "checkbox"},
    {PF_Param_FLOAT_SLIDER, "float"}, {PF_Param_ANGLE, "angle"}, {PF_Param_POINT, "point"},
    {PF_Param_COLOR, "color"},
};

const char* kindWord(PF_ParamType type) {
  for (const KindName& k : kKinds)
    if (k.type == type) return k.word;
  return nullptr;
}

ParamValue valueOf(PF_ParamType type, const PF_ParamDefUnion& u) {
  switch (type) {
    case PF_Param_SLIDER: return ParamValue::slider(u.sd.value);
    case PF_Param_POPUP: return ParamValue::popup(u.pd.value);
    case PF_Param_CHECKBOX: return ParamValue::checkbox(u.bd.value != 0);
    case PF_Param_FLOAT_SLIDER: return ParamValue::floatSlider(u.fs_d.value);
    case PF_Param_ANGLE: return ParamValue::angle(u.ad.value);
    case PF_Param_POINT: return ParamValue::point(u.td.x_value, u.td.y_value);
    default: return ParamValue::color(u.cd.value);
  }
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string number(double v) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

std::string valueText(const ParamValue& v) {
  std::string text = kindWord(v.type);
  switch (v.type) {
    case PF_Param_FLOAT_SLIDER: return text + " " + number(v.real);
    case PF_Param_ANGLE: return text + " " + std::to_string(v.x);
    case PF_Param_POINT: return text + " " + std::to_string(v.x) + " " + std::to_string(v.y);
    case PF_Param_COLOR:
      return text + " " + std::to_string(v.pixel.alpha) + " " + std::to_string(v.pixel.red) + " " +
             std::to_string(v.pixel.green) + " " + std::to_string(v.pixel.blue);
    default: return text + " " + std::to_string(v.integer);
  }
}

// One line's words; a quoted word keeps its spaces.
struct Word {
  std::string text;
  bool quoted = false;
};

class LineReader {
 public:
  LineReader(const std::string& file, int number, std::vector<Word> lineWords)
      : where(file), line(number), words(std::move(lineWords)) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw HostError("project " + where + ": line " + std::to_string(line) + ": " + what);
  }
  bool done() const { return pos >= words.size(); }
  const std::string& word(const char* what) {
    if (done() || words[pos].quoted) fail("expected " + std::string(what));
    return words[pos++].text;
  }
  std::string text(const char* what) {
    if (done() || !words[pos].quoted) fail("expected " + std::string(what) + " in double quotes");
    return words[pos++].text;
  }
  std::int64_t integer(const char* what, std::int64_t min, std::int64_t max) {
    const std::string& w = word(what);
    std::int64_t v = 0;
    const auto [end, err] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (err != std::errc() || end != w.data() + w.size() || v < min || v > max)
      fail("bad " + std::string(what) + " '" + w + "' (give a whole number from " +
           std::to_string(min) + " to " + std::to_string(max) + ")");
    return v;
  }
  double real(const char* what) {
    const std::string& w = word(what);
    double v = 0;
    const auto [end, err] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (err != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
      fail("bad " + std::string(what) + " '" + w + "' (give a decimal number)");
    return v;
  }
  void end() const {
    if (!done()) fail("unexpected '" + words[pos].text + "' at the end of the line");
  }

  ParamValue value() { return value(word("a value kind")); }

  ParamValue value(const std::string& kind) {
    constexpr std::int64_t kMin = std::numeric_limits<A_long>::min();
    constexpr std::int64_t kMax = std::numeric_limits<A_long>::max();
    const auto fixed = [&](const char* what) {
      return static_cast<A_long>(integer(what, kMin, kMax));
    };
    const auto channel = [&](const char* what) {
      return static_cast<A_u_char>(integer(what, 0, 255));
    };
    if (kind == "slider") return ParamValue::slider(fixed("slider value"));
    if (kind == "popup") return ParamValue::popup(fixed("popup item"));
    if (kind == "checkbox") return ParamValue::checkbox(integer("checkbox value", 0, 1) != 0);
    if (kind == "float") return ParamValue::floatSlider(real("float value"));
    if (kind == "angle") return ParamValue::angle(fixed("angle (16.16 degrees)"));
    if (kind == "point") {
      const PF_Fixed x = fixed("point x (16.16 pixels)");
      return ParamValue::point(x, fixed("point y (16.16 pixels)"));
    }
    if (kind == "color") {
      PF_Pixel p{};
      p.alpha = channel("colour alpha");
      p.red = channel("colour red");
      p.green = channel("colour green");
      p.blue = channel("colour blue");
      return ParamValue::color(p);
    }
    fail("unknown value kind '" + kind +
         "' (accepted: slider, popup, checkbox, float, angle, point, color)");
  }

 private:
  const std::string& where;
  int line;
  std::vector<Word> words;
  std::size_t pos = 0;
};

std::vector<Word> splitWords(const std::string& line,
                             const std::function<void(const std::string&)>& fail) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    Word w;
    if (line[i] == '"') {
      w.quoted = true;
      for (++i;; ++i) {
        if (i >= line.size()) fail("a text has no closing double quote");
        if (line[i] == '"') break;
        if (line[i] == '\\') {
          if (++i >= line.size()) fail("a text has no closing double quote");
          if (line[i] == 'n')
            w.text += '\n';
          else if (line[i] == '"' || line[i] == '\\')
            w.text += line[i];
          else
            fail(std::string("unknown escape '\\") + line[i] + "' (accepted: \\\" \\\\ \\n)");
          continue;
        }
        w.text += line[i];
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        w.text += line[i++];
    }
    words.push_back(std::move(w));
  }
  return words;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string typeName(const PF_ParamDef& def) {
  if (const char* word = kindWord(def.param_type)) return word;
  return def.param_type == PF_Param_LAYER ? "layer" : "parameter without a value";
}

}  // namespace

Project captureProject(const Host& host, EffectInstance& instance,
                       std::map<A_long, LayerAssignment> layers) {
  Project project;
  project.matchName = host.module().info().matchName;
  project.width = instance.width();
  project.height = instance.height();
  project.sequenceData = instance.flatten();
  for (std::size_t i = 1; i < instance.paramCount(); ++i) {
    const ParamTrack track = instance.trackAt(static_cast<A_long>(i));
    const PF_ParamDef& def = track.definition();
    if (kindWord(def.param_type) == nullptr) continue;
    ProjectParam param;
    param.index = static_cast<A_long>(i);
    param.id = def.uu.id;
    param.name.assign(def.name, strnlen(def.name, sizeof def.name));
    param.value = valueOf(def.param_type, def.u);
    for (const auto& [frame, u] : track.keyframes())
      param.keyframes.emplace(frame, valueOf(def.param_type, u));
    project.params.push_back(std::move(param));
  }
  project.layers = std::move(layers);
  return project;
}

void checkProject(const Host& host, const Project& project, const std::string& where) {
  const std::string& ours = host.module().info().matchName;
  if (project.matchName != ours)
    throw HostError("project " + where + " is for the effect '" + project.matchName +
                    "', not for '" + ours + "'");
  const auto& defs = host.params();
  const auto mismatch = [&](A_long index, const std::string& what) {
    return HostError("project " + where + " does not fit this effect: parameter " +
                     std::to_string(index) + " " + what +
                     " (the project was saved with another version of the effect)");
  };
  for (const ProjectParam& p : project.params) {
    if (p.index < 1 || static_cast<std::size_t>(p.index) >= defs.size())
      throw mismatch(
          p.index, "does not exist (the effect has 1 to " + std::to_string(defs.size() - 1) + ")");
    const PF_ParamDef& def = defs[p.index];
    if (def.uu.id != p.id || def.param_type != p.value.type)
      throw mismatch(p.index, "is \"" + std::string(def.name) + "\" (id " +
                                  std::to_string(def.uu.id) + ", " + typeName(def) +
                                  "), the project has id " + std::to_string(p.id) + ", " +
                                  kindWord(p.value.type));
    for (const auto& [frame, key] : p.keyframes)
      if (key.type != p.value.type)
        throw mismatch(p.index, "has keyframes of another kind than its value");
  }
  for (const auto& [index, layer] : project.layers)
    if (index < 1 || static_cast<std::size_t>(index) >= defs.size() ||
        defs[index].param_type != PF_Param_LAYER)
      throw mismatch(index, "is not a layer parameter");
}

std::unique_ptr<EffectInstance> restoreProject(Host& host, const Project& project, A_long width,
                                               A_long height, const LayerLoader& loadLayer) {
  checkProject(host, project, "'" + project.matchName + "'");
  auto instance = host.restoreInstance(width, height, project.sequenceData);
  // Points keep their place relative to the layer when the layer has another size.
  const auto placed = [&](ParamValue v) {
    if (v.type == PF_Param_POINT && project.width > 0 && project.height > 0 &&
        (project.width != width || project.height != height)) {
      v.x = static_cast<PF_Fixed>(std::llround(static_cast<double>(v.x) * width / project.width));
      v.y = static_cast<PF_Fixed>(std::llround(static_cast<double>(v.y) * height / project.height));
    }
    return v;
  };
  for (const ProjectParam& p : project.params) {
    instance->setValue(p.index, placed(p.value));
    for (const auto& [frame, key] : p.keyframes) instance->setKeyframe(p.index, frame, placed(key));
  }
  for (const auto& [index, layer] : project.layers) {
    switch (layer.kind) {
      case LayerAssignment::Kind::Input: instance->useInputLayer(index); break;
      case LayerAssignment::Kind::None: instance->setLayer(index, nullptr); break;
      case LayerAssignment::Kind::File: instance->setLayer(index, loadLayer(layer.path)); break;
    }
  }
  return instance;
}

std::string formatProject(const Project& project) {
  std::ostringstream out;
  out << "# An effect instance: values, keyframes, layers and sequence data.\n";
  out << kMagic << ' ' << kFormatVersion << '\n';
  out << "effect " << quoted(project.matchName) << '\n';
  out << "layer-size " << project.width << ' ' << project.height << '\n';
  for (const ProjectParam& p : project.params) {
    const std::string value = valueText(p.value);
    const std::size_t space = value.find(' ');
    out << "param " << p.index << ' ' << p.id << ' ' << value.substr(0, space) << ' '
        << quoted(p.name) << value.substr(space) << '\n';
    for (const auto& [frame, key] : p.keyframes)
      out << "key " << number(frame) << ' ' << valueText(key) << '\n';
  }
  for (const auto& [index, layer] : project.layers) {
    out << "layer " << index << ' ';
    switch (layer.kind) {
      case LayerAssignment::Kind::None: out << "none"; break;
      case LayerAssignment::Kind::Input: out << "input"; break;
      case LayerAssignment::Kind::File: out << "file " << quoted(layer.path); break;
    }
    out << '\n';
  }
  out << "sequence" << (project.sequenceData.empty() ? "" : " ");
  static constexpr char kHex[] = "0123456789abcdef";
  for (const std::uint8_t byte : project.sequenceData) out << kHex[byte >> 4] << kHex[byte & 15];
  out << "\nend\n";
  return out.str();
}

Project parseProject(const std::string& text, const std::string& where) {
  Project project;
  bool header = false, effect = false, size = false, sequence = false, ended = false;
  ProjectParam* last = nullptr;
  std::istringstream in(text);
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    const auto failHere = [&](const std::string& what) {
      throw HostError("project " + where + ": line " + std::to_string(lineNumber) + ": " + what);
    };
    auto words = splitWords(line, failHere);
    if (words.empty() || (!words[0].quoted && words[0].text.starts_with("#"))) continue;
    if (ended) failHere("text after the 'end' line");
    LineReader r(where, lineNumber, std::move(words));
    const std::string record = r.word("a record name");
    if (!header) {
      if (record != kMagic)
        failHere("not a project file (it starts with '" + record + "', not '" + kMagic + "')");
      const auto version = r.integer("format version", 0, 1 << 30);
      if (version != kFormatVersion)
        failHere("format version " + std::to_string(version) +
                 " is not supported (this host reads " + std::to_string(kFormatVersion) + ")");
      header = true;
    } else if (record == "effect" && !effect) {
      project.matchName = r.text("the effect's match name");
      effect = true;
    } else if (record == "layer-size" && !size) {
      project.width = static_cast<A_long>(r.integer("layer width", 1, 32767));
      project.height = static_cast<A_long>(r.integer("layer height", 1, 32767));
      size = true;
    } else if (record == "param") {
      ProjectParam p;
      p.index = static_cast<A_long>(r.integer("parameter index", 1, 1 << 20));
      if (!project.params.empty() && p.index <= project.params.back().index)
        failHere("parameter " + std::to_string(p.index) + " is out of order or repeated");
      p.id = static_cast<A_long>(r.integer("parameter id", std::numeric_limits<A_long>::min(),
                                           std::numeric_limits<A_long>::max()));
      const std::string kind = r.word("a value kind");
      p.name = r.text("the parameter's name");
      p.value = r.value(kind);
      project.params.push_back(std::move(p));
      last = &project.params.back();
    } else if (record == "key") {
      if (last == nullptr) failHere("a keyframe before any 'param' line");
      const double frame = r.real("keyframe frame");
      const ParamValue key = r.value();
      if (key.type != last->value.type)
        failHere("a keyframe of another kind than parameter " + std::to_string(last->index));
      if (!last->keyframes.emplace(frame, key).second)
        failHere("a second keyframe at frame " + number(frame));
    } else if (record == "layer") {
      const auto index = static_cast<A_long>(r.integer("layer parameter index", 1, 1 << 20));
      const std::string kind = r.word("none, input or file");
      LayerAssignment layer;
      if (kind == "none") {
        layer.kind = LayerAssignment::Kind::None;
      } else if (kind == "input") {
        layer.kind = LayerAssignment::Kind::Input;
      } else if (kind == "file") {
        layer.kind = LayerAssignment::Kind::File;
        layer.path = r.text("the layer's file");
      } else {
        failHere("unknown layer '" + kind + "' (accepted: none, input, file \"PATH\")");
      }
      if (!project.layers.emplace(index, layer).second)
        failHere("layer parameter " + std::to_string(index) + " is given twice");
    } else if (record == "sequence" && !sequence) {
      const std::string hex = r.done() ? std::string() : r.word("hexadecimal bytes");
      if (hex.size() % 2 != 0) failHere("the sequence data has an odd number of hex digits");
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) failHere("the sequence data holds a character that is not hex");
        project.sequenceData.push_back(static_cast<std::uint8_t>(high * 16 + low));
      }
      sequence = true;
    } else if (record == "end") {
      ended = true;
    } else if (record == "effect" || record == "layer-size" || record == "sequence") {
      failHere("a second '" + record + "' line");
    } else {
      failHere("unknown record '" + record +
               "' (accepted: effect, layer-size, param, key, layer, sequence, end)");
    }
    r.end();
  }
  const auto missing = [&](const char* what) {
    throw HostError("project " + where + " is incomplete: it has no " + what);
  };
  if (!header) missing("'dotscreen-project' line (it is empty or not a project file)");
  if (!effect) missing("'effect' line");
  if (!size) missing("'layer-size' line");
  if (!sequence) missing("'sequence' line");
  if (!ended) missing("'end' line (it may have been cut short)");
  return project;
}

void writeProjectFile(const std::string& path, const Project& project) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path target(path);
  const std::filesystem::path temp =
      target.parent_path() / ("." + target.filename().string() + ".part-" +
                              std::to_string(::getpid()) + "-" + std::to_string(++counter));
  const std::string text = formatProject(project);
  bool written;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    written = static_cast<bool>(out.flush());
  }
  if (!written || std::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string reason = written ? std::strerror(errno) : "cannot write there";
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw HostError("cannot write project '" + path + "': " + reason +
                    " (check that its folder exists and is writable)");
  }
}

Project readProjectFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  if (!in || std::filesystem::is_directory(path, ec))
    throw HostError("cannot read project '" + path + "': " +
                    (std::filesystem::exists(path, ec) ? "not a readable file" : "no such file"));
  std::ostringstream text;
  text << in.rdbuf();
  return parseProject(text.str(), "'" + path + "'");
}

}  // namespace pfhost
