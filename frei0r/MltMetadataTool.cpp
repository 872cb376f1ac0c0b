// frei0r-mlt-metadata FILE: writes MLT's metadata for the plug-in, from the effect it loads.
#include <cstdio>
#include <exception>

#include "AtomicFile.h"
#include "LoadedEffect.h"
#include "MltMetadata.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: frei0r-mlt-metadata VERSION FILE\n");
    return 2;
  }
  try {
    const f0r::LoadedEffect effect(f0r::LoadedEffect::locate());
    frontend::AtomicFile::write(argv[2], f0r::mltMetadata(effect.params(), argv[1]));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frei0r-mlt-metadata: %s\n", e.what());
    return 1;
  }
}
