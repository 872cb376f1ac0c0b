// The global dot parameters and the group "Randomize"; the effector groups follow.
#include "params/ParameterList.h"

#include <cstddef>

#include "params/ParamBlock.h"
#include "params/ParamId.h"
#include "params/ParamRegistry.h"
#include "params/ParamRow.h"
#include "params/PopupItems.h"

namespace dotscreen::params {

namespace {

using K = ParamKind;
using T = ParamTemplate;

struct GlobalRow {
  ParamId id;
  const char* name;
  ParamRow row;
};

constexpr ParamField kNoField{0, 0};
constexpr bool kPercent = true;
constexpr bool kPlain = false;

const GlobalRow kGlobalRows[] = {
    {ParamId::DotShape, "Dot Shape",
     popup({offsetof(ParamBlock, dotShape), sizeof ParamBlock::dotShape}, 6,
           "Circle|Square|Round Square|Cross|Star|Diamond", 1)},
    {ParamId::DotColor, "Dot Color",
     color({offsetof(ParamBlock, dotColor), sizeof ParamBlock::dotColor}, {255, 255, 125, 20})},
    {ParamId::DotSize, "Dot Size",
     floatSlider({offsetof(ParamBlock, dotSize), sizeof ParamBlock::dotSize}, 0, 1000, 0, 100, 1,
                 kPlain, 10)},
    {ParamId::DotAspect, "Dot Aspect",
     floatSlider({offsetof(ParamBlock, dotAspect), sizeof ParamBlock::dotAspect}, -100, 100, -100,
                 100, 1, kPercent, 0)},
    {ParamId::DotRotation, "Dot Rotation",
     simpleRow(K::Angle, {offsetof(ParamBlock, dotRotation), sizeof ParamBlock::dotRotation})},
    {ParamId::RotationType, "Rotation Type",
     popup({offsetof(ParamBlock, rotationType), sizeof ParamBlock::rotationType}, 3,
           "Normal|Look At Center|Fix Dot Angle", itemNumber(RotationType::Normal))},
    {ParamId::DotOpacity, "Dot Opacity",
     floatSlider({offsetof(ParamBlock, dotOpacity), sizeof ParamBlock::dotOpacity}, 0, 100, 0, 100,
                 1, kPercent, 100)},
    {ParamId::DistanceBetween, "Distance Between",
     popup({offsetof(ParamBlock, distanceBetween), sizeof ParamBlock::distanceBetween}, 2,
           "Dots|Centers", itemNumber(DistanceBetween::Dots), T::Supervise)},
    {ParamId::DotDistanceX, "Dot Distance X",
     floatSlider({offsetof(ParamBlock, dotDistanceX), sizeof ParamBlock::dotDistanceX}, 0, 10000, 0,
                 100, 1, kPlain, 20)},
    {ParamId::DotDistanceY, "Dot Distance Y",
     floatSlider({offsetof(ParamBlock, dotDistanceY), sizeof ParamBlock::dotDistanceY}, 0, 10000, 0,
                 100, 1, kPlain, 20)},
    {ParamId::CenterPosition, "Center Position",
     simpleRow(K::Point, {offsetof(ParamBlock, centerPosition), sizeof ParamBlock::centerPosition},
               50)},
    {ParamId::CenterDotToFront, "Center Dot to Front",
     simpleRow(K::Checkbox,
               {offsetof(ParamBlock, centerDotToFront), sizeof ParamBlock::centerDotToFront})},
    {ParamId::GlobalRotation, "Global Rotation",
     simpleRow(K::Angle,
               {offsetof(ParamBlock, globalRotation), sizeof ParamBlock::globalRotation})},
    {ParamId::GlobalRotationCenter, "Global Rotation Center",
     popup({offsetof(ParamBlock, globalRotationCenter), sizeof ParamBlock::globalRotationCenter}, 4,
           "Center|FX1|FX2|FX3", itemNumber(GlobalRotationCenter::Center))},
    {ParamId::Mask, "Mask",
     popup({offsetof(ParamBlock, mask), sizeof ParamBlock::mask}, 3, "Normal|None|Layer",
           itemNumber(MaskMode::Normal))},
    {ParamId::MaskTargetLayer, "Mask Target Layer",
     simpleRow(K::Layer,
               {offsetof(ParamBlock, maskTargetLayer), sizeof ParamBlock::maskTargetLayer},
               PF_LayerDefault_NONE)},
    {ParamId::InvertMask, "Invert Mask",
     simpleRow(K::Checkbox, {offsetof(ParamBlock, invertMask), sizeof ParamBlock::invertMask})},
    {ParamId::ClearBackground, "Clear Background",
     simpleRow(K::Checkbox,
               {offsetof(ParamBlock, clearBackground), sizeof ParamBlock::clearBackground})},
    {ParamId::Randomize, "Randomize", simpleRow(K::Topic, kNoField)},
    {ParamId::RandomInterval, "Random Interval",
     intSlider({offsetof(ParamBlock, randomInterval), sizeof ParamBlock::randomInterval}, 0, 1000,
               0, 60, 0, T::CannotInterp)},
    {ParamId::RandomArray, "Random Array",
     intSlider({offsetof(ParamBlock, randomArray), sizeof ParamBlock::randomArray}, 0, 10, 0, 10, 0,
               T::CannotInterp)},
    {ParamId::RandomSeed, "Random Seed",
     intSlider({offsetof(ParamBlock, randomSeed), sizeof ParamBlock::randomSeed}, 0, 10000, 0, 100,
               0, T::CannotInterp)},
    {ParamId::RandomSize, "Size",
     floatSlider({offsetof(ParamBlock, randomSize), sizeof ParamBlock::randomSize}, 0, 50, 0, 1, 2,
                 kPlain, 0)},
    {ParamId::RandomAspect, "Aspect",
     floatSlider({offsetof(ParamBlock, randomAspect), sizeof ParamBlock::randomAspect}, 0, 50, 0, 1,
                 2, kPlain, 0)},
    {ParamId::RandomRotation, "Rotation",
     floatSlider({offsetof(ParamBlock, randomRotation), sizeof ParamBlock::randomRotation}, 0, 50,
                 0, 1, 2, kPlain, 0)},
    {ParamId::RandomOpacity, "Opacity",
     floatSlider({offsetof(ParamBlock, randomOpacity), sizeof ParamBlock::randomOpacity}, 0, 50, 0,
                 1, 2, kPlain, 0)},
    {ParamId::RandomDistanceX, "Distance X",
     floatSlider({offsetof(ParamBlock, randomDistanceX), sizeof ParamBlock::randomDistanceX}, 0, 50,
                 0, 1, 2, kPlain, 0)},
    {ParamId::RandomDistanceY, "Distance Y",
     floatSlider({offsetof(ParamBlock, randomDistanceY), sizeof ParamBlock::randomDistanceY}, 0, 50,
                 0, 1, 2, kPlain, 0)},
    {ParamId::RandomHue, "H",
     simpleRow(K::Angle, {offsetof(ParamBlock, randomHue), sizeof ParamBlock::randomHue})},
    {ParamId::RandomSaturation, "S",
     floatSlider({offsetof(ParamBlock, randomSaturation), sizeof ParamBlock::randomSaturation}, 0,
                 100, 0, 100, 1, kPercent, 0)},
    {ParamId::RandomValue, "V",
     floatSlider({offsetof(ParamBlock, randomValue), sizeof ParamBlock::randomValue}, 0, 100, 0,
                 100, 1, kPercent, 0)},
    {ParamId::RandomizeEnd, "", simpleRow(K::EndTopic, kNoField)},
};

}  // namespace

void buildParameterList() {
  for (const GlobalRow& g : kGlobalRows) addParamRow(g.row, paramId(g.id), g.name);
  for (int n = 1; n <= kEffectorGroupCount; ++n) addEffectorGroup(n);
  ParamRegistry::instance().finalize();
}

}  // namespace dotscreen::params
