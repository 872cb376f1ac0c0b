// dotscreen demo: the program's own photograph-like picture beside three built-in looks of it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Commands.h"
#include "DemoPicture.h"
#include "EffectSession.h"
#include "Flattening.h"
#include "ImageFile.h"
#include "LookLibrary.h"
#include "OptionTable.h"
#include "ParamSettings.h"
#include "Preset.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kDemoIntro =
    R"(usage: dotscreen demo [-o FILE] [--gallery FOLDER] [--picture FILE]

Renders the built-in photograph-like picture with the looks newsprint, color-halftone and
pop-art, and writes the picture and the three looks side by side, two by two, to FILE
(default dotscreen-demo.png). Each look is what
  dotscreen render photo.png -o LOOK.png --look LOOK
gives for the picture that --picture writes.

)";

constexpr A_long kWidth = 640;
constexpr A_long kHeight = 400;
constexpr A_long kGutter = 8;
constexpr const char* kLooks[] = {"newsprint", "color-halftone", "pop-art"};
constexpr PF_Pixel kWhite{255, 255, 255, 255};

// The look rendered as 'dotscreen render' renders it into a PNG: over its paper, if it names
// one, else as the effect leaves it.
pfhost::World renderLook(EffectSession& session, const pfhost::World& picture, const Look& look) {
  ParamSettings values(session.table(), LayerSize{picture.width(), picture.height()});
  const PresetInfo info = loadPreset(look.file, values);
  session.configure(values, picture.width(), picture.height(), pfhost::Depth::Bits8);
  pfhost::World out = session.render(picture, 0, RenderSettings{});
  return info.background ? flattenedOver(out, *info.background) : out;
}

// The four pictures two by two on white, in reading order.
pfhost::World sideBySide(const std::vector<pfhost::World>& tiles) {
  pfhost::World sheet(2 * kWidth + 3 * kGutter, 2 * kHeight + 3 * kGutter, pfhost::Depth::Bits8);
  for (A_long y = 0; y < sheet.height(); ++y)
    for (A_long x = 0; x < sheet.width(); ++x) sheet.at<PF_Pixel>(x, y) = kWhite;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const pfhost::World tile = flattenedOver(tiles[i], kWhite);
    const A_long left = kGutter + static_cast<A_long>(i % 2) * (kWidth + kGutter);
    const A_long top = kGutter + static_cast<A_long>(i / 2) * (kHeight + kGutter);
    for (A_long y = 0; y < kHeight; ++y)
      for (A_long x = 0; x < kWidth; ++x)
        sheet.at<PF_Pixel>(left + x, top + y) = tile.at<PF_Pixel>(x, y);
  }
  return sheet;
}

void wrote(const std::filesystem::path& file, const pfhost::World& image) {
  writeImageFile(file, image);
  std::printf("wrote %s (%dx%d)\n", std::filesystem::absolute(file).c_str(), image.width(),
              image.height());
}

}  // namespace

int runDemoCommand(const std::vector<std::string>& args) {
  std::optional<std::filesystem::path> sheet;
  std::optional<std::filesystem::path> gallery;
  std::optional<std::filesystem::path> pictureOnly;
  std::optional<std::filesystem::path> plugin;
  OptionTable options("demo", kDemoIntro);
  options
      .value({"-o", "--output"}, "FILE", "the sheet to write (default dotscreen-demo.png)",
             [&](const std::string& v) { sheet = v; })
      .value({"--gallery"}, "FOLDER",
             "also write each picture there: demo-photo.png and\n"
             "demo-LOOK.png;"
             " the sheet goes there too (dotscreen-demo.png) unless -o\n"
             "names another place",
             [&](const std::string& v) { gallery = v; })
      .value({"--picture"}, "FILE", "write only the picture, before the effect",
             [&](const std::string& v) { pictureOnly = v; })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             [&](const std::string& v) { plugin = v; })
      .examples({"dotscreen demo", "dotscreen demo -o demo.jpg", "dotscreen demo -o demo.tif"});
  if (!options.parse(args)) return 0;
  const std::filesystem::path output =
      sheet.value_or((gallery ? *gallery : ".") / "dotscreen-demo.png");
  for (const auto& file : {std::optional(output), pictureOnly}) {
    if (file && !isWritableImageName(*file)) {
      throw usageError("cannot write '" + file->string() +
                       "': unknown image extension (use .png, .tif, .exr or .jpg)");
    }
  }
  const pfhost::World picture = demoPicture(kWidth, kHeight);
  if (pictureOnly) {
    wrote(*pictureOnly, picture);
    return 0;
  }
  const LookLibrary library = LookLibrary::installed();
  EffectSession session(locatePlugin(plugin), nullptr);
  std::vector<pfhost::World> tiles{picture};
  for (const char* name : kLooks) tiles.push_back(renderLook(session, picture, library.find(name)));
  if (gallery) {
    wrote(*gallery / "demo-photo.png", picture);
    for (std::size_t i = 0; i < std::size(kLooks); ++i)
      wrote(*gallery / (std::string("demo-") + kLooks[i] + ".png"), tiles[i + 1]);
  }
  wrote(output, sideBySide(tiles));
  return 0;
}

}  // namespace cli
