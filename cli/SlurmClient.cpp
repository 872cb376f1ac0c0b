// The Slurm commands and what their answers mean.
#include "SlurmClient.h"

#include <sstream>

#include "Subprocess.h"
#include "UserError.h"

namespace cli {

using frontend::failure;
using frontend::Subprocess;

namespace {

struct Answer {
  int status = -1;
  std::string out;
  std::string err;
};

Answer run(const std::vector<std::string>& args) {
  if (!Subprocess::available(args.at(0))) {
    throw failure("cannot run '" + args[0] +
                  "': not found on PATH (run on a host of the Slurm cluster, or add Slurm's bin "
                  "folder to PATH)");
  }
  Subprocess child(args, Subprocess::Pipe::FromChild);
  Answer answer;
  char buffer[4096];
  for (std::size_t got = 0;;) {
    const bool more = child.readAll(buffer, sizeof buffer, got);
    answer.out.append(buffer, got);
    if (!more) break;
  }
  answer.status = child.wait();
  answer.err = child.errorOutput();
  return answer;
}

std::string joined(const std::vector<std::string>& jobs) {
  std::string list;
  for (const std::string& job : jobs) list += (list.empty() ? "" : ",") + job;
  return list;
}

std::string reason(const Answer& a) {
  if (!a.err.empty()) return a.err;
  return "exit status " + std::to_string(a.status);
}

}  // namespace

std::string slurmTaskId(const std::string& job, int task) {
  return job + "_" + std::to_string(task);
}

void SlurmClient::requireSbatch() {
  if (!Subprocess::available("sbatch")) {
    throw failure(
        "cannot submit: 'sbatch' is not on PATH (run on a submit host of the Slurm cluster, or "
        "add Slurm's bin folder to PATH); nothing was submitted");
  }
}

std::string SlurmClient::submit(const std::vector<std::string>& options,
                                const std::filesystem::path& script) const {
  std::vector<std::string> args = {"sbatch", "--parsable"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(script.string());
  const Answer a = run(args);
  if (a.status != 0) throw failure("Slurm refused the job: " + reason(a));
  // "ID" or "ID;CLUSTER"
  std::string id = a.out.substr(0, a.out.find_first_of(";\n"));
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
    throw failure("sbatch answered '" + a.out + "' where a job id belongs");
  }
  return id;
}

SlurmStates SlurmClient::queued(const std::vector<std::string>& jobs) const {
  SlurmStates states;
  if (jobs.empty()) return states;
  // Every job of the user rather than --jobs: squeue refuses a list holding one job it has
  // already forgotten.
  const Answer a = run({"squeue", "--noheader", "--array", "--format=%F|%K|%T", "--me"});
  if (a.status != 0) throw failure("cannot ask Slurm about the job (squeue): " + reason(a));
  std::istringstream lines(a.out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t bar1 = line.find('|');
    const std::size_t bar2 = line.find('|', bar1 + 1);
    if (bar1 == std::string::npos || bar2 == std::string::npos) continue;
    const std::string job = line.substr(0, bar1);
    const std::string task = line.substr(bar1 + 1, bar2 - bar1 - 1);
    bool ours = false;
    for (const std::string& j : jobs) ours = ours || j == job;
    if (!ours) continue;
    const bool single = task.empty() || task == "N/A";
    states[single ? job : job + "_" + task] = line.substr(bar2 + 1);
  }
  return states;
}

std::optional<SlurmStates> SlurmClient::accounted(const std::vector<std::string>& jobs) const {
  if (jobs.empty() || !Subprocess::available("sacct")) return std::nullopt;
  const Answer a = run({"sacct", "--noheader", "--parsable2", "--allocations",
                        "--format=JobID,State", "--jobs=" + joined(jobs)});
  if (a.status != 0) return std::nullopt;
  SlurmStates states;
  std::istringstream lines(a.out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t bar = line.find('|');
    if (bar != std::string::npos) states[line.substr(0, bar)] = line.substr(bar + 1);
  }
  return states;
}

void SlurmClient::cancel(const std::vector<std::string>& jobs) const {
  if (jobs.empty()) return;
  std::vector<std::string> args = {"scancel"};
  args.insert(args.end(), jobs.begin(), jobs.end());
  const Answer a = run(args);
  if (a.status != 0) throw failure("scancel failed: " + reason(a));
}

}  // namespace cli
