// The settings-file side of the descriptors, through the profile services.
#include "params/StoredDefaults.h"

#include <cstdio>
#include <cstdlib>

#include "params/ParamRegistry.h"
#include "platform/Profile.h"

bool usesStoredDefaults(const PF_InData* in) {
  if (in->appl_id != PF_APPL_ID_AFTER_EFFECTS) return true;
  const A_short major = in->version.major;
  const A_short minor = in->version.minor;
  return major > 12 || (major == 12 && minor >= 12);
}

namespace StoredDefaults {
namespace {

const char* section() { return ParamRegistry::instance().storedDefaultsSection(); }

}  // namespace

std::int32_t readInt(const char* iniPath, const char* key, std::int32_t fallback) {
  return static_cast<std::int32_t>(GetPrivateProfileIntA(section(), key, fallback, iniPath));
}

double readNumber(const char* iniPath, const char* key, double fallback) {
  char fallbackText[128];
  std::snprintf(fallbackText, sizeof fallbackText, "%f", fallback);
  char text[128];
  GetPrivateProfileStringA(section(), key, fallbackText, text, sizeof text, iniPath);
  return std::atof(text);
}

void writeInt(const char* iniPath, const char* key, std::int32_t value) {
  char text[256];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  WritePrivateProfileStringA(section(), key, text, iniPath);
}

void writeNumber(const char* iniPath, const char* key, double number) {
  char text[256];
  std::snprintf(text, sizeof text, "%f", number);
  WritePrivateProfileStringA(section(), key, text, iniPath);
}

}  // namespace StoredDefaults
