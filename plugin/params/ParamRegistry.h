// The process-wide table of all parameter descriptors.
#pragma once

#include <cstdint>
#include <memory>

#include "PF_Types.h"
#include "params/BaseParam.h"
#include "params/ParamReadState.h"

namespace dotscreen::params {

// Filled once, in host order, by the parameter list, then finalised:
//   - `byId` is sorted by id for findById / hostIndexOf;
//   - `byHostIndex` holds the descriptors at their host indices (entry 0, the input layer,
//     stays empty) for the commands that walk all parameters.
// Read-only after the list build and parameter setup, so readers on any thread need no lock.
// Owns the descriptors until destroyAll (or the end of the process).
class ParamRegistry {
 public:
  static ParamRegistry& instance();

  constexpr ParamRegistry() = default;
  ParamRegistry(const ParamRegistry&) = delete;
  ParamRegistry& operator=(const ParamRegistry&) = delete;
  ~ParamRegistry();

  // The next host index; every descriptor construction takes one.
  std::int32_t takeHostIndex() { return hostIndexCounter++; }
  std::int32_t nextHostIndex() const { return hostIndexCounter; }

  // Sets the descriptor's id and takes it over. Throws std::length_error past kMaxParams.
  BaseParam& add(std::unique_ptr<BaseParam> param, std::int32_t paramId);
  void finalize();

  // Lower-bound search of the sorted table; null when no descriptor has the id.
  BaseParam* findById(std::int32_t paramId) const;
  // 0 (the input layer's index) when no descriptor has the id.
  std::int32_t hostIndexOf(std::int32_t paramId) const;
  // The descriptor at a host index, or null outside 1..count.
  BaseParam* atHostIndex(std::int32_t index) const;

  // Calls `visit(BaseParam&)` for host indices 1, 2, 3 ... up to the first empty entry or
  // kMaxParams entries; stops at the first non-zero result and returns it.
  template <class Visit>
  PF_Err forEachInHostOrder(Visit&& visit) const {
    for (std::int32_t i = 1; i <= kMaxParams && byHostIndex[i] != nullptr; ++i) {
      if (PF_Err err = visit(*byHostIndex[i]); err != PF_Err_NONE) return err;
    }
    return PF_Err_NONE;
  }

  void destroyAll();

  std::int32_t count() const { return idCount; }
  // The input layer and every descriptor: what the host is told at parameter setup.
  std::int32_t hostParamCount() const { return hostLength; }

  // The settings-file section of all stored-default reads and writes; empty when unused.
  const char* storedDefaultsSection() const { return section; }
  // Keeps at most 127 characters; null empties it.
  void setStoredDefaultsSection(const char* text);

 private:
  BaseParam* byId[kMaxParams] = {};
  std::int32_t idCount = 0;
  BaseParam* byHostIndex[kMaxParams + 1] = {};
  std::int32_t hostLength = 0;
  std::int32_t hostIndexCounter = 1;
  char section[128] = {};
};

}  // namespace dotscreen::params
