// Parameters, rebuilds and renders of one frei0r instance.
#include "PluginInstance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#include "Flattening.h"
#include "InterleavedRows.h"
#include "PresetOrProject.h"
#include "UserError.h"
#include "VideoPipe.h"
#include "WorkerPool.h"

namespace f0r {

namespace {

// frei0r's RGBA8888: red, green, blue, alpha bytes, straight alpha, rows packed.
constexpr pfhost::InterleavedLayout kRgba{4, 3};

int renderThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// Frame-sized row conversions are split into this many bands at most, on kept threads: one core
// does not reach the memory's speed, and more bands gain nothing.
constexpr int kConversionBands = 4;
constexpr int kMinBandRows = 64;

// Calls `rows(first, count)` for bands of rows that together cover 0..height-1, the first on the
// calling thread and the others on kept threads; a band's failure is rethrown after every band is
// done.
template <class Rows>
void inBands(int height, const Rows& rows) {
  const int bands = std::clamp(height / kMinBandRows, 1, kConversionBands);
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(bands));
  const auto band = [&](int b) {
    const int first = height * b / bands;
    try {
      rows(first, height * (b + 1) / bands - first);
    } catch (...) {
      failures[static_cast<std::size_t>(b)] = std::current_exception();
    }
  };
  AEUtil::WorkerPool::shared().run(static_cast<std::size_t>(bands),
                                   [&](std::size_t b) { band(static_cast<int>(b)); });
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

PluginInstance::PluginInstance(std::shared_ptr<const LoadedEffect> loaded, int frameWidth,
                               int frameHeight)
    : effect(std::move(loaded)),
      width(frameWidth),
      height(frameHeight),
      input(frameWidth, frameHeight, pfhost::Depth::Bits8, pfhost::UnsetPixels{}) {
  for (const PluginParam& p : effect->params().all()) defaults.push_back(p.defaultValue());
  values = defaults;
}

PluginInstance::~PluginInstance() = default;

void PluginInstance::setParam(int index, const void* value) {
  const PluginParam* p = effect->params().at(index);
  if (p == nullptr || value == nullptr) return;
  HostValue v = p->read(value);
  auto& held = values[static_cast<std::size_t>(index)];
  // Hosts that animate parameters (MLT) set every one before every frame: only a change
  // makes the instance again.
  if (p->same(v, held)) return;
  held = std::move(v);
  stale = true;
}

void PluginInstance::getParam(int index, void* value) const {
  const PluginParam* p = effect->params().at(index);
  if (p == nullptr || value == nullptr) return;
  p->write(values[static_cast<std::size_t>(index)], value);
}

void PluginInstance::rebuild() {
  stale = false;
  faulted = false;
  instance.reset();
  try {
    const auto& params = effect->params().all();
    frameRate = PluginParam::parseFrameRate(values[PluginParamList::kFrameRate].text);
    // Points in presets may be in percent of the frame.
    frontend::ParamSettings settings(effect->session().table(), frontend::LayerSize{width, height});
    frontend::SettingsFileExtras extras;
    if (const std::string& preset = values[PluginParamList::kPreset].text; !preset.empty())
      extras = frontend::loadPresetOrProject(preset, effect->host(), settings, width, height);
    paper = extras.background;
    for (std::size_t i = PluginParamList::kFrameRate + 1; i < params.size(); ++i) {
      if (!params[i].same(values[i], defaults[i]))
        params[i].apply(values[i], settings, width, height);
    }
    instance =
        effect->session().makeInstance(settings, width, height, pfhost::Depth::Bits8,
                                       extras.sequenceData ? &*extras.sequenceData : nullptr);
  } catch (const std::exception& e) {
    faulted = true;
    report(e.what());
  }
}

void PluginInstance::update(double time, TimeUnit unit, const std::uint32_t* in,
                            std::uint32_t* out) {
  if (in == nullptr || out == nullptr) return;
  if (stale) rebuild();
  const int frame = clock.frameAt(time, unit, frameRate);
  if (faulted) return passThrough(in, out);
  try {
    render(frame, in, out);
  } catch (const std::exception& e) {
    report(e.what());
    passThrough(in, out);
  }
}

void PluginInstance::render(int frame, const std::uint32_t* in, std::uint32_t* out) {
  const auto rowChannels = static_cast<std::size_t>(width) * 4;
  const auto* from = reinterpret_cast<const std::uint8_t*>(in);
  inBands(height, [&](int first, int count) {
    pfhost::rowsIntoWorld(from + first * rowChannels, rowChannels, kRgba, input, first, count,
                          pfhost::ChannelRoute::Direct);
  });
  frontend::RenderSettings settings;
  settings.depth = pfhost::Depth::Bits8;
  settings.path = pfhost::RenderPath::Smart;
  std::tie(settings.fpsNum, settings.fpsDen) = frontend::frameRateRational(frameRate);
  settings.threads = renderThreads();
  pfhost::World output = effect->session().render(*instance, input, frame, settings);
  // A look printed on paper, as the command writes it.
  if (paper) output = frontend::flattenedOver(output, *paper);
  auto* to = reinterpret_cast<std::uint8_t*>(out);
  inBands(height, [&](int first, int count) {
    pfhost::rowsFromWorld(output, first, count, to + first * rowChannels, rowChannels, 4);
  });
}

void PluginInstance::passThrough(const std::uint32_t* in, std::uint32_t* out) const {
  if (in != out)
    std::memcpy(out, in, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

void PluginInstance::report(const std::string& message) {
  if (!reported.insert(message).second) return;
  std::fprintf(stderr, "dotscreen (frei0r): %s; frames pass through unchanged\n", message.c_str());
}

}  // namespace f0r
