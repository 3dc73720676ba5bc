#pragma once
// Small scenes for the bull and the people: the real hub (GameManager with a profile and the
// sound player), real physics and a real navigation mesh, built in each test.
//
// Sounds are told apart by ear: every clip of the sound player is a constant level of its own
// decimal place, so one mixed frame of the effects source reads as the count of each clip
// still sounding (voices only advance when the test mixes, so nothing fades by itself).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/SettingsStore.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/HumanController.h"
#include "game/actors/WaypointsManager.h"
#include "game/controls/SteeringInput.h"
#include "game/core/DatabaseManager.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/services/SoundManager.h"
#include "tests/support/TestSupport.h"

namespace hs::test {

// How many of each clip are sounding.
struct Heard {
  int crash = 0, bullHit = 0, gift = 0, male = 0, female = 0;
};

class ActorTest : public WorldTest {
 public:
  ActorTest() {
    Log::SetConsoleLevel(LogLevel::Error);
    SettingsStore::SetGlobal(SettingsStore::InMemory());
    world.frameTime = 0.02f;  // one physics step per frame
    nav().SetCacheFolder(cache.path());

    CreateGameObject("profile").AddComponent<DatabaseManager>();
    MakeSoundManager();
    GameObject& hub = CreateGameObject("hub");
    gm = &hub.AddComponent<GameManager>();
    gm->bullHitPS = &MakeEffect("bullHitPS");
    gm->giftPS = &MakeEffect("giftPS");
  }
  ~ActorTest() override { Log::SetConsoleLevel(LogLevel::Info); }

  // Steers the bull as a stick held at `direction` would.
  static void Steer(Vec3 direction) { SteeringInput::Current().Set(direction); }

  NavMeshSystem& nav() { return world.GetSystem<NavMeshSystem>(); }
  DatabaseManager& profile() { return *DatabaseManager::instance; }
  SoundManager& sound() { return *SoundManager::instance; }

  // One mixed frame of everything sounding, read back as counts per clip.
  Heard Listen() {
    float frame[2] = {0, 0};
    world.GetSystem<AudioSystem>().MixInto(frame, 1);
    long units = std::lround(static_cast<double>(frame[0]) * 1e5);
    Heard h;
    h.female = static_cast<int>(units % 10);
    h.male = static_cast<int>(units / 10 % 10);
    h.gift = static_cast<int>(units / 100 % 10);
    h.bullHit = static_cast<int>(units / 1000 % 10);
    h.crash = static_cast<int>(units / 10000 % 10);
    return h;
  }

  // --- pieces of scenery ----------------------------------------------------------------------

  GameObject& Ground(Vec3 size = Vec3(60, 1, 60)) {
    GameObject& g = CreateGameObject("ground");
    g.transform().SetPosition(Vec3(0, -0.5f, 0));
    g.AddComponent<BoxCollider>(size);
    g.AddComponent<NavMeshSource>(size, true);
    return g;
  }

  GameObject& Box(const std::string& name, Tag tag, Vec3 position, Vec3 size,
                  bool trigger = false) {
    GameObject& o = CreateGameObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(position);
    auto& c = o.AddComponent<BoxCollider>(size);
    c.SetIsTrigger(trigger);
    return o;
  }

  // The player's bull at `position` facing +z: a 1.2 x 1 x 2.4 m body with its origin at the
  // body's centre and a head sphere of radius 0.35 sticking out in front at the body's height.
  // Its whole front is the head: nothing of the body reaches further forward.
  CharacterControl& Bull(Vec3 position, bool headTagged = true) {
    GameObject& bull = CreateGameObject("bull");
    bull.transform().SetPosition(position);
    auto& rb = bull.AddComponent<Rigidbody>(400.0f);
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    bull.AddComponent<BoxCollider>(Vec3(1.2f, 1, 2.4f));
    GameObject& head = CreateGameObject("head", &bull.transform());
    head.transform().SetLocalPosition(Vec3(0, 0, 1.45f));
    if (headTagged) head.SetTag(StaticObjects::Head);
    head.AddComponent<SphereCollider>(0.35f);
    bull.AddComponent<Animator>().rig = Animator::Rig::Bull;
    return bull.AddComponent<CharacterControl>();
  }

  // A person standing at `position` (feet at y 0) facing `yaw` degrees, on the mesh: a
  // capsule of its own, one limb collider on a child (off while it walks) and a look-ahead
  // origin inside its chest.
  HumanController& Person(Vec3 position, float yaw = 0, Gender gender = Gender::Male) {
    GameObject& p = CreateGameObject("person");
    p.SetTag(StaticObjects::Human);
    p.transform().SetPosition(position);
    p.transform().SetEulerAngles(Vec3(0, yaw, 0));
    world.BeginConstruction();  // wired before its components wake, as a prefab is
    auto& body = p.AddComponent<Rigidbody>(70.0f);
    body.SetUseGravity(true);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    p.AddComponent<CapsuleCollider>(0.4f, 1.8f, Vec3(0, 0.9f, 0));
    auto& agent = p.AddComponent<NavAgent>();
    agent.speed = 6;
    agent.acceleration = 40;
    GameObject& model = CreateGameObject("model", &p.transform());
    model.transform().SetLocalPosition(Vec3(0, 0.05f, 0));
    auto& anim = model.AddComponent<Animator>();
    anim.rig = Animator::Rig::Person;
    GameObject& legs = CreateGameObject("legs", &model.transform());
    legs.transform().SetLocalPosition(Vec3(0, 0.45f, 0));
    legs.AddComponent<BoxCollider>(Vec3(0.4f, 0.9f, 0.3f));
    GameObject& eyes = CreateGameObject("raycastPos", &p.transform());
    eyes.transform().SetLocalPosition(Vec3(0, 1.5f, 0.1f));
    auto& human = p.AddComponent<HumanController>();
    human.gender = gender;
    human.animator = anim;
    human.raycastPos = eyes;
    world.EndConstruction();
    return human;
  }

  GameManager* gm = nullptr;
  AudioClipPtr crash, bullHit, gift, male, female;

 private:
  static AudioClipPtr Level(const char* name, float value) {
    return AudioClip::FromSamples(name, std::vector<float>(AudioClip::kFrequency, value));
  }

  void MakeSoundManager() {
    GameObject& o = CreateGameObject("sound");
    world.BeginConstruction();
    auto& m = o.AddComponent<SoundManager>();
    m.bgAudioSource = o.AddComponent<AudioSource>();
    m.soundsAudioSource = o.AddComponent<AudioSource>();
    m.crowdAudioSource = o.AddComponent<AudioSource>();
    world.EndConstruction();
    m.crashClip = crash = Level("crash", 1e-1f);
    m.bullHitClip = bullHit = Level("bullHit", 1e-2f);
    m.giftPickClip = gift = Level("gift", 1e-3f);
    m.civilianDeadMale = {male = Level("male", 1e-4f)};
    m.civilianDeadFemale = {female = Level("female", 1e-5f)};
  }

  static GameObject& MakeEffect(const char* name) {
    GameObject& o = CreateGameObject(name);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.Stop(true);
    return o;
  }

  TempDir cache;
};

}  // namespace hs::test
