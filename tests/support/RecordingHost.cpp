// The recording host's callbacks.
#include "support/RecordingHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

A_long hostSprintf(A_char* buffer, const A_char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = std::vsprintf(buffer, format, args);
  va_end(args);
  return n;
}

A_char* hostStrcpy(A_char* dest, const A_char* src) { return std::strcpy(dest, src); }

}  // namespace

RecordingHost::RecordingHost() {
  utils.ansi.sprintf = hostSprintf;
  utils.ansi.strcpy = hostStrcpy;
  in.utils = &utils;
  in.inter.add_param = addParam;
  in.inter.checkout_param = checkoutParam;
  in.inter.checkin_param = checkinParam;
  in.effect_ref = reinterpret_cast<PF_ProgPtr>(this);
  in.current_time = 48;
  in.time_step = 1;
  in.time_scale = 24;
  reportHost(PF_APPL_ID_AFTER_EFFECTS, 13, 0);
}

void RecordingHost::reportHost(A_long applId, A_short major, A_short minor) {
  in.appl_id = applId;
  in.version.major = major;
  in.version.minor = minor;
}

RecordingHost& RecordingHost::self(PF_ProgPtr ref) {
  return *reinterpret_cast<RecordingHost*>(ref);
}

PF_ParamDef& RecordingHost::value(PF_ParamIndex index) {
  auto it = values.find(index);
  if (it != values.end()) return it->second;
  PF_ParamDef def{};
  if (index >= 1 && static_cast<std::size_t>(index) <= added.size()) def = added[index - 1];
  return values[index] = def;
}

PF_ParamDef** RecordingHost::paramArray() {
  array.assign(1, &inputLayer);
  for (std::size_t i = 1; i <= added.size(); ++i) {
    array.push_back(&value(static_cast<PF_ParamIndex>(i)));
  }
  return array.data();
}

PF_Err RecordingHost::addParam(PF_ProgPtr ref, PF_ParamIndex index, PF_ParamDefPtr def) {
  RecordingHost& h = self(ref);
  h.addIndices.push_back(index);
  if (h.failAddNumber == static_cast<int>(h.addIndices.size())) return h.addError;
  h.added.push_back(*def);
  return PF_Err_NONE;
}

PF_Err RecordingHost::checkoutParam(PF_ProgPtr ref, PF_ParamIndex index, A_long what_time, A_long,
                                    A_u_long, PF_ParamDef* param) {
  RecordingHost& h = self(ref);
  h.checkouts.push_back(index);
  h.checkoutTimes.push_back(what_time);
  if (index == h.failCheckoutAt) {
    // Leave rubbish behind, as a careless host might: the reader must not pass it on.
    std::memset(param, 0xAB, sizeof *param);
    return h.checkoutError;
  }
  *param = h.value(index);
  return PF_Err_NONE;
}

PF_Err RecordingHost::checkinParam(PF_ProgPtr ref, PF_ParamDef* param) {
  RecordingHost& h = self(ref);
  h.checkinIds.push_back(param->uu.id);
  if (h.failCheckinNumber == static_cast<int>(h.checkinIds.size())) return h.checkinError;
  return PF_Err_NONE;
}
