/*
 * Assembles a bull from simple shapes, driven by the proportions and colours of one BullLook.
 * BuildOf turns the look into metres, and the body, cloth, legs and physics shapes take their
 * places from that one Build, so they stay matched when a look changes. BuildModel bakes one mesh
 * per moving part, hangs the parts under a "Model" child and hands them to the Animator on the
 * root. BuildBull wraps that in physics, a minimap marker and, for a computer bull, a navigation
 * agent; BuildShowcaseBull stops at the model.
 */
#include "content/art/Bulls.h"

#include "content/art/Model.h"
#include "content/art/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/FlagCloth.h"
#include "game/core/StaticObjects.h"
#include "kits/minimap/MinimapMarker.h"

namespace hs::art {
namespace {

// Horn shapes as the directions of their segments, for the right horn (the left mirrors x),
// in the head's space: +x out to the side, +y up, +z forward.
struct HornPath {
  // Only the ratios within a direction matter: AddHorns normalises it, so each piece is `segment`
  // long however large the numbers are.
  std::vector<Vec3> directions;
  float segment;  // metres per segment
  float radius;   // at the root; the horn tapers to a point
};

HornPath PathOf(HornStyle style) {
  switch (style) {
    case HornStyle::Classic:
      return {{{1, 0.1f, 0.2f}, {0.6f, 0.6f, 0.5f}, {0.1f, 0.9f, 0.5f}}, 0.24f, 0.09f};
    case HornStyle::Upturned:
      return {{{1, 0.1f, 0}, {0.5f, 1, 0}, {0, 1, 0.25f}}, 0.24f, 0.09f};
    case HornStyle::Longhorn:
      return {{{1, 0, 0.1f}, {1, 0.05f, 0.1f}, {1, 0.3f, 0.15f}, {0.6f, 0.8f, 0.2f}}, 0.34f, 0.1f};
    case HornStyle::Short:
      return {{{1, 0.7f, 0.4f}}, 0.2f, 0.1f};
    case HornStyle::Forward:
      return {{{0.8f, 0.1f, 0.5f}, {0.3f, 0.15f, 1}, {0.1f, 0.4f, 1}}, 0.26f, 0.09f};
    case HornStyle::Lyre:
      return {{{1, 0.5f, 0}, {0.35f, 1, 0}, {-0.25f, 1, 0.25f}, {0.15f, 0.8f, 0.6f}}, 0.22f, 0.09f};
  }
  // Reached only by a value outside the enumerators; it gives one straight piece, so AddHorns
  // still has a path to walk.
  return {{{1, 0, 0}}, 0.2f, 0.1f};
}

// A tapered piece from `a` to `b`.
void AddSegment(Model& m, Vec3 a, Vec3 b, float radius, Vec4 color, bool tip) {
  // The ends must differ, because their distance divides `d` below.
  const Vec3 d = b - a;
  const float len = glm::length(d);
  Mat4 t = glm::translate(Mat4(1), (a + b) * 0.5f);
  // The matrices apply in reverse order of writing: the shape is stretched along its own y first,
  // then turned from up to the direction of `d`, then moved to the midpoint. Scaling after the
  // turn would skew slanted pieces.
  t = t * glm::mat4_cast(glm::rotation(kUp, d / len));
  t = glm::scale(t, Vec3(radius * 2, len, radius * 2));
  m.Add(UnitShape(tip ? Shape::Cone : Shape::LowCylinder), t, color);
}

// Walks the path outward from the root, each piece starting where the last one ended. hornScale
// multiplies length and thickness alike, so a larger horn keeps its shape.
void AddHorns(Model& head, const BullLook& look, Vec3 root) {
  const HornPath path = PathOf(look.hornStyle);
  for (float side : {-1.0f, 1.0f}) {
    Vec3 p(root.x * side, root.y, root.z);
    const float n = float(path.directions.size());
    for (size_t i = 0; i < path.directions.size(); ++i) {
      Vec3 d = glm::normalize(path.directions[i]);
      // Flipping x after normalising keeps the length at 1, so both horns come out equally long.
      d.x *= side;
      const Vec3 next = p + d * path.segment * look.hornScale;
      // Thins in steps towards the tip. Classic at scale 1 has three pieces with radii 0.09,
      // 0.0735 and 0.057; the last is a cone and closes the horn to a point.
      const float r = path.radius * look.hornScale * (1.0f - 0.55f * float(i) / n);
      AddSegment(head, p, next, r, look.horns, i + 1 == path.directions.size());
      p = next;
    }
  }
}

// A bull's main measures in metres, after the look's factors have been applied.
struct Build {
  float length, girth, leg;  // body length, girth and the height of the belly
  // Height of the trunk's centre above the ground: 0.75 + 0.5 = 1.25 for a standard bull.
  float bodyY() const { return leg + 0.5f * girth; }
};

// The trunk is overlapping shapes around the centre height `y`. Their main sizes and offsets are
// multiples of girth and length, so the overlaps hold for long, thin or stout builds.
Model BodyModel(const BullLook& look, const Build& b) {
  Model m;
  const Vec4 coat = look.coat, belly = Shade(look.coat, 0.12f);
  const float y = b.bodyY(), g = b.girth, l = b.length;
  m.Add(Shape::Box, {{0, y, 0}, {0, 0, 0}, {0.9f * g, 0.95f * g, 0.82f * l}}, coat);
  m.Add(Shape::Sphere, {{0, y + 0.05f, 0.28f * l}, {0, 0, 0}, {1.05f * g, 1.12f * g, 0.62f * l}},
        coat);
  m.Add(Shape::Sphere, {{0, y, -0.3f * l}, {0, 0, 0}, {0.95f * g, 0.98f * g, 0.5f * l}}, coat);
  // look.hump stretches only the height. Oro, with girth 1.2 and hump 1.4, gets 0.42 * 1.2 * 1.4 =
  // 0.71 m against 0.42 m for a standard bull.
  m.Add(Shape::LowSphere,
        {{0, y + 0.5f * g, 0.22f * l}, {10, 0, 0}, {0.72f * g, 0.42f * g * look.hump, 0.42f * l}},
        Shade(coat, -0.06f));
  m.Add(Shape::Box, {{0, y - 0.46f * g, 0}, {0, 0, 0}, {0.6f * g, 0.1f, 0.6f * l}}, belly);
  // Tail: down from the rump, with a dark tuft.
  const Vec3 tailRoot(0, y + 0.3f * g, -0.52f * l);
  const Vec3 tailEnd(0, y - 0.45f * g, -0.62f * l);
  AddSegment(m, tailRoot, tailEnd, 0.05f, coat, false);
  m.Add(Shape::LowSphere, {tailEnd, {0, 0, 0}, {0.16f, 0.26f, 0.16f}}, Shade(coat, -0.35f));
  if (look.spotted) {
    // x and y are fractions of the girth and z of the length, so the spots stay on the hide of any
    // build. The patches' own size is fixed in metres.
    const Vec3 spots[] = {{0.42f, 0.15f, 0.2f},
                          {-0.44f, 0.05f, -0.1f},
                          {0.4f, -0.1f, -0.32f},
                          {-0.38f, 0.2f, 0.3f},
                          {0.1f, 0.47f, -0.2f}};
    for (const Vec3& s : spots) {
      m.Add(Shape::LowSphere, {{s.x * g, y + s.y * g, s.z * l}, {0, 20, 0}, {0.18f, 0.42f, 0.5f}},
            look.spots);
    }
  }
  return m;
}

// The origin is the neck pivot and the head reaches forward from it along +z. Its size is in fixed
// metres and ignores the build, which lets BuildBull use one constant hit sphere for all looks.
Model HeadModel(const BullLook& look) {
  Model m;
  const Vec4 coat = look.coat, muzzle = look.muzzle, dark = Palette::kBlack;
  m.Add(Shape::Box, {{0, 0, 0.3f}, {18, 0, 0}, {0.66f, 0.62f, 0.78f}}, coat);
  m.Add(Shape::Box, {{0, 0.26f, 0.18f}, {0, 0, 0}, {0.72f, 0.2f, 0.42f}}, Shade(coat, -0.05f));
  m.Add(Shape::Box, {{0, -0.26f, 0.68f}, {18, 0, 0}, {0.6f, 0.38f, 0.32f}}, muzzle);
  for (float s : {-1.0f, 1.0f}) {
    m.Add(Shape::LowSphere, {{0.13f * s, -0.22f, 0.85f}, {0, 0, 0}, Vec3(0.1f)}, dark);
    m.Add(Shape::LowSphere, {{0.3f * s, 0.1f, 0.52f}, {0, 0, 0}, Vec3(0.16f)}, Palette::kWhite);
    // The pupil sits further out and forward than the white (0.36 against 0.3 in x), otherwise the
    // larger white would swallow it.
    m.Add(Shape::LowSphere, {{0.36f * s, 0.1f, 0.56f}, {0, 0, 0}, Vec3(0.09f)}, dark);
    // The roll takes the sign of the side, so the ears tilt as mirror images.
    m.Add(Shape::Box, {{0.45f * s, 0.12f, 0.12f}, {0, 0, -25 * s}, {0.3f, 0.08f, 0.18f}}, coat);
  }
  // The nose ring: a small gold loop.
  m.Add(Shape::LowCylinder, {{0, -0.38f, 0.86f}, {90, 0, 0}, {0.18f, 0.03f, 0.18f}},
        Palette::kGold);
  AddHorns(m, look, {0.3f, 0.3f, 0.22f});
  return m;
}

Model LegModel(const BullLook& look, float height) {
  Model m;
  const Vec4 coat = look.coat;
  m.Add(Shape::Box, {{0, -0.3f * height, 0}, {0, 0, 0}, {0.32f, 0.62f * height, 0.36f}}, coat);
  m.Add(Shape::LowCylinder, {{0, -0.72f * height, 0}, {0, 0, 0}, {0.2f, 0.5f * height, 0.2f}},
        Shade(coat, -0.04f));
  m.Add(Shape::Box, {{0, -height + 0.07f, 0.02f}, {0, 0, 0}, {0.24f, 0.14f, 0.28f}},
        Palette::kBlack);
  return m;
}

// The saddle cloth: its own renderer, so the flag material and its texture apply to it alone.
void AddCloth(GameObject& body, const BullLook& look, const Build& b) {
  // Slightly more than the torso box's half sizes (0.475 and 0.45 of the girth), so the cloth lies
  // on the box rather than inside it.
  const float top = b.bodyY() + 0.48f * b.girth, half = 0.47f * b.girth;
  Model m;
  const MeshPtr box = Mesh::Box(Vec3(1));
  m.Add(box, ToMatrix({{0, top, -0.02f * b.length}, {0, 0, 0}, {2 * half, 0.05f, 0.7f}}), Vec4(1));
  // Side flaps: 0.6 tall and centred 0.3 below the top, so they hang down from the edge of the
  // back piece.
  for (float s : {-1.0f, 1.0f}) {
    m.Add(
        box,
        ToMatrix(
            {{(half + 0.01f) * s, top - 0.3f, -0.02f * b.length}, {0, 0, 0}, {0.04f, 0.6f, 0.7f}}),
        Vec4(1));
  }
  // A child of the torso, so the cloth follows when the torso is animated.
  GameObject& cloth = CreateGameObject("Flag", &body.transform());
  cloth.AddComponent<MeshRenderer>(m.Build(), Material::Colored(look.cloth));
  cloth.AddComponent<FlagCloth>().wearer = FlagCloth::Wearer::Bull;
}

GameObject& AddLeg(const char* name, Transform& model, const BullLook& look, Vec3 hip,
                   float height) {
  return AddModel(name, model, LegModel(look, height), hip);
}

// The visible bull and its rig; returns the head, which the player's bull gets a hit
// collider on.
GameObject& BuildModel(GameObject& root, const BullLook& look, const Build& b) {
  // The visible parts go under this child while the Animator goes on the root, where callers such
  // as the menu look it up.
  GameObject& model = CreateGameObject("Model", &root.transform());
  GameObject& torso = AddModel("Body", model.transform(), BodyModel(look, b));
  AddCloth(torso, look, b);
  const Vec3 neck(0, b.bodyY() + 0.22f * b.girth, 0.5f * b.length);
  GameObject& head = AddModel("Head", model.transform(), HeadModel(look), neck);

  // Hip height and leg length must stay equal, as that puts the soles at ground level. The extra
  // 0.12 sinks the top of the leg into the belly so that no gap opens: 0.87 for both on a standard
  // bull.
  const float hipY = b.leg + 0.12f, legH = b.leg + 0.12f;
  const float x = 0.3f * b.girth, front = 0.34f * b.length, back = -0.33f * b.length;
  GameObject& fl = AddLeg("LegFL", model.transform(), look, {-x, hipY, front}, legH);
  GameObject& fr = AddLeg("LegFR", model.transform(), look, {x, hipY, front}, legH);
  GameObject& bl = AddLeg("LegBL", model.transform(), look, {-x, hipY, back}, legH);
  GameObject& br = AddLeg("LegBR", model.transform(), look, {x, hipY, back}, legH);

  auto& animator = root.AddComponent<Animator>();
  animator.rig = Animator::Rig::Bull;
  animator.body = &torso;
  animator.head = &head;
  // The legs are paired diagonally, front left with back right, so each group holds one leg from
  // either side and either end.
  animator.legsA = {&fl, &br};
  animator.legsB = {&fr, &bl};
  return head;
}

// The standard bull is 2.4 m long and 1 m in girth on 0.75 m legs; the look's factors scale these.
// Tejano becomes 2.64, 0.88 and 0.825.
Build BuildOf(const BullLook& look) {
  return {2.4f * look.length, 1.0f * look.girth, 0.75f * look.legLength};
}

}  // namespace

// Built on the first call and then shared, so the reference stays valid. Order matters: the menu
// takes entry 0 for its own bull and uses the index for showcase names and stands.
const std::vector<BullLook>& BullLooks() {
  using enum HornStyle;
  static const std::vector<BullLook> looks = [] {
    std::vector<BullLook> v;
    auto add = [&v](BullLook look) { v.push_back(std::move(look)); };
    // name, coat, muzzle, horns, cloth, horns, horn scale, length, girth, legs, hump
    add({"Toro", Rgb(0x2a2522), Rgb(0x4a3f38), Rgb(0xf4ead2), Rgb(0xe8384f), Classic, 1.0f, 1.0f,
         1.0f, 1.0f, 1.0f});
    // After the hump come spotted, spot colour, forward speed and rotate speed. The empty braces
    // replace the header's white default, which has no effect here because BodyModel reads the
    // spot colour only when spotted is true. Toro leaves all four out and keeps the defaults of 20
    // and 100.
    add({"Canela",
         Rgb(0x8b4a26),
         Rgb(0xd9a07a),
         Rgb(0xf0e0c0),
         Rgb(0xf2c230),
         Upturned,
         1.0f,
         1.0f,
         0.95f,
         1.0f,
         0.9f,
         false,
         {},
         21,
         105});
    add({"Tejano",
         Rgb(0xd49a5a),
         Rgb(0xf2d6b0),
         Rgb(0xe9dcc0),
         Rgb(0x2d9cdb),
         Longhorn,
         1.2f,
         1.1f,
         0.88f,
         1.1f,
         0.7f,
         false,
         {},
         22,
         95});
    add({"Nieve",
         Rgb(0xf1ece2),
         Rgb(0xf0b8b0),
         Rgb(0x8a7a62),
         Rgb(0x27ae60),
         Short,
         1.3f,
         0.9f,
         1.15f,
         0.9f,
         1.2f,
         false,
         {},
         18,
         115});
    add({"Pizarra",
         Rgb(0x6f7884),
         Rgb(0x3e434a),
         Rgb(0xfaf3dd),
         Rgb(0xf2994a),
         Forward,
         1.1f,
         1.05f,
         1.0f,
         1.0f,
         1.0f,
         false,
         {},
         21,
         100});
    add({"Rojo",
         Rgb(0xc2412d),
         Rgb(0xf2c0a0),
         Rgb(0xfff4d6),
         Rgb(0x2f78c4),
         Upturned,
         1.15f,
         1.0f,
         1.05f,
         1.0f,
         1.3f,
         false,
         {},
         22,
         110});
    // The one spotted look, hence the only one whose spot colour is used.
    add({"Pinto", Rgb(0xf3efe6), Rgb(0xe8b4a8), Rgb(0x3a3430), Rgb(0xe8384f), Classic, 0.95f, 0.95f,
         1.0f, 0.95f, 1.0f, true, Rgb(0x2a2522), 20, 120});
    add({"Oro",
         Rgb(0xe8b13c),
         Rgb(0xa8652a),
         Rgb(0xfffbe8),
         Rgb(0x9b51e0),
         Lyre,
         1.25f,
         1.15f,
         1.2f,
         1.05f,
         1.4f,
         false,
         {},
         23,
         105});
    add({"Noche",
         Rgb(0x3b2f5c),
         Rgb(0x7a6aa8),
         Rgb(0xf7c331),
         Rgb(0xf2c230),
         Longhorn,
         1.0f,
         1.1f,
         1.1f,
         1.05f,
         1.2f,
         false,
         {},
         24,
         125});
    return v;
  }();
  return looks;
}

// The model has to come before the head's collider, since BuildModel returns the head that the
// collider hangs from.
void BuildBull(GameObject& root, const BullLook& look, BullRole role) {
  const Build b = BuildOf(look);
  const bool player = role == BullRole::Player;
  root.SetTag(player ? StaticObjects::Player : StaticObjects::AIBull);
  root.SetLayer(Layers::Bull);

  auto& body = root.AddComponent<Rigidbody>(450.0f);
  // Contacts may push the bull but cannot tip it over.
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  // A computer bull goes where its agent puts it; gravity would only fight the agent.
  body.SetUseGravity(player);
  // Two feet spheres carry the bull and roll over kerbs; the capsule is the body's bulk.
  const float feet = 0.42f;
  // The centre is one radius above the origin, so the sphere just touches the ground. The pair
  // stands 0.72 m before and behind the middle of a standard bull.
  root.AddComponent<SphereCollider>(feet, Vec3(0, feet, 0.3f * b.length));
  root.AddComponent<SphereCollider>(feet, Vec3(0, feet, -0.3f * b.length));
  GameObject& bulk = CreateGameObject("BodyCollider", &root.transform());
  bulk.transform().SetLocalPosition({0, b.bodyY(), 0});
  // The capsule's long axis is y, so a quarter turn about x lays it along the body; the turn needs
  // this separate object. Its underside is then at the belly height, clear of the ground, which
  // leaves kerbs to the feet spheres.
  bulk.transform().SetLocalEulerAngles({90, 0, 0});
  bulk.AddComponent<CapsuleCollider>(0.5f * b.girth, 0.95f * b.length);

  GameObject& head = BuildModel(root, look, b);
  // Hung from the head so that it follows the head's movements, and a separate object because the
  // root already carries the role's tag.
  GameObject& headCollider = CreateGameObject("HeadCollider", &head.transform());
  headCollider.SetTag(StaticObjects::Head);
  headCollider.AddComponent<SphereCollider>(0.55f, Vec3(0, -0.05f, 0.5f));

  auto& marker = root.AddComponent<MinimapMarker>();
  marker.shape = MarkerShape::Arrow;
  marker.size = 28;
  marker.order = 2;
  if (player) {
    marker.color = {0.95f, 0.2f, 0.15f, 1};
  } else {
    marker.color = {0.15f, 0.15f, 0.15f, 1};
    marker.SetEnabled(false);  // the level switches computer bulls' markers on at play
    auto& agent = root.AddComponent<NavAgent>();
    agent.speed = 9;
    agent.acceleration = 20;
    agent.angularSpeed = 360;
    agent.radius = 1.0f;
    agent.stoppingDistance = 0.5f;
  }
}

}  // namespace hs::art

namespace hs::art {

void BuildShowcaseBull(GameObject& root, const BullLook& look) {
  // The returned head is ignored: only BuildBull puts a collider on it.
  BuildModel(root, look, BuildOf(look));
}

}  // namespace hs::art
