// The base of the parameter descriptors: one object per parameter the effect shows.
#pragma once

#include <cstdint>

#include "PF_Blocks.h"

namespace dotscreen::params {

struct ParamBlock;
struct ParamReadState;
class ParamGetter;

// A descriptor is built once, in host order (construction takes the next host index), and
// added to the registry with its id. It then
//   1. registers its parameter with the host (addToHost, at parameter setup, the last writer
//      of `def`), with a stored default when the settings file holds one;
//   2. fetches its value through a reader into the caller's ParamReadState and copies it into
//      the ParamBlock (readValue), and hands the fetched definition back (releaseValue);
//   3. writes the value held in a reading state as its stored default (storeDefault).
// Per-read data lives in the reading state only, so reads on several threads share nothing.
class BaseParam {
 public:
  // `templ` is copied whole into `def`; null leaves `def` all zero. `paramName` is not owned.
  BaseParam(std::uint32_t offset, std::uint32_t size, const char* paramName,
            const PF_ParamDef* templ);
  BaseParam(const BaseParam&) = delete;
  BaseParam& operator=(const BaseParam&) = delete;
  virtual ~BaseParam() = default;

  virtual PF_Err readValue(ParamBlock* block, ParamGetter& getter, ParamReadState& state) const;
  virtual PF_Err releaseValue(ParamGetter& getter, ParamReadState& state) const;
  virtual PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) = 0;
  virtual void storeDefault(const char* iniPath, const ParamReadState& state) const;
  // The descriptor class's name, for tools that list the parameters.
  virtual const char* className() const = 0;

  const char* name;
  PF_ParamDef def;
  std::int32_t id = 0;
  std::int32_t hostIndex;
  std::uint32_t valueOffset;
  std::uint32_t valueSize;

 protected:
  // The settings file to read the initial value from, or null when the host or the caller
  // rules it out.
  static const char* storedDefaultsFile(const PF_InData* in, const char* iniPath);
  // Sets the parameter type and copies the name with the host's string copy.
  void beginDef(PF_InData* in, PF_ParamType type, bool withName = true);
  // Sets the disk id and appends the definition to the host's list.
  PF_Err submitDef(PF_InData* in, std::int32_t paramId);
};

}  // namespace dotscreen::params
