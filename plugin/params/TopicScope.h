// Opens a parameter group for the length of a scope.
#pragma once

#include <cstdint>

#include "PF_Params.h"

namespace dotscreen::params {

// The constructor adds the group start, the destructor the group end, so the parameters added
// in between, in host order, belong to the group.
class TopicScope {
 public:
  TopicScope(std::int32_t groupId, std::int32_t groupEndId, const char* groupName,
             const PF_ParamDef* templ);
  TopicScope(const TopicScope&) = delete;
  TopicScope& operator=(const TopicScope&) = delete;
  ~TopicScope();

 private:
  std::int32_t endId;
};

}  // namespace dotscreen::params
