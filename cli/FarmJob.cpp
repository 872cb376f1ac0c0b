// The job record as JSON, and the folder's layout.
#include "FarmJob.h"

#include <algorithm>
#include <system_error>

#include "AtomicFile.h"
#include "JsonDocument.h"
#include "SequencePattern.h"
#include "UserError.h"

namespace cli {

using frontend::Json;
using frontend::JsonDocument;

namespace {

constexpr int kRecordVersion = 1;

// The output's file name without its frame-number placeholder.
std::string withoutPlaceholder(const std::string& name) {
  std::size_t at = name.find('#');
  std::size_t end = name.find_first_not_of('#', at);
  if (at == std::string::npos) {
    at = name.find('%');
    end = at == std::string::npos ? at : name.find('d', at);
    if (end != std::string::npos) ++end;
  }
  if (at == std::string::npos || end == std::string::npos) return name;
  std::string prefix = name.substr(0, at);
  while (!prefix.empty() && (prefix.back() == '.' || prefix.back() == '_' || prefix.back() == '-'))
    prefix.pop_back();
  return (prefix.empty() ? "frames" : prefix) + name.substr(end);
}

}  // namespace

std::filesystem::path FarmJob::folderFor(const std::filesystem::path& output) {
  return output.parent_path() / (withoutPlaceholder(output.filename().string()) + ".farm");
}

FarmChunk FarmJob::chunk(int index) const {
  const int first = firstFrame + index * chunkSize;
  return {index, first, std::min(first + chunkSize - 1, lastFrame)};
}

std::filesystem::path FarmJob::frameFile(int frame) const {
  return frontend::SequencePattern::parse(frames.string())->fileFor(frame);
}

const FarmSubmission* FarmJob::submissionOf(int chunk) const {
  for (auto s = submissions.rbegin(); s != submissions.rend(); ++s) {
    if (std::find(s->chunks.begin(), s->chunks.end(), chunk) != s->chunks.end()) return &*s;
  }
  return nullptr;
}

std::vector<std::string> FarmJob::jobIds() const {
  std::vector<std::string> ids;
  for (const FarmSubmission& s : submissions) ids.push_back(s.job);
  if (!finalJob.empty()) ids.push_back(finalJob);
  return ids;
}

std::filesystem::path FarmJob::chunkResult(int chunk) const {
  return resultsFolder() / ("chunk-" + std::to_string(chunk));
}

void FarmJob::create() const {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(folder, ec))) {
    throw frontend::usageError(
        "the job folder '" + folder.string() +
        "' of this output exists already (follow that job with 'dotscreen farm status', or "
        "remove the folder, or give another OUTPUT); nothing was submitted");
  }
  for (const auto& dir : {folder, resultsFolder(), logsFolder()}) {
    if (!std::filesystem::create_directory(dir, ec) || ec) {
      throw frontend::failure("cannot make the job folder '" + dir.string() +
                              "': " + (ec ? ec.message() : "it exists already"));
    }
  }
  if (video) {
    std::filesystem::create_directory(framesFolder(), ec);
    if (ec)
      throw frontend::failure("cannot make '" + framesFolder().string() + "': " + ec.message());
  }
}

void FarmJob::save() const {
  Json list = Json::array();
  for (const FarmSubmission& s : submissions)
    list.push_back({{"job", s.job}, {"chunks", s.chunks}});
  Json record = {{"dotscreenFarmJob", kRecordVersion},
                 {"input", input},
                 {"output", output.string()},
                 {"frames", frames.string()},
                 {"video", video},
                 {"firstFrame", firstFrame},
                 {"lastFrame", lastFrame},
                 {"chunkSize", chunkSize},
                 {"depth", depth},
                 {"fps", frontend::jsonNumber(fps)},
                 {"audio", audio ? Json(audio->string()) : Json()},
                 {"compression", compression},
                 {"background", background},
                 {"nodeCommand", nodeCommand},
                 {"renderOptions", renderOptions},
                 {"sbatchOptions", sbatchOptions},
                 {"maxRunning", maxRunning},
                 {"submittedAt", submittedAt},
                 {"submissions", std::move(list)},
                 {"finalJob", finalJob}};
  frontend::AtomicFile::write(folder / kRecordName, record.dump(2) + "\n");
}

FarmJob FarmJob::open(const std::filesystem::path& given) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::absolute(given, ec).lexically_normal();
  const std::filesystem::path record = folder / kRecordName;
  if (!std::filesystem::is_regular_file(record, ec)) {
    throw frontend::usageError(
        "'" + given.string() + "' is not a farm job folder (it holds no " + kRecordName +
        "; give the folder 'dotscreen farm submit' printed, e.g. shot.png.farm)");
  }
  const JsonDocument doc = JsonDocument::readFile(record, "farm job");
  const Json& root = doc.object(doc.root(), "a farm job record");
  if (doc.integer(doc.member(root, "dotscreenFarmJob"), "the record version", 1, 1000) !=
      kRecordVersion) {
    doc.fail(root["dotscreenFarmJob"], "a job of another dotscreen version (this one reads 1)");
  }
  const auto text = [&](const char* name) { return doc.string(doc.member(root, name), name); };
  const auto whole = [&](const char* name, std::int64_t min, std::int64_t max) {
    return static_cast<int>(doc.integer(doc.member(root, name), name, min, max));
  };
  const auto words = [&](const char* name) {
    std::vector<std::string> list;
    for (const Json& w : doc.array(doc.member(root, name), name))
      list.push_back(doc.string(w, name));
    return list;
  };
  FarmJob job;
  job.folder = folder;
  job.input = text("input");
  job.output = text("output");
  job.frames = text("frames");
  if (!frontend::SequencePattern::parse(job.frames.string()))
    doc.fail(root["frames"], "a frame pattern such as out.####.png");
  job.video = doc.boolean(doc.member(root, "video"), "video");
  job.firstFrame = whole("firstFrame", -100000000, 100000000);
  job.lastFrame = whole("lastFrame", job.firstFrame, 100000000);
  job.chunkSize = whole("chunkSize", 1, 100000000);
  job.depth = whole("depth", 8, 32);
  job.fps = doc.number(doc.member(root, "fps"), "fps");
  if (const Json& audio = doc.member(root, "audio"); !audio.is_null())
    job.audio = doc.string(audio, "audio");
  job.compression = text("compression");
  job.background = text("background");
  job.nodeCommand = text("nodeCommand");
  job.renderOptions = words("renderOptions");
  job.sbatchOptions = words("sbatchOptions");
  job.maxRunning = whole("maxRunning", 0, 100000000);
  job.submittedAt = doc.integer(doc.member(root, "submittedAt"), "submittedAt", 0, INT64_MAX);
  for (const Json& s : doc.array(doc.member(root, "submissions"), "submissions")) {
    FarmSubmission submission;
    submission.job = doc.string(doc.member(s, "job"), "a submission's job");
    for (const Json& c : doc.array(doc.member(s, "chunks"), "a submission's chunks")) {
      submission.chunks.push_back(
          static_cast<int>(doc.integer(c, "a chunk", 0, job.chunkCount() - 1)));
    }
    job.submissions.push_back(std::move(submission));
  }
  job.finalJob = text("finalJob");
  return job;
}

}  // namespace cli
