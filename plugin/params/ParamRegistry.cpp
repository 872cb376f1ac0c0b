// Adding, sorting and looking up descriptors.
#include "params/ParamRegistry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace dotscreen::params {

ParamRegistry& ParamRegistry::instance() {
  static ParamRegistry registry;
  return registry;
}

ParamRegistry::~ParamRegistry() { destroyAll(); }

BaseParam& ParamRegistry::add(std::unique_ptr<BaseParam> param, std::int32_t paramId) {
  if (idCount >= kMaxParams) throw std::length_error("ParamRegistry: more than 512 parameters");
  param->id = paramId;
  BaseParam* p = param.release();
  byId[idCount++] = p;
  return *p;
}

void ParamRegistry::finalize() {
  // Empty entries sort after every descriptor.
  auto ordered = [](auto key) {
    return [key](const BaseParam* a, const BaseParam* b) {
      if (a == nullptr || b == nullptr) return b == nullptr && a != nullptr;
      return key(a) < key(b);
    };
  };
  std::sort(byId, byId + idCount, ordered([](const BaseParam* p) { return p->id; }));
  byHostIndex[0] = nullptr;
  std::copy(byId, byId + idCount, byHostIndex + 1);
  std::sort(byHostIndex + 1, byHostIndex + 1 + idCount,
            ordered([](const BaseParam* p) { return p->hostIndex; }));
  hostLength = idCount + 1;
}

BaseParam* ParamRegistry::findById(std::int32_t paramId) const {
  std::int32_t low = 0;
  std::int32_t high = idCount;
  while (low < high) {
    std::int32_t mid = (low + high) / 2;
    if (paramId <= byId[mid]->id) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low < idCount && byId[low]->id == paramId ? byId[low] : nullptr;
}

std::int32_t ParamRegistry::hostIndexOf(std::int32_t paramId) const {
  const BaseParam* p = findById(paramId);
  return p != nullptr ? p->hostIndex : 0;
}

BaseParam* ParamRegistry::atHostIndex(std::int32_t index) const {
  return index >= 1 && index <= kMaxParams ? byHostIndex[index] : nullptr;
}

void ParamRegistry::destroyAll() {
  for (std::int32_t i = 0; i < idCount; ++i) {
    delete byId[i];
    byId[i] = nullptr;
  }
  std::fill(std::begin(byHostIndex), std::end(byHostIndex), nullptr);
  idCount = 0;
  hostLength = 0;
}

void ParamRegistry::setStoredDefaultsSection(const char* text) {
  std::memset(section, 0, sizeof section);
  if (text != nullptr) std::strncpy(section, text, sizeof section - 1);
}

}  // namespace dotscreen::params
