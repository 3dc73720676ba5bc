#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
  CLI::App app{"Hornstorm: a 3D action game about bull fighting"};
  bool headless = false, version = false;
  int frames = 60;
  app.add_flag("--headless", headless, "Run without a window or sound device");
  app.add_flag("--version", version, "Print the version and exit");
  app.add_option("--frames", frames, "Frames to run headless");
  CLI11_PARSE(app, argc, argv);
  if (version) {
    fmt::print("hornstorm {}\n", HS_VERSION);
    return 0;
  }
  hs::World world;
  world.RunFrames(frames);
  return 0;
}
