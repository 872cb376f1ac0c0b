// Reading and writing parameter defaults in the settings file's section in force.
#pragma once

#include <cstdint>

#include "PF_Blocks.h"

namespace dotscreen::params {

// Old After Effects (application id 'FXTC' with interface version below 12.12) does not get
// stored defaults; every other host does.
bool usesStoredDefaults(const PF_InData* in);

namespace StoredDefaults {

// Integer read of `key` in the registry's section; `fallback` when the file, section or key
// is missing. All 32 bits of the stored number.
std::int32_t readInt(const char* iniPath, const char* key, std::int32_t fallback);

// Text read converted as atof does for decimal numbers (0.0 when the text starts with none;
// hexadecimal, inf and nan count as none). The fallback is printed with "%f" and read back
// the same way, so a missing key gives that rounding of it.
double readNumber(const char* iniPath, const char* key, double fallback);

// Writes "%d" of `value`, or "%f" of `number`, under `key`. A failing write is not reported.
void writeInt(const char* iniPath, const char* key, std::int32_t value);
void writeNumber(const char* iniPath, const char* key, double number);

}  // namespace StoredDefaults

}  // namespace dotscreen::params
