// The global dot parameters and the group "Randomize"; the effector groups follow.
#include "params/ParameterList.h"

#include <cstddef>

#include "params/ParamBlock.h"
#include "params/ParamRegistry.h"
#include "params/ParamRow.h"

namespace {

using K = ParamKind;
using T = ParamTemplate;

struct GlobalRow {
  std::int32_t id;
  const char* name;
  ParamRow row;
};

constexpr ParamField kNoField{0, 0};
constexpr bool kPercent = true;
constexpr bool kPlain = false;

const GlobalRow kGlobalRows[] = {
    {1, "Dot Shape",
     popup({offsetof(ParamBlock, dotShape), sizeof ParamBlock::dotShape}, 6,
           "Circle|Square|Round Square|Cross|Star|Diamond", 1)},
    {2, "Dot Color",
     color({offsetof(ParamBlock, dotColor), sizeof ParamBlock::dotColor}, {255, 255, 125, 20})},
    {3, "Dot Size",
     floatSlider({offsetof(ParamBlock, dotSize), sizeof ParamBlock::dotSize}, 0, 1000, 0, 100, 1,
                 kPlain, 10)},
    {4, "Dot Aspect",
     floatSlider({offsetof(ParamBlock, dotAspect), sizeof ParamBlock::dotAspect}, -100, 100,
                 -100, 100, 1, kPercent, 0)},
    {5, "Dot Rotation",
     simpleRow(K::Angle, {offsetof(ParamBlock, dotRotation), sizeof ParamBlock::dotRotation})},
    {6, "Rotation Type",
     popup({offsetof(ParamBlock, rotationType), sizeof ParamBlock::rotationType}, 3,
           "Normal|Look At Center|Fix Dot Angle", 1)},
    {7, "Dot Opacity",
     floatSlider({offsetof(ParamBlock, dotOpacity), sizeof ParamBlock::dotOpacity}, 0, 100, 0,
                 100, 1, kPercent, 100)},
    {8, "Distance Between",
     popup({offsetof(ParamBlock, distanceBetween), sizeof ParamBlock::distanceBetween}, 2,
           "Dots|Centers", 1, T::Supervise)},
    {9, "Dot Distance X",
     floatSlider({offsetof(ParamBlock, dotDistanceX), sizeof ParamBlock::dotDistanceX}, 0,
                 10000, 0, 100, 1, kPlain, 20)},
    {10, "Dot Distance Y",
     floatSlider({offsetof(ParamBlock, dotDistanceY), sizeof ParamBlock::dotDistanceY}, 0,
                 10000, 0, 100, 1, kPlain, 20)},
    {11, "Center Position",
     simpleRow(K::Point,
               {offsetof(ParamBlock, centerPosition), sizeof ParamBlock::centerPosition}, 50)},
    {125, "Center Dot to Front",
     simpleRow(K::Checkbox,
               {offsetof(ParamBlock, centerDotToFront), sizeof ParamBlock::centerDotToFront})},
    {12, "Global Rotation",
     simpleRow(K::Angle,
               {offsetof(ParamBlock, globalRotation), sizeof ParamBlock::globalRotation})},
    {13, "Global Rotation Center",
     popup({offsetof(ParamBlock, globalRotationCenter), sizeof ParamBlock::globalRotationCenter},
           4, "Center|FX1|FX2|FX3", 1)},
    {14, "Mask", popup({offsetof(ParamBlock, mask), sizeof ParamBlock::mask}, 3,
                       "Normal|None|Layer", 1)},
    {15, "Mask Target Layer",
     simpleRow(K::Layer,
               {offsetof(ParamBlock, maskTargetLayer), sizeof ParamBlock::maskTargetLayer},
               PF_LayerDefault_NONE)},
    {16, "Invert Mask",
     simpleRow(K::Checkbox, {offsetof(ParamBlock, invertMask), sizeof ParamBlock::invertMask})},
    {17, "Clear Background",
     simpleRow(K::Checkbox,
               {offsetof(ParamBlock, clearBackground), sizeof ParamBlock::clearBackground})},
    {18, "Randomize", simpleRow(K::Topic, kNoField)},
    {20, "Random Interval",
     intSlider({offsetof(ParamBlock, randomInterval), sizeof ParamBlock::randomInterval}, 0,
               1000, 0, 60, 0, T::CannotInterp)},
    {132, "Random Array",
     intSlider({offsetof(ParamBlock, randomArray), sizeof ParamBlock::randomArray}, 0, 10, 0, 10,
               0, T::CannotInterp)},
    {21, "Random Seed",
     intSlider({offsetof(ParamBlock, randomSeed), sizeof ParamBlock::randomSeed}, 0, 10000, 0,
               100, 0, T::CannotInterp)},
    {22, "Size",
     floatSlider({offsetof(ParamBlock, randomSize), sizeof ParamBlock::randomSize}, 0, 50, 0, 1,
                 2, kPlain, 0)},
    {23, "Aspect",
     floatSlider({offsetof(ParamBlock, randomAspect), sizeof ParamBlock::randomAspect}, 0, 50, 0,
                 1, 2, kPlain, 0)},
    {24, "Rotation",
     floatSlider({offsetof(ParamBlock, randomRotation), sizeof ParamBlock::randomRotation}, 0,
                 50, 0, 1, 2, kPlain, 0)},
    {25, "Opacity",
     floatSlider({offsetof(ParamBlock, randomOpacity), sizeof ParamBlock::randomOpacity}, 0, 50,
                 0, 1, 2, kPlain, 0)},
    {26, "Distance X",
     floatSlider({offsetof(ParamBlock, randomDistanceX), sizeof ParamBlock::randomDistanceX}, 0,
                 50, 0, 1, 2, kPlain, 0)},
    {27, "Distance Y",
     floatSlider({offsetof(ParamBlock, randomDistanceY), sizeof ParamBlock::randomDistanceY}, 0,
                 50, 0, 1, 2, kPlain, 0)},
    {32, "H", simpleRow(K::Angle, {offsetof(ParamBlock, randomHue), sizeof ParamBlock::randomHue})},
    {33, "S",
     floatSlider({offsetof(ParamBlock, randomSaturation), sizeof ParamBlock::randomSaturation},
                 0, 100, 0, 100, 1, kPercent, 0)},
    {34, "V",
     floatSlider({offsetof(ParamBlock, randomValue), sizeof ParamBlock::randomValue}, 0, 100, 0,
                 100, 1, kPercent, 0)},
    {19, "", simpleRow(K::EndTopic, kNoField)},
};

}  // namespace

void buildParameterList() {
  for (const GlobalRow& g : kGlobalRows) addParamRow(g.row, g.id, g.name);
  for (int n = 1; n <= 3; ++n) addEffectorGroup(n);
  ParamRegistry::instance().finalize();
}
