// dotscreen farm: the subcommands, and those that follow a submitted job.
#include "FarmCommand.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "Commands.h"
#include "FarmStatus.h"
#include "FrameSink.h"
#include "FrameSource.h"
#include "OptionTable.h"
#include "ParamValueParser.h"
#include "ProgressBar.h"
#include "SlurmClient.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kFarmUsage = R"(usage: dotscreen farm <command> ...

commands:
  submit INPUT -o OUTPUT [options]   hand a render to Slurm as an array job, one task per chunk
  status JOB_FOLDER                  chunks done, running, pending and failed
  wait JOB_FOLDER                    follow the job to its end; exit 1 when anything failed
  resume JOB_FOLDER                  resubmit the chunks whose frames are missing or damaged
  cancel JOB_FOLDER                  cancel what is still pending or running

'dotscreen farm <command> --help' describes a command.

examples:
  dotscreen farm submit shot.####.png -o out.####.png --chunk 20 --set "Dot Size=14"
  dotscreen farm submit clip.mp4 -o dots.mp4 --time 30:00 --mem 4G --max-running 8
  dotscreen farm wait out.png.farm
)";

double secondsSince(std::int64_t epochSeconds) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return static_cast<double>(std::max<std::int64_t>(0, now - epochSeconds));
}

// The job folder, the one word of status, wait, cancel and encode, with extra options.
struct FolderArgs {
  std::optional<std::string> folder;
  double interval = 5.0;
};

std::optional<FolderArgs> parseFolderArgs(const std::string& command, const std::string& intro,
                                          const std::vector<std::string>& words,
                                          bool withInterval = false) {
  FolderArgs a;
  OptionTable options("farm " + command, intro);
  options.positional([&](const std::string& w) {
    if (a.folder) throw usageError("more than one JOB_FOLDER: '" + *a.folder + "' and '" + w + "'");
    a.folder = w;
  });
  if (withInterval) {
    options.value({"--interval"}, "SECONDS", "time between looks at the job (default 5)",
                  [&](const std::string& v) { a.interval = parsePositiveOption("--interval", v); });
  }
  if (!options.parse(words)) return std::nullopt;
  if (!a.folder) {
    throw usageError("no JOB_FOLDER given (see 'dotscreen farm " + command + " --help')");
  }
  return a;
}

int runStatus(const std::vector<std::string>& args) {
  const auto a = parseFolderArgs("status", R"(usage: dotscreen farm status JOB_FOLDER

The job's chunks by state, from what Slurm still holds and the frames present and whole on
disk, and a video's encoding.

)",
                                 args);
  if (!a) return 0;
  const FarmJob job = FarmJob::open(*a->folder);
  const FarmReport report = surveyFarmJob(job, SlurmClient(), false);
  std::fputs(describeFarmReport(job, report, secondsSince(job.submittedAt)).c_str(), stdout);
  return 0;
}

int runWait(const std::vector<std::string>& args) {
  const auto a = parseFolderArgs("wait", R"(usage: dotscreen farm wait JOB_FOLDER [--interval S]

Follows the job until nothing of it is pending or running, with a progress line on a terminal,
then prints its status. Exit status 0 when every frame is whole (and a video encoded), 1 when
anything failed.

)",
                                 args, true);
  if (!a) return 0;
  const FarmJob job = FarmJob::open(*a->folder);
  const SlurmClient slurm;
  ProgressBar progress(job.frameCount(), ProgressBar::stderrIsTerminal());
  FarmReport report = surveyFarmJob(job, slurm, false);
  while (report.active()) {
    progress.update(report.framesDone());
    std::this_thread::sleep_for(std::chrono::duration<double>(a->interval));
    report = surveyFarmJob(job, slurm, false);
  }
  progress.finish();
  std::fputs(describeFarmReport(job, report, secondsSince(job.submittedAt)).c_str(), stdout);
  if (!report.complete()) {
    throw failure("the job ended unfinished (" + std::to_string(report.count(ChunkState::Failed)) +
                  " chunks failed): 'dotscreen farm resume " + job.folder.string() +
                  "' renders what is missing");
  }
  return 0;
}

int runCancel(const std::vector<std::string>& args) {
  const auto a = parseFolderArgs("cancel", R"(usage: dotscreen farm cancel JOB_FOLDER

Cancels the job's tasks and jobs that Slurm still holds. The frames done stay; 'dotscreen farm
resume' renders the rest.

)",
                                 args);
  if (!a) return 0;
  const FarmJob job = FarmJob::open(*a->folder);
  const SlurmClient slurm;
  const SlurmStates queued = slurm.queued(job.jobIds());
  std::vector<std::string> live;
  for (const std::string& id : job.jobIds()) {
    for (const auto& [task, state] : queued) {
      if (task == id || task.starts_with(id + "_")) {
        live.push_back(id);
        break;
      }
    }
  }
  if (live.empty()) {
    std::printf("nothing to cancel: no task of the job is pending or running\n");
    return 0;
  }
  slurm.cancel(live);
  std::string ids;
  for (const std::string& id : live) ids += " " + id;
  std::printf("cancelled job%s%s\n", live.size() > 1 ? "s" : "", ids.c_str());
  return 0;
}

// The final job of a video: every chunk's frames, in order, into the video with the input's
// audio as a local render writes it; the frames are removed once the video is whole.
int runEncode(const std::vector<std::string>& args) {
  const auto a = parseFolderArgs("encode", R"(usage: dotscreen farm encode JOB_FOLDER

Run by a video job's last Slurm job: encodes the frames of the chunks into the video, then
removes them.

)",
                                 args);
  if (!a) return 0;
  const FarmJob job = FarmJob::open(*a->folder);
  if (!job.video) throw usageError("the job in '" + job.folder.string() + "' writes no video");
  auto source = openFrameSource(job.frames.string(), FrameRange{job.firstFrame, job.lastFrame}, 0);
  SinkSettings settings;
  settings.frameCount = job.frameCount();
  settings.fps = job.fps;
  settings.firstFrame = job.firstFrame;
  settings.audio = job.audio;
  settings.compression = job.compression;
  // The video keeps what a local render keeps of a video input: its colour coding and tags,
  // rotation, timecode and subtitles.
  if (isVideoName(job.input)) {
    const VideoInfo info = probeVideo(job.input);
    settings.video = info.tags;
    if (!info.tags.subtitles.empty()) settings.subtitles = job.input;
  }
  settings.warn = [](const std::string& message) {
    std::fprintf(stderr, "dotscreen farm: warning: %s\n", message.c_str());
  };
  if (!job.background.empty()) settings.background = *parseColorText(job.background);
  // The frames of a look on paper were laid over it by the tasks already.
  settings.note = [](const std::string& message) {
    std::fprintf(stderr, "dotscreen farm encode: note: %s\n", message.c_str());
  };
  auto sink = openFrameSink(job.output.string(), settings);
  const auto depth = static_cast<pfhost::Depth>(job.depth);
  for (const int frame : source->frames) sink->write(frame, *source->read(frame, depth));
  sink->finish();
  std::error_code ec;
  std::filesystem::remove_all(job.framesFolder(), ec);
  if (ec) {
    throw failure("wrote '" + job.output.string() + "' but cannot remove its frames in '" +
                  job.framesFolder().string() + "': " + ec.message());
  }
  std::printf("wrote %s\n", job.output.c_str());
  return 0;
}

}  // namespace

std::vector<SubcommandEntry> farmSubcommands() {
  return {
      {"farm submit", runFarmSubmit, "hand a render to Slurm as an array job, one task per chunk"},
      {"farm status", runStatus, "chunks done, running, pending and failed"},
      {"farm wait", runWait, "follow the job to its end; exit 1 when anything failed"},
      {"farm resume", runFarmResume, "resubmit the chunks whose frames are missing or damaged"},
      {"farm cancel", runCancel, "cancel what is still pending or running"}};
}

int runFarmCommand(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs(kFarmUsage, stderr);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(kFarmUsage, stdout);
    return 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const SubcommandEntry& s : farmSubcommands()) {
    if ("farm " + args[0] == s.name) return s.run(rest);
  }
  // Not listed: the video's final job runs it.
  if (args[0] == "encode") return runEncode(rest);
  throw usageError("unknown farm command '" + args[0] +
                   "' (give submit, status, wait, resume or cancel)");
}

}  // namespace cli
