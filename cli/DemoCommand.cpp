// dotscreen demo: a picture made by the program, rendered with a setting that shows the effect.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Commands.h"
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

// A hue sweep across, darkening downwards, with a few bright discs and a bar on top.
pfhost::World samplePicture() {
  pfhost::World picture(kWidth, kHeight, pfhost::Depth::Bits8);
  const auto hue = [](double h, double v, PF_Pixel& p) {
    const double r = 0.5 + 0.5 * std::cos(6.283185307179586 * (h + 0.0 / 3.0));
    const double g = 0.5 + 0.5 * std::cos(6.283185307179586 * (h + 1.0 / 3.0));
    const double b = 0.5 + 0.5 * std::cos(6.283185307179586 * (h + 2.0 / 3.0));
    p.red = static_cast<A_u_char>(std::lround(255.0 * r * v));
    p.green = static_cast<A_u_char>(std::lround(255.0 * g * v));
    p.blue = static_cast<A_u_char>(std::lround(255.0 * b * v));
  };
  struct Disc {
    double x, y, radius, h;
  };
  constexpr Disc kDiscs[] = {{160, 140, 70, 0.05}, {420, 230, 110, 0.55}, {560, 90, 45, 0.8}};
  for (std::int32_t y = 0; y < kHeight; ++y) {
    PF_Pixel* row = picture.row<PF_Pixel>(y);
    for (std::int32_t x = 0; x < kWidth; ++x) {
      PF_Pixel& p = row[x];
      p.alpha = 255;
      hue(static_cast<double>(x) / kWidth, 1.0 - 0.6 * y / kHeight, p);
      for (const Disc& d : kDiscs) {
        if (std::hypot(x - d.x, y - d.y) <= d.radius) hue(d.h, 1.0, p);
      }
      if (y >= 320 && y < 350 && x >= 60 && x < 580) p = PF_Pixel{255, 250, 250, 245};
    }
  }
  return picture;
}

}  // namespace

int runDemoCommand(const std::vector<std::string>& args) {
  std::filesystem::path output = "dotscreen-demo.png";
  std::optional<std::filesystem::path> plugin;
  OptionTable options("demo", kDemoIntro);
  options
      .value({"-o", "--output"}, "FILE", "the picture to write (default dotscreen-demo.png)",
             [&](const std::string& v) { output = v; })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             [&](const std::string& v) { plugin = v; });
  if (!options.parse(args)) return 0;
  if (!isWritableImageName(output)) {
    throw usageError("cannot write '" + output.string() +
                     "': unknown image extension (use .png, .tif, .exr or .jpg)");
  }
  EffectSession session(locatePlugin(plugin), nullptr);
  ParamSettings values(session.table());
  for (const char* set :
       {"Dot Shape=Circle", "Dot Size=16", "Dot Distance X=3", "Dot Distance Y=3",
        "Clear Background=on", "Random Seed=7", "Size=0.3", "H=40", "S=20", "V=15",
        "Enable Effector 1=on", "Effect Map 1=Radial", "Position 1=320,200", "Size 1=420",
        "Ratio Size 1=0.25", "Enable Effector 2=on", "Effect Map 2=Use Custom Map",
        "Pick Source Color 2=on"}) {
    values.setFromText(set);
  }
  const pfhost::World picture = samplePicture();
  session.configure(values, picture.width(), picture.height(), pfhost::Depth::Bits8);
  writeImageFile(output, session.render(picture, 0, RenderSettings{}));
  std::printf("wrote %s (%dx%d)\n", std::filesystem::absolute(output).c_str(), kWidth, kHeight);
  return 0;
}

}  // namespace cli
