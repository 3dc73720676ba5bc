// The bullring. Everything round the ring is placed by angle: a part at angle a stands at
// (r cos a, y, r sin a) and is turned by -a about y, so its local x points out of the ring and
// its local z runs along it.
#include <cmath>
#include <random>
#include <string>

#include "content/art/ArenaLook.h"
#include "content/art/Arenas.h"
#include "content/art/Behaviours.h"
#include "content/art/Model.h"
#include "content/art/Motion.h"
#include "content/art/Palette.h"
#include "content/art/Props.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace hs::art {
namespace {

constexpr float kPi = 3.14159265f;
// The barrier, the terraces and the outer wall share this count, so their joints fall at the same
// angles. It has to be even for the barrier's colours to alternate all the way round: panel 47 is
// white and meets red panel 0.
constexpr int kWallSegments = 48;
constexpr int kTiers = 6;
constexpr float kTierDepth = 1.7f;
constexpr float kTierRise = 0.9f;
constexpr float kFirstTierHeight = 2.2f;
constexpr float kStandsInner = Stadium::kRingRadius + 1.2f;
constexpr int kCrowdBlocks = 6;   // bobbing phases, interleaved seat by seat
constexpr int kCrowdSectors = 8;  // stretches of the ring, so what is behind the camera is culled

float Rad(float degrees) {
  return degrees * kPi / 180.0f;
}

Vec3 OnRing(float radius, float degrees, float y = 0) {
  return {radius * std::cos(Rad(degrees)), y, radius * std::sin(Rad(degrees))};
}

// A part round the ring: `size` is (out of the ring, up, along the ring).
Place RingPlace(float radius, float degrees, float y, Vec3 size) {
  return {OnRing(radius, degrees, y), {0, -degrees, 0}, size};
}

// Yaw that makes an object at `degrees` face the ring's centre.
float FacingCentre(float degrees) {
  // Takes atan2(x, z) of the direction inwards, which suits models whose front is local +z. At 270
  // degrees the inward direction is (0, 0, 1) and the yaw comes out as about 0.
  return 180.0f / kPi * std::atan2(-std::cos(Rad(degrees)), -std::sin(Rad(degrees)));
}

// Length of one straight piece when a circle is made of `segments` boxes: the chord 2 r sin(pi /
// n), plus 0.08 so that neighbours overlap and leave no slit. At radius 12 with 64 segments that
// is 1.18 + 0.08, about 1.26.
float ChordAt(float radius, int segments) {
  return 2 * radius * std::sin(kPi / float(segments)) + 0.08f;
}

void BuildSand(Transform& root) {
  const float r = Stadium::kRingRadius;
  GameObject& sand = CreateGameObject("Sand", &root);
  Model m;
  m.Add(Mesh::Disc(r + 0.4f, 64, Palette::kSand, Palette::kSandRim), Mat4(1), Vec4(1));
  // The painted circles of a bullring: a red one out by the barrier, a white one inside.
  for (int i = 0; i < 64; ++i) {
    const float a = 360.0f * float(i) / 64.0f;
    m.Add(Shape::Box, RingPlace(r - 6, a, 0.02f, {0.3f, 0.02f, ChordAt(r - 6, 64)}),
          Palette::kBarrierRed);
    m.Add(Shape::Box, RingPlace(12, a, 0.02f, {0.22f, 0.02f, ChordAt(12, 64)}),
          Palette::kBarrierWhite);
  }
  sand.AddComponent<MeshRenderer>(m.Build(), Material::Colored(Vec4(1)));
  sand.transform().SetLocalPosition({0, 0.01f, 0});
  // The box's top comes out level with the root: 0.01 for the raised object, -0.51 for the centre
  // and +0.5 for half the height add up to 0. It reaches 3 past the ring on each axis, so there is
  // floor under the barrier too.
  sand.AddComponent<BoxCollider>(Vec3(2 * r + 6, 1, 2 * r + 6), Vec3(0, -0.51f, 0));

  // The walkable ground is the ring itself, so no point outside the barrier is on the mesh.
  std::vector<Vec3> verts{{0, 0, 0}};
  std::vector<uint32_t> tris;
  constexpr int kRim = 48;
  for (int i = 0; i < kRim; ++i) verts.push_back(OnRing(r, 360.0f * float(i) / kRim));
  for (uint32_t i = 0; i < kRim; ++i) {
    // Vertex 0 is the centre, so the rim starts at 1. The remainder closes the fan: for i = 47 the
    // triangle runs from vertex 48 back to vertex 1.
    const uint32_t a = 1 + i, b = 1 + (i + 1) % kRim;
    tris.insert(tris.end(), {0, b, a});  // faces up: cross(b - 0, a - 0) has +y
  }
  GameObject& ground = CreateGameObject("SandWalkable", &root);
  ground.AddComponent<NavMeshSource>(std::move(verts), std::move(tris), true);
}

void BuildBarrier(Transform& root) {
  GameObject& barrier = CreateGameObject("Barrier", &root);
  const float r = Stadium::kRingRadius + 0.3f, h = Stadium::kWallHeight;
  const float chord = ChordAt(r, kWallSegments);
  Model m;
  for (int i = 0; i < kWallSegments; ++i) {
    const float a = 360.0f * float(i) / float(kWallSegments);
    const Vec4 panel = i % 2 ? Palette::kBarrierWhite : Palette::kBarrierRed;
    m.Add(Shape::Box, RingPlace(r, a, h * 0.5f, {0.6f, h, chord}), panel);
    m.Add(Shape::Box, RingPlace(r - 0.05f, a, h + 0.06f, {0.75f, 0.14f, chord}),
          Palette::kBarrierTop);
    m.Add(Shape::Box, RingPlace(r - 0.31f, a, 0.15f, {0.04f, 0.3f, chord}), Shade(panel, -0.3f));
    // One collider per panel, with the size, place and yaw of the drawn box; change one and the
    // other has to follow, or things will stop short of the wall or sink into it.
    AddStaticBox("Wall" + std::to_string(i), barrier.transform(), OnRing(r, a, h * 0.5f),
                 {0.6f, h, chord}, -a, false);
  }
  // The bulls' gate, behind the bull's start.
  for (float a : {266.0f, 274.0f}) {
    // Two leaves 8 degrees apart, either side of 270. They need no collider, as the wall boxes
    // behind them block the way. Each layer stands further in than the last, so none is hidden:
    // skirting to r - 0.33, leaf to r - 0.36, crossbar to r - 0.39.
    m.Add(Shape::Box, RingPlace(r - 0.33f, a, 0.8f, {0.06f, 1.5f, 1.8f}), Rgb(0x8a3b1f));
    m.Add(Shape::Box, RingPlace(r - 0.37f, a, 0.8f, {0.04f, 0.12f, 1.8f}), Palette::kBarrierTop);
  }
  AddModel("BarrierModel", barrier.transform(), m);
}

// Builds one spectator at the origin, to be placed by the caller. The number and order of draws
// from rng matter, since BuildStands shares the generator: one more draw here shifts the sequence
// for all the seats after it.
Model CrowdFigure(std::minstd_rand& rng) {
  auto pick = [&rng](const auto& list) {
    return list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(rng)];
  };
  const Vec4 shirt = pick(Palette::kShirts), skin = pick(Palette::kSkins);
  const bool cheering = rng() % 3 == 0;
  Model f;
  f.Add(Shape::Box, {{0, 0.42f, 0}, {0, 0, 0}, {0.46f, 0.56f, 0.3f}}, shirt);
  f.Add(Shape::LowSphere, {{0, 0.9f, 0}, {0, 0, 0}, {0.3f, 0.33f, 0.3f}}, skin);
  f.Add(Shape::Box, {{0, 1.02f, -0.02f}, {0, 0, 0}, {0.3f, 0.1f, 0.3f}}, pick(Palette::kHair));
  for (float s : {-1.0f, 1.0f}) {
    // Turning an arm by 150 degrees swings its lower end up and outwards, so raised arms make a V;
    // at 15 degrees they hang slightly splayed. The sign s mirrors angle and offset for the other
    // arm.
    const float lift = cheering ? 150.0f : 15.0f;
    f.Add(Shape::Box,
          {{0.3f * s, cheering ? 0.8f : 0.38f, 0}, {0, 0, lift * s}, {0.12f, 0.5f, 0.12f}}, shirt);
  }
  return f;
}

void BuildStands(Transform& root) {
  GameObject& stands = CreateGameObject("Stands", &root);
  const Vec4 seats[] = {Palette::kSeatBlue, Palette::kSeatYellow, Palette::kSeatRed,
                        Palette::kSeatYellow};
  Model terraces;
  for (int t = 0; t < kTiers; ++t) {
    const float r = kStandsInner + kTierDepth * (float(t) + 0.5f);
    const float top = kFirstTierHeight + kTierRise * float(t);
    // Measured at the tier's outer edge, where the boxes fan apart the most; a chord taken at the
    // middle would leave thin wedges open at the back.
    const float chord = ChordAt(r + kTierDepth * 0.5f, kWallSegments);
    for (int i = 0; i < kWallSegments; ++i) {
      const float a = 360.0f * float(i) / float(kWallSegments);
      terraces.Add(Shape::Box, RingPlace(r, a, top * 0.5f, {kTierDepth, top, chord}),
                   Shade(Palette::kConcrete, -0.04f * float(t % 2)));
      terraces.Add(Shape::Box, RingPlace(r - 0.3f, a, top + 0.12f, {0.7f, 0.24f, chord}),
                   seats[(i / 6) % 4]);
    }
  }
  // The outer wall with its arches.
  const float outer = kStandsInner + kTierDepth * kTiers + 0.4f;
  const float wallTop = kFirstTierHeight + kTierRise * kTiers + 1.6f;
  for (int i = 0; i < kWallSegments; ++i) {
    const float a = 360.0f * float(i) / float(kWallSegments);
    const float chord = ChordAt(outer, kWallSegments);
    terraces.Add(Shape::Box, RingPlace(outer, a, wallTop * 0.5f, {0.8f, wallTop, chord}),
                 Rgb(0xe0a15e));
    terraces.Add(Shape::Box,
                 RingPlace(outer - 0.42f, a, wallTop - 0.9f, {0.06f, 0.9f, chord * 0.55f}),
                 Rgb(0xb8733a));
    terraces.Add(Shape::Box, RingPlace(outer, a, wallTop + 0.1f, {1.0f, 0.2f, chord}),
                 Palette::kWhite);
  }
  AddModel("Terraces", stands.transform(), terraces);

  // The crowd: one figure per seat, a few seats empty, merged into interleaved blocks that
  // bob out of step with each other, one set of blocks per stretch of the ring.
  std::minstd_rand rng(20240611u);
  Model blocks[kCrowdSectors][kCrowdBlocks];
  int seat = 0;
  for (int t = 0; t < kTiers; ++t) {
    const float r = kStandsInner + kTierDepth * (float(t) + 0.5f);
    const float y = kFirstTierHeight + kTierRise * float(t) + 0.05f;
    const int count = int(2 * kPi * r / 1.3f);
    for (int i = 0; i < count; ++i, ++seat) {
      // About one seat in ten stays empty. The loop still advances seat, so the phases keep to
      // seat positions, not to the figures present.
      if (rng() % 10 == 0) continue;
      const float a = 360.0f * (float(i) + 0.5f * float(t % 2)) / float(count);
      const Mat4 place = ToMatrix({OnRing(r + 0.2f, a, y), {0, FacingCentre(a), 0}, Vec3(1)});
      // Each sector covers 45 degrees: a = 100 gives 100 / 45 = 2.2, so sector 2. The remainder
      // guards the array against an angle that rounds up to 360.
      const int sector = int(a / (360.0f / kCrowdSectors)) % kCrowdSectors;
      blocks[sector][seat % kCrowdBlocks].Append(CrowdFigure(rng), place);
    }
  }
  GameObject& crowd = CreateGameObject("Crowd", &stands.transform());
  for (int b = 0; b < kCrowdBlocks; ++b) {
    GameObject& phase = CreateGameObject("CrowdBlock" + std::to_string(b), &crowd.transform());
    auto& bob = phase.AddComponent<Bob>();
    bob.height = 0.09f;
    bob.rate = 1.4f + 0.15f * float(b % 3);
    bob.phase = float(b) / float(kCrowdBlocks);
    for (int sector = 0; sector < kCrowdSectors; ++sector) {
      AddModel("Stretch" + std::to_string(sector), phase.transform(), blocks[sector][b], Vec3(0),
               false);
    }
  }

  // Flags along the rim.
  const Vec4 cloth[] = {Palette::kBarrierRed, Palette::kSeatYellow, Palette::kSeatBlue,
                        Palette::kCash};
  const Vec4 stripe[] = {Palette::kSeatYellow, Palette::kBarrierRed, Palette::kWhite,
                         Palette::kWhite};
  for (int i = 0; i < 16; ++i) {
    const float a = 360.0f * (float(i) + 0.5f) / 16.0f;
    AddFlag("Flag" + std::to_string(i), stands.transform(), OnRing(outer, a, wallTop + 0.2f),
            cloth[i % 4], stripe[i % 4], 3.5f, float(i) * 0.17f);
  }
}

void BuildFloodlights(Transform& root) {
  GameObject& lights = CreateGameObject("Floodlights", &root);
  const float r = kStandsInner + kTierDepth * kTiers + 3.0f;
  for (int i = 0; i < 4; ++i) {
    const float a = 45.0f + 90.0f * float(i);
    Model tower;
    tower.Add(Shape::Box, {{0, 10, 0}, {0, 0, 0}, {0.7f, 20, 0.7f}}, Palette::kTower);
    tower.Add(Shape::Box, {{0, 3, 0}, {0, 45, 0}, {1.6f, 6, 0.2f}}, Shade(Palette::kTower, -0.15f));
    tower.Add(Shape::Box, {{0, 20.6f, 0.3f}, {-25, 0, 0}, {4.4f, 2.4f, 0.5f}},
              Shade(Palette::kTower, -0.3f));
    GameObject& t = AddModel("Tower" + std::to_string(i), lights.transform(), tower, OnRing(r, a));
    t.transform().SetLocalEulerAngles({0, FacingCentre(a), 0});
    Model panel;
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 4; ++col) {
        panel.Add(
            Shape::Box,
            {{-1.5f + float(col), 0.55f - 1.1f * float(row), 0}, {0, 0, 0}, {0.8f, 0.8f, 0.05f}},
            Vec4(1));
      }
    }
    GameObject& lamp = CreateGameObject("Lamps", &t.transform());
    // The lamps repeat the head's height and -25 degree tilt so the two stay parallel. The extra
    // 0.28 in z counts for 0.28 * cos 25, about 0.254, across the tilted face, just past the
    // head's half depth of 0.25, which keeps the lamps from being buried.
    lamp.transform().SetLocalPosition({0, 20.6f, 0.58f});
    lamp.transform().SetLocalEulerAngles({-25, 0, 0});
    Material glow = Material::Colored(Palette::kFloodGlow);
    glow.unlit = true;
    lamp.AddComponent<MeshRenderer>(panel.Build(), glow).castShadows = false;
  }
}

void BuildProps(Transform& root, StadiumArena& arena) {
  GameObject& props = CreateGameObject("Props", &root);
  const PropKind kinds[] = {
      PropKind::Barrel,  PropKind::HayBale, PropKind::Crate, PropKind::Barrel,  PropKind::Crate,
      PropKind::HayBale, PropKind::Barrel,  PropKind::Crate, PropKind::HayBale, PropKind::Barrel};
  int n = 0;
  for (int k = 0; k < 12; ++k) {
    if (k == 8 || k == 9) continue;  // the bull's run-up from the gate stays clear
    const float a = 15.0f + 30.0f * float(k);
    const float r = k % 2 ? 19.0f : 18.0f;
    AddBreakable(kinds[n % 10], "Prop" + std::to_string(n), props.transform(), OnRing(r, a),
                 float(k) * 37.0f);
    // n counts the props placed and k the slots, so the two skipped slots leave no gap in names or
    // kinds: slot 10 becomes Prop8.
    ++n;
  }
  GameObject& gifts = CreateGameObject("Gifts", &root);
  for (int i = 0; i < Stadium::kGifts; ++i) {
    // Steps of 72 degrees share the circle among five gifts; a sixth would land on the first, as
    // 396 degrees is 36 again.
    const float a = 72.0f * float(i) + 36.0f;
    arena.gifts.push_back(
        &AddGift(Names::kStadiumGift + std::to_string(i), gifts.transform(), OnRing(11, a)));
  }
}

void BuildMarkers(Transform& root, StadiumArena& arena) {
  GameObject& wander = CreateGameObject(Names::kWanderPoints, &root);
  for (int i = 0; i < Stadium::kWanderPoints; ++i) {
    GameObject& p = CreateGameObject("Wander" + std::to_string(i), &wander.transform());
    // SetPosition works in world space while the ring is built relative to the root, so the points
    // match the ring as long as the root stays unmoved at the origin.
    p.transform().SetPosition(StadiumWanderPoint(i));
  }
  AttachWanderPoints(wander);
  arena.wanderPoints = &wander;

  GameObject& start = CreateGameObject(Names::kStadiumBullStart, &root);
  start.transform().SetPosition(Stadium::kBullStart);
  arena.bullStart = &start;
  GameObject& spawns = CreateGameObject(Names::kStadiumSpawns, &root);
  for (int i = 0; i < Stadium::kSpawnPoints; ++i) {
    GameObject& s = CreateGameObject("Spawn" + std::to_string(i), &spawns.transform());
    s.transform().SetPosition(StadiumSpawnPoint(i));
    // Repeats the angle used in StadiumSpawnPoint, so the two must change together. The added 180
    // degrees turns the spawn away from the centre.
    s.transform().SetEulerAngles({0, FacingCentre(15.0f + 30.0f * float(i)) + 180.0f, 0});
    arena.spawns.push_back(&s);
  }
}

}  // namespace

Vec3 StadiumSpawnPoint(int index) {
  return OnRing(14, 15.0f + 30.0f * float(index % Stadium::kSpawnPoints));
}

Vec3 StadiumWanderPoint(int index) {
  const int i = index % Stadium::kWanderPoints;
  // The first 12 points form an outer circle in steps of 30 degrees; from index 12 on they lie on
  // the diagonals near the middle, so 13 gives 45 + 90 = 135 degrees at radius 8.
  return i < 12 ? OnRing(23, 30.0f * float(i)) : OnRing(8, 45.0f + 90.0f * float(i - 12));
}

// Creates the root first, then hangs each part below it. BuildProps and BuildMarkers also fill the
// result, whose plain pointers own nothing and hold good only while the scene objects live.
StadiumArena BuildStadiumArena(Transform* parent) {
  StadiumArena arena;
  GameObject& root = CreateGameObject(Names::kStadiumEnv, parent);
  arena.root = &root;
  root.AddComponent<ArenaLook>().look = StadiumSky();
  BuildSand(root.transform());
  BuildBarrier(root.transform());
  BuildStands(root.transform());
  BuildFloodlights(root.transform());
  BuildProps(root.transform(), arena);
  BuildMarkers(root.transform(), arena);
  return arena;
}

}  // namespace hs::art
