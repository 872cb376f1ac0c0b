// dotscreen farm: a render handed to Slurm as an array job, one task per chunk of frames, and
// followed, resumed or cancelled through its job folder.
#pragma once

#include <string>
#include <vector>

#include "CommandDocs.h"
#include "FarmJob.h"

namespace cli {

// The farm's own commands the user gives ("farm submit", ...), for the manual page and the
// completion.
std::vector<SubcommandEntry> farmSubcommands();

int runFarmSubmit(const std::vector<std::string>& args);
int runFarmResume(const std::vector<std::string>& args);

// Submits the render script as an array job of `chunks` and records the submission in `job`.
void submitChunks(FarmJob& job, const std::vector<int>& chunks);
// Submits a video's encoding job, after the array job `after` when given, and records it.
void submitEncode(FarmJob& job, const std::string& after);

}  // namespace cli
