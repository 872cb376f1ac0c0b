// The descriptions of the parameters, one row per name; '#' stands for an effector group's number.
#include "ParamDescriptions.h"

#include <algorithm>
#include <string_view>

namespace frontend {

namespace {

struct Row {
  std::string_view name;
  std::string_view units;
  std::string_view text;
};

constexpr Row kRows[] = {
    {"Dot Shape", "",
     "the outline drawn for every dot: circle, square, round square, cross, star or diamond"},
    {"Dot Color", "8-bit RGB",
     "the colour every dot starts with, before effectors and random colour change it"},
    {"Dot Size", "pixels",
     "the size of every dot's box before aspect, randomness and effectors change it"},
    {"Dot Aspect", "% (-100 to 100)",
     "squashes the dots: below 0 narrows their width, above 0 lowers their height; 100 flattens "
     "them away"},
    {"Dot Rotation", "degrees",
     "turns every dot about its own centre, clockwise for positive angles"},
    {"Rotation Type", "",
     "the extra turn of each dot: Normal adds the grid's rotation, Look At Center points it at "
     "the rotation centre, Fix Dot Angle adds none"},
    {"Dot Opacity", "%", "how opaque the dots start: 100 hides the picture under them"},
    {"Distance Between", "",
     "what Dot Distance X and Y measure: the gap between neighbouring dots (Dots) or the distance "
     "between their centres (Centers)"},
    {"Dot Distance X", "pixels",
     "the horizontal spacing of the grid, as a gap or a centre distance (see Distance Between)"},
    {"Dot Distance Y", "pixels",
     "the vertical spacing of the grid, as a gap or a centre distance (see Distance Between)"},
    {"Center Position", "layer pixels (default: % of the layer)",
     "where the grid is centred: a dot sits here and the rings of dots grow outwards from it"},
    {"Center Dot to Front", "",
     "draws the dots nearest the grid centre last, on top of their neighbours"},
    {"Global Rotation", "degrees", "turns the whole grid about the Global Rotation Center"},
    {"Global Rotation Center", "",
     "the point the grid turns about: its own centre or the position of effector 1, 2 or 3"},
    {"Mask", "",
     "where dots show: Normal where the picture is opaque, None everywhere, Layer by the alpha of "
     "Mask Target Layer"},
    {"Mask Target Layer", "",
     "the layer whose alpha lets the dots through when Mask is Layer, centred on the frame"},
    {"Invert Mask", "", "turns the mask around: dots show where it is transparent"},
    {"Clear Background", "", "leaves the picture out: the dots are drawn over transparent black"},
    {"Randomize", "", "the group of per-dot random variation, the same on every render of a frame"},
    {"Random Interval", "frames",
     "draws a new random pattern every this many frames; 0 keeps one pattern throughout"},
    {"Random Array", "patterns",
     "with Random Interval set, cycles through this many patterns; 0 never repeats one"},
    {"Random Seed", "", "picks another random pattern; the same seed gives the same dots"},
    {"Size", "multiples of Dot Size",
     "varies each dot's size at random by up to this much either way"},
    {"Aspect", "aspect (1 flattens a dot)",
     "varies each dot's aspect at random by up to this much either way"},
    {"Rotation", "turns", "turns each dot at random by up to this much either way"},
    {"Opacity", "opacity (1 is opaque)",
     "varies each dot's opacity at random by up to this much either way, folded back below full"},
    {"Distance X", "multiples of the grid step",
     "shifts each dot sideways at random by up to this much either way"},
    {"Distance Y", "multiples of the grid step",
     "shifts each dot up or down at random by up to this much either way"},
    {"H", "degrees", "turns each dot's hue at random by up to this angle either way"},
    {"S", "%", "changes each dot's colour saturation at random by up to this much"},
    {"V", "%", "changes each dot's brightness at random by up to this much"},
    {"Effector#", "",
     "the group of effector #: a region, laid out by its effect map, where the dots change"},
    {"Enable Effector #", "", "switches effector # on; its other settings then take effect"},
    {"Position #", "layer pixels (default: % of the layer)",
     "the centre of the radial map, a point on the linear map's edge, or where the custom map "
     "layer is centred"},
    {"Size #", "pixels", "the radius of the radial map or the width of the linear map's band"},
    {"Angle #", "degrees",
     "the direction of the linear map's edge, or the turn of the custom map layer"},
    {"Falloff #", "% of Size #",
     "the soft part of the map's edge: 0 is a hard edge, 100 fades over the whole size"},
    {"Effect Map #", "",
     "how strongly the effector acts where: by a custom map layer's brightness, in a disc "
     "(radial), a ring (radial mirror), a half-plane (linear) or a band (linear mirror)"},
    {"Custom Map Layer #", "",
     "the layer whose brightness times alpha is the weight with Use Custom Map; none switches the "
     "effector off"},
    {"Fit to Layer #", "",
     "stretches the custom map layer over the frame instead of placing it at Position # and "
     "Angle #"},
    {"Pick Source Color #", "",
     "gives each dot the colour of the custom map layer under its centre"},
    {"Tiling #", "",
     "what the custom map gives outside its layer: nothing (None), the layer repeated, mirrored, "
     "or its edge pixels extended"},
    {"Center Dot to Front #", "", "draws the dots nearest Position # last, on top"},
    {"Absolute #", "",
     "moves the dots' size, aspect, rotation and opacity towards the ABS values, as far as the "
     "weight goes"},
    {"ABS Size #", "pixels", "the dot size where the weight is full, with Absolute # on"},
    {"ABS Aspect #", "%", "the dot aspect where the weight is full, with Absolute # on"},
    {"ABS Rotation #", "degrees", "the dot rotation where the weight is full, with Absolute # on"},
    {"ABS Opacity #", "%", "the dot opacity where the weight is full, with Absolute # on"},
    {"Ratio Size #", "multiplier",
     "multiplies the dot size where the weight is full: 1 keeps it, 2 doubles it"},
    {"Ratio Aspect #", "multiplier", "multiplies the dot aspect where the weight is full"},
    {"Ratio Rotation #", "multiplier", "multiplies the dot rotation where the weight is full"},
    {"Ratio Opacity #", "multiplier", "multiplies the dot opacity where the weight is full"},
    {"Offset Size #", "pixels", "adds to the dot size where the weight is full"},
    {"Offset Aspect #", "%", "adds to the dot aspect where the weight is full"},
    {"Offset Rotation #", "degrees", "turns the dots further where the weight is full"},
    {"Offset Opacity #", "%", "adds to the dot opacity where the weight is full"},
    {"Color #", "", "tints the dots with Blend Color # by Blend Mode #, as far as the weight goes"},
    {"Blend Mode #", "",
     "how Blend Color # combines with a dot's colour, from Normal (replaces it) to Exclusion"},
    {"Blend Color #", "8-bit RGB", "the colour blended into the dots with Color # on"},
    {"Shift Hue #", "degrees", "turns the dots' hue by this angle where the weight is full"},
};

std::string withGroup(std::string_view text, char group) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '#', group);
  return out;
}

}  // namespace

std::optional<ParamDescription> describeParam(const std::string& name) {
  // "Size 2" is found as "Size #", "Effector3" as "Effector#".
  std::string key = name;
  char group = 0;
  if (!key.empty() && key.back() >= '1' && key.back() <= '3') {
    group = key.back();
    key.back() = '#';
  }
  for (const Row& row : kRows) {
    if (row.name == name && row.name.find('#') == std::string_view::npos)
      return ParamDescription{std::string(row.units), std::string(row.text)};
    if (group != 0 && row.name == key)
      return ParamDescription{withGroup(row.units, group), withGroup(row.text, group)};
  }
  return std::nullopt;
}

std::vector<std::string> describedParamNames() {
  std::vector<std::string> names;
  for (const Row& row : kRows) {
    if (row.name.find('#') == std::string_view::npos) {
      names.emplace_back(row.name);
    } else {
      for (const char group : {'1', '2', '3'}) names.push_back(withGroup(row.name, group));
    }
  }
  return names;
}

}  // namespace frontend
