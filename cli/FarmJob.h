// A farm job's folder: what was submitted (job.json), the saved project, the batch scripts, the
// per-chunk results the tasks record and Slurm's logs. Every path in it is absolute, so a node
// that shares the file system finds everything under the same names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// Frames first..last of a job, rendered by one array task whose index is `index`.
struct FarmChunk {
  int index = 0;
  int first = 0;
  int last = 0;
};

// One sbatch of the render script: the array job and the chunks (task indices) it renders.
struct FarmSubmission {
  std::string job;
  std::vector<int> chunks;
};

class FarmJob {
 public:
  static constexpr const char* kRecordName = "job.json";

  std::filesystem::path folder;
  std::string input;             // as the nodes open it: absolute, or solid:...
  std::filesystem::path output;  // the sequence pattern or the video
  std::filesystem::path frames;  // the pattern the tasks write
  bool video = false;            // frames are encoded into `output` by a final job
  int firstFrame = 0;
  int lastFrame = 0;
  int chunkSize = 1;
  int depth = 8;
  double fps = 30.0;                           // of the video output
  std::optional<std::filesystem::path> audio;  // copied into the video output
  std::string compression;                     // of the video output
  std::string background;                      // --background as given; empty: white
  std::string nodeCommand;                     // dotscreen as the nodes run it
  std::vector<std::string> renderOptions;      // given to every task's render after the fixed ones
  std::vector<std::string> sbatchOptions;      // --partition=..., --time=..., --mem=...
  int maxRunning = 0;                          // 0: as many tasks at once as Slurm gives
  std::int64_t submittedAt = 0;                // seconds since the epoch
  std::vector<FarmSubmission> submissions;     // the first, then one per resume
  std::string finalJob;                        // the encoding job of a video; empty for none

  // The folder of a job writing `output`: beside it, named after it ("shot.####.png" gives
  // "shot.png.farm").
  static std::filesystem::path folderFor(const std::filesystem::path& output);

  // Reads the job in `folder`. Throws UserError: exit 2 for a folder that holds no job, 1 for
  // a record that cannot be read.
  static FarmJob open(const std::filesystem::path& folder);

  // Makes the folder and its subfolders (`video` decides whether it holds the frames). Throws
  // UserError (exit 2) when it exists already.
  void create() const;
  // Writes job.json, whole or not at all.
  void save() const;

  int frameCount() const { return lastFrame - firstFrame + 1; }
  int chunkCount() const { return (frameCount() + chunkSize - 1) / chunkSize; }
  FarmChunk chunk(int index) const;
  // The file of one frame the tasks write.
  std::filesystem::path frameFile(int frame) const;

  // The last submission holding the chunk, or nullptr.
  const FarmSubmission* submissionOf(int chunk) const;
  // Every job id, the arrays' and the final one.
  std::vector<std::string> jobIds() const;

  std::filesystem::path projectFile() const { return folder / "project.dsproj"; }
  // The paper of the look or preset submitted, for the tasks (a project holds none).
  std::filesystem::path paperPreset() const { return folder / "paper.json"; }
  std::filesystem::path renderScript() const { return folder / "render.sh"; }
  std::filesystem::path encodeScript() const { return folder / "encode.sh"; }
  std::filesystem::path resultsFolder() const { return folder / "results"; }
  std::filesystem::path logsFolder() const { return folder / "logs"; }
  // Where a video's frames wait for the encoding.
  std::filesystem::path framesFolder() const { return folder / "frames"; }
  // What a task records when its render ends: the exit status, one line.
  std::filesystem::path chunkResult(int chunk) const;
  std::filesystem::path encodeResult() const { return resultsFolder() / "encode"; }
};

}  // namespace cli
