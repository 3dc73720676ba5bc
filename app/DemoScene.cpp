/*
 * Builds a demo scene out of plain meshes, a particle fountain, a light and a small UI panel.
 * RegisterDemoScene hands Build to the SceneManager under the scene's name, and Build creates the
 * objects through the helpers above it. After that the scene runs on its components: Orbit moves
 * the camera on each Update, and the button's listener plays a generated sound and shows a toast.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiImage.h"

namespace hs::app {
namespace {

// Circles the camera slowly round the middle of the scene.
class Orbit : public Component {
 public:
  // The angle is in degrees, and 8 degrees a second makes a full round in 45 seconds. At angle 0
  // the camera stands at (0, 4.5, -11), on the negative z side of the scene.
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
  // The one-pixel image lets Image::Create turn the dark colour into four bytes, so both colours
  // are unpacked the same way.
  const ImagePtr other = Image::Create(1, 1, dark);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The 8x8 image holds four squares of 4x4 pixels. Pixel (5, 1) gives 1 + 0, an odd sum, so
      // it turns dark; its bytes start at (1 * 8 + 5) * 4 = 52.
      if ((x / 4 + y / 4) % 2 == 0) continue;
      std::copy_n(other->rgba.begin(), 4, img->rgba.begin() + (y * 8 + x) * 4);
    }
  }
  // The floor tiles this image 10 times each way, which needs it to repeat; without linear
  // filtering the edges of the squares stay hard.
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
  // At 80 particles a second living 1.3 seconds, about 104 are in the air at once.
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

// A short bright blip: a sine with a 2 ms fade-in and an exponential tail, so it clicks
// without popping.
AudioClipPtr ClickClip() {
  // kHz is in hertz here: 1320 cycles a second. By the end of the clip the tail is down to exp(-28
  // * 0.09), about 0.08, so little is cut off.
  constexpr float kSeconds = 0.09f, kHz = 1320, kAttack = 0.002f, kDecay = 28;
  const int frames = int(kSeconds * AudioClip::kFrequency);
  std::vector<float> samples(size_t(frames), 0.0f);
  for (int i = 0; i < frames; ++i) {
    const float t = float(i) / AudioClip::kFrequency;
    const float envelope = std::min(t / kAttack, 1.0f) * std::exp(-kDecay * t);
    samples[size_t(i)] = 0.6f * envelope * std::sin(2 * std::numbers::pi_v<float> * kHz * t);
  }
  return AudioClip::FromSamples("click", std::move(samples));
}

Text& AddLabel(const char* name, RectTransform& parent, const char* text, int size) {
  RectTransform& rt = CreateUiObject(name, parent);
  Text& label = rt.gameObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.bold = true;
  label.alignment = TextAnchor::MiddleCenter;
  return label;
}

// A panel in the top-left corner: the title, and a button that clicks and greets.
void AddPanel() {
  Canvas& canvas = CreateCanvas("DemoCanvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();

  RectTransform& panel = CreateUiObject("DemoPanel", root);
  panel.Place({0, 1}, {640, 340}, {48, -48});
  panel.gameObject().AddComponent<UiImage>().color = {0.07f, 0.09f, 0.13f, 0.82f};

  Text& title = AddLabel("Title", panel, "Hornstorm", 84);
  title.rectTransform()->Place({0.5f, 1}, {600, 130}, {0, -24});

  RectTransform& button = CreateUiObject("PlayButton", panel);
  button.Place({0.5f, 0}, {380, 130}, {0, 40});
  button.gameObject().AddComponent<UiImage>().color = {0.92f, 0.42f, 0.1f, 1};
  AudioSource& sound = button.gameObject().AddComponent<AudioSource>();
  sound.playOnAwake = false;
  sound.SetClip(ClickClip());
  Button& play = button.gameObject().AddComponent<Button>();
  // The listener keeps a Ref and tests it before use, so with the source gone a click still shows
  // the toast.
  play.onClick.AddListener([source = Ref<AudioSource>(sound)] {
    if (source) source->Play();
    Toast::Show("Hello from Hornstorm");
  });
  AddLabel("PlayLabel", button, "Play", 64).rectTransform()->StretchToParent();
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

  // The y of each shape is half its height, so a mesh centred on its origin stands on the floor at
  // 0: the box is 1.6 high and sits at 0.8.
  AddShape("Box", Mesh::Box({1.6f, 1.6f, 1.6f}), {-3, 0.8f, 0}, {0.86f, 0.2f, 0.18f, 1});
  AddShape("Sphere", Mesh::Sphere(0.9f, 14, 9), {0, 0.9f, -1}, {0.2f, 0.45f, 0.9f, 1});
  AddShape("Capsule", Mesh::Capsule(0.5f, 2.2f), {3, 1.1f, 0}, {0.95f, 0.8f, 0.2f, 1});
  AddShape("Cylinder", Mesh::Cylinder(0.6f, 1.2f, 12), {-1.8f, 0.6f, 3.5f}, {0.6f, 0.35f, 0.8f, 1});
  AddShape("Cone", Mesh::Cone(0.7f, 1.8f, 10), {2.2f, 0.9f, 3.2f}, {0.95f, 0.5f, 0.15f, 1});
  AddFountain();
  AddPanel();
}

}  // namespace

void RegisterDemoScene() {
  // A second call finds the name taken and does nothing.
  if (!SceneManager::IsRegistered(kDemoScene)) SceneManager::Register(kDemoScene, Build);
}

}  // namespace hs::app
