// Reading every parameter value through a reader, and handing every fetched one back.
#pragma once

#include "PF_Types.h"

namespace dotscreen::params {

struct ParamBlock;
struct ParamReadState;
class ParamGetter;

// Walks the descriptors in host order; stops at the first failure and returns it, so the
// parameters after it are not fetched and their block fields stay as the caller left them.
// `block` may be null: the values then stay in `state` only.
PF_Err readAllValues(ParamBlock* block, ParamGetter& getter, ParamReadState& state);

// Hands back exactly the entries that were fetched; stops at the first failing check-in.
PF_Err releaseAllValues(ParamGetter& getter, ParamReadState& state);

}  // namespace dotscreen::params
