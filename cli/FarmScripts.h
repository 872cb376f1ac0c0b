// The batch scripts of a farm job: one renders the chunk its array task index names, the
// other encodes the finished frames into the video. Every path and word in them is quoted for
// the shell, so names with spaces, quotes or '$' stay what they are.
#pragma once

#include <string>

#include "FarmJob.h"

namespace cli {

// `word` as one single-quoted shell word: ' becomes '\''.
std::string shellQuoted(const std::string& word);

std::string renderScriptText(const FarmJob& job);
std::string encodeScriptText(const FarmJob& job);

// Both scripts of the job into its folder (the encoding one for a video only), whole or not at
// all.
void writeFarmScripts(const FarmJob& job);

}  // namespace cli
