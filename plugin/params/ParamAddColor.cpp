// Registering, and storing the default of, a colour: one key per channel ("name.r" ...).
#include "params/ParamAddColor.h"

#include <cstdio>

#include "params/ParamReadState.h"
#include "params/StoredDefaults.h"

namespace {

// Keys are formed in a buffer of this size from the parameter's name.
constexpr std::size_t kKeyLength = 1024;

struct ChannelKey {
  char text[kKeyLength];
  ChannelKey(const char* name, const char* format) {
    std::snprintf(text, sizeof text, format, name);
  }
};

A_u_char readChannel(const char* file, const char* name, const char* format, A_u_char fallback) {
  return static_cast<A_u_char>(StoredDefaults::readInt(file, ChannelKey(name, format).text,
                                                       fallback) & 0xFF);
}

}  // namespace

ParamAddColor::ParamAddColor(std::uint32_t offset, std::uint32_t size, const char* paramName,
                             const PF_ParamDef* templ, PF_Pixel dflt)
    : BaseParam(offset, size, paramName, templ), defaultColor(dflt) {}

PF_Err ParamAddColor::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  PF_Pixel initial = defaultColor;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    initial.red = readChannel(file, name, "%s.r", defaultColor.red);
    initial.green = readChannel(file, name, "%s.g", defaultColor.green);
    initial.blue = readChannel(file, name, "%s.b", defaultColor.blue);
  }
  // The "%s.a" key is written but never read: a colour always starts opaque.
  initial.alpha = 255;
  beginDef(in, PF_Param_COLOR);
  def.u.cd.value = initial;
  def.u.cd.dephault = initial;
  return submitDef(in, paramId);
}

void ParamAddColor::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  const PF_Pixel& c = state.at(hostIndex).def.u.cd.value;
  StoredDefaults::writeInt(iniPath, ChannelKey(name, "%s.r").text, c.red);
  StoredDefaults::writeInt(iniPath, ChannelKey(name, "%s.g").text, c.green);
  StoredDefaults::writeInt(iniPath, ChannelKey(name, "%s.b").text, c.blue);
  StoredDefaults::writeInt(iniPath, ChannelKey(name, "%s.a").text, c.alpha);
}
