// Writes the game's icon into a hicolor theme tree: OUT/hicolor/NxN/apps/NAME.png for each
// size the desktop asks for.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/icon/GameIcon.h"
#include "engine/render/PngFile.h"

// Returns 2 for a wrong argument count and 1 at the first size that fails, leaving the smaller
// sizes already written in place.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT_FOLDER ICON_NAME\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string dimension = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = out / "hicolor" / dimension / "apps";
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, and folders that
    // already exist are no error, so the tool can run again over its own output.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / (std::string(argv[2]) + ".png");
    if (ec || !hs::SavePng(hs::GameIcon(size), file.string())) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
