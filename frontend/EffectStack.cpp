// Stack files and stack renders.
#include "EffectStack.h"

#include <cctype>

#include "JsonDocument.h"
#include "LookLibrary.h"
#include "Preset.h"
#include "SolidLayer.h"
#include "UserError.h"

namespace frontend {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

PF_Pixel baseColor(const JsonDocument& doc, const Json& v) {
  const std::string& text = doc.string(v, "\"base\"");
  if (text == "none") return PF_Pixel{0, 0, 0, 0};
  const auto bad = [&] {
    doc.fail(v, "\"base\": bad colour '" + text + "' (give #RRGGBB, #AARRGGBB or \"none\")");
  };
  if (text.size() != 7 && text.size() != 9) bad();
  if (text[0] != '#') bad();
  A_u_char channels[4] = {255, 0, 0, 0};
  const std::size_t count = (text.size() - 1) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const int hi = hexValue(text[1 + 2 * i]);
    const int lo = hexValue(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) bad();
    channels[4 - count + i] = static_cast<A_u_char>(hi * 16 + lo);
  }
  return PF_Pixel{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

EffectStack loadStack(const std::filesystem::path& path, const ParamTable& table,
                      const LayerSize& layer) {
  const JsonDocument doc = JsonDocument::readFile(path, "stack");
  const Json& root = doc.object(doc.root(), "a stack");
  doc.onlyMembers(root, {"description", "base", "instances"});
  if (const Json* description = JsonDocument::find(root, "description"))
    doc.string(*description, "\"description\"");
  EffectStack stack;
  if (const Json* base = JsonDocument::find(root, "base")) stack.base = baseColor(doc, *base);
  const Json& instances = doc.array(doc.member(root, "instances"), "\"instances\"");
  if (instances.empty()) doc.fail(instances, "\"instances\": give at least one instance");
  for (const Json& entry : instances) {
    doc.object(entry, "an instance");
    doc.onlyMembers(entry, {"name", "look", "preset", "values", "keyframes", "combine"});
    StackEntry item{"instance " + std::to_string(stack.entries.size() + 1),
                    ParamSettings(table, layer), CombineMode::Normal};
    if (const Json* name = JsonDocument::find(entry, "name"))
      item.label += " (" + doc.string(*name, "\"name\"") + ")";
    if (const Json* look = JsonDocument::find(entry, "look")) {
      const std::string& name = doc.string(*look, "\"look\"");
      const std::filesystem::path file = [&] {
        try {
          return LookLibrary::installed().find(name).file;
        } catch (const UserError& e) {
          doc.fail(*look, e.what());
        }
      }();
      if (isStackFile(file)) doc.fail(*look, "\"look\": '" + name + "' is itself a stack");
      loadPreset(file, item.settings);
    }
    if (const Json* preset = JsonDocument::find(entry, "preset")) {
      const std::filesystem::path file =
          path.parent_path() / std::filesystem::path(doc.string(*preset, "\"preset\""));
      loadPreset(file, item.settings);
    }
    applyPreset(doc, entry, item.settings);
    if (const Json* combine = JsonDocument::find(entry, "combine")) {
      const std::string& text = doc.string(*combine, "\"combine\"");
      const auto mode = parseCombineMode(text);
      if (!mode)
        doc.fail(*combine, "\"combine\": unknown rule '" + text + "' (give normal or multiply)");
      item.combine = *mode;
    }
    stack.entries.push_back(std::move(item));
  }
  return stack;
}

bool isStackFile(const std::filesystem::path& path) {
  const JsonDocument doc = JsonDocument::readFile(path, "look");
  return doc.root().is_object() && doc.root().contains("instances");
}

StackRenderer::StackRenderer(EffectSession& session, const EffectStack& stack, std::int32_t width,
                             std::int32_t height, pfhost::Depth depth)
    : session_(&session), base_(stack.base) {
  for (const StackEntry& entry : stack.entries) {
    try {
      layers_.push_back(
          {session.makeInstance(entry.settings, width, height, depth), entry.combine});
    } catch (const UserError& e) {
      throw UserError(e.exitCode, entry.label + " of the stack: " + e.what());
    }
  }
}

pfhost::World StackRenderer::render(const pfhost::World& input, int frame,
                                    const RenderSettings& settings) const {
  std::optional<pfhost::World> result;
  for (const Layer& layer : layers_) {
    pfhost::World above = session_->render(*layer.instance, input, frame, settings);
    if (!result) result = SolidLayer{above.width(), above.height(), base_}.make(above.depth());
    combineOnto(*result, above, layer.combine);
  }
  return std::move(*result);
}

PF_OutFlags StackRenderer::queryDynamicFlags(int frame) const {
  PF_OutFlags flags = 0;
  for (const Layer& layer : layers_) flags |= layer.instance->queryDynamicFlags(frame);
  return flags;
}

}  // namespace frontend
