// Videos as editors hand them over, made here with ffmpeg and checked with ffprobe after a
// pass-through: colour coding and tags, sizes, depth, rotation, timecode, field order,
// subtitles, audio timing and inputs that end early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ImageFile.h"
#include "JsonDocument.h"
#include "Subprocess.h"
#include "cli/CliRunner.h"

namespace {

using frontend::Json;

constexpr const char* kPassThrough = "Dot Size=0";

class VideoFiles : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    ASSERT_TRUE(frontend::Subprocess::available("ffmpeg") &&
                frontend::Subprocess::available("ffprobe"))
        << "ffmpeg and ffprobe are needed (scripts/install-deps.sh installs them)";
  }

  // Runs a program to its end: what it printed on its standard output, and its status.
  static CliResult run(const std::vector<std::string>& args, const std::string& input = {}) {
    CliResult result;
    if (!input.empty()) {
      frontend::Subprocess child(args, frontend::Subprocess::Pipe::ToChild);
      child.writeAll(input.data(), input.size());
      child.closePipe();
      result.exitCode = child.wait();
      result.err = child.errorOutput();
      return result;
    }
    frontend::Subprocess child(args, frontend::Subprocess::Pipe::FromChild);
    char buffer[4096];
    for (std::size_t got = 0;;) {
      const bool more = child.readAll(buffer, sizeof buffer, got);
      result.out.append(buffer, got);
      if (!more) break;
    }
    result.exitCode = child.wait();
    result.err = child.errorOutput();
    return result;
  }

  void ffmpeg(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-y"});
    const CliResult r = run(args, input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  // A clip of testsrc at `size` and `rate`, `seconds` long, with the given output options.
  std::string clip(const std::string& name, const std::string& size, int rate, double seconds,
                   const std::vector<std::string>& options) {
    std::vector<std::string> args{"-f", "lavfi",
                                  "-i", "testsrc=size=" + size + ":rate=" + std::to_string(rate),
                                  "-t", std::to_string(seconds)};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(path(name));
    ffmpeg(args);
    return path(name);
  }

  CliResult passThrough(const std::string& in, const std::string& out,
                        const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"render", in, "-o", out, "--set", kPassThrough, "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runDotscreen(args);
  }

  static Json probe(const std::string& file, const std::string& entries) {
    const CliResult r =
        run({"ffprobe", "-v", "error", "-show_entries", entries, "-of", "json", "file:" + file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? Json::parse(r.out) : Json::object();
  }

  static Json streamOf(const Json& doc, const std::string& type) {
    for (const Json& s : doc["streams"])
      if (s.value("codec_type", "") == type) return s;
    return Json::object();
  }

  // The first frame's samples as the file codes them, planes one after another.
  static std::vector<int> samples(const std::string& file, const std::string& pixFmt) {
    const CliResult r =
        run({"ffmpeg", "-nostdin", "-v", "error", "-noautorotate", "-i", "file:" + file,
             "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", pixFmt, "pipe:1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> values;
    if (pixFmt.ends_with("10le")) {
      for (std::size_t i = 0; i + 1 < r.out.size(); i += 2)
        values.push_back(static_cast<unsigned char>(r.out[i]) |
                         static_cast<unsigned char>(r.out[i + 1]) << 8);
    } else {
      for (const char c : r.out) values.push_back(static_cast<unsigned char>(c));
    }
    return values;
  }
};

// A flat Y'CbCr frame coded losslessly with the given tags, read and written back through
// three passes: each output is tagged as the input and holds its values within one step of
// the rounding, so the passes do not drift.
TEST_F(VideoFiles, ColourMatrixRangeAndTagsSurvivePasses) {
  const struct {
    const char* name;
    const char* pixFmt;
    const char* matrix;
    const char* range;
    const char* primaries;
    const char* transfer;
    int y, cb, cr;
  } cases[] = {
      {"bt709-limited", "yuv420p", "bt709", "tv", "bt709", "bt709", 85, 135, 189},
      {"bt709-full", "yuv420p", "bt709", "pc", "bt709", "bt709", 85, 135, 189},
      {"bt601-limited", "yuv420p", "smpte170m", "tv", "smpte170m", "smpte170m", 85, 135, 189},
      {"bt709-10bit", "yuv420p10le", "bt709", "tv", "bt709", "bt709", 341, 540, 757},
  };
  constexpr int kWidth = 64, kHeight = 36;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool deep = std::string(c.pixFmt).ends_with("10le");
    std::string frame;
    const auto plane = [&](int value, int count) {
      for (int i = 0; i < count; ++i) {
        frame.push_back(static_cast<char>(value & 0xff));
        if (deep) frame.push_back(static_cast<char>(value >> 8));
      }
    };
    plane(c.y, kWidth * kHeight);
    plane(c.cb, kWidth * kHeight / 4);
    plane(c.cr, kWidth * kHeight / 4);
    const std::string input = path(std::string(c.name) + ".mkv");
    std::vector<std::string> encode{"-f", "rawvideo", "-pix_fmt", c.pixFmt, "-s",        "64x36",
                                    "-r", "10",       "-i",       "pipe:0", "-frames:v", "3"};
    if (deep) {
      encode.insert(encode.end(),
                    {"-c:v", "libx265", "-x265-params", "lossless=1:log-level=error"});
    } else {
      encode.insert(encode.end(), {"-c:v", "libx264", "-qp", "0"});
    }
    encode.insert(encode.end(), {"-colorspace", c.matrix, "-color_range", c.range,
                                 "-color_primaries", c.primaries, "-color_trc", c.transfer, input});
    ffmpeg(encode, frame + frame + frame);

    std::string previous = input;
    for (int pass = 1; pass <= 3; ++pass) {
      SCOPED_TRACE(pass);
      const std::string out = path(std::string(c.name) + "-" + std::to_string(pass) + ".mp4");
      const CliResult r = passThrough(previous, out);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      const Json video =
          streamOf(probe(out,
                         "stream=codec_type,pix_fmt,color_space,color_range,color_primaries,"
                         "color_transfer"),
                   "video");
      EXPECT_EQ(video.value("color_space", ""), c.matrix);
      EXPECT_EQ(video.value("color_range", ""), c.range);
      EXPECT_EQ(video.value("color_primaries", ""), c.primaries);
      EXPECT_EQ(video.value("color_transfer", ""), c.transfer);
      // Full-range 8-bit frames decode as yuvj420p; yuv420p would convert them to limited.
      const std::vector<int> values =
          samples(out, !deep && std::string(c.range) == "pc" ? std::string("yuvj420p") : c.pixFmt);
      ASSERT_EQ(values.size(), static_cast<std::size_t>(kWidth * kHeight * 3 / 2));
      int worst = 0;
      for (std::size_t i = 0; i < values.size(); ++i) {
        const int expected = i < kWidth * kHeight           ? c.y
                             : i < kWidth * kHeight * 5 / 4 ? c.cb
                                                            : c.cr;
        worst = std::max(worst, std::abs(values[i] - expected));
      }
      EXPECT_LE(worst, 1);
      previous = out;
    }
  }
}

// One row per kind of input and output: what ffprobe finds in the output, and what the
// command said it could not keep.
TEST_F(VideoFiles, OutputsKeepWhatTheirFormatHolds) {
  using Check = std::function<void(const Json& doc, const std::string& out, const CliResult& r)>;
  const auto video = [](const Json& doc) { return streamOf(doc, "video"); };
  const std::string odd =
      clip("odd.mkv", "65x37", 10, 0.3, {"-c:v", "libx264", "-pix_fmt", "yuv444p"});
  const std::string ten =
      clip("ten.mp4", "64x36", 10, 0.3,
           {"-c:v", "libx265", "-pix_fmt", "yuv420p10le", "-x265-params", "log-level=error"});
  const std::string plain = clip("plain.mp4", "64x36", 10, 0.3,
                                 {"-c:v", "libx264", "-colorspace", "bt709", "-color_primaries",
                                  "bt709", "-color_trc", "bt709", "-color_range", "tv"});
  const std::string rotated = path("rotated.mp4");
  ffmpeg({"-i", "file:" + plain, "-c", "copy", "-metadata:s:v", "rotate=90", rotated});
  const std::string timecoded =
      clip("timecode.mov", "64x36", 25, 0.4, {"-c:v", "libx264", "-timecode", "01:02:03:04"});
  const std::string interlaced =
      clip("interlaced.mp4", "64x36", 25, 0.2,
           {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-flags", "+ildct+ilme", "-top", "1"});
  const std::string srt = path("text.srt");
  ffmpeg({"-f",
          "lavfi",
          "-i",
          "testsrc=size=64x36:rate=10",
          "-f",
          "lavfi",
          "-i",
          "sine=sample_rate=48000",
          "-f",
          "srt",
          "-i",
          "pipe:0",
          "-t",
          "0.5",
          "-map",
          "0",
          "-map",
          "1",
          "-map",
          "2",
          "-c:v",
          "libx264",
          "-c:a",
          "aac",
          "-c:s",
          "srt",
          path("subtitled.mkv")},
         "1\n00:00:00,000 --> 00:00:00,300\nhello\n");

  const struct {
    const char* name;
    std::string input;
    const char* output;
    std::vector<std::string> extra;
    Check check;
  } cases[] = {
      {"odd size as H.264 4:2:0",
       odd,
       "odd.mp4",
       {},
       [&](const Json& doc, const std::string&, const CliResult& r) {
         EXPECT_EQ(video(doc).value("pix_fmt", ""), "yuv420p");
         EXPECT_EQ(video(doc).value("width", 0), 66);
         EXPECT_EQ(video(doc).value("height", 0), 38);
         EXPECT_NE(r.err.find("66x38 for 65x37"), std::string::npos) << r.err;
       }},
      {"odd size as VP9 4:2:0",
       odd,
       "odd.webm",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(video(doc).value("pix_fmt", ""), "yuv420p");
         EXPECT_EQ(video(doc).value("width", 0), 65);
         EXPECT_EQ(video(doc).value("height", 0), 37);
       }},
      {"10 bits as HEVC Main 10",
       ten,
       "ten.mp4",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(video(doc).value("codec_name", ""), "hevc");
         EXPECT_EQ(video(doc).value("profile", ""), "Main 10");
         EXPECT_EQ(video(doc).value("pix_fmt", ""), "yuv420p10le");
         EXPECT_EQ(video(doc).value("codec_tag_string", ""), "hvc1");
       }},
      {"10 bits as ProRes",
       ten,
       "ten.mov",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(video(doc).value("codec_name", ""), "prores");
         EXPECT_EQ(video(doc).value("profile", ""), "4444");
       }},
      {"colour tags on ProRes",
       plain,
       "tagged.mov",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(video(doc).value("color_space", ""), "bt709");
         EXPECT_EQ(video(doc).value("color_primaries", ""), "bt709");
         EXPECT_EQ(video(doc).value("color_transfer", ""), "bt709");
         EXPECT_EQ(video(doc).value("color_range", ""), "tv");
       }},
      {"rotation tagged in MP4",
       rotated,
       "rotated.mp4",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         const Json v = video(doc);
         ASSERT_TRUE(v.contains("side_data_list"));
         EXPECT_EQ(v["side_data_list"][0].value("rotation", 0), 90);
         EXPECT_EQ(v.value("width", 0), 64);
       }},
      {"rotation applied in Matroska",
       rotated,
       "rotated.mkv",
       {},
       [&](const Json& doc, const std::string& out, const CliResult&) {
         const Json v = video(doc);
         EXPECT_FALSE(v.contains("side_data_list"));
         EXPECT_EQ(v.value("width", 0), 36);
         EXPECT_EQ(v.value("height", 0), 64);
         // Turned the way players turn the input: close to ffmpeg's own turned decoding.
         const CliResult shown =
             run({"ffmpeg", "-nostdin", "-v", "error", "-i", "file:" + rotated, "-frames:v", "1",
                  "-f", "rawvideo", "-pix_fmt", "gray", "pipe:1"});
         const std::vector<int> written = samples(out, "gray");
         ASSERT_EQ(shown.out.size(), written.size());
         double difference = 0.0;
         for (std::size_t i = 0; i < written.size(); ++i)
           difference += std::abs(written[i] - static_cast<unsigned char>(shown.out[i]));
         EXPECT_LT(difference / written.size(), 12.0);
       }},
      {"timecode track from the first frame rendered",
       timecoded,
       "timecode.mov",
       {"--frames", "2-5"},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(video(doc)["tags"].value("timecode", ""), "01:02:03:06");
         EXPECT_EQ(streamOf(doc, "data").value("codec_tag_string", ""), "tmcd");
       }},
      {"timecode tag in Matroska",
       timecoded,
       "timecode.mkv",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(doc["format"]["tags"].value("TIMECODE", ""), "01:02:03:04");
       }},
      {"interlaced H.264",
       interlaced,
       "interlaced.mp4",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(video(doc).value("field_order", ""), "tt");
       }},
      {"interlaced ProRes",
       interlaced,
       "interlaced.mov",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(video(doc).value("field_order", ""), "tt");
       }},
      {"interlaced to WebM is said",
       interlaced,
       "interlaced.webm",
       {},
       [&](const Json&, const std::string&, const CliResult& r) {
         EXPECT_NE(r.err.find("field order is not kept"), std::string::npos) << r.err;
       }},
      {"subtitles copied in Matroska",
       path("subtitled.mkv"),
       "subtitled.mkv",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(streamOf(doc, "subtitle").value("codec_name", ""), "subrip");
         EXPECT_EQ(streamOf(doc, "audio").value("codec_name", ""), "aac");
       }},
      {"subtitles as MP4 text",
       path("subtitled.mkv"),
       "subtitled.mp4",
       {},
       [&](const Json& doc, const std::string&, const CliResult&) {
         EXPECT_EQ(streamOf(doc, "subtitle").value("codec_name", ""), "mov_text");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = path(std::string("out-") + c.output);
    const CliResult r = passThrough(c.input, out, c.extra);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    c.check(probe(out,
                  "stream=codec_type,codec_name,codec_tag_string,profile,width,height,pix_fmt,"
                  "field_order,color_space,color_range,color_primaries,color_transfer:stream_tags="
                  "timecode:stream_side_data=rotation:format_tags="
                  "timecode"),
            out, r);
  }
}

// A video whose audio starts before its first frame (Matroska made from MP4 keeps the AAC
// priming that way): every audio packet is copied and the distance between the first video
// and audio packets stays as it was.
TEST_F(VideoFiles, AudioKeepsItsPacketsAndItsPlace) {
  const std::string input = path("audio.mkv");
  ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-f", "lavfi", "-i",
          "sine=frequency=440:sample_rate=48000", "-t", "1", "-c:v", "libx264", "-c:a", "aac",
          "-shortest", input});
  const auto timing = [](const std::string& file) {
    const Json doc = probe(file, "packet=stream_index,pts_time");
    double firstVideo = 1e9, firstAudio = 1e9;
    int audioPackets = 0;
    for (const Json& p : doc["packets"]) {
      const double t = std::strtod(p.value("pts_time", "0").c_str(), nullptr);
      if (p.value("stream_index", -1) == 0) {
        firstVideo = std::min(firstVideo, t);
      } else {
        firstAudio = std::min(firstAudio, t);
        ++audioPackets;
      }
    }
    return std::pair{firstVideo - firstAudio, audioPackets};
  };
  const auto [lead, packets] = timing(input);
  ASSERT_GT(lead, 0.01);  // the case the test is about: the audio starts first
  for (const char* name : {"audio-out.mkv", "audio-out.mp4"}) {
    SCOPED_TRACE(name);
    const CliResult r = passThrough(input, path(name));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto [outLead, outPackets] = timing(path(name));
    EXPECT_NEAR(outLead, lead, 0.002);
    EXPECT_EQ(outPackets, packets);
  }
}

// Presentation times of a stream's packets, in order.
std::vector<double> packetTimes(const Json& doc, int stream) {
  std::vector<double> times;
  for (const Json& p : doc["packets"]) {
    if (p.value("stream_index", -1) == stream)
      times.push_back(std::strtod(p.value("pts_time", "0").c_str(), nullptr));
  }
  std::sort(times.begin(), times.end());
  return times;
}

// Ten frames with a second's gap after the fifth, and two seconds of audio: each output frame
// keeps its time from the first (the whole clip, or frames 3-7 from frame 3), and the audio
// starts with the first frame rendered.
TEST_F(VideoFiles, VariableRateKeepsEachFrameTime) {
  const std::string pictures = path("vfr-video.mp4");
  ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=10", "-frames:v", "10", "-vf",
          "setpts='(N/10+if(gte(N,5),0.9,0))/TB'", "-fps_mode", "vfr", "-c:v", "libx264",
          pictures});
  const std::string input = path("vfr.mp4");
  ffmpeg({"-i", "file:" + pictures, "-f", "lavfi", "-i", "sine=sample_rate=48000:duration=2",
          "-c:v", "copy", "-c:a", "aac", input});
  const std::vector<double> in = packetTimes(probe(input, "packet=stream_index,pts_time"), 0);
  ASSERT_EQ(in.size(), 10u);
  ASSERT_GT(in[5] - in[4], 0.5);  // the gap the test is about

  const struct {
    const char* output;
    std::vector<std::string> extra;
    std::size_t first, count;
  } cases[] = {{"vfr.mp4", {}, 0, 10},
               {"vfr.mkv", {}, 0, 10},
               {"vfr.mov", {}, 0, 10},
               {"vfr-3-7.mp4", {"--frames", "3-7"}, 3, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string out = path(std::string("out-") + c.output);
    const CliResult r = passThrough(input, out, c.extra);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json doc = probe(out, "packet=stream_index,pts_time");
    const std::vector<double> times = packetTimes(doc, 0);
    ASSERT_EQ(times.size(), c.count);
    for (std::size_t i = 0; i < c.count; ++i) {
      EXPECT_NEAR(times[i] - times[0], in[c.first + i] - in[c.first], 0.0015) << "frame " << i;
    }
    const std::vector<double> audio = packetTimes(doc, 1);
    ASSERT_FALSE(audio.empty());
    // Within the codec's priming (1024 samples) of the first frame, not a range's start early.
    EXPECT_NEAR(audio.front(), times.front(), 0.03);
  }
}

// VP9 in WebM carries alpha as a second picture beside the first: read through libvpx, a
// half-transparent input stays half transparent.
TEST_F(VideoFiles, WebmAlphaIsRead) {
  const std::string input = path("alpha.webm");
  ffmpeg({"-f", "lavfi", "-i", "color=c=red@0.5:size=64x36:rate=10,format=yuva420p", "-frames:v",
          "3", "-c:v", "libvpx-vp9", "-pix_fmt", "yuva420p", input});
  const CliResult r = passThrough(input, path("alpha.%d.png"), {"--frames", "0-0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const pfhost::World frame = frontend::readImageFile(path("alpha.0.png"));
  const PF_Pixel& p = frame.at<PF_Pixel>(32, 18);
  EXPECT_NEAR(p.alpha, 128, 3);
  EXPECT_GT(p.red, 240);
}

// Files whose header names 20 frames but whose data stops after a few: an MP4's index counts
// them, a Matroska track's DURATION tag gives their length. The frames before the end are
// written, whole, and the run fails unless --allow-partial accepts it.
TEST_F(VideoFiles, InputCutShortIsSaidAndKept) {
  struct Case {
    const char* name;
    std::vector<std::string> encode;
    double keep;  // of the file's bytes
  };
  const Case cases[] = {
      {"mp4", {"-c:v", "libx264", "-g", "5", "-movflags", "+faststart"}, 0.0},
      {"mkv", {"-c:v", "libx264", "-g", "5"}, 0.55},
  };
  // Frames as the video packets of a file.
  const auto frames = [](const std::string& file) {
    const Json doc = probe(file, "packet=codec_type");
    int n = 0;
    for (const Json& packet : doc.value("packets", Json::array()))
      n += packet.value("codec_type", "") == "video";
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ext = std::string(".") + c.name;
    const std::string whole = clip("whole" + ext, "64x36", 10, 2.0, c.encode);
    const std::string cut = path("cut" + ext);
    {
      std::ifstream in(whole, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ASSERT_GT(bytes.size(), 3000u);
      const std::size_t kept = c.keep > 0 ? static_cast<std::size_t>(bytes.size() * c.keep) : 3000;
      std::ofstream(cut, std::ios::binary) << bytes.substr(0, kept);
    }
    const CliResult failed = passThrough(cut, path("strict" + ext));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("'" + cut + "' ends after"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("of 20 frames"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("--allow-partial"), std::string::npos) << failed.err;
    const int kept = frames(path("strict" + ext));
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 20);

    const CliResult allowed = passThrough(cut, path("allowed" + ext), {"--allow-partial"});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    EXPECT_NE(allowed.err.find("warning"), std::string::npos) << allowed.err;
    EXPECT_EQ(frames(path("allowed" + ext)), kept);

    // The whole file is no partial one.
    const CliResult full = passThrough(whole, path("full" + ext));
    EXPECT_EQ(full.exitCode, 0) << full.err;
    EXPECT_EQ(full.err.find("ends after"), std::string::npos) << full.err;
  }
}

}  // namespace
