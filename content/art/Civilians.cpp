/*
 * Builds a person from simple shapes, sized by the look's height, and adds what they need to run,
 * be hit and fall. The root holds the body, the upright capsule and the navigation agent, while
 * the visible parts hang under "Model", where the animator moves them. Two sets of colliders
 * exist: the root capsule, on from the start, and the limb colliders, which start switched off.
 * The look tables at the end of the chain feed the prefab names, and the pace reaches both agent
 * and animator through BuildCivilian.
 */
#include "content/art/Civilians.h"

#include "content/art/Model.h"
#include "content/art/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/StaticObjects.h"
#include "kits/minimap/MinimapMarker.h"

namespace hs::art {
namespace {

using Palette::kHair;
using Palette::kShirts;
using Palette::kSkins;

// The origin is at the feet. Heights scale with `h` and widths stay fixed, so a taller person is
// not broader. At h = 1 the chest spans 0.95 to 1.45 and the hips 0.85 to 1.01, an overlap that
// hides the waist seam.
Model BodyModel(const CivilianLook& p, float h) {
  Model m;
  m.Add(Shape::Box, {{0, 1.2f * h, 0}, {0, 0, 0}, {0.42f, 0.5f * h, 0.24f}}, p.top);
  m.Add(Shape::Box, {{0, 1.43f * h, 0}, {0, 0, 0}, {0.5f, 0.08f, 0.26f}}, Shade(p.top, -0.08f));
  m.Add(Shape::Box, {{0, 0.93f * h, 0}, {0, 0, 0}, {0.38f, 0.16f * h, 0.24f}}, p.bottom);
  m.Add(Shape::LowCylinder, {{0, 1.49f * h, 0}, {0, 0, 0}, {0.12f, 0.08f, 0.12f}}, p.skin);
  if (p.skirt) {
    m.Add(Shape::Cone, {{0, 0.85f * h, 0}, {0, 0, 0}, {0.62f, 0.42f * h, 0.5f}}, p.bottom);
  }
  return m;
}

// Modelled around the neck at a fixed size; a person's height changes only where the head is
// placed.
Model HeadModel(const CivilianLook& p) {
  Model m;
  m.Add(Shape::Sphere, {{0, 0.14f, 0}, {0, 0, 0}, {0.28f, 0.32f, 0.3f}}, p.skin);
  m.Add(Shape::Box, {{0, 0.12f, 0.15f}, {0, 0, 0}, {0.05f, 0.07f, 0.05f}}, Shade(p.skin, -0.1f));
  for (float s : {-1.0f, 1.0f}) {
    m.Add(Shape::LowSphere, {{0.065f * s, 0.18f, 0.135f}, {0, 0, 0}, Vec3(0.045f)},
          Palette::kBlack);
  }
  // A little wider than the skull but shifted up and back, which leaves the face uncovered.
  m.Add(Shape::Sphere, {{0, 0.22f, -0.03f}, {-10, 0, 0}, {0.31f, 0.22f, 0.33f}}, p.hair);
  if (p.longHair) {
    m.Add(Shape::Box, {{0, 0.05f, -0.12f}, {8, 0, 0}, {0.3f, 0.34f, 0.1f}}, p.hair);
    m.Add(Shape::LowSphere, {{0, 0.2f, -0.2f}, {0, 0, 0}, {0.14f, 0.2f, 0.14f}}, p.hair);
  }
  if (p.cap) {
    m.Add(Shape::Cylinder, {{0, 0.3f, -0.01f}, {0, 0, 0}, {0.32f, 0.1f, 0.32f}}, p.top);
    m.Add(Shape::Box, {{0, 0.26f, 0.17f}, {-8, 0, 0}, {0.26f, 0.03f, 0.16f}}, p.top);
  }
  return m;
}

// Hangs from the shoulder pivot. The sleeve ends at -0.29h and the forearm starts at -0.28h, so no
// gap shows at the elbow.
Model ArmModel(const CivilianLook& p, float h) {
  Model m;
  m.Add(Shape::Box, {{0, -0.14f * h, 0}, {0, 0, 0}, {0.13f, 0.3f * h, 0.14f}}, p.top);
  m.Add(Shape::Box, {{0, -0.43f * h, 0}, {0, 0, 0}, {0.1f, 0.3f * h, 0.11f}}, p.skin);
  m.Add(Shape::LowSphere, {{0, -0.6f * h, 0}, {0, 0, 0}, Vec3(0.11f)}, p.skin);
  return m;
}

Model LegModel(const CivilianLook& p, float h) {
  Model m;
  // Under a skirt the legs are bare, so they take the skin colour; the skirt itself is part of the
  // torso.
  const Vec4 trousers = p.skirt ? p.skin : p.bottom;
  m.Add(Shape::Box, {{0, -0.42f * h, 0}, {0, 0, 0}, {0.16f, 0.82f * h, 0.18f}}, trousers);
  // With the hip at 0.9h, the soles end within a centimetre of the ground for the heights in the
  // tables.
  m.Add(Shape::Box, {{0, -0.86f * h, 0.05f}, {0, 0, 0}, {0.17f, 0.09f, 0.3f}}, p.shoes);
  return m;
}

// A limb's collider for the fall. It has no body of its own, so once the person's controller
// switches it on it joins the person's body, which then lands on its limbs.
template <class C, class... Args>
C& AddRagdollPart(GameObject& part, Args&&... args) {
  part.SetLayer(Layers::Ragdoll);
  auto& collider = part.AddComponent<C>(std::forward<Args>(args)...);
  // Until the fall, the root's capsule is the one enabled collider on the person.
  collider.SetEnabled(false);
  return collider;
}

}  // namespace

// The position here is the pace index that CivilianName takes, and its default of 0 means the
// first entry.
const std::vector<CivilianPace>& CivilianPaces() {
  static const std::vector<CivilianPace> paces = {{"", 6.0f}, {"Fast", 7.5f}, {"Faster", 9.0f}};
  return paces;
}

const std::vector<CivilianLook>& MaleLooks() {
  // The three flags are long hair, skirt and cap, followed by the height. An entry's position is
  // the outfit number in its prefab name.
  static const std::vector<CivilianLook> looks = {
      {Gender::Male, kSkins[0], kHair[1], kShirts[0], Rgb(0x2f3e63), Rgb(0x3a2a20), false, false,
       false, 1.0f},
      {Gender::Male, kSkins[2], kHair[0], kShirts[3], Rgb(0xd9c9a3), Rgb(0xf4f1ea), false, false,
       true, 1.03f},
      {Gender::Male, kSkins[4], kHair[3], kShirts[2], Rgb(0x3b4a8a), Rgb(0x222222), false, false,
       false, 0.98f},
      {Gender::Male, kSkins[1], kHair[4], kShirts[6], Rgb(0x6b4b3a), Rgb(0x5a3a22), false, false,
       true, 1.02f},
  };
  return looks;
}

const std::vector<CivilianLook>& FemaleLooks() {
  static const std::vector<CivilianLook> looks = {
      {Gender::Female, kSkins[1], kHair[2], kShirts[7], Rgb(0x2d9cdb), Rgb(0xf4f1ea), true, true,
       false, 0.95f},
      {Gender::Female, kSkins[3], kHair[0], kShirts[5], Rgb(0x3a3a4a), Rgb(0xe8384f), true, false,
       false, 0.96f},
      {Gender::Female, kSkins[0], kHair[1], kShirts[1], Rgb(0xf2c230), Rgb(0x3a2a20), true, true,
       false, 0.94f},
      {Gender::Female, kSkins[2], kHair[3], kShirts[4], Rgb(0x2f3e63), Rgb(0xf4f1ea), false, false,
       true, 0.97f},
  };
  return looks;
}

void BuildCivilian(GameObject& root, const CivilianLook& look, float speed) {
  const float h = look.height;
  root.SetTag(StaticObjects::Human);
  root.SetLayer(Layers::Human);
  auto& body = root.AddComponent<Rigidbody>(70.0f);
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  // Centred at half its length, so it stands on the origin at the feet.
  root.AddComponent<CapsuleCollider>(0.32f, 1.8f * h, Vec3(0, 0.9f * h, 0));

  GameObject& model = CreateGameObject("Model", &root.transform());
  GameObject& torso = AddModel("Body", model.transform(), BodyModel(look, h));
  // The torso's origin is at the feet, so its collider needs an offset; it covers 0.77h to 1.47h.
  AddRagdollPart<BoxCollider>(torso, Vec3(0.42f, 0.7f * h, 0.26f), Vec3(0, 1.12f * h, 0));
  GameObject& head = AddModel("Head", model.transform(), HeadModel(look), {0, 1.52f * h, 0});
  AddRagdollPart<SphereCollider>(head, 0.17f, Vec3(0, 0.14f, 0));
  head.SetTag(StaticObjects::Head);

  // Places a limb at its pivot and centres the collider half a length below. A leg at h = 1 has
  // its pivot at 0.9 and its collider centre at 0.45, so the capsule follows the limb as it
  // swings.
  auto limb = [&](const char* name, Vec3 pivot, const Model& m, float length) -> GameObject& {
    GameObject& o = AddModel(name, model.transform(), m, pivot);
    AddRagdollPart<CapsuleCollider>(o, 0.08f, length, Vec3(0, -0.5f * length, 0));
    return o;
  };
  GameObject& armL = limb("ArmL", {-0.28f, 1.42f * h, 0}, ArmModel(look, h), 0.66f * h);
  GameObject& armR = limb("ArmR", {0.28f, 1.42f * h, 0}, ArmModel(look, h), 0.66f * h);
  GameObject& legL = limb("LegL", {-0.11f, 0.9f * h, 0}, LegModel(look, h), 0.9f * h);
  GameObject& legR = limb("LegR", {0.11f, 0.9f * h, 0}, LegModel(look, h), 0.9f * h);

  auto& animator = model.AddComponent<Animator>();
  animator.rig = Animator::Rig::Person;
  animator.body = &torso;
  animator.head = &head;
  animator.legsA = {&legL};
  animator.legsB = {&legR};
  animator.armsA = {&armL};
  animator.armsB = {&armR};
  // The same figure as the agent's speed below, so the animator's running speed agrees with the
  // real movement.
  animator.runSpeed = speed;

  // AttachCivilianBehaviour finds this object by name; under another name the controller's
  // raycastPos would not be set. At 0.45 ahead it lies outside the person's own capsule, whose
  // radius is 0.32.
  GameObject& ray = CreateGameObject("RaycastPos", &root.transform());
  ray.transform().SetLocalPosition({0, 1.1f * h, 0.45f});

  auto& agent = root.AddComponent<NavAgent>();
  agent.speed = speed;
  agent.acceleration = 25;
  agent.angularSpeed = 540;
  agent.radius = 0.35f;
  agent.height = 1.8f * h;

  auto& marker = root.AddComponent<MinimapMarker>();
  marker.color =
      look.gender == Gender::Male ? Vec4(0.2f, 0.55f, 0.95f, 1) : Vec4(0.95f, 0.4f, 0.7f, 1);
  marker.size = 18;
  marker.SetEnabled(false);  // the street level enables it when the person is released
}

}  // namespace hs::art
