// dotscreen demo: a picture made by the program, rendered with a setting that shows the effect.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Commands.h"
#include "DemoPicture.h"
#include "EffectSession.h"
#include "ImageFile.h"
#include "OptionTable.h"
#include "ParamSettings.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kDemoIntro = R"(usage: dotscreen demo [-o FILE] [--plugin PATH]

Renders a built-in sample picture with circles, a radial effector and random colour, and
writes it to FILE (default dotscreen-demo.png).

)";

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 400;

}  // namespace

int runDemoCommand(const std::vector<std::string>& args) {
  std::filesystem::path output = "dotscreen-demo.png";
  std::optional<std::filesystem::path> plugin;
  std::optional<std::filesystem::path> pictureOnly;
  OptionTable options("demo", kDemoIntro);
  options
      .value({"-o", "--output"}, "FILE", "the picture to write (default dotscreen-demo.png)",
             [&](const std::string& v) { output = v; })
      .value({"--picture"}, "FILE", "write the picture alone, before the effect",
             [&](const std::string& v) { pictureOnly = v; })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             [&](const std::string& v) { plugin = v; });
  if (!options.parse(args)) return 0;
  if (!isWritableImageName(output)) {
    throw usageError("cannot write '" + output.string() +
                     "': unknown image extension (use .png, .tif, .exr or .jpg)");
  }
  if (pictureOnly) {
    writeImageFile(*pictureOnly, demoPicture(kWidth, kHeight));
    return 0;
  }
  EffectSession session(locatePlugin(plugin), nullptr);
  ParamSettings values(session.table(), LayerSize{kWidth, kHeight});
  for (const char* set :
       {"Dot Shape=Circle", "Dot Size=16", "Dot Distance X=3", "Dot Distance Y=3",
        "Clear Background=on", "Random Seed=7", "Size=0.3", "H=40", "S=20", "V=15",
        "Enable Effector 1=on", "Effect Map 1=Radial", "Position 1=320,200", "Size 1=420",
        "Ratio Size 1=0.25", "Enable Effector 2=on", "Effect Map 2=Use Custom Map",
        "Pick Source Color 2=on"}) {
    values.setFromText(set);
  }
  const pfhost::World picture = demoPicture(kWidth, kHeight);
  session.configure(values, picture.width(), picture.height(), pfhost::Depth::Bits8);
  writeImageFile(output, session.render(picture, 0, RenderSettings{}));
  std::printf("wrote %s (%dx%d)\n", std::filesystem::absolute(output).c_str(), kWidth, kHeight);
  return 0;
}

}  // namespace cli
