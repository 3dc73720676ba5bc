/*
 * Places the prize models in their camera's view once, in Awake, and turns them every frame in
 * Update. Unset references are skipped, and without a camera the models stay where the scene put
 * them.
 */
#include "game/services/DailyRewardStuff.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace hs {
namespace {
// Where the first three models stand, as fractions of the view from its lower-left corner.
constexpr Vec2 kPlaces[] = {{0.385f, 0.705f}, {0.385f, 0.305f}, {0.865f, 0.5f}};
}  // namespace

void DailyRewardStuff::Awake() {
  const Camera* camera = cam.Get();
  if (!camera) return;
  const Rect view = camera->pixelRect();
  // Stops at the shorter of the two lists; further models keep their place and only turn.
  for (size_t i = 0; i < objects.size() && i < std::size(kPlaces); ++i) {
    GameObject* model = objects[i].Get();
    if (!model) continue;
    Transform& t = model->transform();
    // Screen points run from the top-left corner.
    const Vec3 screen{view.x + kPlaces[i].x * view.width,
                      view.y + (1 - kPlaces[i].y) * view.height, t.position().z};
    // In a view 1000 high that starts at 0, the place at 0.705 from the bottom lies 295 below the
    // top.
    const Vec3 world = camera->ScreenToWorldPoint(screen);
    const Vec3 local = t.localPosition();
    Vec3 placed = t.position();
    placed.x = world.x;
    placed.y = world.y;
    t.SetPosition(placed);
    // Read again after SetPosition, so the new x and y are kept. Only the local z is put back,
    // since a world move under a turned parent can change it.
    Vec3 keep = t.localPosition();
    keep.z = local.z;
    t.SetLocalPosition(keep);
  }
}

void DailyRewardStuff::OnEnable() {
  if (GameObject* o = dailyRewardObj.Get()) o->SetActive(true);
}

void DailyRewardStuff::OnDisable() {
  if (GameObject* o = dailyRewardObj.Get()) o->SetActive(false);
}

void DailyRewardStuff::Update() {
  // Degrees for this frame: 0.02 seconds give 0.5, so the turning rate does not depend on the
  // frame rate.
  speed = Time::deltaTime() * kDegreesPerSecond;
  for (const Ref<GameObject>& ref : objects) {
    if (GameObject* model = ref.Get()) model->transform().Rotate({0, speed, 0});
  }
}

}  // namespace hs
