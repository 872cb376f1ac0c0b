// The host's pixel operations one at a time on 1920 x 1080 worlds at the three depths, beside
// a copy of the same bytes: fill, exact, nearest and bilinear copies, a conversion to 8 bits
// (a plain copy from 8), layer resampling, and the in-front transfer of a default frame's dot
// layer through an opaque mask. bytes_per_second counts the destination's bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <type_traits>

#include "../../tests/support/DefaultParams.h"
#include "Transfer.h"
#include "World.h"
#include "halftone/DotLayout.h"

using namespace dotscreen::raster;
using namespace dotscreen::halftone;

namespace {

using pfhost::Depth;
using pfhost::World;
namespace transfer = pfhost::transfer;

constexpr A_long kWidth = 1920, kHeight = 1080;

template <class Each>
void withDepth(Depth depth, Each&& each) {
  switch (depth) {
    case Depth::Bits8: return each(std::type_identity<AEUtil::Pixel8>{});
    case Depth::Bits16: return each(std::type_identity<AEUtil::Pixel16>{});
    case Depth::Bits32: return each(std::type_identity<AEUtil::Pixel32>{});
  }
}

Depth depthOf(const benchmark::State& state) { return static_cast<Depth>(state.range(0)); }

// An opaque picture with varied colours.
World picture(Depth depth) {
  World world(kWidth, kHeight, depth);
  withDepth(depth, [&]<class P>(std::type_identity<P>) {
    using Traits = AEUtil::PixelTraits<P>;
    using Channel = typename Traits::Channel;
    const auto channel = [](A_long v) {
      if constexpr (Traits::kIsFloat) {
        return static_cast<Channel>(static_cast<float>(v % 256) / 255.0f);
      } else {
        return static_cast<Channel>((v % 256) * Traits::kFull / 255);
      }
    };
    for (A_long y = 0; y < kHeight; ++y)
      for (A_long x = 0; x < kWidth; ++x)
        world.at<P>(x, y) = {channel(255), channel(x), channel(y), channel(x + y)};
  });
  return world;
}

// The default frame's dots, drawn by the effect's own layout.
World dotLayer(Depth depth) {
  World layer(kWidth, kHeight, depth);
  withDepth(depth, [&]<class P>(std::type_identity<P>) {
    DotCanvas<P> canvas(layer.effectWorld());
    runDotLayout<P>(defaultParams(kWidth, kHeight), nullptr, canvas);
  });
  return layer;
}

void bytesOf(benchmark::State& state, const World& world) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(world.width()) *
                          world.height() *
                          static_cast<std::int64_t>(pfhost::pixelSizeOf(world.depth())));
}

void BM_memcpy(benchmark::State& state) {
  const World src = picture(depthOf(state));
  World dst(kWidth, kHeight, src.depth());
  const std::size_t bytes = static_cast<std::size_t>(src.effectWorld().rowbytes) * kHeight;
  for (auto _ : state) {
    std::memcpy(dst.effectWorld().data, src.effectWorld().data, bytes);
    benchmark::ClobberMemory();
  }
  bytesOf(state, dst);
}

void BM_fill(benchmark::State& state) {
  World dst(kWidth, kHeight, depthOf(state));
  for (auto _ : state) {
    transfer::fill(PF_Pixel{255, 10, 20, 30}, nullptr, dst.effectWorld());
    benchmark::ClobberMemory();
  }
  bytesOf(state, dst);
}

void copyWith(benchmark::State& state, A_long width, A_long height, Depth to,
              transfer::Filter filter) {
  const World src = picture(depthOf(state));
  World dst(width, height, to);
  for (auto _ : state) {
    transfer::copy(src.effectWorld(), dst.effectWorld(), nullptr, nullptr, filter);
    benchmark::ClobberMemory();
  }
  bytesOf(state, dst);
}

void BM_copyExact(benchmark::State& state) {
  copyWith(state, kWidth, kHeight, depthOf(state), transfer::Filter::Bilinear);
}
void BM_copyNearestHalf(benchmark::State& state) {
  copyWith(state, kWidth / 2, kHeight / 2, depthOf(state), transfer::Filter::Nearest);
}
void BM_copyBilinearHalf(benchmark::State& state) {
  copyWith(state, kWidth / 2, kHeight / 2, depthOf(state), transfer::Filter::Bilinear);
}
void BM_convertTo8(benchmark::State& state) {
  copyWith(state, kWidth, kHeight, Depth::Bits8, transfer::Filter::Nearest);
}

void BM_resample(benchmark::State& state) {
  const World src = picture(depthOf(state));
  for (auto _ : state)
    benchmark::DoNotOptimize(transfer::resample(src.effectWorld(), kWidth, kHeight, src.depth()));
  bytesOf(state, src);
}

// The effect's composite: a layer in front of the picture, masked by the picture.
void transferOf(benchmark::State& state, const World& dots) {
  const World input = picture(depthOf(state));
  World out = input;
  PF_MaskWorld mask{};
  mask.mask = input.effectWorld();
  const PF_CompositeMode inFront{PF_Xfer_IN_FRONT, 0, 255, false, 32768};
  for (auto _ : state) {
    state.PauseTiming();
    out = input;
    state.ResumeTiming();
    transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, dots.effectWorld(), inFront, &mask, 0, 0,
                           out.effectWorld());
    benchmark::ClobberMemory();
  }
  bytesOf(state, out);
}

// The default frame's dot layer.
void BM_transferDots(benchmark::State& state) { transferOf(state, dotLayer(depthOf(state))); }

// Layers at either end: nothing to composite, everything opaque, everything half covered.
void BM_transferClear(benchmark::State& state) {
  transferOf(state, World(kWidth, kHeight, depthOf(state)));
}
void BM_transferOpaque(benchmark::State& state) {
  World layer = picture(depthOf(state));
  transfer::fill(PF_Pixel{255, 200, 100, 50}, nullptr, layer.effectWorld());
  transferOf(state, layer);
}
void BM_transferHalf(benchmark::State& state) {
  World layer = picture(depthOf(state));
  transfer::fill(PF_Pixel{128, 200, 100, 50}, nullptr, layer.effectWorld());
  transferOf(state, layer);
}

void depths(benchmark::internal::Benchmark* b) {
  b->ArgName("bits")->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_memcpy)->Apply(depths);
BENCHMARK(BM_fill)->Apply(depths);
BENCHMARK(BM_copyExact)->Apply(depths);
BENCHMARK(BM_copyNearestHalf)->Apply(depths);
BENCHMARK(BM_copyBilinearHalf)->Apply(depths);
BENCHMARK(BM_convertTo8)->Apply(depths);
BENCHMARK(BM_resample)->Apply(depths);
BENCHMARK(BM_transferDots)->Apply(depths);
BENCHMARK(BM_transferClear)->Apply(depths);
BENCHMARK(BM_transferOpaque)->Apply(depths);
BENCHMARK(BM_transferHalf)->Apply(depths);

BENCHMARK_MAIN();
