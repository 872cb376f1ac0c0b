// The text of the batch scripts.
#include "FarmScripts.h"

#include "AtomicFile.h"

namespace cli {

namespace {

// Records the exit status of what ran before it in `result`, renamed into place so a reader
// never sees half a line, and ends the task with that status.
std::string recordStatus(const std::string& result) {
  return "status=$?\n"
         "printf '%s\\n' \"$status\" > " +
         result + ".tmp && mv -f " + result + ".tmp " + result +
         "\n"
         "exit \"$status\"\n";
}

}  // namespace

std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string renderScriptText(const FarmJob& job) {
  std::string command = shellQuoted(job.nodeCommand) + " render " + shellQuoted(job.input) +
                        " --project " + shellQuoted(job.projectFile().string()) +
                        " --frames \"$first-$last\" -o " + shellQuoted(job.frames.string()) +
                        " --depth " + std::to_string(job.depth) + " --quiet";
  for (const std::string& option : job.renderOptions) command += " " + shellQuoted(option);
  const std::string results = shellQuoted(job.resultsFolder().string());
  return "#!/bin/sh\n"
         "# One chunk of a dotscreen farm job: the array task index is the chunk, " +
         std::to_string(job.chunkSize) +
         " frames each.\n"
         "chunk=${SLURM_ARRAY_TASK_ID:?run this script as a task of a Slurm array job}\n"
         "first=$((" +
         std::to_string(job.firstFrame) + " + chunk * " + std::to_string(job.chunkSize) +
         "))\n"
         "last=$((first + " +
         std::to_string(job.chunkSize - 1) +
         "))\n"
         "if [ \"$last\" -gt " +
         std::to_string(job.lastFrame) + " ]; then last=" + std::to_string(job.lastFrame) +
         "; fi\n" + command + "\n" + recordStatus(results + "/chunk-\"$chunk\"");
}

std::string encodeScriptText(const FarmJob& job) {
  return "#!/bin/sh\n"
         "# The last step of a dotscreen farm job: the frames of every chunk into the video.\n" +
         shellQuoted(job.nodeCommand) + " farm encode " + shellQuoted(job.folder.string()) + "\n" +
         recordStatus(shellQuoted(job.encodeResult().string()));
}

void writeFarmScripts(const FarmJob& job) {
  frontend::AtomicFile::write(job.renderScript(), renderScriptText(job));
  if (job.video) frontend::AtomicFile::write(job.encodeScript(), encodeScriptText(job));
}

}  // namespace cli
