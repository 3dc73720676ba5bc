#include "app/Content.h"

#include "app/DemoScene.h"

namespace hs::app {

void RegisterContent() {
  // The game's own scenes register here too; once "boot" is among them it is the start scene.
  RegisterDemoScene();
}

}  // namespace hs::app
