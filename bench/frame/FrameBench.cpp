// A whole frame through the host library and the effect's smart render, against the same
// frame's dot layout and drawing alone and one copy of the frame's bytes.
//
//   frame_bench [--plugin PATH] [--only WORKLOAD] [--depth 8|16|32] [--threads N]
//               [--system-malloc]
//
// --threads N times only that many threads (1 gives the table alone), for a profile of one.
// The allocator keeps freed memory as the dotscreen command has it do, so that frame-sized
// buffers are reused rather than mapped and cleared by the kernel anew for every frame;
// --system-malloc leaves the allocator as it starts.
// Prints a table per workload and depth at one thread, then one line each at 1, 2, 4 and 8
// threads (the figures at one thread are the table's):
//   frame <workload> <depth> threads=<n> frame_ms=<x> dots_ms=<y> memcpy_ms=<z>
// Every figure is the median of timed runs after one warm-up run.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "../../tests/support/DefaultParams.h"
#include "EffectInstance.h"
#include "Host.h"
#include "HostError.h"
#include "PluginModule.h"
#include "World.h"
#include "halftone/BandedDrawing.h"
#include "halftone/DotLayout.h"

using namespace dotscreen::params;
using namespace dotscreen::raster;
using namespace dotscreen::halftone;

namespace {

using pfhost::Depth;
using pfhost::ParamValue;
using pfhost::World;

// Host indices of the parameters the workloads set.
enum Param : A_long {
  kDotSize = 3,
  kDotDistanceX = 9,
  kDotDistanceY = 10,
  kRandomSize = 23,
  kRandomOpacity = 26,
  kEnableEffector1 = 34,
  kCustomMapLayer1 = 40,
};

// One frame to render: the effect's parameters as host values and as the layout reads them.
struct Workload {
  const char* name;
  A_long width, height;
  double dotSize, distance, randomSize, randomOpacity;
  bool effector;  // the first effector on, radial, with a map layer present
};

// The frames of the rasterizer and layout benchmarks: the default frame in HD and 4K, dense
// dots with an effector, and large dots on the same grid pitch as the rasterizer's.
constexpr Workload kWorkloads[] = {
    {"default1080", 1920, 1080, 10.0, 20.0, 0.0, 0.0, false},
    {"default4k", 3840, 2160, 10.0, 20.0, 0.0, 0.0, false},
    {"dense4k", 3840, 2160, 6.0, 2.0, 0.3, 0.3, true},
    {"large1080", 1920, 1080, 200.0, 20.0, 0.0, 0.0, false},
};

constexpr Depth kDepths[] = {Depth::Bits8, Depth::Bits16, Depth::Bits32};

template <class Each>
void withDepth(Depth depth, Each&& each) {
  switch (depth) {
    case Depth::Bits8: return each(std::type_identity<AEUtil::Pixel8>{});
    case Depth::Bits16: return each(std::type_identity<AEUtil::Pixel16>{});
    case Depth::Bits32: return each(std::type_identity<AEUtil::Pixel32>{});
  }
}

// Median milliseconds of `run` over at least five runs and about half a second.
double medianMs(const std::function<void()>& run) {
  using Clock = std::chrono::steady_clock;
  run();
  std::vector<double> times;
  const auto start = Clock::now();
  while (times.size() < 5 ||
         (times.size() < 200 && Clock::now() - start < std::chrono::milliseconds(500))) {
    const auto t0 = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// An opaque seeded picture at `depth`, as a decoded video frame would be.
World inputFrame(A_long width, A_long height, Depth depth) {
  World world(width, height, depth);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(0, 31);
  withDepth(depth, [&]<class P>(std::type_identity<P>) {
    using Traits = AEUtil::PixelTraits<P>;
    auto channel = [](int v) {
      if constexpr (Traits::kIsFloat) {
        return static_cast<float>(v) / 255.0f;
      } else {
        return static_cast<typename Traits::Channel>(v * Traits::kFull / 255);
      }
    };
    for (A_long y = 0; y < height; ++y)
      for (A_long x = 0; x < width; ++x)
        world.at<P>(x, y) = {channel(255), channel((x * 255 / width + noise(rng)) % 256),
                             channel((y * 255 / height + noise(rng)) % 256),
                             channel(noise(rng) * 8)};
  });
  return world;
}

ParamBlock layoutParams(const Workload& w, PF_EffectWorld* mapLayer) {
  ParamBlock p = defaultParams(w.width, w.height);
  p.dotSize = w.dotSize;
  p.dotDistanceX = p.dotDistanceY = w.distance;
  p.randomSize = w.randomSize;
  p.randomOpacity = w.randomOpacity;
  if (w.effector) {
    p.effectors[0].enable = 1;
    p.effectors[0].customMapLayer = mapLayer;
  }
  return p;
}

// The layout and drawing of the frame's dots into a cleared dot layer, as layout_bench times it
// at one thread, and drawn in bands as the effect draws them at more.
double dotsMs(const Workload& w, Depth depth, A_long threads) {
  double ms = 0.0;
  withDepth(depth, [&]<class P>(std::type_identity<P>) {
    World layer(w.width, w.height, depth);
    World mapLayer(64, 64, depth);
    const ParamBlock params = layoutParams(w, &mapLayer.effectWorld());
    const std::size_t bytes =
        static_cast<std::size_t>(layer.effectWorld().rowbytes) * static_cast<std::size_t>(w.height);
    ms = medianMs([&] {
      std::memset(layer.effectWorld().data, 0, bytes);
      PF_Err err = PF_Err_NONE;
      if (threads == 1) {
        DotCanvas<P> canvas(layer.effectWorld());
        err = runDotLayout<P>(params, nullptr, canvas);
      } else {
        err = runDotLayout<P>(params, nullptr, layer.effectWorld(), threads);
      }
      if (err != PF_Err_NONE) throw pfhost::HostError("the dot layout failed");
    });
  });
  return ms;
}

double memcpyMs(const Workload& w, Depth depth) {
  const std::size_t bytes =
      static_cast<std::size_t>(w.width) * w.height * pfhost::pixelSizeOf(depth);
  std::vector<std::uint8_t> from(bytes, 1), to(bytes, 0);
  return medianMs([&] {
    std::memcpy(to.data(), from.data(), bytes);
    asm volatile("" : : "r"(to.data()) : "memory");
  });
}

double frameMs(pfhost::Host& host, const Workload& w, Depth depth, A_long threads) {
  auto instance = host.createInstance(w.width, w.height);
  instance->setValue(kDotSize, ParamValue::floatSlider(w.dotSize));
  instance->setValue(kDotDistanceX, ParamValue::floatSlider(w.distance));
  instance->setValue(kDotDistanceY, ParamValue::floatSlider(w.distance));
  instance->setValue(kRandomSize, ParamValue::floatSlider(w.randomSize));
  instance->setValue(kRandomOpacity, ParamValue::floatSlider(w.randomOpacity));
  if (w.effector) {
    instance->setValue(kEnableEffector1, ParamValue::checkbox(true));
    instance->setLayer(kCustomMapLayer1, std::make_shared<World>(64, 64, Depth::Bits8));
  }
  const World input = inputFrame(w.width, w.height, depth);
  pfhost::RenderRequest request;
  request.depth = depth;
  request.path = pfhost::RenderPath::Smart;
  request.input = &input;
  request.threads = threads;
  return medianMs([&] {
    World out = instance->render(request);
    asm volatile("" : : "r"(out.effectWorld().data) : "memory");
  });
}

struct Row {
  const char* workload;
  int depth;
  A_long threads;
  double frame, dots, memcpy;
};

constexpr A_long kMoreThreads[] = {2, 4, 8};

}  // namespace

int main(int argc, char** argv) {
  std::string pluginPath = std::string(DOTSCREEN_BINARY_DIR) + "/lib/libdotscreen.so";
  std::string only;
  int onlyDepth = 0;
  bool systemMalloc = false;
  A_long onlyThreads = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc) {
      pluginPath = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "8") == 0 || std::strcmp(argv[i + 1], "16") == 0 ||
                std::strcmp(argv[i + 1], "32") == 0)) {
      onlyDepth = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc &&
               std::atoi(argv[i + 1]) > 0) {
      onlyThreads = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--system-malloc") == 0) {
      systemMalloc = true;
    } else {
      std::fprintf(stderr,
                   "frame_bench: unknown option '%s' (accepted: --plugin PATH, --only WORKLOAD, "
                   "--depth 8, 16 or 32, --threads N above 0, --system-malloc)\n",
                   argv[i]);
      return 1;
    }
  }
  if (!only.empty() && std::none_of(std::begin(kWorkloads), std::end(kWorkloads),
                                    [&](const Workload& w) { return only == w.name; })) {
    std::string names;
    for (const Workload& w : kWorkloads) names += std::string(names.empty() ? "" : ", ") + w.name;
    std::fprintf(stderr, "frame_bench: unknown workload '%s' (accepted: %s)\n", only.c_str(),
                 names.c_str());
    return 1;
  }
  if (!systemMalloc) {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
  }
  try {
    pfhost::Host host(pfhost::PluginModule::load(pluginPath));
    std::vector<Row> rows;
    std::printf("%-12s %5s %10s %10s %10s %18s\n", "workload", "depth", "frame_ms", "dots_ms",
                "memcpy_ms", "(frame-dots)/copy");
    for (const Workload& w : kWorkloads) {
      if (!only.empty() && only != w.name) continue;
      for (Depth depth : kDepths) {
        if (onlyDepth != 0 && static_cast<int>(depth) != onlyDepth) continue;
        const double copy = memcpyMs(w, depth);
        if (onlyThreads > 1) {
          rows.push_back(Row{w.name, static_cast<int>(depth), onlyThreads,
                             frameMs(host, w, depth, onlyThreads), dotsMs(w, depth, onlyThreads),
                             copy});
          continue;
        }
        const Row row{
            w.name, static_cast<int>(depth), 1, frameMs(host, w, depth, 1), dotsMs(w, depth, 1),
            copy};
        std::printf("%-12s %5d %10.3f %10.3f %10.3f %18.2f\n", row.workload, row.depth, row.frame,
                    row.dots, row.memcpy, (row.frame - row.dots) / row.memcpy);
        std::fflush(stdout);
        rows.push_back(row);
        if (onlyThreads == 1) continue;
        for (const A_long threads : kMoreThreads) {
          rows.push_back(Row{w.name, row.depth, threads, frameMs(host, w, depth, threads),
                             dotsMs(w, depth, threads), copy});
        }
      }
    }
    for (const Row& row : rows)
      std::printf("frame %s %dbit threads=%d frame_ms=%.3f dots_ms=%.3f memcpy_ms=%.3f\n",
                  row.workload, row.depth, static_cast<int>(row.threads), row.frame, row.dots,
                  row.memcpy);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frame_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
