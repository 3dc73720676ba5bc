/*
 * Builds the menu's scene under a single root and returns a MenuSet with raw pointers to the
 * pieces that are handled later. BuildMenuSet runs one builder per piece of scenery, and those for
 * boats, walkers and showcase also record their objects in the set. Showcase bulls and teams stand
 * in the same row of places given by ShowcaseSpot, and both groups start hidden.
 */
#include "content/art/MenuSet.h"

#include <algorithm>
#include <string>

#include "content/art/ArtPrefabs.h"
#include "content/art/Bulls.h"
#include "content/art/Civilians.h"
#include "content/art/Model.h"
#include "content/art/Palette.h"
#include "content/art/Teams.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/MenuProps.h"
#include "game/actors/WaypointsManager.h"

namespace hs::art {

namespace {
// Wider than the 6.2 m stands, and with nine bulls the last one is at x = 112, still on the plaza.
constexpr float kSpotSpacing = 14;
constexpr int kBoatCount = 3;
constexpr int kWalkerCount = 6;
constexpr int kCloudCount = 5;

const Vec4 kGrass = Rgb(0x7cc36a);
const Vec4 kWater = Rgb(0x3d8fd1);
const Vec4 kStage = Rgb(0xe9c184);
const Vec4 kStageRim = Rgb(0xc8283a);
const Vec4 kHull = Rgb(0xf4f1ea);
const Vec4 kSail = Rgb(0xf7c331);
const Vec4 kCloud = Rgb(0xffffff, 0.92f);

// The plaza spans x -40..140, z -30..20; the harbour lies beyond it.
void BuildGround(Transform& root) {
  Model plaza;
  // One metre thick and centred at -0.5, so its top is at y = 0; the static box below has the same
  // measures so that the visible and solid ground coincide.
  plaza.Add(Shape::Box, {{50, -0.5f, -5}, {0, 0, 0}, {180, 1, 50}}, kGrass);
  AddModel("Plaza", root, plaza, Vec3(0), false);
  AddStaticBox("PlazaGround", root, {50, -0.5f, -5}, {180, 1, 50}, 0, true);
  Model water;
  // The surface is at -0.3, the height used for the boats and their points. The near edge is at z
  // = 20, where the plaza ends.
  water.Add(Shape::Box, {{50, -0.8f, 60}, {0, 0, 0}, {400, 1, 80}}, kWater);
  AddModel("Harbour", root, water, Vec3(0), false);
}

void BuildStage(Transform& root, int spots) {
  Model stage;
  for (int i = 0; i < spots; ++i) {
    const Vec3 p = ShowcaseSpot(i);
    stage.Add(Shape::LowCylinder, {{p.x, 0.1f, p.z}, {0, 0, 0}, {6.2f, 0.2f, 6.2f}}, kStageRim);
    // The top of this disc is at 0.22 + 0.05 = 0.27, the height at which BuildShowcase stands its
    // figures. Change the two together.
    stage.Add(Shape::LowCylinder, {{p.x, 0.22f, p.z}, {0, 0, 0}, {5.6f, 0.1f, 5.6f}}, kStage);
  }
  AddModel("Stage", root, stage, Vec3(0), false);
}

GameObject& BuildBoat(Transform& parent, int i, GameObject& points) {
  Model m;
  m.Add(Shape::Box, {{0, 0.3f, 0}, {0, 0, 0}, {1.6f, 0.6f, 4.2f}}, kHull);
  m.Add(Shape::Box, {{0, 0.62f, -0.4f}, {0, 0, 0}, {1.2f, 0.2f, 2.4f}}, Rgb(0xa0612f));
  m.Add(Shape::Cylinder, {{0, 2.2f, 0.3f}, {0, 0, 0}, {0.12f, 1.6f, 0.12f}}, Palette::kIronDark);
  m.Add(Shape::Box, {{0, 2.2f, -0.3f}, {0, 0, 0}, {0.05f, 2.6f, 1.4f}}, kSail);
  GameObject& boat = AddModel("Boat" + std::to_string(i), parent, m,
                              {-10.0f + 45.0f * static_cast<float>(i), -0.3f, 50});
  Boats& b = boat.AddComponent<Boats>();
  b.waypoints = &points;
  // Speeds of 3, 4 and 5 keep the boats, which share one set of points, from moving in step.
  b.speed = 3 + static_cast<float>(i);
  return boat;
}

void BuildBoats(Transform& root, MenuSet& set) {
  GameObject& points = CreateGameObject("BoatPoints", &root);
  const Vec3 spots[] = {{-30, -0.3f, 45}, {20, -0.3f, 70}, {70, -0.3f, 45},
                        {120, -0.3f, 70}, {150, -0.3f, 50}, {0, -0.3f, 85}};
  for (size_t i = 0; i < std::size(spots); ++i) {
    GameObject& p = CreateGameObject("Point" + std::to_string(i), &points.transform());
    p.transform().SetLocalPosition(spots[i]);
  }
  for (int i = 0; i < kBoatCount; ++i) set.boats.push_back(&BuildBoat(root, i, points));
}

// A drum of coloured boards on a pole, turning slowly at the plaza's edge.
void BuildSign(Transform& root) {
  Model pole;
  pole.Add(Shape::Cylinder, {{0, 2.5f, 0}, {0, 0, 0}, {0.3f, 2.5f, 0.3f}}, Palette::kIronDark);
  GameObject& base = AddModel("SignPole", root, pole, {-22, 0, 10});
  Model drum;
  for (int i = 0; i < 4; ++i) {
    const float yaw = 90.0f * static_cast<float>(i);
    // Turns the forward offset by the board's yaw, so each board sits 1.3 out from the axis and
    // faces outward: a yaw of 90 gives (1.3, 0, 0).
    const Vec3 out = EulerDegrees({0, yaw, 0}) * Vec3(0, 0, 1.3f);
    drum.Add(Shape::Box, {{out.x, 0, out.z}, {0, yaw, 0}, {2.4f, 1.6f, 0.15f}},
             i % 2 == 0 ? Palette::kGiftRed : Palette::kGold);
  }
  GameObject& sign = AddModel("Sign", base.transform(), drum, {0, 6, 0});
  Rotator& r = sign.AddComponent<Rotator>();
  // A constant curve keeps the turning even; at 0.6 degrees a frame, a full turn takes 600 frames.
  r.curve = [](float) { return 1.0f; };
  r.speed = 0.6f;  // degrees per frame
}

void BuildClouds(Transform& root) {
  // One sphere mesh serves all the puffs. They are squashed to 0.2 in depth, so a cloud only looks
  // full from the front.
  const MeshPtr disc = Mesh::Sphere(0.5f, 12, 6);
  for (int i = 0; i < kCloudCount; ++i) {
    Model m;
    m.Add(disc, ToMatrix({{0, 0, 0}, {0, 0, 0}, {6, 3, 0.2f}}), kCloud);
    m.Add(disc, ToMatrix({{2.6f, -0.5f, 0.1f}, {0, 0, 0}, {4, 2.2f, 0.2f}}), kCloud);
    m.Add(disc, ToMatrix({{-2.4f, -0.6f, 0.1f}, {0, 0, 0}, {3.6f, 2, 0.2f}}), kCloud);
    GameObject& cloud =
        AddModel("Cloud" + std::to_string(i), root, m,
                 {-40.0f + 45.0f * static_cast<float>(i), 22.0f + 3.0f * float(i % 2), 95}, false);
    cloud.AddComponent<BillBoard>();
  }
}

void BuildWalkers(Transform& root, MenuSet& set) {
  GameObject& points = CreateGameObject("MenuWanderPoints", &root);
  const Vec3 spots[] = {{-34, 0, -20}, {-10, 0, -24}, {-30, 0, 12}, {-6, 0, 14},
                        {-20, 0, -8},  {10, 0, -22},  {12, 0, 14}};
  WaypointsManager& manager = points.AddComponent<WaypointsManager>();
  for (size_t i = 0; i < std::size(spots); ++i) {
    GameObject& p = CreateGameObject("Point" + std::to_string(i), &points.transform());
    p.transform().SetLocalPosition(spots[i]);
    manager.waypoints.emplace_back(&p);
  }
  GameObject& walkers = CreateGameObject("MenuWalkers", &root);
  for (int i = 0; i < kWalkerCount; ++i) {
    const auto& looks = i % 2 == 0 ? MaleLooks() : FemaleLooks();
    GameObject& w = CreateGameObject("Walker" + std::to_string(i), &walkers.transform());
    // Seven points for six walkers, so each starts at a different one; the remainder keeps the
    // index valid if the walkers come to outnumber the points.
    w.transform().SetPosition(spots[static_cast<size_t>(i) % std::size(spots)]);
    // Even walkers are men and odd ones women, so i / 2 steps through each table: walkers 4 and 5
    // both take entry 2, and nobody looks the same. The speed is a stroll, far below the street
    // paces.
    BuildCivilian(w, looks[static_cast<size_t>(i / 2) % looks.size()], 1.4f);
    if (Rigidbody* body = w.GetComponent<Rigidbody>()) {
      body->SetKinematic(true);  // the agent walks them; nobody pushes them about here
      body->SetUseGravity(false);
    }
    w.AddComponent<HumanMainMenu>();
    set.walkers.push_back(&w);
  }
}

void BuildMenuBull(Transform& root) {
  GameObject& bull = CreateGameObject("MenuBull", &root);
  bull.transform().SetPosition({-20, 0, -2});
  bull.transform().SetEulerAngles({0, 140, 0});
  BuildShowcaseBull(bull, BullLooks()[0]);
  // BuildShowcaseBull has to run first, as it adds the Animator that is used here without a null
  // check.
  bull.GetComponent<Animator>()->SetBool("isIdle", true);
  bull.AddComponent<BullController>();
}

void BuildShowcase(Transform& root, MenuSet& set) {
  GameObject& showcase = CreateGameObject("Showcase", &root);
  GameObject& bulls = CreateGameObject("ShowcaseBulls", &showcase.transform());
  const auto& looks = BullLooks();
  for (size_t i = 0; i < looks.size(); ++i) {
    GameObject& b = CreateGameObject(PlayerBullName(static_cast<int>(i)), &bulls.transform());
    b.transform().SetPosition(ShowcaseSpot(static_cast<int>(i)) + Vec3(0, 0.27f, 0));
    b.transform().SetEulerAngles({0, 200, 0});
    BuildShowcaseBull(b, looks[i]);
    b.GetComponent<Animator>()->SetBool("isIdle", true);
    // Each figure is switched off on its own and its group is switched off below, so showing one
    // takes both: the group's root and the figure.
    b.SetActive(false);
    set.bulls.push_back(&b);
  }
  GameObject& teams = CreateGameObject("ShowcaseTeams", &showcase.transform());
  const auto& kits = TeamLooks();
  for (size_t i = 0; i < kits.size(); ++i) {
    GameObject& t = CreateGameObject(kits[i].name, &teams.transform());
    // The same places as the bulls, so the two groups would overlap if shown together.
    t.transform().SetPosition(ShowcaseSpot(static_cast<int>(i)) + Vec3(0, 0.27f, 0));
    t.transform().SetEulerAngles({0, 200, 0});
    BuildShowcaseTeam(t, kits[i]);
    t.SetActive(false);
    set.teams.push_back(&t);
  }
  bulls.SetActive(false);
  teams.SetActive(false);
  set.bullsRoot = &bulls;
  set.teamsRoot = &teams;
  // Takes the longer of the two lists, so every bull and every team has a stand.
  BuildStage(root, static_cast<int>(std::max(looks.size(), kits.size())));
}
}  // namespace

Vec3 ShowcaseSpot(int i) {
  return {kSpotSpacing * static_cast<float>(i), 0, 0};
}

MenuSet BuildMenuSet() {
  MenuSet set;
  GameObject& root = CreateGameObject("MenuSet");
  set.root = &root;
  BuildGround(root.transform());
  BuildBoats(root.transform(), set);
  BuildSign(root.transform());
  BuildClouds(root.transform());
  BuildWalkers(root.transform(), set);
  BuildMenuBull(root.transform());
  BuildShowcase(root.transform(), set);
  GameObject& target = CreateGameObject("MenuTarget", &root.transform());
  // The menu bull's position, raised by 1.5 to about the height of its body.
  target.transform().SetPosition({-20, 1.5f, -2});
  set.menuTarget = &target;
  return set;
}

}  // namespace hs::art
