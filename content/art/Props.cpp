/*
 * Builds gifts, breakable props, lamp posts and flags. Private helpers compose a Model from unit
 * shapes; the public functions create an object under the given parent, place it, attach the built
 * mesh and add the collider, navigation and motion components it needs. Models that stand on the
 * ground have their origin at the base, while parts that move are modelled round the point they
 * turn about. The returned reference is the prop's top object, so moving it carries its children
 * along.
 */
#include "content/art/Props.h"

#include "content/art/Model.h"
#include "content/art/Motion.h"
#include "content/art/Palette.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/StaticObjects.h"
#include "kits/meshexplosion/Exploder.h"

namespace hs::art {
namespace {

// Makes a child that is drawn unlit and casts no shadow. The colour comes either from the tint
// over a white model, as for the lamp, or from the mesh's own colours under a white tint, as for
// the gift's ring. Transparency is left to the caller.
GameObject& AddGlow(const std::string& name, Transform& parent, const Model& model,
                    Vec3 localPosition, Vec4 tint) {
  GameObject& o = CreateGameObject(name, &parent);
  o.transform().SetLocalPosition(localPosition);
  Material m = Material::Colored(tint);
  m.unlit = true;
  auto& r = o.AddComponent<MeshRenderer>(model.Build(), m);
  r.castShadows = false;
  return o;
}

// The box is centred on its origin, so Spin turns it about its own middle.
Model GiftBox() {
  Model m;
  const Vec4 paper = Palette::kGiftRed, ribbon = Palette::kGold;
  m.Add(Shape::Box, {{0, 0, 0}, {0, 0, 0}, {0.9f, 0.9f, 0.9f}}, paper);
  // The ribbons are 0.92 m against 0.9 m of paper, so they stand out 1 cm on each side and do not
  // flicker against the paper's faces.
  m.Add(Shape::Box, {{0, 0, 0}, {0, 0, 0}, {0.2f, 0.92f, 0.92f}}, ribbon);
  m.Add(Shape::Box, {{0, 0, 0}, {0, 0, 0}, {0.92f, 0.92f, 0.2f}}, ribbon);
  m.Add(Shape::Box, {{0, 0.48f, 0}, {0, 0, 0}, {1.0f, 0.12f, 1.0f}}, Shade(paper, -0.15f));
  m.Add(Shape::LowSphere, {{-0.16f, 0.62f, 0}, {0, 0, 30}, {0.34f, 0.2f, 0.2f}}, ribbon);
  m.Add(Shape::LowSphere, {{0.16f, 0.62f, 0}, {0, 0, -30}, {0.34f, 0.2f, 0.2f}}, ribbon);
  return m;
}

Model CoinStack() {
  Model m;
  for (int i = 0; i < 3; ++i) {
    // Each coin is 0.07 m thick and sits 0.07 m above the last, so they touch, and the 0.05 m
    // sideways step makes the pile look untidy. The middle coin is plain gold and its neighbours
    // are darker, which keeps the edges readable.
    m.Add(Shape::Cylinder,
          {{0.05f * float(i), 0.07f * float(i), 0}, {0, 0, 0}, {0.6f, 0.07f, 0.6f}},
          i % 2 ? Palette::kGold : Shade(Palette::kGold, -0.12f));
  }
  m.Add(Shape::Box, {{-0.05f, 0.1f, 0.35f}, {0, 20, 0}, {0.7f, 0.05f, 0.34f}}, Palette::kCash);
  return m;
}

// A prop's look and its solid size. The model's base is at y = 0 and colliderSize holds full
// extents, not half extents; AddBreakable relies on both when it lifts the box by half its height.
struct PropShape {
  Model model;
  Vec3 colliderSize;
};

PropShape Barrel() {
  Model m;
  const Vec4 wood = Palette::kBarrelWood, hoop = Palette::kIronDark;
  m.Add(Shape::Cylinder, {{0, 0.55f, 0}, {0, 0, 0}, {0.9f, 1.1f, 0.9f}}, wood);
  // A wider, shorter cylinder fakes the barrel's bulge. It spans y 0.3 to 0.8, so the hoops at
  // 0.18 and 0.92 stay clear of it.
  m.Add(Shape::Cylinder, {{0, 0.55f, 0}, {0, 0, 0}, {0.98f, 0.5f, 0.98f}}, Shade(wood, 0.1f));
  for (float y : {0.18f, 0.92f}) {
    m.Add(Shape::Cylinder, {{0, y, 0}, {0, 0, 0}, {0.96f, 0.08f, 0.96f}}, hoop);
  }
  m.Add(Shape::Cylinder, {{0, 1.1f, 0}, {0, 0, 0}, {0.75f, 0.02f, 0.75f}}, Shade(wood, -0.25f));
  return {m, {0.95f, 1.1f, 0.95f}};
}

PropShape Crate() {
  Model m;
  const Vec4 wood = Palette::kCrateWood, slat = Shade(Palette::kCrateWood, -0.25f);
  m.Add(Shape::Box, {{0, 0.55f, 0}, {0, 0, 0}, {1.1f, 1.1f, 1.1f}}, wood);
  for (float s : {-1.0f, 1.0f}) {
    // The diagonal slats fit the 1.1 m face: at 45 degrees, 1.4 by 0.14 m spans (1.4 + 0.14) *
    // 0.707, about 1.09 m.
    m.Add(Shape::Box, {{0, 0.55f, 0.56f * s}, {0, 0, 45}, {1.4f, 0.14f, 0.04f}}, slat);
    m.Add(Shape::Box, {{0.56f * s, 0.55f, 0}, {45, 0, 0}, {0.04f, 0.14f, 1.4f}}, slat);
  }
  m.Add(Shape::Box, {{0, 1.11f, 0}, {0, 0, 0}, {1.12f, 0.04f, 0.16f}}, slat);
  return {m, {1.1f, 1.1f, 1.1f}};
}

PropShape HayBale() {
  Model m;
  const Vec4 hay = Palette::kHay, band = Palette::kHayBand;
  // The 90 degree turn about z lays the cylinder along x, so its height of 1.3 becomes the bale's
  // length and its radius of 0.6 is the height of its centre. The collider size is given in the
  // turned axes.
  m.Add(Shape::Cylinder, {{0, 0.6f, 0}, {0, 0, 90}, {1.2f, 1.3f, 1.2f}}, hay);
  // Narrower but 4 cm longer than the bale, so it shows as a darker disc at both ends.
  m.Add(Shape::Cylinder, {{0, 0.6f, 0}, {0, 0, 90}, {1.1f, 1.34f, 1.1f}}, Shade(hay, -0.12f));
  for (float x : {-0.35f, 0.35f}) {
    m.Add(Shape::Cylinder, {{x, 0.6f, 0}, {0, 0, 90}, {1.24f, 0.06f, 1.24f}}, band);
  }
  return {m, {1.3f, 1.2f, 1.2f}};
}

PropShape TrashBin() {
  Model m;
  const Vec4 bin = Palette::kBinGreen;
  m.Add(Shape::Cylinder, {{0, 0.45f, 0}, {0, 0, 0}, {0.7f, 0.9f, 0.7f}}, bin);
  m.Add(Shape::Cylinder, {{0, 0.93f, 0}, {0, 0, 0}, {0.78f, 0.08f, 0.78f}}, Shade(bin, -0.2f));
  m.Add(Shape::Box, {{0, 1.0f, 0}, {0, 0, 0}, {0.3f, 0.06f, 0.08f}}, Palette::kIronDark);
  return {m, {0.75f, 1.0f, 0.75f}};
}

PropShape TrafficCone() {
  Model m;
  m.Add(Shape::Box, {{0, 0.03f, 0}, {0, 0, 0}, {0.6f, 0.06f, 0.6f}}, Palette::kConeOrange);
  m.Add(Shape::Cone, {{0, 0.45f, 0}, {0, 0, 0}, {0.45f, 0.8f, 0.45f}}, Palette::kConeOrange);
  // The white band is 0.25 m wide, just more than the cone's 0.23 m at the band's lower edge, so
  // it wraps the cone without sinking in.
  m.Add(Shape::Cylinder, {{0, 0.5f, 0}, {0, 0, 0}, {0.25f, 0.12f, 0.25f}}, Palette::kWhite);
  return {m, {0.5f, 0.85f, 0.5f}};
}

PropShape PropFor(PropKind kind) {
  switch (kind) {
    case PropKind::Barrel:
      return Barrel();
    case PropKind::Crate:
      return Crate();
    case PropKind::HayBale:
      return HayBale();
    case PropKind::TrashBin:
      return TrashBin();
    case PropKind::Cone:
      return TrafficCone();
  }
  // Reached for a value outside the enum. The switch has no default, so a compiler that checks
  // enum switches can point out a new kind that lacks a case.
  return Crate();
}

}  // namespace

GameObject& AddGift(const std::string& name, Transform& parent, Vec3 localPosition) {
  GameObject& gift = CreateGameObject(name, &parent);
  gift.SetTag(StaticObjects::Gift);
  gift.SetLayer(Layers::Gift);
  gift.transform().SetLocalPosition(localPosition);
  // The trigger is 2 m tall and raised by 1 m, so it starts at the gift's base.
  gift.AddComponent<BoxCollider>(Vec3(1.6f, 2.0f, 1.6f), Vec3(0, 1.0f, 0)).SetIsTrigger(true);

  AddModel("Base", gift.transform(), CoinStack(), {0, 0.02f, 0}, false);
  GameObject& box = AddModel("Box", gift.transform(), GiftBox(), {0, 0.85f, 0});
  box.AddComponent<Spin>().degreesPerSecond = 70;
  // Bob writes the position and Spin the rotation, so both can drive one object. At the bottom of
  // its travel the ribbon is at 0.85 - 0.46 - 0.12 = 0.27 m, still above the coins, whose top is
  // near 0.2 m.
  box.AddComponent<Bob>().height = 0.12f;

  Model ring;
  ring.Add(Mesh::Disc(1.0f, 18, Palette::kGlowCentre, Palette::kGlowRim), Mat4(1), Vec4(1));
  GameObject& glow = AddGlow("Glow", gift.transform(), ring, {0, 0.03f, 0}, Vec4(1));
  // The ring's colours carry alpha, and AddGlow leaves the material opaque, so blending has to be
  // switched on here for the rim to fade.
  glow.GetComponent<MeshRenderer>()->material.transparent = true;

  // Deactivating the top object, once its children are in place, hides the whole gift.
  gift.SetActive(false);
  return gift;
}

GameObject& AddBreakable(PropKind kind, const std::string& name, Transform& parent,
                         Vec3 localPosition, float yawDegrees) {
  const PropShape shape = PropFor(kind);
  GameObject& prop = CreateGameObject(name, &parent);
  prop.SetTag(StaticObjects::Exploder);
  prop.transform().SetLocalPosition(localPosition);
  prop.transform().SetLocalEulerAngles({0, yawDegrees, 0});
  auto& renderer = prop.AddComponent<MeshRenderer>(shape.model.Build(), Material::Colored(Vec4(1)));
  renderer.castBlobShadow = true;
  // Half the height puts the bottom of the box at y = 0: a barrel 1.1 m tall gets its centre at
  // 0.55. The collider and the navigation obstacle share this box, so people steer round what is
  // really solid.
  const Vec3 centre(0, shape.colliderSize.y * 0.5f, 0);
  prop.AddComponent<BoxCollider>(shape.colliderSize, centre);
  prop.AddComponent<NavMeshSource>(shape.colliderSize, false, centre);
  prop.AddComponent<Exploder>().force = 7;
  return prop;
}

GameObject& AddLampPost(const std::string& name, Transform& parent, Vec3 localPosition,
                        float yawDegrees) {
  GameObject& lamp = CreateGameObject(name, &parent);
  lamp.transform().SetLocalPosition(localPosition);
  lamp.transform().SetLocalEulerAngles({0, yawDegrees, 0});
  const Vec4 iron = Palette::kLampIron;
  Model post;
  post.Add(Shape::LowCylinder, {{0, 0.25f, 0}, {0, 0, 0}, {0.36f, 0.5f, 0.36f}},
           Shade(iron, -0.1f));
  post.Add(Shape::LowCylinder, {{0, 2.6f, 0}, {0, 0, 0}, {0.16f, 5.2f, 0.16f}}, iron);
  // The arm reaches along local +z, so the yaw decides which way the lamp hangs out from the pole.
  post.Add(Shape::Box, {{0, 5.1f, 0.7f}, {0, 0, 0}, {0.1f, 0.1f, 1.5f}}, iron);
  post.Add(Shape::Box, {{0, 5.05f, 1.45f}, {0, 0, 0}, {0.5f, 0.18f, 0.6f}}, Shade(iron, -0.2f));
  AddModel("Post", lamp.transform(), post);
  Model glass;
  glass.Add(Shape::Box, {{0, 0, 0}, {0, 0, 0}, {0.4f, 0.08f, 0.5f}}, Vec4(1));
  AddGlow("Lamp", lamp.transform(), glass, {0, 4.93f, 1.45f}, Palette::kLampGlow);
  // Collider and obstacle cover the pole alone; the arm and lamp are overhead and need neither.
  lamp.AddComponent<CapsuleCollider>(0.2f, 5.4f, Vec3(0, 2.7f, 0));
  lamp.AddComponent<NavMeshSource>(Vec3(0.4f, 5.4f, 0.4f), false, Vec3(0, 2.7f, 0));
  return lamp;
}

GameObject& AddFlag(const std::string& name, Transform& parent, Vec3 localPosition, Vec4 clothColor,
                    Vec4 stripeColor, float poleHeight, float phase) {
  GameObject& flag = CreateGameObject(name, &parent);
  flag.transform().SetLocalPosition(localPosition);
  Model pole;
  pole.Add(Shape::LowCylinder, {{0, poleHeight * 0.5f, 0}, {0, 0, 0}, {0.1f, poleHeight, 0.1f}},
           Palette::kWhite);
  pole.Add(Shape::LowSphere, {{0, poleHeight + 0.08f, 0}, {0, 0, 0}, Vec3(0.22f)}, Palette::kGold);
  AddModel("Pole", flag.transform(), pole, Vec3(0), false);
  Model cloth;
  // Shifted by half its 1.8 m length, so the cloth's near edge lies on the object's origin at the
  // pole and Sway swings it from there, not about its middle.
  cloth.Add(Shape::Box, {{0.9f, 0, 0}, {0, 0, 0}, {1.8f, 1.1f, 0.04f}}, clothColor);
  cloth.Add(Shape::Box, {{0.9f, 0, 0}, {0, 0, 0}, {1.82f, 0.34f, 0.05f}}, stripeColor);
  GameObject& c = AddModel("Cloth", flag.transform(), cloth, {0, poleHeight - 0.6f, 0}, false);
  auto& sway = c.AddComponent<Sway>();
  sway.degrees = 18;
  sway.phase = phase;
  return flag;
}

}  // namespace hs::art
