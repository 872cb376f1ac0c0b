// Dot rasterization speed: our rasterizer at the three depths against cairo and AGG at 8-bit.
//
//   raster_bench [--compare] [benchmark options]
//
// With --compare, cairo and AGG draw the same dot lists in the same run, and two lines per
// workload follow the table: "speedup_vs_cairo <workload> <cairo median / our median>" and
// "speedup_vs_agg <workload> <AGG median / our median>".
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AggPainter.h"
#include "CairoPainter.h"
#include "DotPainter.h"
#include "DotscreenPainter.h"

using namespace dotscreen::raster;
using namespace dotscreen::halftone;

namespace {

// The polygon our builders make for one dot of the workload, in outline coordinates.
std::vector<std::pair<double, double>> outlineOf(const Workload& w) {
  PF_EffectWorld empty{};
  DotCanvas<AEUtil::Pixel8> canvas(empty);
  drawDot(canvas, DotRecord<AEUtil::Pixel8>{-1.0, 0.0, 0.0, AEUtil::Pixel8{255, 255, 255, 255},
                                            w.size, w.size, 0.0, w.shape});
  std::vector<std::pair<double, double>> points;
  for (const OutlineVertex& v : canvas.rasterizer.vertices) points.emplace_back(v.x, v.y);
  return points;
}

using PainterFactory = std::unique_ptr<DotPainter> (*)(const Workload&);

void paint(benchmark::State& state, const Workload& w, PainterFactory make) {
  const std::vector<BenchDot> dots = makeDots(w);
  std::unique_ptr<DotPainter> painter = make(w);
  for (auto _ : state) {
    state.PauseTiming();
    painter->clear();
    state.ResumeTiming();
    painter->draw(dots);
    benchmark::ClobberMemory();
  }
  state.counters["dots"] = static_cast<double>(dots.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dots.size()));
}

template <class P>
std::unique_ptr<DotPainter> makeOurs(const Workload& w) {
  return std::make_unique<DotscreenPainter<P>>(w.width, w.height);
}

std::unique_ptr<DotPainter> makeCairo(const Workload& w) {
  return std::make_unique<CairoPainter>(w.width, w.height, outlineOf(w));
}

std::unique_ptr<DotPainter> makeAgg(const Workload& w) {
  return std::make_unique<AggPainter>(w.width, w.height, outlineOf(w));
}

// Keeps the median real time of every benchmark while the console shows the table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so that redirected output stays plain text.
  MedianReporter() : ConsoleReporter(isatty(1) != 0 ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") {
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

void registerAll(bool withPeers) {
  for (const Workload& w : workloads()) {
    const auto add = [&](const std::string& variant, PainterFactory make) {
      benchmark::RegisterBenchmark((w.name + "/" + variant).c_str(),
                                   [&w, make](benchmark::State& s) { paint(s, w, make); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    };
    add("8bit", &makeOurs<AEUtil::Pixel8>);
    add("16bit", &makeOurs<AEUtil::Pixel16>);
    add("float", &makeOurs<AEUtil::Pixel32>);
    if (withPeers) {
      add("cairo", &makeCairo);
      add("agg", &makeAgg);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool compare = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--compare") == 0) {
      compare = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  registerAll(compare);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (compare) {
    for (const Workload& w : workloads()) {
      const auto ours = reporter.medians.find(w.name + "/8bit");
      if (ours == reporter.medians.end()) continue;
      for (const char* peer : {"cairo", "agg"}) {
        const auto theirs = reporter.medians.find(w.name + "/" + peer);
        if (theirs == reporter.medians.end()) continue;
        std::printf("speedup_vs_%s %s %.2f\n", peer, w.name.c_str(), theirs->second / ours->second);
      }
    }
  }
  return 0;
}
