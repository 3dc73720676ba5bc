#include "app/DemoScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace hs::app {
namespace {

// Circles the camera slowly round the middle of the scene.
class Orbit : public Component {
 public:
  float radius = 11, height = 4.5f, degreesPerSecond = 8, angle = -20;
  void Update() override {
    angle += degreesPerSecond * Time::deltaTime();
    const float a = glm::radians(angle);
    transform().SetPosition({radius * std::sin(a), height, -radius * std::cos(a)});
    transform().LookAt({0, 0.8f, 0});
  }
};

ImagePtr Checker(uint32_t light, uint32_t dark) {
  ImagePtr img = Image::Create(8, 8, light);
  const ImagePtr other = Image::Create(1, 1, dark);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if ((x / 4 + y / 4) % 2 == 0) continue;
      std::copy_n(other->rgba.begin(), 4, img->rgba.begin() + (y * 8 + x) * 4);
    }
  }
  img->repeat = true;
  img->filterLinear = false;
  return img;
}

void AddShape(const char* name, MeshPtr mesh, Vec3 position, Vec4 color) {
  GameObject& o = CreateGameObject(name);
  o.transform().SetPosition(position);
  o.AddComponent<MeshRenderer>(std::move(mesh), Material::Colored(color)).castBlobShadow = true;
}

void AddFountain() {
  GameObject& o = CreateGameObject("fountain");
  o.transform().SetPosition({0, 0.2f, 2.5f});
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.emissionRate = 80;
  ps.startSpeed = 6;
  ps.spreadAngle = 12;
  ps.gravity = 1;
  ps.startLifetime = 1.3f;
  ps.startSize = 0.25f;
  ps.endSize = 0.12f;
  ps.startColor = {0.55f, 0.8f, 1, 0.9f};
  ps.endColor = {1, 1, 1, 0};
}

void Build(Scene&) {
  RenderSettings& rs = RenderSettings::Current();
  rs.fog = true;
  rs.fogStart = 25;
  rs.fogEnd = 90;

  GameObject& cam = CreateGameObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  cam.AddComponent<Orbit>();

  GameObject& sun = CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, -35, 0});
  sun.AddComponent<Light>();

  GameObject& floor = CreateGameObject("Floor");
  Material ground = Material::Colored({0.55f, 0.72f, 0.42f, 1});
  ground.texture = Checker(0xffffffff, 0xd8d8d8ff);
  ground.textureTiling = {10, 10};
  floor.AddComponent<MeshRenderer>(Mesh::Plane({60, 60}), ground);

  AddShape("Box", Mesh::Box({1.6f, 1.6f, 1.6f}), {-3, 0.8f, 0}, {0.86f, 0.2f, 0.18f, 1});
  AddShape("Sphere", Mesh::Sphere(0.9f, 14, 9), {0, 0.9f, -1}, {0.2f, 0.45f, 0.9f, 1});
  AddShape("Capsule", Mesh::Capsule(0.5f, 2.2f), {3, 1.1f, 0}, {0.95f, 0.8f, 0.2f, 1});
  AddShape("Cylinder", Mesh::Cylinder(0.6f, 1.2f, 12), {-1.8f, 0.6f, 3.5f}, {0.6f, 0.35f, 0.8f, 1});
  AddShape("Cone", Mesh::Cone(0.7f, 1.8f, 10), {2.2f, 0.9f, 3.2f}, {0.95f, 0.5f, 0.15f, 1});
  AddFountain();
}

}  // namespace

void RegisterDemoScene() {
  if (!SceneManager::IsRegistered(kDemoScene)) SceneManager::Register(kDemoScene, Build);
}

}  // namespace hs::app
