// One frame's dot layout and drawing into a dot layer of the frame's size, for the frames
// that stress the grid: the default frame, a dense 4K frame with an effector, far centres
// and a dot per pixel.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "../../tests/support/DefaultParams.h"
#include "halftone/DotLayout.h"

using namespace dotscreen::params;
using namespace dotscreen::raster;
using namespace dotscreen::halftone;

// Every allocation of the process is counted, to show that the dots cost no heap
// allocation of their own.
namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// malloc and free pair up here; GCC cannot see that the replacements match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using AEUtil::Pixel8;

PF_Fixed toFixed(double v) { return static_cast<PF_Fixed>(v * 65536.0); }

// A zeroed 8-bit world owned by the benchmark.
struct Layer {
  Layer(std::int32_t width, std::int32_t height)
      : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    world.data = pixels.data();
    world.width = width;
    world.height = height;
    world.rowbytes = width * static_cast<std::int32_t>(sizeof(Pixel8));
    world.world_flags = PF_WorldFlag_WRITEABLE;
    world.host_pixel_format = AEUtil::PixelTraits<Pixel8>::kFormat;
  }
  void clear() { std::memset(pixels.data(), 0, pixels.size() * sizeof(Pixel8)); }

  std::vector<Pixel8> pixels;
  PF_EffectWorld world{};
};

void runFrame(benchmark::State& state, const ParamBlock& params, std::int32_t width,
              std::int32_t height) {
  Layer layer(width, height);
  std::uint64_t dots = 0;
  {
    DotLayout<Pixel8> layout(params, nullptr, width, height);
    std::vector<DotRecord<Pixel8>> records;
    layout.layOutDots(records);
    dots = records.size();
  }
  const std::uint64_t before = allocations.load();
  for (auto _ : state) {
    layer.clear();
    DotCanvas<Pixel8> canvas(layer.world);
    benchmark::DoNotOptimize(runDotLayout(params, nullptr, canvas));
    benchmark::ClobberMemory();
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["dots"] = static_cast<double>(dots);
  state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / frames;
  state.counters["bytes/dot"] = sizeof(DotRecord<Pixel8>);
  state.counters["time/dot"] =
      benchmark::Counter(static_cast<double>(dots) * frames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

ParamBlock hd() { return defaultParams(1920, 1080); }

ParamBlock onePixelDots() {
  ParamBlock p = hd();
  p.dotSize = 1.0;
  p.dotDistanceX = p.dotDistanceY = 0.0;
  return p;
}

ParamBlock farFrom(ParamBlock p) {
  p.centerPosition = {toFixed(30000.0), toFixed(30000.0)};
  return p;
}

void BM_default(benchmark::State& state) { runFrame(state, hd(), 1920, 1080); }

void BM_dense4k(benchmark::State& state) {
  // A map layer that is present: the radial effector is active.
  static Layer mapLayer(64, 64);
  ParamBlock p = defaultParams(3840, 2160);
  p.dotSize = 6.0;
  p.dotDistanceX = p.dotDistanceY = 2.0;
  p.randomSize = 0.3;
  p.randomOpacity = 0.3;
  p.effectors[0].enable = 1;
  p.effectors[0].effectMap = 3;
  p.effectors[0].customMapLayer = &mapLayer.world;
  runFrame(state, p, 3840, 2160);
}

void BM_farcenter(benchmark::State& state) { runFrame(state, farFrom(hd()), 1920, 1080); }
void BM_step1(benchmark::State& state) { runFrame(state, onePixelDots(), 1920, 1080); }
void BM_farstep1(benchmark::State& state) { runFrame(state, farFrom(onePixelDots()), 1920, 1080); }

}  // namespace

BENCHMARK(BM_default)->Name("default")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dense4k)->Name("dense4k")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_farcenter)->Name("farcenter")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_step1)->Name("step1")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_farstep1)->Name("farstep1")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
