// The multibyte code page: the Windows number of the character set that the standard
// library uses for multibyte text in the current LC_CTYPE locale.
#pragma once

namespace dotscreen::platform {

// 932 for Shift_JIS (SJIS, CP932, Windows-31J), 65001 for UTF-8, 20127 for ASCII
// (ANSI_X3.4-1968, the "C" locale's), 20932 for EUC-JP, 28590 + n for ISO-8859-n, n for
// CPn or WINDOWS-n; 0 for a set without a number. Case, '-' and '_' do not matter.
int codePageOfCodeset(const char* codeset);

// The code page of the process's current LC_CTYPE codeset.
int multibyteCodePage();

}  // namespace dotscreen::platform
