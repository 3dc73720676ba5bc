// The street: local +z runs from the bull's start up to the finish, local x across the road.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "content/art/ArenaLook.h"
#include "content/art/Arenas.h"
#include "content/art/Model.h"
#include "content/art/Palette.h"
#include "content/art/Props.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/StaticObjects.h"
#include "kits/minimap/MinimapMarker.h"

namespace hs::art {
namespace {

using namespace Street;

constexpr float kLength = kEndZ - kStartZ;
// Boxes that run the whole street are centred here and kLength long, so they reach from kStartZ to
// kEndZ.
constexpr float kMidZ = (kEndZ + kStartZ) * 0.5f;
constexpr float kHouseFront = kRoadHalfWidth + kPavementWidth;  // x of the house fronts

void BuildGround(Transform& root) {
  GameObject& ground = CreateGameObject("Ground", &root);
  const float pave = kRoadHalfWidth + kPavementWidth * 0.5f;
  AddStaticBox("Road", ground.transform(), {0, -0.5f, kMidZ}, {2 * kRoadHalfWidth, 1, kLength}, 0,
               true);
  for (float s : {-1.0f, 1.0f}) {
    AddStaticBox(s < 0 ? "PavementL" : "PavementR", ground.transform(),
                 {pave * s, kPavementHeight - 0.5f, kMidZ}, {kPavementWidth, 1, kLength}, 0, true);
  }

  // Unseen ramps up to the kerbs: a bull at full speed rolls up onto a pavement instead of
  // being thrown into the air by the step.
  constexpr float kRampLength = 2.0f, kRampThickness = 0.3f;
  const float slope = std::atan2(kPavementHeight, kRampLength);
  for (float s : {-1.0f, 1.0f}) {
    GameObject& ramp = CreateGameObject(s < 0 ? "KerbRampL" : "KerbRampR", &ground.transform());
    const Quat tilt = EulerDegrees({0, 0, glm::degrees(slope) * s});
    const Vec3 topMiddle(s * (kRoadHalfWidth - kRampLength * 0.5f), kPavementHeight * 0.5f, kMidZ);
    // The wanted point is on the sloping top face, midway up, so the box's centre is moved down by
    // half its thickness along its own tilted axis. The top then runs from road level, 2 in from
    // the kerb, to pavement height at the kerb.
    ramp.transform().SetLocalPosition(topMiddle - tilt * Vec3(0, kRampThickness * 0.5f, 0));
    ramp.transform().SetLocalRotation(tilt);
    // The box lies along the slope, so its length is the hypotenuse; dividing by the cosine keeps
    // the horizontal run at kRampLength.
    ramp.AddComponent<BoxCollider>(Vec3(kRampLength / std::cos(slope), kRampThickness, kLength));
  }

  Model m;
  m.Add(Shape::Box, {{0, -0.05f, kMidZ}, {0, 0, 0}, {2 * kRoadHalfWidth, 0.1f, kLength}},
        Palette::kAsphalt);
  for (float z = kStartZ + 2; z < kEndZ; z += 6) {
    m.Add(Shape::Box, {{0, 0.005f, z}, {0, 0, 0}, {0.22f, 0.01f, 3}}, Palette::kRoadYellow);
  }
  for (float s : {-1.0f, 1.0f}) {
    m.Add(Shape::Box,
          {{(kRoadHalfWidth - 0.45f) * s, 0.005f, kMidZ}, {0, 0, 0}, {0.16f, 0.01f, kLength}},
          Palette::kRoadPaint);
    // Pavement slabs with seams, and the kerb along the road.
    m.Add(Shape::Box,
          {{pave * s, kPavementHeight - 0.05f, kMidZ}, {0, 0, 0}, {kPavementWidth, 0.1f, kLength}},
          Palette::kPavement);
    for (float z = kStartZ + 1.5f; z < kEndZ; z += 3) {
      m.Add(Shape::Box,
            {{pave * s, kPavementHeight + 0.002f, z}, {0, 0, 0}, {kPavementWidth, 0.005f, 0.05f}},
            Shade(Palette::kPavement, -0.12f));
    }
    m.Add(Shape::Box,
          {{(kRoadHalfWidth + 0.15f) * s, kPavementHeight * 0.5f + 0.01f, kMidZ},
           {0, 0, 0},
           {0.3f, kPavementHeight + 0.02f, kLength}},
          Palette::kKerb);
  }
  // Zebra crossings.
  for (float z : {30.0f, 100.0f, 160.0f}) {
    for (float x = -kRoadHalfWidth + 1; x < kRoadHalfWidth - 0.5f; x += 1.1f) {
      // Centred at 0.006 against 0.005 for the dashes, so the stripes' top is 0.001 higher and the
      // two do not flicker where they cross.
      m.Add(Shape::Box, {{x, 0.006f, z}, {0, 0, 0}, {0.6f, 0.01f, 3}}, Palette::kRoadPaint);
    }
  }
  AddModel("GroundModel", ground.transform(), m);
}

// A house front facing the street: `side` -1 for the left row, +1 for the right.
Model House(std::minstd_rand& rng, float side, float length, float depth, int floors) {
  // The house stands on its own origin, with depth along x and length along z. Each draw from rng
  // moves on the sequence that both rows share, so adding or reordering one changes the houses
  // that follow.
  const Vec4 facade = Palette::kFacades[rng() % std::size(Palette::kFacades)];
  // BuildHouses repeats this sum for the collider, so change both: 3 floors give 3.2 * 3 + 0.6 =
  // 10.2.
  const float height = 3.2f * float(floors) + 0.6f;
  // For the left row side is -1 and the front is at +depth / 2, facing the road. Hence -side
  // points towards the street in the offsets below.
  const float front = -side * depth * 0.5f;  // the street-facing face, in the house's space
  Model m;
  m.Add(Shape::Box, {{0, height * 0.5f, 0}, {0, 0, 0}, {depth, height, length}}, facade);
  m.Add(Shape::Box, {{0, height + 0.15f, 0}, {0, 0, 0}, {depth + 0.4f, 0.3f, length + 0.3f}},
        Shade(facade, -0.25f));
  m.Add(Shape::Box, {{0, 0.4f, 0}, {0, 0, 0}, {depth + 0.06f, 0.8f, length + 0.02f}},
        Shade(facade, -0.15f));
  if (rng() % 2) {
    // The pitched roof is a square bar turned on its edge, its lower part sunk into the house. At
    // a depth of 10 the ridge stands about 3.5 above the bar's centre.
    m.Add(Shape::Box, {{0, height + 0.9f, 0}, {0, 0, 45}, {depth * 0.5f, depth * 0.5f, length}},
          Palette::kRoof);
  }
  const int columns = std::max(2, int(length / 3.0f));
  const float step = length / float(columns);
  const int doorColumn = int(rng() % unsigned(columns));
  for (int f = 0; f < floors; ++f) {
    for (int c = 0; c < columns; ++c) {
      const float z = -length * 0.5f + step * (float(c) + 0.5f);
      if (f == 0 && c == doorColumn) {
        m.Add(Shape::Box, {{front, 1.2f, z}, {0, 0, 0}, {0.12f, 2.4f, 1.3f}}, Palette::kDoor);
        continue;
      }
      const float y = 3.2f * float(f) + 1.9f;
      m.Add(Shape::Box, {{front, y, z}, {0, 0, 0}, {0.1f, 1.7f, 1.5f}}, Palette::kWindowFrame);
      m.Add(Shape::Box, {{front - side * 0.03f, y, z}, {0, 0, 0}, {0.1f, 1.45f, 1.25f}},
            Palette::kWindow);
      if (f == 0) {
        const Vec4 awning = Palette::kAwnings[(rng() % 4)];
        // The angle takes the sign of side, so that the street edge is the lower one in either
        // row. That edge ends about 1.2 out from the front, where the next box hangs as the
        // valance.
        m.Add(Shape::Box, {{front - side * 0.6f, 2.95f, z}, {0, 0, side * 22}, {1.3f, 0.08f, 1.8f}},
              awning);
        m.Add(Shape::Box, {{front - side * 1.18f, 2.55f, z}, {0, 0, 0}, {0.05f, 0.35f, 1.8f}},
              Shade(awning, -0.15f));
      }
    }
  }
  return m;
}

void BuildHouses(Transform& root) {
  GameObject& houses = CreateGameObject("Houses", &root);
  std::minstd_rand rng(77u);
  int n = 0;
  for (float s : {-1.0f, 1.0f}) {
    float z = kStartZ - 8;
    // Houses stand end to end, each one starting where the last ended. The row begins 8 before the
    // road and stops once it has passed the road's end by 8, so it reaches beyond the houses that
    // close the ends.
    while (z < kEndZ + 8) {
      // The ranges are 12 to 20 for length, 10 to 13 for depth and 2 to 5 for floors.
      const float length = 12.0f + float(rng() % 9);
      const float depth = 10.0f + float(rng() % 4);
      const int floors = 2 + int(rng() % 4);
      // The centre is set back by half the depth, which lines up the fronts on kHouseFront however
      // deep the houses are.
      const Vec3 at(s * (kHouseFront + depth * 0.5f), 0, z + length * 0.5f);
      const std::string name = "House" + std::to_string(n++);
      AddModel(name, houses.transform(), House(rng, s, length, depth, floors), at);
      const float height = 3.2f * float(floors) + 0.6f;
      AddStaticBox(name + "Solid", houses.transform(), at + Vec3(0, height * 0.5f, 0),
                   {depth, height, length}, 0, false);
      z += length;
    }
  }
  // Closed ends: a house across the street behind the start and beyond the finish.
  const float across = 2 * (kHouseFront + 13);
  // Each end house reaches 13 behind the fronts on both sides, the greatest depth a row house can
  // have, so no gap opens at the corners.
  for (float endZ : {kStartZ - 5.0f, kEndZ + 5.0f}) {
    const float dir = endZ < 0 ? 1.0f : -1.0f;  // towards the street
    // Seeded by the end's place in tenths; through int, as a negative float has no unsigned
    // value (it wraps here as it always did on this hardware, so the houses look the same).
    std::minstd_rand endRng(unsigned(int(endZ * 10)));
    Model m = House(endRng, 1, across, 10, 4);
    GameObject& end = AddModel(endZ < 0 ? "EndHouseStart" : "EndHouseFinish", houses.transform(), m,
                               {0, 0, endZ});
    // Built with side 1, the house has its front at local -x; a yaw of 90 turns that to +z for the
    // start, and -90 turns it to -z for the finish.
    end.transform().SetLocalEulerAngles({0, dir > 0 ? 90.0f : -90.0f, 0});
    // The collider is not turned with the model, so the width goes on x and the depth on z. Its
    // height of 14 covers the 13.4 that House gives four floors.
    AddStaticBox(std::string(end.name()) + "Solid", houses.transform(), {0, 7, endZ},
                 {across, 14, 10}, 0, false);
  }
}

void BuildStreetFurniture(Transform& root, StreetArena& arena) {
  GameObject& lamps = CreateGameObject("LampPosts", &root);
  int n = 0;
  for (float z = kStartZ + 8; z < kEndZ - 4; z += 24) {
    for (float s : {-1.0f, 1.0f}) {
      AddLampPost("Lamp" + std::to_string(n++), lamps.transform(),
                  {s * (kHouseFront - 0.6f), kPavementHeight, z}, s < 0 ? 90.0f : -90.0f);
    }
  }
  GameObject& props = CreateGameObject("Props", &root);
  struct Spot {
    PropKind kind;
    Vec3 at;
  };
  // This line is 0.7 out from the house fronts; it is not the edge of the road.
  const float curb = kHouseFront - 0.7f;
  // Spots on the pavement need kPavementHeight as y and those on the road 0. The order sets names
  // and turns, so inserting one renumbers those after it.
  const Spot spots[] = {
      {PropKind::Crate, {0, 0, 22}},
      {PropKind::Cone, {-5.4f, 0, 36}},
      {PropKind::TrashBin, {curb, kPavementHeight, 44}},
      {PropKind::Barrel, {0, 0, 58}},
      {PropKind::TrashBin, {-curb, kPavementHeight, 66}},
      {PropKind::Cone, {5.4f, 0, 74}},
      {PropKind::Crate, {-curb, kPavementHeight, 88}},
      {PropKind::Barrel, {5.4f, 0, 96}},
      {PropKind::Crate, {0, 0, 112}},
      {PropKind::TrashBin, {curb, kPavementHeight, 126}},
      {PropKind::Cone, {-5.4f, 0, 134}},
      {PropKind::Barrel, {0, 0, 146}},
      {PropKind::Crate, {curb, kPavementHeight, 154}},
      {PropKind::Cone, {5.4f, 0, 166}},
  };
  n = 0;
  for (const Spot& s : spots) {
    AddBreakable(s.kind, "Prop" + std::to_string(n), props.transform(), s.at, float(n) * 41.0f);
    ++n;
  }
  GameObject& gifts = CreateGameObject("Gifts", &root);
  for (int i = 0; i < kGifts; ++i) {
    // Gifts go middle, left, right in turn while z grows by 21: gift 4 stands at x = -5.3, z = 98.
    const float x = i % 3 == 0 ? 0.0f : (i % 3 == 1 ? -5.3f : 5.3f);
    arena.gifts.push_back(&AddGift(Names::kStreetGift + std::to_string(i), gifts.transform(),
                                   {x, 0, 14.0f + 21.0f * float(i)}));
  }
}

void BuildPaths(Transform& root, StreetArena& arena) {
  GameObject& paths = CreateGameObject("Paths", &root);
  for (int p = 0; p < kPaths; ++p) {
    GameObject& path = CreateGameObject(Names::kStreetPath + std::to_string(p), &paths.transform());
    for (int i = 0; i < kPointsPerPath; ++i) {
      GameObject& point = CreateGameObject("Point" + std::to_string(i), &path.transform());
      point.SetTag(StaticObjects::PathTrigger);
      point.transform().SetPosition(PathPoint(p, i));
      point.AddComponent<BoxCollider>(Vec3(2.2f, 3, 2.2f), Vec3(0, 1.5f, 0)).SetIsTrigger(true);
    }
    arena.paths.push_back(&path);
  }
}

void BuildFinishLine(Transform& root, StreetArena& arena) {
  GameObject& finish = CreateGameObject(Names::kFinishLine, &root);
  finish.SetTag(StaticObjects::FailPoint);
  finish.transform().SetLocalPosition({0, 0, kDefaultFinishZ});
  const float width = 2 * kHouseFront;
  // The trigger spans the street from house front to house front, so nothing on the ground can run
  // round it.
  finish.AddComponent<BoxCollider>(Vec3(width, 3, 1.2f), Vec3(0, 1.5f, 0)).SetIsTrigger(true);

  Model m;
  const float postX = kHouseFront - 0.3f, top = 5.2f;
  for (float s : {-1.0f, 1.0f}) {
    m.Add(Shape::LowCylinder, {{s * postX, top * 0.5f, 0}, {0, 0, 0}, {0.3f, top, 0.3f}},
          Palette::kWhite);
    m.Add(Shape::LowSphere, {{s * postX, top + 0.2f, 0}, {0, 0, 0}, Vec3(0.45f)}, Palette::kGold);
  }
  m.Add(Shape::Box, {{0, top - 0.6f, 0}, {0, 0, 0}, {2 * postX, 1.3f, 0.12f}},
        Palette::kFinishBanner);
  // A chequered band on the banner and on the road.
  const int squares = 24;
  const float sq = 2 * postX / float(squares);
  for (int i = 0; i < squares; ++i) {
    const float x = -postX + sq * (float(i) + 0.5f);
    for (int row = 0; row < 2; ++row) {
      const Vec4 c = (i + row) % 2 ? Palette::kBlack : Palette::kWhite;
      // The banner is 0.12 thick, so its face towards the start is at z = -0.06, and these
      // squares, centred at -0.07, lie on it.
      m.Add(Shape::Box,
            {{x, top - 1.05f + 0.22f * float(row), -0.07f}, {0, 0, 0}, {sq, 0.22f, 0.02f}}, c);
      // Squares whose centre is over a pavement are raised by its height, or they would vanish
      // beneath it. The two rows lie half a square either side of the line.
      m.Add(Shape::Box,
            {{x, 0.012f + (std::abs(x) > kRoadHalfWidth ? kPavementHeight : 0),
              (float(row) - 0.5f) * sq},
             {0, 0, 0},
             {sq, 0.01f, sq}},
            c);
    }
  }
  AddModel("Banner", finish.transform(), m);

  GameObject& marker = CreateGameObject(Names::kFinishMarker, &finish.transform());
  auto& icon = marker.AddComponent<MinimapMarker>();
  icon.shape = MarkerShape::Square;
  icon.color = {0.2f, 0.85f, 0.35f, 1};
  icon.clampToEdge = true;
  icon.size = 26;
  icon.SetEnabled(false);  // the human side's level enables it at play
  arena.finishLine = &finish;
}

}  // namespace

StreetArena BuildStreetArena(Transform* parent) {
  StreetArena arena;
  GameObject& root = CreateGameObject(Names::kStreetEnv, parent);
  // Moved before the children are built, because BuildPaths places its points with SetPosition, in
  // world space; moving the root later would carry them off.
  root.transform().SetPosition(kStreetOrigin);
  arena.root = &root;
  root.AddComponent<ArenaLook>().look = StreetSky();
  BuildGround(root.transform());
  BuildHouses(root.transform());
  BuildStreetFurniture(root.transform(), arena);
  BuildPaths(root.transform(), arena);
  BuildFinishLine(root.transform(), arena);
  GameObject& start = CreateGameObject(Names::kStreetBullStart, &root.transform());
  start.transform().SetLocalPosition(kBullStartLocal);
  arena.bullStart = &start;
  return arena;
}

}  // namespace hs::art
