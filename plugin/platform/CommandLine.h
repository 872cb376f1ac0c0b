// The command line of the process that loaded the effect, as one byte string, the way the
// Windows API hands it over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dotscreen::platform {

// The arguments joined with single spaces; an argument holding a space or a tab (or nothing
// at all) is wrapped in double quotes so that it stays one token.
std::string joinCommandLine(const std::vector<std::string>& arguments);

// Splits the contents of /proc/<pid>/cmdline (arguments each ended by a NUL byte).
std::vector<std::string> splitProcCommandLine(std::string_view contents);

// The process's command line, read once from /proc/self/cmdline; empty when it cannot be read.
const char* GetCommandLineA();

}  // namespace dotscreen::platform
