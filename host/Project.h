// A saved effect instance: the effect's match name, the layer size, every parameter's value and
// keyframes, the layers that are files, and the flat sequence data. A plain record: the front
// end that saves it chooses the file format.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EffectInstance.h"
#include "Host.h"

namespace pfhost {

// What a layer parameter shows. The host itself keeps worlds, not files: the front end that
// gave the layer says where it came from.
struct LayerAssignment {
  enum class Kind { None, Input, File } kind = Kind::None;
  std::string path;  // a File's image, as the front end reads it
  bool operator==(const LayerAssignment&) const = default;
};

// One parameter with a value. Parameters are matched by index, disk id and kind on restore.
struct ProjectParam {
  A_long index = 0;
  A_long id = 0;
  std::string name;                        // for the reader of the file; not checked
  ParamValue value;                        // in force when there are no keyframes
  std::map<double, ParamValue> keyframes;  // by frame
  std::set<double> holds;                  // the keyframes that hold until the next
};

struct Project {
  std::string matchName;  // the effect's "eMNA"
  A_long width = 0;       // the layer that point values are pixels of
  A_long height = 0;
  std::vector<ProjectParam> params;  // host order; layers and groups have no value here
  std::map<A_long, LayerAssignment> layers;
  std::vector<std::uint8_t> sequenceData;  // as PF_Cmd_SEQUENCE_FLATTEN gave it
};

// The short name of a kind of parameter that has a value ("slider", "popup", "checkbox",
// "float", "angle", "point", "color"), for files and messages; null for other kinds.
const char* valueKindName(PF_ParamType type);

// Flattens the instance (PF_Cmd_SEQUENCE_FLATTEN) and takes its values and keyframes; `layers`
// are the assignments of its layer parameters that the front end knows.
Project captureProject(const Host& host, EffectInstance& instance,
                       std::map<A_long, LayerAssignment> layers);

// Opens an image file for a layer, at any depth and size.
using LayerLoader = std::function<std::shared_ptr<const World>(const std::string& path)>;

// A new instance on a layer of width x height restored from the project: the flat sequence
// data through PF_Cmd_SEQUENCE_RESETUP, then every value, keyframe and layer (points scaled
// when the layer size differs from the project's). Throws HostError when the project is for
// another effect or its parameters do not match this effect's.
std::unique_ptr<EffectInstance> restoreProject(Host& host, const Project& project, A_long width,
                                               A_long height, const LayerLoader& loadLayer);

// Checks the project against the host's effect (match name, and each parameter's index, id
// and kind); HostError naming the first mismatch.
void checkProject(const Host& host, const Project& project, const std::string& where);

}  // namespace pfhost
