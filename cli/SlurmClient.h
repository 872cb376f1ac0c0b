// Slurm's own commands (sbatch, squeue, sacct, scancel), run as argument lists without a shell:
// nothing a user typed can change what they do.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// What Slurm says of one job, or of one task of an array: "123" or "123_4".
using SlurmStates = std::map<std::string, std::string>;

class SlurmClient {
 public:
  // Throws UserError (exit 1) when sbatch is not on PATH, before anything is written.
  static void requireSbatch();

  // Submits `script` with `options` (each one word, "--array=0-5"); the job id. Throws
  // UserError (exit 1) with Slurm's own message when the submission is refused.
  std::string submit(const std::vector<std::string>& options,
                     const std::filesystem::path& script) const;

  // The states of the jobs and tasks Slurm still holds (pending, running, completing), keyed
  // as above. Throws UserError (exit 1) when Slurm cannot be asked.
  SlurmStates queued(const std::vector<std::string>& jobs) const;

  // The final states the accounting keeps ("COMPLETED", "CANCELLED by 0", "TIMEOUT"...), or
  // nothing when the cluster keeps no accounting.
  std::optional<SlurmStates> accounted(const std::vector<std::string>& jobs) const;

  // Throws UserError (exit 1) with Slurm's message when scancel fails.
  void cancel(const std::vector<std::string>& jobs) const;
};

// "123_4" for a task of an array job, "123" for a job of its own.
std::string slurmTaskId(const std::string& job, int task);

}  // namespace cli
