// Where a farm job stands: each chunk done, running, pending or failed, from what Slurm still
// holds and what is on disk (frames present and whole, the results the tasks record), and
// Slurm's accounting where the cluster keeps one.
#pragma once

#include <string>
#include <vector>

#include "FarmJob.h"
#include "SlurmClient.h"

namespace cli {

enum class ChunkState { Done, Running, Pending, Failed };

struct ChunkReport {
  FarmChunk chunk;
  ChunkState state = ChunkState::Failed;
  int framesWhole = 0;
  std::string detail;  // why it failed, or the Slurm task that holds it
};

struct FarmReport {
  std::vector<ChunkReport> chunks;
  bool video = false;
  ChunkState encode = ChunkState::Pending;  // of a video's final job
  std::string encodeDetail;

  int count(ChunkState state) const;
  int framesDone() const;
  // Some chunk or the final job is waiting or running, and will change the picture.
  bool active() const;
  // Every frame is whole, and a video is encoded.
  bool complete() const;
};

// "0-2,5" for chunks 0, 1, 2 and 5 in order, as sbatch --array takes them.
std::string chunkRanges(const std::vector<int>& items);

// `decode` reads every frame present to its end (resume); without it a frame counts as whole
// when its file opens as an image of its kind (a PNG is walked to its end chunk).
FarmReport surveyFarmJob(const FarmJob& job, const SlurmClient& slurm, bool decode);

// The lines 'farm status' prints: a progress bar, the chunks by state, the video's step.
std::string describeFarmReport(const FarmJob& job, const FarmReport& report, double seconds);

}  // namespace cli
