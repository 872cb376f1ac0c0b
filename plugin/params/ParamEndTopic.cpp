// Registering a group end: the host gets no name for it.
#include "params/ParamEndTopic.h"

PF_Err ParamEndTopic::addToHost(PF_InData* in, std::int32_t paramId, const char*) {
  beginDef(in, PF_Param_GROUP_END, false);
  return submitDef(in, paramId);
}
