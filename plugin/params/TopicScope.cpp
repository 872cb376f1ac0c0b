// Group start and end around a scope.
#include "params/TopicScope.h"

#include <memory>

#include "params/ParamDescriptors.h"
#include "params/ParamRegistry.h"

namespace dotscreen::params {

TopicScope::TopicScope(std::int32_t groupId, std::int32_t groupEndId, const char* groupName,
                       const PF_ParamDef* templ)
    : endId(groupEndId) {
  ParamRegistry::instance().add(std::make_unique<ParamAddTopic>(groupName, templ), groupId);
}

TopicScope::~TopicScope() {
  ParamRegistry::instance().add(std::make_unique<ParamEndTopic>(), endId);
}

}  // namespace dotscreen::params
