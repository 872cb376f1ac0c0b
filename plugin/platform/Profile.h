// The initialization-file services of the Windows API, with their names and argument lists,
// for one file of [section] headers and key=value lines.
#pragma once

namespace dotscreen::platform {

// Reads the integer stored under `key`: an optional sign and the leading decimal digits of
// the value, the rest ignored (0 when it starts with no digit). `defaultValue` when the file,
// the section or the key is missing. The result is the 32-bit value as unsigned, as Windows
// returns it; negative numbers come back as their two's complement.
unsigned int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                                   const char* file);

// Copies the text stored under `key` (white space around it and one pair of enclosing
// quotes removed), or `defaultValue` (null for none) when it is missing, into `buffer`,
// truncated to `size` - 1 characters and always terminated. Returns the number of characters
// copied, not counting the terminator.
unsigned int GetPrivateProfileStringA(const char* section, const char* key,
                                      const char* defaultValue, char* buffer, unsigned int size,
                                      const char* file);

// Stores `value` under `key`: an existing key is replaced in place, a new key goes at the end
// of its section, a new section at the end of the file, which is created when missing. A null
// `value` removes the key, a null `key` the whole section. The file is replaced as a whole
// (written beside it, then renamed), so a failure leaves it as it was, and under an advisory
// lock on it, so that writers in other processes never lose each other's keys. Returns
// nonzero on success; texts that would break the file's line structure (a line break
// anywhere, '=' in a key or a key that is empty or starts like a header or comment, ']' in a
// section name) are refused.
int WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                               const char* file);

}  // namespace dotscreen::platform
