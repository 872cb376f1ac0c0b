// Chunk states from Slurm's queue, the frames on disk and the recorded results.
#include "FarmStatus.h"

#include <fstream>
#include <system_error>

#include "ImageFile.h"
#include "ProgressBar.h"
#include "UserError.h"

namespace cli {

namespace {

bool frameWhole(const std::filesystem::path& file, bool decode) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  try {
    frontend::ImageFileReader reader(file);
    if (decode) reader.read(reader.depth());
    return true;
  } catch (const frontend::UserError&) {
    return false;
  }
}

// The exit status a task recorded, or -1 when it recorded none.
int recordedStatus(const std::filesystem::path& result) {
  std::ifstream in(result);
  int status = -1;
  if (!(in >> status)) return -1;
  return status;
}

bool waiting(const std::string& slurmState) {
  return slurmState == "PENDING" || slurmState.starts_with("REQUEUE") ||
         slurmState == "RESV_DEL_HOLD";
}

// Why a chunk that Slurm no longer holds has no whole frames.
std::string failureOf(const FarmJob& job, int chunk, const std::string& task,
                      const std::optional<SlurmStates>& accounting) {
  const int status = recordedStatus(job.chunkResult(chunk));
  std::string why;
  if (accounting) {
    const auto found = accounting->find(task);
    if (found != accounting->end() && !found->second.starts_with("COMPLETED"))
      why = "Slurm: " + found->second;
  }
  if (why.empty()) {
    why = status > 0    ? "the render exited with status " + std::to_string(status)
          : status == 0 ? "the render ended but frames are missing or damaged"
                        : "ended without recording a result (cancelled, out of time or its "
                          "node failed)";
  }
  const std::string log = (job.logsFolder() / ("chunk-" + std::to_string(chunk) + "." +
                                               task.substr(0, task.find('_')) + ".log"))
                              .string();
  return why + "; log " + log;
}

}  // namespace

std::string chunkRanges(const std::vector<int>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size();) {
    std::size_t j = i;
    while (j + 1 < items.size() && items[j + 1] == items[j] + 1) ++j;
    text += (text.empty() ? "" : ",") + std::to_string(items[i]);
    if (j > i) text += "-" + std::to_string(items[j]);
    i = j + 1;
  }
  return text;
}

int FarmReport::count(ChunkState state) const {
  int n = 0;
  for (const ChunkReport& c : chunks) n += c.state == state ? 1 : 0;
  return n;
}

int FarmReport::framesDone() const {
  int n = 0;
  for (const ChunkReport& c : chunks) n += c.framesWhole;
  return n;
}

bool FarmReport::active() const {
  if (count(ChunkState::Running) + count(ChunkState::Pending) > 0) return true;
  // A final job still pending behind a failed chunk never runs: Slurm drops it.
  return video && (encode == ChunkState::Running ||
                   (encode == ChunkState::Pending && count(ChunkState::Failed) == 0));
}

bool FarmReport::complete() const {
  return count(ChunkState::Done) == static_cast<int>(chunks.size()) &&
         (!video || encode == ChunkState::Done);
}

FarmReport surveyFarmJob(const FarmJob& job, const SlurmClient& slurm, bool decode) {
  FarmReport report;
  report.video = job.video;
  const SlurmStates queue = slurm.queued(job.jobIds());
  std::optional<SlurmStates> accounting;
  bool askedAccounting = false;
  const auto accounted = [&]() -> const std::optional<SlurmStates>& {
    if (!askedAccounting) accounting = slurm.accounted(job.jobIds());
    askedAccounting = true;
    return accounting;
  };

  std::error_code ec;
  const bool encoded = job.video && recordedStatus(job.encodeResult()) == 0 &&
                       std::filesystem::is_regular_file(job.output, ec);
  for (int i = 0; i < job.chunkCount(); ++i) {
    ChunkReport c;
    c.chunk = job.chunk(i);
    const FarmSubmission* submission = job.submissionOf(i);
    const std::string task = submission ? slurmTaskId(submission->job, i) : std::string();
    const auto queued = queue.find(task);
    if (queued != queue.end()) {
      c.state = waiting(queued->second) ? ChunkState::Pending : ChunkState::Running;
      c.detail = "Slurm task " + task;
    } else if (encoded) {
      c.state = ChunkState::Done;
    } else if (!submission) {
      c.state = ChunkState::Failed;
      c.detail = "never submitted";
    }
    if (encoded) {
      c.framesWhole = c.chunk.last - c.chunk.first + 1;
    } else {
      for (int f = c.chunk.first; f <= c.chunk.last; ++f)
        c.framesWhole += frameWhole(job.frameFile(f), decode) ? 1 : 0;
    }
    if (queued == queue.end() && submission && !encoded) {
      if (c.framesWhole == c.chunk.last - c.chunk.first + 1) {
        c.state = ChunkState::Done;
      } else {
        c.state = ChunkState::Failed;
        c.detail = failureOf(job, i, task, accounted());
      }
    }
    report.chunks.push_back(std::move(c));
  }

  if (job.video) {
    const auto queued = queue.find(job.finalJob);
    const int status = recordedStatus(job.encodeResult());
    if (encoded) {
      report.encode = ChunkState::Done;
    } else if (queued != queue.end()) {
      report.encode = waiting(queued->second) ? ChunkState::Pending : ChunkState::Running;
      report.encodeDetail = "Slurm job " + job.finalJob;
    } else {
      report.encode = ChunkState::Failed;
      report.encodeDetail =
          (status > 0 ? "the encoding exited with status " + std::to_string(status)
           : report.count(ChunkState::Failed) > 0
               ? std::string("not run: a chunk failed")
               : std::string("ended without recording a result")) +
          "; log " + (job.logsFolder() / ("encode." + job.finalJob + ".log")).string();
    }
  }
  return report;
}

std::string describeFarmReport(const FarmJob& job, const FarmReport& report, double seconds) {
  std::string text = "job " + job.folder.string() + ": frames " + std::to_string(job.firstFrame) +
                     "-" + std::to_string(job.lastFrame) + " in " +
                     std::to_string(job.chunkCount()) + " chunks of " +
                     std::to_string(job.chunkSize) + " -> " + job.output.string() + "\n";
  text += frontend::ProgressBar::line(report.framesDone(), job.frameCount(), seconds) + "\n";
  const std::pair<ChunkState, const char*> states[] = {{ChunkState::Done, "done"},
                                                       {ChunkState::Running, "running"},
                                                       {ChunkState::Pending, "pending"},
                                                       {ChunkState::Failed, "failed"}};
  for (const auto& [state, name] : states) {
    std::vector<int> indices;
    for (const ChunkReport& c : report.chunks)
      if (c.state == state) indices.push_back(c.chunk.index);
    text += std::string(name) + std::string(8 - std::string(name).size(), ' ') +
            std::to_string(indices.size()) +
            (indices.empty() ? "" : "  chunks " + chunkRanges(indices)) + "\n";
  }
  for (const ChunkReport& c : report.chunks) {
    if (c.state != ChunkState::Failed) continue;
    text += "  chunk " + std::to_string(c.chunk.index) + " (frames " +
            std::to_string(c.chunk.first) + "-" + std::to_string(c.chunk.last) + ", " +
            std::to_string(c.framesWhole) + " whole): " + c.detail + "\n";
  }
  if (report.video) {
    const char* names[] = {"done", "running", "pending", "failed"};
    text += std::string("video   ") + names[static_cast<int>(report.encode)];
    if (!report.encodeDetail.empty()) text += " (" + report.encodeDetail + ")";
    text += "\n";
  }
  return text;
}

}  // namespace cli
