// The settings-file side of the descriptors, through the profile services.
#include "params/StoredDefaults.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "params/ParamRegistry.h"
#include "platform/Profile.h"

namespace dotscreen::params {

bool usesStoredDefaults(const PF_InData* in) {
  if (in->appl_id != PF_APPL_ID_AFTER_EFFECTS) return true;
  const A_short major = in->version.major;
  const A_short minor = in->version.minor;
  return major > 12 || (major == 12 && minor >= 12);
}

namespace StoredDefaults {
namespace {

const char* section() { return ParamRegistry::instance().storedDefaultsSection(); }

// atof limited to decimal numbers in the current locale: the C library would also take
// hexadecimal numbers and the words inf and nan, which here read as text without a number.
double parseDecimal(const char* text) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* mantissa = p + (*p == '+' || *p == '-');
  const char* point = std::localeconv()->decimal_point;
  const std::size_t pointLength = std::strlen(point);
  const char* firstDigit = pointLength > 0 && std::strncmp(mantissa, point, pointLength) == 0
                               ? mantissa + pointLength
                               : mantissa;
  if (!std::isdigit(static_cast<unsigned char>(*firstDigit))) return 0.0;
  // "0x..." is the decimal number 0 followed by other text.
  if (firstDigit == mantissa && mantissa[0] == '0' && (mantissa[1] == 'x' || mantissa[1] == 'X')) {
    return *p == '-' ? -0.0 : 0.0;
  }
  return std::strtod(p, nullptr);
}

}  // namespace

std::int32_t readInt(const char* iniPath, const char* key, std::int32_t fallback) {
  return static_cast<std::int32_t>(
      platform::GetPrivateProfileIntA(section(), key, fallback, iniPath));
}

double readNumber(const char* iniPath, const char* key, double fallback) {
  char fallbackText[128];
  std::snprintf(fallbackText, sizeof fallbackText, "%f", fallback);
  char text[128];
  platform::GetPrivateProfileStringA(section(), key, fallbackText, text, sizeof text, iniPath);
  return parseDecimal(text);
}

void writeInt(const char* iniPath, const char* key, std::int32_t value) {
  char text[256];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  platform::WritePrivateProfileStringA(section(), key, text, iniPath);
}

void writeNumber(const char* iniPath, const char* key, double number) {
  char text[256];
  std::snprintf(text, sizeof text, "%f", number);
  platform::WritePrivateProfileStringA(section(), key, text, iniPath);
}

}  // namespace StoredDefaults

}  // namespace dotscreen::params
