// Registering a group start.
#include "params/ParamAddTopic.h"

PF_Err ParamAddTopic::addToHost(PF_InData* in, std::int32_t paramId, const char*) {
  beginDef(in, PF_Param_GROUP_START);
  return submitDef(in, paramId);
}
