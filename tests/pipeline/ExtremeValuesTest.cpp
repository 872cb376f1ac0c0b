// Every slider, angle and point at the ends of what the command accepts, group by group, at
// every depth by both render paths: each frame must render (under the sanitizers: without an
// overflow, an out-of-bounds access or a hang).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "EffectInstance.h"
#include "Host.h"
#include "HostError.h"
#include "PixelTraits.h"
#include "PluginModule.h"
#include "World.h"
#include "params/PopupItems.h"

using namespace dotscreen::params;

namespace {

using pfhost::Depth;
using pfhost::ParamValue;
using pfhost::RenderPath;
using pfhost::World;

// Angles and point coordinates are 16.16 numbers: the command takes up to 32767 either way.
constexpr double kFixedLimit = 32767.0;

// Host indices of the choices that decide which group's values take effect.
enum Param : A_long {
  kDistanceBetween = 8,
  kMask = 15,
  kClearBackground = 18,
  kEffectorFirst = 33,  // each effector's group: its start, 29 parameters, its end
  kEffectorStride = 30,
};
// Offsets inside an effector's group from its start.
enum EffectorParam : A_long {
  kEnable = 1,
  kEffectMap = 6,
  kCustomMapLayer = 7,
  kFitToLayer = 8,
  kPickSourceColor = 9,
  kCenterDotToFront = 11,
  kAbsolute = 12,
  kColor = 25,
};

std::shared_ptr<pfhost::PluginModule> plugin() {
  static const auto module =
      pfhost::PluginModule::load(std::string(DOTSCREEN_BINARY_DIR) + "/lib/libdotscreen.so");
  return module;
}

PF_Fixed fixed(double v) { return static_cast<PF_Fixed>(v * 65536.0); }

// A layer whose brightness and alpha run across it, so a custom map weighs every dot
// differently and the source shows through.
World gradient(A_long width, A_long height, Depth depth) {
  World world(width, height, depth);
  pfhost::withPixelType(depth, [&]<class P>(std::type_identity<P>) {
    using Traits = AEUtil::PixelTraits<P>;
    const auto channel = [](double v) {
      return static_cast<typename Traits::Channel>(v * Traits::kFull);
    };
    for (A_long y = 0; y < height; ++y)
      for (A_long x = 0; x < width; ++x) {
        const double a = static_cast<double>(x) / (width - 1);
        const double b = static_cast<double>(y) / (height - 1);
        world.at<P>(x, y) = P{channel(a), channel(b), channel(1 - a), channel(a * b)};
      }
  });
  return world;
}

// The least or greatest value the parameter takes, or nothing for kinds without a range.
std::optional<ParamValue> extreme(const PF_ParamDef& def, bool greatest) {
  const double sign = greatest ? 1.0 : -1.0;
  switch (def.param_type) {
    case PF_Param_SLIDER:
      return ParamValue::slider(greatest ? def.u.sd.valid_max : def.u.sd.valid_min);
    case PF_Param_FLOAT_SLIDER:
      return ParamValue::floatSlider(greatest ? def.u.fs_d.valid_max : def.u.fs_d.valid_min);
    case PF_Param_ANGLE: return ParamValue::angle(fixed(sign * kFixedLimit));
    case PF_Param_POINT:
      return ParamValue::point(fixed(sign * kFixedLimit), fixed(sign * kFixedLimit));
    default: return std::nullopt;
  }
}

// A group of host indices [first, last] swept together, and the choices that make its values
// count.
struct Group {
  const char* what;
  A_long first, last;
  void (*choices)(pfhost::EffectInstance&);
};

// Effector n on, with everything it can do switched on and the given map.
void effector(pfhost::EffectInstance& instance, A_long n, EffectMapKind map, bool fit) {
  const A_long start = kEffectorFirst + (n - 1) * kEffectorStride;
  for (A_long offset : {kEnable, kPickSourceColor, kCenterDotToFront, kAbsolute, kColor})
    instance.setValue(start + offset, ParamValue::checkbox(true));
  instance.setValue(start + kFitToLayer, ParamValue::checkbox(fit));
  instance.setValue(start + kEffectMap, ParamValue::popup(itemNumber(map)));
  instance.useInputLayer(start + kCustomMapLayer);
}

const Group kGroups[] = {
    {"dots, gaps between dots", 1, 18, [](pfhost::EffectInstance&) {}},
    {"dots, distances between centres", 1, 18,
     [](pfhost::EffectInstance& instance) {
       instance.setValue(kDistanceBetween, ParamValue::popup(itemNumber(DistanceBetween::Centers)));
       instance.setValue(kMask, ParamValue::popup(itemNumber(MaskMode::None)));
       instance.setValue(kClearBackground, ParamValue::checkbox(true));
     }},
    {"random", 19, 32, [](pfhost::EffectInstance&) {}},
    {"effector 1, radial", 33, 62,
     [](pfhost::EffectInstance& instance) {
       effector(instance, 1, EffectMapKind::Radial, false);
       effector(instance, 2, EffectMapKind::LinearMirror, false);
     }},
    {"effector 2, linear mirror", 63, 92,
     [](pfhost::EffectInstance& instance) {
       effector(instance, 2, EffectMapKind::LinearMirror, false);
     }},
    {"effector 3, custom map fitted", 93, 122,
     [](pfhost::EffectInstance& instance) {
       effector(instance, 3, EffectMapKind::UseCustomMap, true);
     }},
    {"effector 3, custom map placed", 93, 122,
     [](pfhost::EffectInstance& instance) {
       effector(instance, 3, EffectMapKind::UseCustomMap, false);
       effector(instance, 1, EffectMapKind::RadialMirror, false);
     }},
};

}  // namespace

TEST(ExtremeValues, EveryRangedValueAtEitherEndRendersAtEveryDepthByBothPaths) {
  constexpr A_long kWidth = 23, kHeight = 17;
  pfhost::Host host(plugin());
  for (const Group& group : kGroups) {
    for (bool greatest : {false, true}) {
      for (Depth depth : {Depth::Bits8, Depth::Bits16, Depth::Bits32}) {
        for (RenderPath path : {RenderPath::Classic, RenderPath::Smart}) {
          const std::string what = std::string(group.what) + (greatest ? ", greatest" : ", least") +
                                   ", " + std::to_string(int(depth)) + "-bit " +
                                   (path == RenderPath::Classic ? "classic" : "smart");
          SCOPED_TRACE(what);
          auto instance = host.createInstance(kWidth, kHeight);
          group.choices(*instance);
          std::size_t swept = 0;
          for (A_long i = group.first; i <= group.last; ++i) {
            if (const auto value = extreme(instance->valueAt(i, 0), greatest)) {
              instance->setValue(i, *value);
              ++swept;
            }
          }
          ASSERT_GT(swept, 0u) << "the group holds no ranged parameter";
          const World input = gradient(kWidth, kHeight, depth);
          pfhost::RenderRequest request;
          request.depth = depth;
          request.path = path;
          request.input = &input;
          try {
            const World out = instance->render(request);
            EXPECT_EQ(out.width(), kWidth);
            EXPECT_EQ(out.height(), kHeight);
          } catch (const std::exception& e) {
            ADD_FAILURE() << "the render failed: " << e.what();
          }
        }
      }
    }
  }
}

// The largest dots packed on one centre are the costliest legal frames: each dot covers the
// frame and none is skipped.
TEST(ExtremeValues, LargestDotsOnOneCentreRenderEveryShapeAtEveryDepth) {
  constexpr A_long kWidth = 9, kHeight = 7;
  constexpr A_long kDotShape = 1, kDotSize = 3, kDotDistanceX = 9, kDotDistanceY = 10;
  pfhost::Host host(plugin());
  struct Shape {
    const char* name;
    A_long item;  // of "Dot Shape"
  };
  for (const Shape& shape : {Shape{"star", 5}, Shape{"cross", 4}, Shape{"round square", 3}}) {
    for (Depth depth : {Depth::Bits8, Depth::Bits16, Depth::Bits32}) {
      SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(int(depth)) + "-bit");
      auto instance = host.createInstance(kWidth, kHeight);
      const PF_ParamDef size = instance->valueAt(kDotSize, 0);
      instance->setValue(kDotShape, ParamValue::popup(shape.item));
      instance->setValue(kDotSize, ParamValue::floatSlider(size.u.fs_d.valid_max));
      instance->setValue(kDistanceBetween, ParamValue::popup(itemNumber(DistanceBetween::Centers)));
      instance->setValue(kDotDistanceX, ParamValue::floatSlider(0));
      instance->setValue(kDotDistanceY, ParamValue::floatSlider(0));
      const World input = gradient(kWidth, kHeight, depth);
      pfhost::RenderRequest request;
      request.depth = depth;
      request.input = &input;
      try {
        const World out = instance->render(request);
        EXPECT_EQ(out.width(), kWidth);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the render failed: " << e.what();
      }
    }
  }
}
