// The hornstorm executable: reads the command line, registers the game's content, then runs
// the world in a window or headless.
#include "app/Content.h"
#include "app/Options.h"
#include "app/Runtime.h"

int main(int argc, char** argv) {
  hs::app::RuntimeSettings settings;
  if (const int code = hs::app::ParseOptions(argc, argv, settings); code >= 0) return code;
  if (settings.contentDir.empty())
    settings.contentDir = hs::app::InstalledContentRoot(hs::app::ExecutablePath());
  hs::app::RegisterContent();
  hs::app::Runtime runtime(std::move(settings));
  return runtime.Run();
}
