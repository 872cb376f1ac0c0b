// dotscreen farm submit and resume: the job folder written and its chunks handed to sbatch.
#include <chrono>
#include <cstdio>
#include <optional>
#include <system_error>

#include "AtomicFile.h"
#include "Commands.h"
#include "EffectSession.h"
#include "EffectStack.h"
#include "FarmCommand.h"
#include "FarmScripts.h"
#include "FarmStatus.h"
#include "FrameSink.h"
#include "FrameSource.h"
#include "JsonDocument.h"
#include "LookLibrary.h"
#include "OptionTable.h"
#include "ParamValueParser.h"
#include "Preset.h"
#include "ProjectSettings.h"
#include "SlurmClient.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kSubmitIntro = R"(usage: dotscreen farm submit INPUT -o OUTPUT [options]

Saves the instance (values, keyframes, layers, sequence data) as a project in a job folder
beside OUTPUT (shot.####.png gives shot.png.farm) and submits one Slurm array task per chunk
of frames, each rendering its frames with 'dotscreen render --project'. A video OUTPUT adds
one job after the array that encodes the frames with the input's audio, then removes them.
The nodes must share the file system holding INPUT, the layers, the job folder and OUTPUT.

INPUT   a sequence pattern, a video, a still or solid:WxH[:#AARRGGBB] with --frames
OUTPUT  a sequence pattern (out.####.png) or a video (.mp4 .mov .mkv .webm)

)";

constexpr const char* kSubmitNotes =
    "Prints the Slurm job ids and the job folder; 'dotscreen farm status FOLDER' follows it.\n"
    "Exit status 2 for a bad command line or an existing job folder, 1 when Slurm refuses the\n"
    "job (its message shown) or sbatch is missing; nothing is submitted then.\n";

struct SubmitArgs {
  std::optional<std::string> input;
  std::optional<std::string> output;
  std::vector<std::string> sets, keys, presets;
  std::optional<std::string> look;
  std::optional<std::string> background;
  std::string colorSpace;
  std::optional<std::string> project;
  std::optional<pfhost::Depth> depth;
  std::optional<FrameRange> frames;
  int stillFrame = 0;
  std::optional<double> fps;
  std::string compression;
  std::optional<std::filesystem::path> plugin;
  std::vector<std::string> forwarded;  // render options every task takes as they are
  int chunk = 10;
  int maxRunning = 0;
  std::vector<std::string> sbatch;
  std::optional<std::string> nodeCommand;
};

std::optional<SubmitArgs> parseSubmitArgs(const std::vector<std::string>& words) {
  SubmitArgs a;
  const auto into = [](auto& field) { return [&field](const std::string& v) { field = v; }; };
  const auto onto = [](std::vector<std::string>& list) {
    return [&list](const std::string& v) { list.push_back(v); };
  };
  const auto forward = [&a](const char* option) {
    return [&a, option](const std::string& v) {
      a.forwarded.push_back(option);
      a.forwarded.push_back(v);
    };
  };
  const auto slurm = [&a](const char* option) {
    return [&a, option](const std::string& v) {
      if (v.empty()) throw usageError(std::string(option) + " needs a value");
      a.sbatch.push_back(std::string(option) + "=" + v);
    };
  };
  OptionTable options("farm submit", kSubmitIntro, kSubmitNotes);
  options
      .positional([&](const std::string& w) {
        if (a.input) throw usageError("more than one INPUT: '" + *a.input + "' and '" + w + "'");
        a.input = w;
      })
      .value({"-o", "--output"}, "OUTPUT", "the sequence or video to write", into(a.output))
      .value({"--chunk"}, "N", "frames per array task (default 10)",
             [&](const std::string& v) { a.chunk = parseIntOption("--chunk", v, 1, 1000000); })
      .value({"--partition"}, "P", "the Slurm partition (default: the cluster's)",
             slurm("--partition"))
      .value({"--time"}, "T", "each task's time limit, as sbatch takes it (e.g. 30:00)",
             slurm("--time"))
      .value({"--mem"}, "M", "each task's memory, as sbatch takes it (e.g. 4G)", slurm("--mem"))
      .value({"--max-running"}, "K", "at most K tasks at once",
             [&](const std::string& v) {
               a.maxRunning = parseIntOption("--max-running", v, 1, 1000000);
             })
      .value({"--node-command"}, "PATH",
             "dotscreen as the nodes find it (default: this program's path,\n"
             "for nodes that share this build)",
             into(a.nodeCommand))
      .value({"--set"}, "\"NAME=VALUE\"", "a parameter's value (repeatable)", onto(a.sets))
      .value({"--key"}, "\"NAME@FRAME=VALUE\"", "a keyframe (repeatable)", onto(a.keys))
      .value({"--look"}, "NAME", "start from a built-in look ('dotscreen looks' lists them)",
             into(a.look))
      .value({"--preset"}, "FILE.json", "values and keyframes by name (repeatable)",
             onto(a.presets))
      .value({"--background"}, "COLOR",
             "#RRGGBB or R,G,B under the render's transparency in outputs\n"
             "without alpha (default white), and the paper of a look",
             [&](const std::string& v) {
               if (!parseColorText(v))
                 throw usageError("bad --background '" + v + "' (give #RRGGBB or R,G,B)");
               a.background = v;
             })
      .value({"--project"}, "FILE", "start from a saved instance", into(a.project))
      .value({"--frames"}, "A-B", "the frames to render (default: every frame of the input)",
             [&](const std::string& v) { a.frames = parseFrameRange(v); })
      .value({"--frame"}, "N", "the one frame of a still without --frames (default 0)",
             [&](const std::string& v) {
               a.stillFrame = parseIntOption("--frame", v, -1000000, 1000000);
             })
      .value({"--depth"}, "8|16|32", "bits per channel (default: the input's)",
             [&](const std::string& v) {
               const int bits = parseIntOption("--depth", v, 8, 32);
               if (bits != 8 && bits != 16 && bits != 32)
                 throw usageError("bad --depth '" + v + "' (give 8, 16 or 32)");
               a.depth = static_cast<pfhost::Depth>(bits);
             })
      .value({"--fps"}, "R", "frame rate (default: the video's, else 30)",
             [&](const std::string& v) {
               a.fps = parsePositiveOption("--fps", v);
               a.forwarded.insert(a.forwarded.end(), {"--fps", v});
             })
      .value({"--compression"}, "VALUE", "as 'dotscreen render' takes it", into(a.compression))
      .value({"--colorspace"}, "NAME", "of a sequence's frames, as 'dotscreen render' takes it",
             into(a.colorSpace))
      .value({"--path"}, "smart|classic", "render path (default smart)", forward("--path"))
      .value({"--downsample"}, "N | X,Y", "render at 1/N of the size", forward("--downsample"))
      .value({"--quality"}, "high|draft", "(default high)", forward("--quality"))
      .value({"--jobs"}, "N", "frames each task renders at once", forward("--jobs"))
      .value({"--threads"}, "N", "threads drawing each frame in a task", forward("--threads"))
      .value({"--plugin"}, "PATH", "the effect to load (default: the one of the build)",
             [&](const std::string& v) {
               a.plugin = std::filesystem::absolute(v).lexically_normal();
               a.forwarded.insert(a.forwarded.end(), {"--plugin", a.plugin->string()});
             })
      .examples({"dotscreen farm submit shot.####.png -o out.####.png --chunk 20 --set \"Dot "
                 "Size=14\"",
                 "dotscreen farm submit clip.mp4 -o dots.mp4 --time 30:00 --mem 4G --max-running 8",
                 "dotscreen farm submit photo.jpg --frames 1-240 -o spin.mp4 --key \"Global "
                 "Rotation@240=360\""});
  if (!options.parse(words)) return std::nullopt;
  if (!a.input) throw usageError("no INPUT given (see 'dotscreen farm submit --help')");
  if (!a.output)
    throw usageError("no OUTPUT given: add -o OUTPUT (see 'dotscreen farm submit --help')");
  return a;
}

std::string absoluteName(const std::string& name) {
  return std::filesystem::absolute(name).lexically_normal().string();
}

// Removes a job folder made for a submission that did not happen.
class FolderUndo {
 public:
  explicit FolderUndo(std::filesystem::path f) : folder(std::move(f)) {}
  ~FolderUndo() {
    std::error_code ec;
    if (!kept) std::filesystem::remove_all(folder, ec);
  }
  void keep() { kept = true; }

 private:
  std::filesystem::path folder;
  bool kept = false;
};

std::string escapedForSlurm(const std::string& path) {
  std::string out;
  for (const char c : path) out += c == '%' ? std::string("%%") : std::string(1, c);
  return out;
}

std::vector<std::string> commonOptions(const FarmJob& job) {
  std::vector<std::string> options = {"--job-name=dotscreen-" + job.output.filename().string(),
                                      "--chdir=" + job.folder.string()};
  options.insert(options.end(), job.sbatchOptions.begin(), job.sbatchOptions.end());
  return options;
}

int submit(const SubmitArgs& a) {
  FarmJob job;
  job.input = a.input->starts_with("solid:") ? *a.input : absoluteName(*a.input);
  job.output = absoluteName(*a.output);
  const bool video = isVideoName(job.output);
  if (!video && !SequencePattern::parse(job.output.string())) {
    throw usageError("cannot farm out '" + *a.output +
                     "': the farm writes an image sequence (out.####.png) or a video (.mp4, "
                     ".mov, .mkv, .webm)");
  }
  job.folder = FarmJob::folderFor(job.output);
  job.video = video;
  job.create();
  FolderUndo undo(job.folder);
  // create() refuses an existing folder before anything else, so the collision is reported
  // even where Slurm is missing; the folder made is removed again on any failure below.
  SlurmClient::requireSbatch();

  auto source = openFrameSource(job.input, a.frames, a.stillFrame);
  for (std::size_t i = 1; i < source->frames.size(); ++i) {
    if (source->frames[i] != source->frames[i - 1] + 1) {
      throw usageError("cannot farm out '" + *a.input + "': frame " +
                       std::to_string(source->frames[i - 1] + 1) +
                       " is missing from the sequence (give --frames A-B over frames that exist)");
    }
  }
  const pfhost::Depth depth = a.depth.value_or(source->nativeDepth);
  job.firstFrame = source->frames.front();
  job.lastFrame = source->frames.back();
  job.chunkSize = a.chunk;
  job.depth = static_cast<int>(depth);
  job.fps = a.fps.value_or(source->fps > 0.0 ? source->fps : 30.0);
  job.audio = source->audio;
  job.frames = video ? job.framesFolder() / (depth == pfhost::Depth::Bits32 ? "frame.######.tif"
                                                                            : "frame.######.png")
                     : job.output;
  job.renderOptions = a.forwarded;
  if (a.background) {
    job.background = *a.background;
    job.renderOptions.insert(job.renderOptions.end(), {"--background", *a.background});
  }
  // A video's settings are the encoding's; its frames in the job folder are kept as rendered.
  if (video) {
    job.compression = a.compression;
  } else {
    if (!a.compression.empty())
      job.renderOptions.insert(job.renderOptions.end(), {"--compression", a.compression});
    if (!a.colorSpace.empty())
      job.renderOptions.insert(job.renderOptions.end(), {"--colorspace", a.colorSpace});
  }
  SinkSettings sink;
  sink.frameCount = job.frameCount();
  sink.compression = a.compression;
  sink.colorSpace = a.colorSpace;
  openFrameSink(job.output.string(), sink);
  std::error_code ec;
  job.nodeCommand =
      a.nodeCommand ? *a.nodeCommand : std::filesystem::read_symlink("/proc/self/exe", ec).string();
  job.sbatchOptions = a.sbatch;
  job.maxRunning = a.maxRunning;
  job.submittedAt = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();

  EffectSession session(locatePlugin(a.plugin), nullptr);
  ParamSettings values(session.table(), LayerSize{source->width, source->height});
  std::vector<std::uint8_t> sequenceData;
  if (a.project)
    sequenceData = loadProject(*a.project, session.host(), values, source->width, source->height);
  // The paper of the last look or preset that names one: a project holds no paper, so the
  // tasks get it from a preset of its own.
  std::optional<PF_Pixel> paper;
  const auto load = [&](const std::filesystem::path& file) {
    if (const PresetInfo info = loadPreset(file, values); info.background) paper = info.background;
  };
  if (a.look) {
    const std::filesystem::path file = LookLibrary::installed().find(*a.look).file;
    if (isStackFile(file)) {
      throw usageError("--look " + *a.look +
                       " is a stack of several instances: the farm renders one instance, saved "
                       "as a project (give a look that is not a stack)");
    }
    load(file);
  }
  for (const std::string& preset : a.presets) load(preset);
  for (const std::string& set : a.sets) values.setFromText(set);
  for (const std::string& key : a.keys) values.keyFromText(key);
  session.configure(values, source->width, source->height, depth,
                    a.project ? &sequenceData : nullptr);
  source.reset();
  saveProject(job.projectFile(), session, values);
  if (paper) {
    char color[8];
    std::snprintf(color, sizeof color, "#%02X%02X%02X", paper->red, paper->green, paper->blue);
    const Json preset = {{"description", "the paper of the look or preset the job was given"},
                         {"background", color}};
    AtomicFile::write(job.paperPreset(), preset.dump(2) + "\n");
    job.renderOptions.insert(job.renderOptions.end(), {"--preset", job.paperPreset().string()});
  }
  writeFarmScripts(job);
  job.save();

  std::vector<int> chunks;
  for (int i = 0; i < job.chunkCount(); ++i) chunks.push_back(i);
  submitChunks(job, chunks);
  if (video) {
    try {
      submitEncode(job, job.submissions.back().job);
    } catch (const UserError&) {
      SlurmClient().cancel({job.submissions.back().job});
      throw;
    }
  }
  job.save();
  undo.keep();
  std::printf("submitted job %s: %d tasks of %d frames (frames %d-%d)\n",
              job.submissions.back().job.c_str(), job.chunkCount(), job.chunkSize, job.firstFrame,
              job.lastFrame);
  if (video) std::printf("submitted job %s: the video, after them\n", job.finalJob.c_str());
  std::printf("job folder: %s\n", job.folder.c_str());
  return 0;
}

}  // namespace

void submitChunks(FarmJob& job, const std::vector<int>& chunks) {
  std::vector<std::string> options = commonOptions(job);
  options.push_back("--array=" + chunkRanges(chunks) +
                    (job.maxRunning > 0 ? "%" + std::to_string(job.maxRunning) : ""));
  options.push_back("--output=" + escapedForSlurm(job.logsFolder().string()) + "/chunk-%a.%A.log");
  job.submissions.push_back({SlurmClient().submit(options, job.renderScript()), chunks});
}

void submitEncode(FarmJob& job, const std::string& after) {
  std::vector<std::string> options = commonOptions(job);
  if (!after.empty()) {
    options.push_back("--dependency=afterok:" + after);
    // Dropped by Slurm when a chunk fails, rather than left waiting for ever.
    options.push_back("--kill-on-invalid-dep=yes");
  }
  options.push_back("--output=" + escapedForSlurm(job.logsFolder().string()) + "/encode.%j.log");
  job.finalJob = SlurmClient().submit(options, job.encodeScript());
}

int runFarmSubmit(const std::vector<std::string>& args) {
  const std::optional<SubmitArgs> a = parseSubmitArgs(args);
  return a ? submit(*a) : 0;
}

int runFarmResume(const std::vector<std::string>& args) {
  std::optional<std::string> folder;
  OptionTable options("farm resume", R"(usage: dotscreen farm resume JOB_FOLDER

Resubmits the chunks whose frames are missing or damaged (every frame present is read to its
end), and a video's encoding after them. The job must have ended: nothing of it pending or
running.

)");
  options.positional([&](const std::string& w) {
    if (folder) throw usageError("more than one JOB_FOLDER: '" + *folder + "' and '" + w + "'");
    folder = w;
  });
  if (!options.parse(args)) return 0;
  if (!folder) throw usageError("no JOB_FOLDER given (see 'dotscreen farm resume --help')");
  FarmJob job = FarmJob::open(*folder);
  SlurmClient::requireSbatch();
  const FarmReport report = surveyFarmJob(job, SlurmClient(), true);
  if (report.active()) {
    throw failure("the job in '" + job.folder.string() +
                  "' is still pending or running: wait for it ('dotscreen farm wait') or cancel "
                  "it ('dotscreen farm cancel') first; nothing was submitted");
  }
  if (report.complete()) {
    std::printf("nothing to resume: every frame is whole%s\n",
                job.video ? " and the video is encoded" : "");
    return 0;
  }
  std::vector<int> chunks;
  for (const ChunkReport& c : report.chunks) {
    if (c.state != ChunkState::Failed) continue;
    chunks.push_back(c.chunk.index);
    std::error_code ec;
    std::filesystem::remove(job.chunkResult(c.chunk.index), ec);
  }
  if (!chunks.empty()) {
    submitChunks(job, chunks);
    job.save();
    std::printf("submitted job %s: chunks %s\n", job.submissions.back().job.c_str(),
                chunkRanges(chunks).c_str());
  }
  if (job.video) {
    std::error_code ec;
    std::filesystem::remove(job.encodeResult(), ec);
    submitEncode(job, chunks.empty() ? std::string() : job.submissions.back().job);
    job.save();
    std::printf("submitted job %s: the video, after them\n", job.finalJob.c_str());
  }
  std::printf("job folder: %s\n", job.folder.c_str());
  return 0;
}

}  // namespace cli
