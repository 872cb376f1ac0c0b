// dotscreen render: the effect applied to a still, an image sequence, a video or a solid layer.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "Commands.h"
#include "Compression.h"
#include "EffectSession.h"
#include "EffectStack.h"
#include "FrameMemory.h"
#include "FramePipeline.h"
#include "FrameSink.h"
#include "FrameSource.h"
#include "ImageFile.h"
#include "InterruptGuard.h"
#include "LookLibrary.h"
#include "OptionTable.h"
#include "Preset.h"
#include "ProgressBar.h"
#include "ProjectSettings.h"
#include "UserError.h"
#include "VideoPipe.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kRenderIntro = R"(usage: dotscreen render INPUT -o OUTPUT [options]

INPUT   an image (PNG, TIFF, OpenEXR, JPEG, ...), a sequence pattern (shot.####.png or
        shot.%04d.png), a video (.mp4 .mov .mkv .webm .avi .m4v), or solid:WxH[:#AARRGGBB]
OUTPUT  an image, a sequence pattern, or a video (.mp4 .mkv H.264, .mov ProRes 4444, .webm
        VP9); the input's audio is copied into a video output. Files take the render's depth
        where the format holds it: PNG 8 or 16 bits, JPEG 8, TIFF 8, 16 or float, OpenEXR float

)";

constexpr const char* kRenderNotes =
    "Values: sliders a number; angles degrees; checkboxes on/off; popups an item's text or\n"
    "number; colours #RRGGBB or R,G,B; points X,Y in layer pixels; layers self, none, a file, a\n"
    "sequence or a video (moving with the frame), or sep:c, sep:m, sep:y, sep:k, luma (made from\n"
    "the input; also after inv: and sqrt:).\n"
    "'dotscreen params' lists every parameter.\n";

// The last input and its output, for an effect whose output does not depend on the time by
// itself: while nothing is keyframed, the same input gives the same output at every frame.
class OutputReuse {
 public:
  template <class Render>
  Frame render(const Frame& input, const Render& renderFrame) {
    {
      std::lock_guard guard(mutex);
      if (last && (last->first == input || *last->first == *input)) return last->second;
    }
    Frame output = renderFrame();
    std::lock_guard guard(mutex);
    last.emplace(input, output);
    return output;
  }

 private:
  std::mutex mutex;
  std::optional<std::pair<Frame, Frame>> last;
};

struct RenderArgs {
  std::optional<std::string> input;
  std::optional<std::string> output;
  std::vector<std::string> sets;
  std::vector<std::string> keys;
  std::optional<std::string> look;
  std::vector<std::string> presets;
  std::optional<PF_Pixel> background;
  std::optional<std::string> savePreset;
  std::optional<std::string> project;
  std::optional<std::string> saveProject;
  std::optional<std::string> stack;
  std::optional<pfhost::Depth> depth;
  RenderSettings settings;
  int stillFrame = 0;
  std::optional<double> fps;
  std::optional<FrameRange> frames;
  int jobs = 0;
  int threads = 0;  // 0: chosen from the cores and the frames in flight
  std::string compression;
  std::string colorSpace;
  std::optional<std::filesystem::path> plugin;
  bool quiet = false;
  bool stats = false;
  bool allowPartial = false;
};

int coreCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The cores shared evenly among the frames rendered at once, at least one each.
int defaultThreads(int jobs, std::size_t frameCount) {
  const auto inFlight = static_cast<int>(std::clamp<std::size_t>(frameCount, 1, jobs));
  return std::max(1, coreCount() / inFlight);
}

// One of a few words for an option, or UserError (exit 2) listing them.
template <class T>
T choose(const std::string& option, const std::string& text,
         std::initializer_list<std::pair<const char*, T>> words) {
  std::vector<std::string> names;
  for (const auto& [word, value] : words) {
    if (text == word) return value;
    names.emplace_back(word);
  }
  std::string accepted;
  for (std::size_t i = 0; i < names.size(); ++i) {
    accepted += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  }
  throw usageError("bad " + option + " '" + text + "' (give " + accepted + ")");
}

// The arguments, or nothing when --help was given and printed.
std::optional<RenderArgs> parseRenderArgs(const std::vector<std::string>& words) {
  RenderArgs a;
  const auto into = [](auto& field) { return [&field](const std::string& v) { field = v; }; };
  const auto onto = [](std::vector<std::string>& list) {
    return [&list](const std::string& v) { list.push_back(v); };
  };
  OptionTable options("render", kRenderIntro, kRenderNotes);
  options
      .positional([&](const std::string& w) {
        if (a.input) throw usageError("more than one INPUT: '" + *a.input + "' and '" + w + "'");
        a.input = w;
      })
      .value({"-o", "--output"}, "OUTPUT", "the image, sequence or video to write", into(a.output))
      .value({"--set"}, "\"NAME=VALUE\"", "a parameter's value, by its exact name (repeatable)",
             onto(a.sets))
      .value({"--key"}, "\"NAME@FRAME=VALUE\"", "a keyframe (repeatable)", onto(a.keys))
      .value({"--look"}, "NAME",
             "start from a built-in look ('dotscreen looks' lists them);\n"
             "--preset, --set and --key go on top",
             into(a.look))
      .value({"--preset"}, "FILE.json",
             "values and keyframes by name (repeatable; --set/--key win)", onto(a.presets))
      .value({"--save-preset"}, "FILE.json",
             "write the values in force (OUTPUT may then be left out)", into(a.savePreset))
      .value({"--project"}, "FILE",
             "start from a saved instance; --preset, --set and --key go on\n"
             "top (keyframes, the project's or a preset's, win over --set)",
             into(a.project))
      .value({"--save-project"}, "FILE",
             "save the instance: values, keyframes, layers, sequence data\n"
             "(OUTPUT may then be left out)",
             into(a.saveProject))
      .value({"--background"}, "COLOR",
             "#RRGGBB or R,G,B under the render's transparency in outputs\n"
             "without alpha (JPEG, .mp4, .mkv; default white), and the paper\n"
             "of a look that names one",
             [&](const std::string& v) {
               a.background = parseColorText(v);
               if (!a.background)
                 throw usageError("bad --background '" + v + "' (give #RRGGBB or R,G,B)");
             })
      .value({"--stack"}, "FILE.json",
             "several instances, each result combined with the ones below\n"
             "(normal or multiply); --preset, --set and --key go on top of each",
             into(a.stack))
      .value({"--depth"}, "8|16|32", "bits per channel (default: the input's)",
             [&](const std::string& v) {
               a.depth = choose<pfhost::Depth>("--depth", v,
                                               {{"8", pfhost::Depth::Bits8},
                                                {"16", pfhost::Depth::Bits16},
                                                {"32", pfhost::Depth::Bits32}});
             })
      .value({"--compression"}, "VALUE",
             "how still files are packed, without loss:\n" + compressionHelp(), into(a.compression))
      .value({"--colorspace"}, "NAME",
             "convert still outputs into this colour space and tag them so (default: keep\n"
             "the input's values and its tag); known: " +
                 knownColorSpaces(),
             [&](const std::string& v) {
               if (!isKnownColorSpace(v)) {
                 throw usageError("bad --colorspace '" + v + "' (known: " + knownColorSpaces() +
                                  "; more with an OpenColorIO configuration in $OCIO)");
               }
               a.colorSpace = v;
             })
      .value(
          {"--path"}, "smart|classic", "render path (default smart)",
          [&](const std::string& v) {
            a.settings.path = choose<pfhost::RenderPath>(
                "--path", v,
                {{"smart", pfhost::RenderPath::Smart}, {"classic", pfhost::RenderPath::Classic}});
          })
      .value({"--downsample"}, "N | X,Y", "render at 1/N of the size",
             [&](const std::string& v) {
               const std::size_t comma = v.find(',');
               a.settings.downsampleX = parseIntOption("--downsample", v.substr(0, comma), 1, 64);
               a.settings.downsampleY =
                   comma == std::string::npos
                       ? a.settings.downsampleX
                       : parseIntOption("--downsample", v.substr(comma + 1), 1, 64);
             })
      .value({"--quality"}, "high|draft", "(default high)",
             [&](const std::string& v) {
               a.settings.quality = choose<PF_Quality>(
                   "--quality", v, {{"high", PF_Quality_HI}, {"draft", PF_Quality_LO}});
             })
      .value({"--frame"}, "N", "frame time of a still (default 0)",
             [&](const std::string& v) {
               a.stillFrame = parseIntOption("--frame", v, -1000000, 1000000);
             })
      .value({"--fps"}, "R", "frame rate (default: the video's, else 30)",
             [&](const std::string& v) { a.fps = parsePositiveOption("--fps", v); })
      .value({"--frames"}, "A-B", "frames of a sequence, a video or an animated still",
             [&](const std::string& v) { a.frames = parseFrameRange(v); })
      .value({"--jobs"}, "N", "frames rendered at once (default: the number of cores)",
             [&](const std::string& v) { a.jobs = parseIntOption("--jobs", v, 1, 256); })
      .value({"--threads"}, "N",
             "threads drawing each frame (default: the cores shared among the\n"
             "frames in flight: all of them for a still, 1 per frame when --jobs\n"
             "already fills the cores); the output is the same at every count",
             [&](const std::string& v) { a.threads = parseIntOption("--threads", v, 1, 256); })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             into(a.plugin))
      .flag({"-q", "--quiet"}, "no progress line", [&] { a.quiet = true; })
      .flag({"--allow-partial"},
            "a video input that ends before its last frame (cut short or\n"
            "damaged) is not an error: the frames before the end are kept",
            [&] { a.allowPartial = true; })
      .flag({"--stats"}, "read, render and write times per frame and in total",
            [&] { a.stats = true; })
      .examples({"dotscreen render photo.jpg -o halftone.png --set \"Dot Shape=Diamond\" --set "
                 "\"Dot Size=14\"",
                 "dotscreen render shot.####.png -o out.####.png --key \"Global Rotation@1=0\" "
                 "--key \"Global Rotation@3=45\"",
                 "dotscreen render clip.mp4 -o dots.mp4 --set \"Enable Effector 1=on\" --set "
                 "\"Ratio Size 1=2.5\""});
  if (!options.parse(words)) return std::nullopt;
  if (!a.input) throw usageError("no INPUT given (see 'dotscreen render --help')");
  if (!a.output && !a.savePreset && !a.saveProject) {
    throw usageError("no OUTPUT given: add -o OUTPUT (see 'dotscreen render --help')");
  }
  if (a.jobs == 0) a.jobs = coreCount();
  return a;
}

void printStats(const std::vector<FrameTimes>& times, double wallSeconds) {
  double read = 0.0, render = 0.0, write = 0.0;
  for (const FrameTimes& t : times) {
    std::printf("frame %d: read %.1f ms, render %.1f ms, write %.1f ms\n", t.frame,
                t.readSeconds * 1e3, t.renderSeconds * 1e3, t.writeSeconds * 1e3);
    read += t.readSeconds;
    render += t.renderSeconds;
    write += t.writeSeconds;
  }
  std::printf(
      "total: %zu frames in %.3f s (%.2f fps); read %.1f ms, render %.1f ms, write %.1f ms\n",
      times.size(), wallSeconds, wallSeconds > 0.0 ? times.size() / wallSeconds : 0.0, read * 1e3,
      render * 1e3, write * 1e3);
}

int render(const RenderArgs& a) {
  auto source = openFrameSource(*a.input, a.frames, a.stillFrame);
  RenderSettings settings = a.settings;
  settings.depth = a.depth.value_or(source->nativeDepth);
  checkFrameMemory(*a.input, source->width, source->height, settings.depth, kWorldsPerFrame);
  const double fps = a.fps.value_or(source->fps > 0.0 ? source->fps : 30.0);
  std::tie(settings.fpsNum, settings.fpsDen) = frameRateRational(fps);
  settings.threads = a.threads != 0 ? a.threads : defaultThreads(a.jobs, source->frames.size());

  const InterruptGuard guard;
  const std::atomic<bool>& interrupted = guard.flag();
  EffectSession session(locatePlugin(a.plugin), &interrupted);
  const LayerSize layerSize{source->width, source->height};
  ParamSettings values(session.table(), layerSize);
  std::vector<std::uint8_t> sequenceData;
  if (a.project)
    sequenceData = loadProject(*a.project, session.host(), values, source->width, source->height);
  // A look may be a stack of instances; --stack names one directly.
  std::optional<std::filesystem::path> lookFile;
  if (a.look) lookFile = LookLibrary::installed().find(*a.look).file;
  std::optional<EffectStack> stack;
  if (lookFile && isStackFile(*lookFile)) {
    if (a.stack)
      throw usageError("--look " + *a.look + " is a stack: give it or --stack, not both");
    stack = loadStack(*lookFile, session.table(), layerSize);
    lookFile.reset();
  } else if (a.stack) {
    stack = loadStack(*a.stack, session.table(), layerSize);
  }
  if (stack && (a.project || a.savePreset || a.saveProject)) {
    throw usageError(
        "a stack renders several instances: it takes no --project, --save-preset or "
        "--save-project (each keeps one instance)");
  }
  // The command line's values go on top of the single instance, or of each in a stack.
  std::vector<ParamSettings*> targets{&values};
  if (stack) {
    targets.clear();
    for (StackEntry& entry : stack->entries) targets.push_back(&entry.settings);
  }
  // The paper of the last look or preset that names one.
  std::optional<PF_Pixel> paper;
  for (ParamSettings* target : targets) {
    const auto load = [&](const std::filesystem::path& file) {
      if (const PresetInfo info = loadPreset(file, *target); info.background)
        paper = info.background;
    };
    if (lookFile) load(*lookFile);
    for (const std::string& preset : a.presets) load(preset);
    for (const std::string& set : a.sets) target->setFromText(set);
    for (const std::string& key : a.keys) target->keyFromText(key);
  }
  // A saved preset keeps the paper it was made on, so it renders as it did here.
  if (a.savePreset) {
    PresetInfo saved;
    if (paper) saved.background = a.background.value_or(*paper);
    savePreset(*a.savePreset, values, source->width, source->height, saved);
  }
  std::unique_ptr<FrameSink> sink;
  if (a.output) {
    SinkSettings sinkSettings;
    sinkSettings.frameCount = static_cast<int>(source->frames.size());
    sinkSettings.fps = fps;
    sinkSettings.firstFrame = source->frames.empty() ? 0 : source->frames.front();
    sinkSettings.audio = source->audio;
    sinkSettings.compression = a.compression;
    sinkSettings.still = source->still;
    sinkSettings.colorSpace = a.colorSpace;
    sinkSettings.background = a.background.value_or(paper.value_or(PF_Pixel{255, 255, 255, 255}));
    sinkSettings.flattenAll = paper.has_value();
    sinkSettings.note = [](const std::string& message) {
      std::fprintf(stderr, "dotscreen render: note: %s\n", message.c_str());
    };
    sinkSettings.video = source->video;
    // A rate asked for replaces the input's own timing.
    if (a.fps && sinkSettings.video) sinkSettings.video->frameTimes.clear();
    sinkSettings.subtitles = source->subtitles;
    sinkSettings.warn = [](const std::string& message) {
      std::fprintf(stderr, "dotscreen render: warning: %s\n", message.c_str());
    };
    sinkSettings.carryFrom = [from = source.get()](int frame) { return from->fileOf(frame); };
    sink = openFrameSink(*a.output, sinkSettings);
    if (source->still) {
      const bool atInputSize = settings.downsampleX == 1 && settings.downsampleY == 1;
      for (const std::string& note :
           notKeptOnWriting(*source->still, *a.output, !isVideoName(*a.output), atInputSize))
        sinkSettings.note(note);
    }
  }
  if (!sink && !a.saveProject) return 0;
  std::optional<StackRenderer> stackRenderer;
  if (stack) {
    stackRenderer.emplace(session, *stack, source->width, source->height, settings.depth);
  } else {
    session.configure(values, source->width, source->height, settings.depth,
                      a.project ? &sequenceData : nullptr);
  }
  if (a.saveProject) saveProject(*a.saveProject, session, values);
  if (!sink) return 0;

  ProgressBar progress(static_cast<int>(source->frames.size()),
                       !a.quiet && ProgressBar::stderrIsTerminal());
  // A still's one frame may take long: the bar then follows the effect through it.
  if (source->frames.size() == 1)
    session.setFrameProgress(
        [&progress](long current, long total) { progress.updateFrame(current, total); });
  const auto start = std::chrono::steady_clock::now();
  std::vector<FrameTimes> times;
  const bool keepsFrames = sink->keepsWholeFrames();
  const auto stopped = [&] {
    progress.finish();
    return UserError(kExitInterrupted,
                     keepsFrames ? "interrupted: the " + std::to_string(times.size()) +
                                       " frames done are whole files, the rest were not written"
                                 : "interrupted: '" + *a.output + "' was not written");
  };
  // Asked before a sequence: a still input over many frames is then rendered once.
  bool keyed = false;
  for (const ParamSettings* target : targets) keyed = keyed || !target->keyframes().empty();
  const auto dynamicFlags = [&](int frame) {
    return stackRenderer ? stackRenderer->queryDynamicFlags(frame)
                         : session.instance().queryDynamicFlags(frame);
  };
  const bool timeless = source->frames.size() > 1 && !keyed && !session.layersMove() &&
                        !(dynamicFlags(source->frames.front()) & PF_OutFlag_WIDE_TIME_INPUT);
  OutputReuse reuse;
  std::optional<InputEndedEarly> ended;
  try {
    runFramePipeline(
        *source, *sink, settings.depth, a.jobs,
        [&](const Frame& input, int frame) {
          const auto renderFrame = [&] {
            return std::make_shared<const pfhost::World>(
                stackRenderer ? stackRenderer->render(*input, frame, settings)
                              : session.render(*input, frame, settings));
          };
          return timeless ? reuse.render(input, renderFrame) : renderFrame();
        },
        progress, interrupted, times,
        // A quarter of the memory is left to the decoders, encoders and the process itself.
        framesWithin(usableMemory() / 4 * 3, source->width, source->height, settings.depth));
  } catch (const InputEndedEarly& e) {
    ended = e;
  } catch (const UserError&) {
    if (interrupted.load()) throw stopped();
    throw;
  }
  if (interrupted.load()) throw stopped();
  // A video that ends early leaves the frames before its end rendered and written: the
  // output holds them, whole.
  sink->finish();
  progress.finish();
  if (ended) {
    const std::string kept = std::string(ended->what()) + "; '" + *a.output + "' holds the " +
                             std::to_string(ended->framesDelivered) + " frames before the end";
    if (!a.allowPartial) throw failure(kept + " (give --allow-partial to accept it)");
    std::fprintf(stderr, "dotscreen render: warning: %s\n", kept.c_str());
  }
  if (a.stats) {
    printStats(times,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return 0;
}

}  // namespace

int runRenderCommand(const std::vector<std::string>& args) {
  const std::optional<RenderArgs> a = parseRenderArgs(args);
  return a ? render(*a) : 0;
}

}  // namespace cli
