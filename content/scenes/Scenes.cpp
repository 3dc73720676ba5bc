#include "content/scenes/Scenes.h"

#include "content/scenes/SceneBuilders.h"

namespace hs::content {
namespace {
std::filesystem::path& Root() {
  static std::filesystem::path root = HS_CONTENT_ROOT;
  return root;
}
}  // namespace

void RegisterScenes() {
  RegisterBootScene();
  RegisterHomeScene();
  RegisterGameScene();
}

void SetContentRoot(const std::filesystem::path& root) {
  Root() = root;
}
const std::filesystem::path& ContentRoot() {
  return Root();
}

}  // namespace hs::content
