#include "app/Content.h"

#include "app/DemoScene.h"
#include "content/scenes/Scenes.h"

namespace hs::app {

void RegisterContent() {
  // "boot" among them makes it the start scene.
  content::RegisterScenes();
  RegisterDemoScene();
}

}  // namespace hs::app
