/*
 * Assembles a standing person from primitives: each part's shapes are gathered in a Model, offered
 * to the optional dress callback, merged into one mesh and hung at its joint under a "Model"
 * object. Heights along the body scale with the look's height, while widths, the head and the
 * shoes keep their size. The parts get colliders that start switched off, and one person-rig
 * Animator on the "Model" object is given the torso, head and limbs to move.
 */
#include "content/art/PersonModel.h"

#include "content/art/Palette.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/core/StaticObjects.h"

namespace hs::art {
namespace {

// Built in the person's own space with the ground at y = 0, so the Body object needs no offset. At
// h = 1 the torso spans 0.95 to 1.45 and the hips 0.85 to 1.01, overlapping so that no gap shows.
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

Model HeadModel(const CivilianLook& p) {
  Model m;
  m.Add(Shape::Sphere, {{0, 0.14f, 0}, {0, 0, 0}, {0.28f, 0.32f, 0.3f}}, p.skin);
  m.Add(Shape::Box, {{0, 0.12f, 0.15f}, {0, 0, 0}, {0.05f, 0.07f, 0.05f}}, Shade(p.skin, -0.1f));
  for (float s : {-1.0f, 1.0f}) {
    m.Add(Shape::LowSphere, {{0.065f * s, 0.18f, 0.135f}, {0, 0, 0}, Vec3(0.045f)},
          Palette::kBlack);
  }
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

// Hangs down from y = 0, the shoulder, so turning the object swings the whole arm about that
// joint.
Model ArmModel(const CivilianLook& p, float h) {
  Model m;
  m.Add(Shape::Box, {{0, -0.14f * h, 0}, {0, 0, 0}, {0.13f, 0.3f * h, 0.14f}}, p.top);
  m.Add(Shape::Box, {{0, -0.43f * h, 0}, {0, 0, 0}, {0.1f, 0.3f * h, 0.11f}}, p.skin);
  m.Add(Shape::LowSphere, {{0, -0.6f * h, 0}, {0, 0, 0}, Vec3(0.11f)}, p.skin);
  return m;
}

Model LegModel(const CivilianLook& p, float h) {
  Model m;
  // A skirt leaves the legs bare; the skirt itself is the cone in BodyModel.
  const Vec4 trousers = p.skirt ? p.skin : p.bottom;
  m.Add(Shape::Box, {{0, -0.42f * h, 0}, {0, 0, 0}, {0.16f, 0.82f * h, 0.18f}}, trousers);
  // With the hip at 0.9 * h the sole lies at 0.04 * h - 0.045, which is about ground level for h
  // near 1.
  m.Add(Shape::Box, {{0, -0.86f * h, 0.05f}, {0, 0, 0}, {0.17f, 0.09f, 0.3f}}, p.shoes);
  return m;
}

// A limb's collider for the fall. It has no body of its own, so once the person's controller
// switches it on it joins the person's body, which then lands on its limbs.
template <class C, class... Args>
C& AddRagdollPart(GameObject& part, Args&&... args) {
  part.SetLayer(Layers::Ragdoll);
  auto& collider = part.AddComponent<C>(std::forward<Args>(args)...);
  collider.SetEnabled(false);
  return collider;
}

}  // namespace

PersonParts BuildPersonModel(GameObject& root, const CivilianLook& look, const PersonDress& dress) {
  const float h = look.height;
  // Takes the model by value, so dress edits a copy before AddModel merges it; an empty dress
  // leaves the part as it is. Both arms share one PersonPart, as do both legs, and only the left
  // flag tells the sides apart.
  auto dressed = [&](PersonPart part, Model m, bool left = false) {
    if (dress) dress(part, m, h, left);
    return m;
  };
  GameObject& model = CreateGameObject("Model", &root.transform());
  GameObject& torso =
      AddModel("Body", model.transform(), dressed(PersonPart::Body, BodyModel(look, h)));
  AddRagdollPart<BoxCollider>(torso, Vec3(0.42f, 0.7f * h, 0.26f), Vec3(0, 1.12f * h, 0));
  GameObject& head = AddModel("Head", model.transform(), dressed(PersonPart::Head, HeadModel(look)),
                              {0, 1.52f * h, 0});
  AddRagdollPart<SphereCollider>(head, 0.17f, Vec3(0, 0.14f, 0));
  head.SetTag(StaticObjects::Head);

  auto limb = [&](const char* name, Vec3 pivot, const Model& m, float length) -> GameObject& {
    GameObject& o = AddModel(name, model.transform(), m, pivot);
    // Centred half its length below the pivot, so the capsule follows the limb down from its
    // joint.
    AddRagdollPart<CapsuleCollider>(o, 0.08f, length, Vec3(0, -0.5f * length, 0));
    return o;
  };
  GameObject& armL = limb("ArmL", {-0.28f, 1.42f * h, 0},
                          dressed(PersonPart::Arm, ArmModel(look, h), true), 0.66f * h);
  GameObject& armR =
      limb("ArmR", {0.28f, 1.42f * h, 0}, dressed(PersonPart::Arm, ArmModel(look, h)), 0.66f * h);
  GameObject& legL = limb("LegL", {-0.11f, 0.9f * h, 0},
                          dressed(PersonPart::Leg, LegModel(look, h), true), 0.9f * h);
  GameObject& legR =
      limb("LegR", {0.11f, 0.9f * h, 0}, dressed(PersonPart::Leg, LegModel(look, h)), 0.9f * h);

  auto& animator = model.AddComponent<Animator>();
  animator.rig = Animator::Rig::Person;
  animator.body = &torso;
  animator.head = &head;
  // Group A is the left side and group B the right, for legs and arms alike.
  animator.legsA = {&legL};
  animator.legsB = {&legR};
  animator.armsA = {&armL};
  animator.armsB = {&armR};
  return {&model, &torso, &head, &animator};
}

}  // namespace hs::art
