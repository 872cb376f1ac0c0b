// A Slurm cluster of one node on 127.0.0.1, started for a test from Debian's slurm-wlm and
// munge: its own munge key and socket, configuration, state, spool, logs and ports under a
// temporary folder, and SLURM_CONF pointing at it for the commands the test runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Subprocess.h"

class SlurmCluster {
 public:
  static constexpr int kCpus = 4;

  // Starts munged, slurmctld and slurmd and waits until the node takes jobs. When they cannot
  // start, ready() is false and why() says what failed, with the daemons' last log lines.
  SlurmCluster();
  // Cancels what is left of the jobs, waits for them to end, stops the daemons and removes the
  // folder.
  ~SlurmCluster();
  SlurmCluster(const SlurmCluster&) = delete;
  SlurmCluster& operator=(const SlurmCluster&) = delete;

  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& folder() const { return folder_; }

  // The lines squeue prints for every job and task still held: "JOBID_TASK STATE".
  std::vector<std::string> queue() const;
  // The state of one task ("123_4"), empty when Slurm no longer holds it.
  std::string stateOf(const std::string& task) const;

 private:
  bool start();
  std::string logTail(const std::string& name) const;

  std::filesystem::path folder_;
  bool ready_ = false;
  std::string why_;
  std::unique_ptr<frontend::Subprocess> munged_;
  std::unique_ptr<frontend::Subprocess> slurmctld_;
  std::unique_ptr<frontend::Subprocess> slurmd_;
};

// A command's exit status and what it printed on stdout and stderr.
struct CommandOutput {
  int status = -1;
  std::string out;
  std::string err;
};
CommandOutput runCommand(const std::vector<std::string>& args);
