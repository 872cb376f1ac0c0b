// A stand-in for the host's parameter callbacks: records what is added, serves values,
// counts checkouts and checkins, and fails on request.
#pragma once

#include <map>
#include <vector>

#include "PF_Blocks.h"

// in_data carries add_param, checkout_param, checkin_param and the string utilities; its
// effect_ref points back at this object, so it must stay where it was constructed.
// Host index i (1-based, as the effect counts) is the i-th definition added; checkouts serve
// that definition unless a test set another value with `value(i)`.
class RecordingHost {
 public:
  RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // The definition checkout serves at host index i, made editable.
  PF_ParamDef& value(PF_ParamIndex index);
  // A parameter array as a command passes it: entry 0 the input layer, then the served
  // values. The pointers stay valid until the next call that changes the values.
  PF_ParamDef** paramArray();

  // After Effects of a given interface version, or another host.
  void reportHost(A_long applId, A_short major, A_short minor);

  PF_InData in{};
  PF_UtilCallbacks utils{};

  std::vector<PF_ParamDef> added;         // every add_param definition, in call order
  std::vector<PF_ParamIndex> addIndices;  // the index argument of each add_param call
  std::vector<PF_ParamIndex> checkouts;   // every checkout attempt's host index
  std::vector<A_long> checkinIds;         // the disk id of every checked-in definition
  std::vector<A_long> checkoutTimes;      // what_time of every checkout

  PF_ParamIndex failCheckoutAt = 0;  // checkout of this host index fails (0: never)
  PF_Err checkoutError = PF_Err_INVALID_INDEX;
  int failCheckinNumber = 0;  // the n-th checkin (1-based) fails (0: never)
  PF_Err checkinError = PF_Err_INTERNAL_STRUCT_DAMAGED;
  int failAddNumber = 0;  // the n-th add_param (1-based) fails (0: never)
  PF_Err addError = PF_Err_OUT_OF_MEMORY;

 private:
  static PF_Err addParam(PF_ProgPtr ref, PF_ParamIndex index, PF_ParamDefPtr def);
  static PF_Err checkoutParam(PF_ProgPtr ref, PF_ParamIndex index, A_long what_time,
                              A_long time_step, A_u_long time_scale, PF_ParamDef* param);
  static PF_Err checkinParam(PF_ProgPtr ref, PF_ParamDef* param);
  static RecordingHost& self(PF_ProgPtr ref);

  std::map<PF_ParamIndex, PF_ParamDef> values;
  PF_ParamDef inputLayer{};
  std::vector<PF_ParamDef*> array;
};
