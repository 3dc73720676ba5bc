/*
 * Builds the four seesaws with their riders and the markers that play, camera and navigation use.
 * Riders, labels, drums and the grip markers are children of a plank, so they tilt with it;
 * approach points, viewpoints and escape points hang under the arena root at world positions and
 * stay put. BuildSeesawArena drives the order: it builds a plank, then both its seats, and only
 * then links the two riders to each other. Its lists in the SeesawHandler are filled in seesaw and
 * rider order, so an index there is also the k or i used in the object names.
 */
#include "content/art/Seesaw.h"

#include <algorithm>
#include <cmath>

#include "content/art/Model.h"
#include "content/art/Motion.h"
#include "content/art/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/core/Utf8.h"
#include "engine/draw/Image.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Font.h"
#include "game/actors/AnimatorIK.h"
#include "game/core/StaticObjects.h"
#include "game/play/SeesawHandler.h"

namespace hs::art {

using namespace SeesawLayout;

Vec3 SeesawLayout::SeatPosition(int rider) {
  // Rider 3 sits on seesaw 1 at its +x end: pivot (6, 0, 4) plus (4, 1.27, 0) gives (10, 1.27, 4).
  return kPivots[rider / 2] + Vec3(EndSign(rider) * kSeatOffset, kPivotHeight + kPlankThickness / 2, 0);
}

namespace {

constexpr float kShoulderY = 0.5f, kShoulderX = 0.22f;
constexpr float kUpperArm = 0.28f, kForeArm = 0.26f;
constexpr float kHipX = 0.1f, kThigh = 0.42f, kShin = 0.42f;
// Where the hands and feet hold on, in the rider's space (it faces +z, the pivot).
constexpr Vec3 kGrip{0.18f, 0.42f, 0.45f};
constexpr Vec3 kPeg{0.24f, -0.48f, 0.4f};
constexpr float kRiderMass = 20;
constexpr float kApproachRadius = 5;  // the bull side's trigger round a rider
// Rider looks: men and women in turn, so each plank has one of each.
constexpr int kLabelPixels = 64;

// Indexed by seesaw, so a larger kSeesaws needs more entries here and in kPivots.
const Vec4 kPlankColors[kSeesaws] = {Rgb(0x2d9cdb), Rgb(0x27ae60), Rgb(0xf2994a), Rgb(0x9b51e0)};
const Vec4 kDrumRed = Rgb(0xd8453a);

std::string LabelText(int rider) {
  // Rider 5 is on the third plank at its odd end: "3B".
  return std::to_string(rider / 2 + 1) + (rider % 2 == 0 ? "A" : "B");
}

// ---- the rider ------------------------------------------------------------------------------

GameObject& Part(const char* name, Transform& parent, const Model& m, Vec3 at) {
  return AddModel(name, parent, m, at);
}

// One limb piece, hanging from its joint at y = 0 to -length, where the next piece is attached.
// The ball at the joint is slightly wider than the box and fills the corner that opens when the
// limb bends.
Model Segment(float length, float width, Vec4 color, Vec4 joint) {
  Model m;
  m.Add(Shape::Box, {{0, -length / 2, 0}, {0, 0, 0}, {width, length, width * 1.05f}}, color);
  m.Add(Shape::LowSphere, {{0, 0, 0}, {0, 0, 0}, Vec3(width * 1.1f)}, joint);
  return m;
}

// Measured from the hips, the rider's origin. The look's height is not used for riders: they share
// one size, which keeps the fixed limb lengths and grip points matched.
Model TorsoModel(const CivilianLook& p) {
  Model m;
  m.Add(Shape::Box, {{0, 0.3f, 0}, {0, 0, 0}, {0.42f, 0.46f, 0.24f}}, p.top);
  m.Add(Shape::Box, {{0, 0.52f, 0}, {0, 0, 0}, {0.5f, 0.08f, 0.26f}}, Shade(p.top, -0.08f));
  m.Add(Shape::Box, {{0, 0.04f, 0}, {0, 0, 0}, {0.38f, 0.14f, 0.26f}}, p.bottom);
  m.Add(Shape::LowCylinder, {{0, 0.58f, 0}, {0, 0, 0}, {0.12f, 0.08f, 0.12f}}, p.skin);
  return m;
}

Model HeadModel(const CivilianLook& p) {
  Model m;
  m.Add(Shape::Sphere, {{0, 0.14f, 0}, {0, 0, 0}, {0.28f, 0.32f, 0.3f}}, p.skin);
  for (float s : {-1.0f, 1.0f}) {
    m.Add(Shape::LowSphere, {{0.065f * s, 0.18f, 0.135f}, {0, 0, 0}, Vec3(0.045f)},
          Palette::kBlack);
  }
  m.Add(Shape::Box, {{0, 0.08f, 0.15f}, {0, 0, 0}, {0.1f, 0.03f, 0.03f}}, Rgb(0xb03a2e));
  m.Add(Shape::Sphere, {{0, 0.22f, -0.03f}, {-10, 0, 0}, {0.31f, 0.22f, 0.33f}}, p.hair);
  if (p.longHair) m.Add(Shape::Box, {{0, 0.05f, -0.12f}, {8, 0, 0}, {0.3f, 0.34f, 0.1f}}, p.hair);
  if (p.cap) m.Add(Shape::Cylinder, {{0, 0.3f, -0.01f}, {0, 0, 0}, {0.32f, 0.1f, 0.32f}}, p.top);
  return m;
}

Model ArrowModel() {
  Model m;
  // Turned over so that the cone points down at the rider; its shaft starts at 0.25, inside the
  // cone's base at 0.3.
  m.Add(Shape::Cone, {{0, 0, 0}, {180, 0, 0}, {0.5f, 0.6f, 0.5f}}, Palette::kGiftRed);
  m.Add(Shape::Box, {{0, 0.5f, 0}, {0, 0, 0}, {0.18f, 0.5f, 0.18f}}, Palette::kGiftRed);
  return m;
}

struct Limb {
  GameObject* upper;
  GameObject* lower;
  GameObject* end;
};

// Each piece is a child of the one above it, so turning the shoulder carries forearm and hand
// along. The side is -1 for left and 1 for right.
Limb BuildArm(Transform& figure, const CivilianLook& p, float side, const char* suffix) {
  const std::string s(suffix);
  GameObject& upper = Part(("UpperArm" + s).c_str(), figure, Segment(kUpperArm, 0.12f, p.top, p.top),
                           {side * kShoulderX, kShoulderY, 0});
  GameObject& lower = Part(("ForeArm" + s).c_str(), upper.transform(),
                           Segment(kForeArm, 0.1f, p.skin, p.top), {0, -kUpperArm, 0});
  Model hand;
  hand.Add(Shape::LowSphere, {{0, -0.03f, 0}, {0, 0, 0}, Vec3(0.11f)}, p.skin);
  GameObject& end = Part(("Hand" + s).c_str(), lower.transform(), hand, {0, -kForeArm, 0});
  return {&upper, &lower, &end};
}

Limb BuildLeg(Transform& figure, const CivilianLook& p, float side, const char* suffix) {
  const std::string s(suffix);
  // With a skirt only the shins are bare; the thighs keep the skirt's colour and stand in for its
  // cloth.
  const Vec4 trousers = p.skirt ? p.skin : p.bottom;
  GameObject& upper = Part(("Thigh" + s).c_str(), figure, Segment(kThigh, 0.16f, p.bottom, p.bottom),
                           {side * kHipX, 0, 0});
  GameObject& lower =
      Part(("Shin" + s).c_str(), upper.transform(), Segment(kShin, 0.14f, trousers, trousers),
           {0, -kThigh, 0});
  Model foot;
  foot.Add(Shape::Box, {{0, -0.04f, 0.06f}, {0, 0, 0}, {0.15f, 0.08f, 0.26f}}, p.shoes);
  GameObject& end = Part(("Foot" + s).c_str(), lower.transform(), foot, {0, -kShin, 0});
  return {&upper, &lower, &end};
}

}  // namespace

GameObject& BuildRider(const std::string& name, Transform& parent, const CivilianLook& look) {
  GameObject& root = CreateGameObject(name, &parent);
  root.SetTag(StaticObjects::Seesaw);
  root.SetLayer(Layers::Human);
  auto& body = root.AddComponent<Rigidbody>(kRiderMass);
  body.SetConstraints(RigidbodyConstraints::FreezeAll);
  root.AddComponent<BoxCollider>(Vec3(0.6f), Vec3(0, 0.6f, 0));
  auto& approach = root.AddComponent<SphereCollider>(kApproachRadius);
  approach.SetIsTrigger(true);

  GameObject& figure = CreateGameObject("Figure", &root.transform());
  Part("Torso", figure.transform(), TorsoModel(look), {0, 0, 0});
  Part("Head", figure.transform(), HeadModel(look), {0, 0.62f, 0});
  const Limb armL = BuildArm(figure.transform(), look, -1, "L");
  const Limb armR = BuildArm(figure.transform(), look, 1, "R");
  const Limb legL = BuildLeg(figure.transform(), look, -1, "L");
  const Limb legR = BuildLeg(figure.transform(), look, 1, "R");

  auto& animator = root.AddComponent<Animator>();
  animator.rig = Animator::Rig::Person;
  animator.deadParameter = "isDead";
  // The animator moves Figure rather than the root, so the colliders and the arrow on the root do
  // not follow the breathing or the fall.
  animator.body = &figure;
  animator.legsA = {legL.upper};
  animator.legsB = {legR.upper};
  animator.armsA = {armL.upper};
  animator.armsB = {armR.upper};
  animator.runSpeed = 8;
  animator.breathDepth = 0.03f;
  // The goal's enum value is the index into ikLimbs, and bend is the direction the middle joint is
  // pushed towards.
  auto limb = [&](AvatarIKGoal goal, const Limb& l, Vec3 bend) {
    animator.ikLimbs[static_cast<size_t>(goal)] = {l.upper, l.lower, l.end, bend};
  };
  // Knees up and forward over the plank, elbows out and down.
  limb(AvatarIKGoal::LeftFoot, legL, {0, 0.6f, 1});
  limb(AvatarIKGoal::RightFoot, legR, {0, 0.6f, 1});
  limb(AvatarIKGoal::LeftHand, armL, {-1, -0.6f, -0.2f});
  limb(AvatarIKGoal::RightHand, armR, {1, -0.6f, -0.2f});

  GameObject& arrow = AddModel("Arrow", root.transform(), ArrowModel(), {0, 1.6f, 0}, false);
  // The arrow's tip rests at 1.3 and dips to 1.15, still clear of the head, which ends below 1.
  arrow.AddComponent<Bob>().height = 0.15f;
  arrow.SetActive(false);

  GameObject& run = CreateGameObject("RunCollider", &root.transform());
  run.SetTag(StaticObjects::Seesaw);
  // The capsule's foot is at the rider's origin, unlike the seated body box, which spans 0.3 to
  // 0.9 above it.
  run.AddComponent<CapsuleCollider>(0.45f, 1.8f, Vec3(0, 0.9f, 0));
  run.SetActive(false);

  auto& agent = root.AddComponent<NavAgent>();
  agent.speed = 6;
  agent.acceleration = 30;
  agent.angularSpeed = 720;
  agent.radius = 0.35f;
  // Off while the rider sits, since its place then comes from the plank.
  agent.SetEnabled(false);

  // Only the parts inside the rider's own tree are set here. BuildSeat adds the number and the
  // grip markers, BuildEscape the two route points, and BuildSeesawArena the partner on the other
  // end.
  auto& rider = root.AddComponent<AnimatorIK>();
  rider.gender = look.gender;
  rider.arrow = &arrow;
  rider.m_collider = &run;
  return root;
}

namespace {

// ---- the plank and its stand ----------------------------------------------------------------

Model PlankModel(int k) {
  const Vec4 board = kPlankColors[k];
  Model m;
  m.Add(Shape::Box, {{0, 0, 0}, {0, 0, 0}, {2 * kHalfLength, kPlankThickness, 0.62f}}, board);
  // Stripes across, so the tilt reads from afar.
  for (float x : {-2.8f, -1.4f, 1.4f, 2.8f}) {
    // As thick as the board but raised 5 mm and 2 cm wider, so the faces do not coincide and
    // flicker.
    m.Add(Shape::Box, {{x, 0.005f, 0}, {0, 0, 0}, {0.18f, kPlankThickness, 0.64f}},
          Palette::kWhite);
  }
  // Seats, handle posts with their bars, and pegs for the feet.
  for (int end = 0; end < 2; ++end) {
    const float s = end == 0 ? -1.0f : 1.0f, seat = s * kSeatOffset;
    m.Add(Shape::Box, {{seat, 0.1f, 0}, {0, 0, 0}, {0.55f, 0.08f, 0.66f}}, Shade(board, -0.25f));
    // Riders face the pivot, so their forward distance is taken off the seat towards the middle:
    // at the -x end, -4 + 0.45 = -3.55.
    const float post = seat - s * kGrip.z;
    m.Add(Shape::Box, {{post, 0.3f, 0}, {0, 0, 0}, {0.07f, 0.6f, 0.07f}}, Palette::kIronDark);
    m.Add(Shape::Box, {{post, kGrip.y + 0.07f, 0}, {0, 0, 0}, {0.06f, 0.06f, 0.5f}},
          Palette::kIronDark);
    const float peg = seat - s * kPeg.z;
    m.Add(Shape::Box, {{peg, -0.05f, 0}, {0, 0, 0}, {0.08f, 0.06f, 0.9f}}, Palette::kIronDark);
  }
  // The hub on the pivot.
  m.Add(Shape::Cylinder, {{0, -0.1f, 0}, {90, 0, 0}, {0.5f, 0.9f, 0.5f}}, Palette::kIronDark);
  return m;
}

// A drum under the pivot, centred on the plank's axis of turning, so it may turn with the plank
// without looking any different.
Model DrumModel() {
  Model m;
  // The radius equals the pivot's height, so the drum just touches the ground.
  const float r = kPivotHeight;
  m.Add(Shape::Cylinder, {{0, 0, 0}, {90, 0, 0}, {2 * r, 0.8f, 2 * r}}, kDrumRed);
  // White bands round the drum, inside its red caps.
  for (float z : {-0.25f, 0.25f}) {
    m.Add(Shape::Cylinder, {{0, 0, z}, {90, 0, 0}, {2 * r + 0.04f, 0.1f, 2 * r + 0.04f}},
          Palette::kBarrierWhite);
  }
  m.Add(Shape::Cylinder, {{0, 0, 0}, {90, 0, 0}, {0.6f * r, 0.84f, 0.6f * r}},
        Palette::kBarrierTop);
  return m;
}

// A sign with `text` in its middle: white letters on a dark rounded plate.
ImagePtr LabelImage(const std::string& text) {
  constexpr int w = 2 * kLabelPixels, h = kLabelPixels;
  ImagePtr image = Image::Create(w, h, 0x1d2230e6u);
  // Round the plate's corners.
  constexpr int corner = 14;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // dx and dy measure how far a pixel lies inside a corner zone and are 0 elsewhere. Pixel (0,
      // 0) gives 14 and 14, and 392 > 196 clears it; (0, 30) gives 14 and 0, and 196 is kept.
      const int dx = std::max({corner - x, x - (w - 1 - corner), 0});
      const int dy = std::max({corner - y, y - (h - 1 - corner), 0});
      if (dx * dx + dy * dy > corner * corner) image->rgba[size_t(4 * (y * w + x) + 3)] = 0;
    }
  }
  std::shared_ptr<Font> font = Font::Default(true);
  // Without a font the sign stays a blank plate.
  if (!font) return image;
  const float size = 46;
  const Vec2 extent = font->Measure(text, size);
  float penX = (float(w) - extent.x) / 2;
  // Centres the span from ascender to descender, the latter being negative. With 40 and -10 the
  // baseline is 47 and the letters span 7 to 57 of 64 pixels.
  const float baseline = (float(h) + font->Ascender(size) + font->Descender(size)) / 2;
  const Image& atlas = *font->atlas();
  for (const char32_t c : DecodeUtf8(text)) {
    const Font::AtlasGlyph* g = font->GetGlyph(c, size);
    if (g) {
      // Glyphs are stored at their bucket's size and resampled to the nearest atlas pixel. At
      // scale 0.5, column 10 of the sign's glyph reads atlas column 20.
      const float scale = size / float(g->bucket);
      const int gw = int(float(g->width) * scale), gh = int(float(g->height) * scale);
      const int ox = int(penX + g->bearingX * scale), oy = int(baseline - g->bearingY * scale);
      for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) {
          const int px = ox + x, py = oy + y;
          // Glyph pixels beyond the plate are dropped, as writing them would leave the image's
          // buffer.
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          const int ax = g->x + int(float(x) / scale), ay = g->y + int(float(y) / scale);
          const float cover = float(font->atlas()->rgba[size_t(4 * (ay * atlas.width + ax) + 3)]) / 255;
          uint8_t* dst = &image->rgba[size_t(4 * (py * w + px))];
          // Blends towards white by the glyph's coverage and leaves alpha alone, so letters are as
          // opaque as the plate.
          for (int ch = 0; ch < 3; ++ch) dst[ch] = uint8_t(float(dst[ch]) * (1 - cover) + 255 * cover);
        }
      }
    }
    // The pen moves on even when a character has no glyph, which leaves a gap.
    penX += font->Advance(c, size);
  }
  image->Touch();
  return image;
}

GameObject& BuildLabel(int rider, Transform& plank, Vec3 localPosition) {
  GameObject& label = CreateGameObject("Label" + std::to_string(rider), &plank);
  label.transform().SetLocalPosition(localPosition);
  Material m = Material::Colored(Vec4(1));
  m.unlit = true;
  m.texture = LabelImage(LabelText(rider));
  // Twice as wide as high, like the 128 by 64 image, so the text is not stretched.
  auto& r = label.AddComponent<MeshRenderer>(Mesh::Quad({1.1f, 0.55f}), m);
  r.castShadows = false;
  return label;
}

// Placed in the parent's space, so it moves with a tilting plank; WorldMarker takes a world
// position instead.
GameObject& Marker(const std::string& name, Transform& parent, Vec3 position, Quat rotation) {
  GameObject& o = CreateGameObject(name, &parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalRotation(rotation);
  return o;
}

GameObject& WorldMarker(const std::string& name, Transform& parent, Vec3 position) {
  GameObject& o = CreateGameObject(name, &parent);
  o.transform().SetPosition(position);
  return o;
}

// The camera for rider i: out beyond its end of the plank and off to the bull's side, looking
// at the spot under the rider where a bull would strike.
void PlaceViewpoint(GameObject& view, int rider) {
  const Vec3 seat = SeatPosition(rider);
  const float out = EndSign(rider);
  // For rider 0, seated at (-10, 1.27, 4), the eye is at (-15.5, 4.87, -4.5).
  const Vec3 eye = seat + Vec3(out * 5.5f, 3.6f, -8.5f);
  view.transform().SetPosition(eye);
  view.transform().LookAt(seat + Vec3(-out * 1.0f, -0.4f, 0));
}

struct Seat {
  GameObject* rider;
  GameObject* label;
  AnimatorIK* ik;
};

Seat BuildSeat(int i, Transform& plank) {
  const float s = EndSign(i);
  const Vec3 local{s * kSeatOffset, kPlankThickness / 2 + 0.1f, 0};
  // Riders face each other along the plank: the one at the -x end looks towards +x.
  const Quat facing = glm::angleAxis(glm::radians(s < 0 ? 90.0f : -90.0f), kUp);
  const auto& looks = i % 2 == 0 ? MaleLooks() : FemaleLooks();
  // Both riders of a plank use the same index into their own list, which wraps round when there
  // are fewer looks than seesaws; the lists must not be empty.
  const CivilianLook& look = looks[size_t((i / 2) % int(looks.size()))];
  GameObject& rider = BuildRider("Rider" + std::to_string(i), plank, look);
  rider.transform().SetLocalPosition(local);
  rider.transform().SetLocalRotation(facing);
  auto* ik = rider.GetComponent<AnimatorIK>();
  ik->p_number = i;
  auto mark = [&](const char* name, Vec3 riderSpace) {
    // The markers are siblings of the rider, so its seated pose is applied by hand. Rider 0's left
    // grip (-0.18, 0.42, 0.45) turns to (0.45, 0.42, 0.18) and lands at x = -3.55, level with the
    // handle post.
    const Vec3 at = local + facing * riderSpace;
    return &Marker(name + std::to_string(i), plank, at, facing);
  };
  ik->leftHand = mark("GripL", {-kGrip.x, kGrip.y, kGrip.z});
  ik->rightHand = mark("GripR", {kGrip.x, kGrip.y, kGrip.z});
  ik->leftFoot = mark("PegL", {-kPeg.x, kPeg.y, kPeg.z});
  ik->rightFoot = mark("PegR", {kPeg.x, kPeg.y, kPeg.z});
  GameObject& label = BuildLabel(i, plank, local + Vec3(0, 2.0f, 0));
  return {&rider, &label, ik};
}

void BuildEscape(int i, Transform& parent, AnimatorIK& ik) {
  const Vec3 seat = SeatPosition(i);
  const Vec3 ground{seat.x, 0, seat.z};
  // Off the plank to the bull's side, then away outwards and back to the ring's wall.
  const Vec3 first = ground + Vec3(0, 0, -2.6f);
  const Vec3 way = glm::normalize(Vec3(EndSign(i) * 1.0f, 0, -0.9f));
  // Rider 0 goes from (-10, 0, 1.4) to about (-19.7, 0, -7.3). The direction is normalized, so the
  // second leg is 13 m long.
  const Vec3 second = first + way * 13.0f;
  ik.point1 = &WorldMarker("Escape" + std::to_string(i) + "A", parent, first);
  ik.point2 = &WorldMarker("Escape" + std::to_string(i) + "B", parent, second);
}

}  // namespace

SeesawArena BuildSeesawArena(Transform* parent) {
  GameObject& root = CreateGameObject(kEnv, parent);
  auto& handler = root.AddComponent<SeesawHandler>();
  GameObject& approaches = CreateGameObject("ApproachPoints", &root.transform());
  GameObject& views = CreateGameObject("Viewpoints", &root.transform());
  GameObject& escape = CreateGameObject("Escape", &root.transform());
  handler.waypoints = &approaches;
  handler.baseTransform = &views;

  for (int k = 0; k < kSeesaws; ++k) {
    GameObject& stand = CreateGameObject("Seesaw" + std::to_string(k), &root.transform());
    stand.transform().SetPosition(kPivots[k]);
    // The plank's origin is the pivot itself, so turning the object tips it about the drum's
    // centre.
    GameObject& plank = AddModel("Plank" + std::to_string(k), stand.transform(), PlankModel(k),
                                 {0, kPivotHeight, 0});
    AddModel("Drum", plank.transform(), DrumModel(), {0, 0, 0});
    // The drum is in the way of bulls and the navigation mesh; the plank is above them.
    GameObject& block = CreateGameObject("DrumCollider", &plank.transform());
    // The obstacle added below is 6.6 m long and ends 0.7 m short of each seat, which keeps the
    // approach points under the riders outside it.
    block.AddComponent<BoxCollider>(Vec3(2 * kPivotHeight * 0.8f, 2 * kPivotHeight * 0.8f, 0.8f));
    // Bulls keep well off the plank between its riders: passing along it would take a bull
    // under a rider it is not going for.
    block.AddComponent<NavMeshSource>(Vec3(2 * (kSeatOffset - 0.7f), 2 * kPivotHeight, 2.4f),
                                      false);
    auto& lever = plank.AddComponent<Animator>();
    lever.rig = Animator::Rig::Lever;
    lever.body = &plank;
    // At 15 degrees a seat moves from 1.27 to about 2.30 or 0.23 above the ground, and the low end
    // of the plank clears the sand by only 2 cm. A larger tilt or a longer plank would sink into
    // it.
    lever.leverDegrees = kTiltDegrees;
    lever.leverRate = 40;
    // Off until a bull level switches the planks over to their animation.
    lever.SetEnabled(false);
    handler.rotaotrs.emplace_back(&plank);
    handler.rotatorAnimators.emplace_back(&lever);

    Seat seats[2] = {BuildSeat(2 * k, plank.transform()), BuildSeat(2 * k + 1, plank.transform())};
    for (int e = 0; e < 2; ++e) {
      const int i = 2 * k + e;
      handler.players.emplace_back(seats[e].rider);
      handler.texts.emplace_back(seats[e].label);
      // Needs both seats, so it waits until the pair has been built.
      seats[e].ik->connectedPlayer = seats[1 - e].rider;
      BuildEscape(i, escape.transform(), *seats[e].ik);
      const Vec3 seat = SeatPosition(i);
      WorldMarker("Approach" + std::to_string(i), approaches.transform(), {seat.x, 0, seat.z});
      PlaceViewpoint(CreateGameObject("Viewpoint" + std::to_string(i), &views.transform()), i);
    }
  }

  // The follow view: high over the first seesaw, looking along the fleeing rider's way out.
  for (int stop = 0; stop < 2; ++stop) {
    // Stop 1 is for rider 0 struck: rider 1 runs; stop 2 the other way round.
    const int runner = stop == 0 ? 1 : 0;
    const Vec3 seat = SeatPosition(runner);
    const float out = EndSign(runner);
    GameObject& view =
        CreateGameObject(stop == 0 ? "FollowPos1" : "FollowPos2", &root.transform());
    // Both stops share one eye point above the first pivot, (-6, 7.77, 7), and differ in where
    // they look: (3, 0, -3) when rider 1 runs, (-15, 0, -3) when rider 0 does.
    view.transform().SetPosition(seat + Vec3(-out * 4.0f, 6.5f, 3.0f));
    view.transform().LookAt(Vec3(seat.x + out * 5.0f, 0, seat.z - 7.0f));
    (stop == 0 ? handler.followPos1 : handler.followPos2) = &view;
  }
  return {&root};
}

}  // namespace hs::art
