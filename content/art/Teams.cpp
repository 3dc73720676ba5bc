/*
 * Builds the people in team colours, as a playable character, a display copy or a ring of dancers,
 * and also the glowing checkpoint. A fixed table holds the team looks, and each builder of people
 * hands one to BuildPersonModel together with a callback that dresses the figure part by part. The
 * playable character then gets physics, a tag, a map arrow and its behaviour on top, while the
 * display copy gets no more than the chest badge. The callback refers to the look without copying
 * it, so a look has to outlive the building of its figure.
 */
#include "content/art/Teams.h"

#include <cmath>

#include "content/art/Behaviours.h"
#include "content/art/Model.h"
#include "content/art/Motion.h"
#include "content/art/Palette.h"
#include "content/art/PersonModel.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/FlagCloth.h"
#include "game/core/StaticObjects.h"
#include "kits/minimap/MinimapMarker.h"

namespace hs::art {
namespace {

using Palette::kHair;
using Palette::kSkins;

// The digits of a shirt number as blocks on a 3 x 5 grid (a seven-segment face).
Model BackNumber(int number, Vec4 color, float h) {
  // Entry d is the mask for digit d, and its bit i turns on bars[i] below, so the masks and the
  // bars have to keep the same order.
  static const unsigned kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                         0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  Model m;
  // Leaves one or two digits: 107 would show as 7. The number must not be negative, as a minus
  // sign would index outside the table.
  const std::string digits = std::to_string(number % 100);
  const float cell = 0.035f, z = -0.125f, y0 = 1.2f * h;
  for (size_t d = 0; d < digits.size(); ++d) {
    const float x0 = (float(d) - 0.5f * float(digits.size() - 1)) * 0.14f;
    const unsigned seg = kSegments[digits[d] - '0'];
    // a top, b top-right, c bottom-right, d bottom, e bottom-left, f top-left, g middle
    const struct {
      // Centre and size of a bar in grid cells, measured from the middle of the digit; cell turns
      // them into model units.
      float x, y, w, hgt;
    } bars[7] = {{0, 2, 2, 0.5f},   {1, 1, 0.5f, 2},  {1, -1, 0.5f, 2}, {0, -2, 2, 0.5f},
                 {-1, -1, 0.5f, 2}, {-1, 1, 0.5f, 2}, {0, 0, 2, 0.5f}};
    for (int i = 0; i < 7; ++i) {
      if (!(seg & (1u << i))) continue;
      const auto& b = bars[i];
      // Seen from behind, right and left swap.
      m.Add(Shape::Box,
            {{x0 - b.x * cell, y0 + b.y * cell, z}, {0, 0, 0}, {b.w * cell, b.hgt * cell, 0.01f}},
            color);
    }
  }
  return m;
}

// The returned function keeps a reference to t, so it must not be called after the look is gone.
// Positions are in the space of the part being dressed, which is why the headband sits at 0.2 and
// the chest stripe at 1.27 * h.
PersonDress TeamKit(const TeamLook& t) {
  return [&t](PersonPart part, Model& m, float h, bool) {
    switch (part) {
      case PersonPart::Body:
        m.Add(Shape::Box, {{0, 1.27f * h, 0}, {0, 0, 0}, {0.43f, 0.09f, 0.25f}}, t.stripe);
        m.Add(Shape::Box, {{0, 1.455f * h, 0}, {0, 0, 0}, {0.2f, 0.04f, 0.27f}}, t.stripe);
        m.Append(BackNumber(t.shirtNumber, t.number, h));
        break;
      case PersonPart::Head:
        if (t.headband) {
          m.Add(Shape::Cylinder, {{0, 0.2f, -0.01f}, {-8, 0, 0}, {0.315f, 0.06f, 0.335f}},
                t.stripe);
        }
        break;
      case PersonPart::Arm:
        m.Add(Shape::Box, {{0, -0.27f * h, 0}, {0, 0, 0}, {0.135f, 0.04f, 0.145f}}, t.stripe);
        break;
      case PersonPart::Leg:
        m.Add(Shape::Box, {{0, -0.66f * h, 0}, {0, 0, 0}, {0.17f, 0.3f * h, 0.19f}}, t.socks);
        break;
    }
  };
}

// The five colours are plain unsigned values in a row, so two swapped arguments still compile; the
// order is jersey, shorts, stripe, number, socks.
TeamLook Team(const char* name, Gender g, Vec4 skin, Vec4 hair, unsigned jersey, unsigned shorts,
              unsigned stripe, unsigned number, unsigned socks, int shirt, bool longHair,
              bool headband, float height) {
  TeamLook t;
  t.name = name;
  t.person = {g,        skin,  hair,  Rgb(jersey), Rgb(shorts), Rgb(0x1f1f24),
              longHair, false, false, height};
  t.stripe = Rgb(stripe);
  t.number = Rgb(number);
  t.socks = Rgb(socks);
  t.shirtNumber = shirt;
  t.headband = headband;
  return t;
}

// The chest badge: its own renderer, so the humans' flag material applies to it alone. Until
// the game's art sets the atlas it shows the jersey's stripe colour.
void AddFlagPatch(GameObject& body, const TeamLook& look) {
  const float h = look.person.height;
  Model m;
  // Drawn in white so that the material alone decides the colour. It lies at z = 0.125, the
  // opposite side from BackNumber's -0.125.
  m.Add(Shape::Box, {{0, 1.24f * h, 0.125f}, {0, 0, 0}, {0.26f, 0.19f, 0.012f}}, Vec4(1));
  GameObject& patch = CreateGameObject("Flag", &body.transform());
  patch.AddComponent<MeshRenderer>(m.Build(), Material::Colored(look.stripe)).castShadows = false;
  patch.AddComponent<FlagCloth>().wearer = FlagCloth::Wearer::Player;
}

}  // namespace

const std::vector<TeamLook>& TeamLooks() {
  // Built on the first call and kept until the program ends, so references to its entries stay
  // valid. Callers that pick by index depend on the order.
  static const std::vector<TeamLook> teams = {
      Team("Toros", Gender::Male, kSkins[1], kHair[0], 0xd7263d, 0xf4f1ea, 0xf7c331, 0xf4f1ea,
           0xd7263d, 7, false, false, 1.0f),
      Team("Azules", Gender::Male, kSkins[0], kHair[2], 0x1e6fd9, 0x102a54, 0xf4f1ea, 0xf4f1ea,
           0x1e6fd9, 10, false, true, 1.02f),
      Team("Verdes", Gender::Female, kSkins[3], kHair[0], 0x1f9d55, 0xf4f1ea, 0x0b3d20, 0x0b3d20,
           0xf4f1ea, 9, true, false, 0.96f),
      Team("Oro", Gender::Male, kSkins[4], kHair[3], 0xf2c230, 0x1b1b1b, 0x1b1b1b, 0x1b1b1b,
           0xf2c230, 23, false, true, 1.03f),
      Team("Violetas", Gender::Female, kSkins[2], kHair[1], 0x7b3fc4, 0xf2c230, 0xf2c230, 0xf2c230,
           0x7b3fc4, 11, true, true, 0.95f),
      Team("Noche", Gender::Male, kSkins[2], kHair[3], 0x24262e, 0x24262e, 0xe8384f, 0xf4f1ea,
           0xe8384f, 3, false, false, 0.99f),
      Team("Naranjas", Gender::Female, kSkins[0], kHair[2], 0xf2782f, 0xf4f1ea, 0xf4f1ea, 0x24262e,
           0x24262e, 14, true, false, 0.97f),
      Team("Rosas", Gender::Female, kSkins[1], kHair[4], 0xeb5fa0, 0x2d2f3a, 0x2d2f3a, 0xf4f1ea,
           0xf4f1ea, 5, false, true, 0.95f),
  };
  return teams;
}

void BuildTeamPlayer(GameObject& root, const TeamLook& look) {
  const float h = look.person.height;
  root.SetTag(StaticObjects::Player);
  root.SetLayer(Layers::Player);
  auto& body = root.AddComponent<Rigidbody>(70.0f);
  // Without this a knock would tip the upright capsule over.
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  // The centre is at half the height, which puts the capsule's lower end at the root's feet: for h
  // = 1.02 it is 1.836 tall and centred at 0.918.
  root.AddComponent<CapsuleCollider>(0.3f, 1.8f * h, Vec3(0, 0.9f * h, 0));
  const PersonParts parts = BuildPersonModel(root, look.person, TeamKit(look));
  AddFlagPatch(*parts.body, look);
  parts.animator->runSpeed = kTeamSprintSpeed;

  auto& marker = root.AddComponent<MinimapMarker>();
  marker.shape = MarkerShape::Arrow;
  marker.color = look.person.top;
  marker.size = 30;
  marker.order = 3;
  AttachHumanPlayerBehaviour(root, look.person.gender, parts);
}

void BuildShowcaseTeam(GameObject& root, const TeamLook& look) {
  const PersonParts parts = BuildPersonModel(root, look.person, TeamKit(look));
  AddFlagPatch(*parts.body, look);
}

void BuildCelebratingCrowd(GameObject& root) {
  const auto& teams = TeamLooks();
  constexpr int kPeople = 10;
  constexpr float kRadius = 3.2f;
  for (int i = 0; i < kPeople; ++i) {
    const float a = 2 * 3.14159265f * float(i) / float(kPeople);
    GameObject& p = CreateGameObject("Dancer" + std::to_string(i), &root.transform());
    p.transform().SetLocalPosition({kRadius * std::sin(a), 0, kRadius * std::cos(a)});
    p.transform().SetLocalRotation(LookRotation({-std::sin(a), 0, -std::cos(a)}));
    // Ten dancers share eight looks, so dancers 8 and 9 wear the kits of 0 and 1.
    const TeamLook& t = teams[size_t(i) % teams.size()];
    const PersonParts parts = BuildPersonModel(p, t.person, TeamKit(t));
    parts.animator->SetInteger("dancing", 1 + i % 3);
    // Four rates run against three dances, so a pairing would first repeat after twelve dancers
    // and no two of these ten move alike.
    parts.animator->danceRate = 2.0f + 0.15f * float(i % 4);
  }
}

GameObject& BuildCheckpointMarker(const std::string& name, Transform* parent) {
  GameObject& marker = CreateGameObject(name, parent);
  marker.SetTag(StaticObjects::Checkpoint);
  marker.AddComponent<BoxCollider>(Vec3(2.4f, 3, 2.4f), Vec3(0, 1.5f, 0)).SetIsTrigger(true);

  Model ring;
  ring.Add(Mesh::Disc(1.5f, 24, Palette::kGlowCentre, Palette::kGlowRim), Mat4(1), Vec4(1));
  GameObject& glow = CreateGameObject("Glow", &marker.transform());
  glow.transform().SetLocalPosition({0, 0.04f, 0});
  Material glowMaterial = Material::Colored(Vec4(1));
  glowMaterial.unlit = true;
  glowMaterial.transparent = true;
  glow.AddComponent<MeshRenderer>(ring.Build(), glowMaterial).castShadows = false;

  Model beam;
  beam.Add(Shape::Cylinder, {{0, 4, 0}, {0, 0, 0}, {0.5f, 8, 0.5f}}, Rgb(0x5ee65e, 0.45f));
  // Each bar passes through the middle, so four of them at 45 degree steps make a star with eight
  // points. It also makes the spin visible, which a round beam would not show.
  for (int i = 0; i < 4; ++i) {
    beam.Add(Shape::Box, {{0, 0.3f, 0}, {0, 45.0f * float(i), 0}, {2.6f, 0.12f, 0.2f}},
             Rgb(0x5ee65e));
  }
  GameObject& pole = CreateGameObject("Beam", &marker.transform());
  Material beamMaterial = Material::Colored(Vec4(1));
  beamMaterial.unlit = true;
  beamMaterial.transparent = true;
  pole.AddComponent<MeshRenderer>(beam.Build(), beamMaterial).castShadows = false;
  pole.AddComponent<Spin>().degreesPerSecond = 60;

  GameObject& icon = CreateGameObject("CheckpointMarker", &marker.transform());
  auto& map = icon.AddComponent<MinimapMarker>();
  map.shape = MarkerShape::Square;
  map.color = {0.2f, 0.85f, 0.35f, 1};
  map.clampToEdge = true;
  map.size = 26;
  map.SetEnabled(false);  // the level enables it at play
  // Switches off the whole marker, so the caller has to make it active. The map icon stays hidden
  // even then, until its own component is enabled.
  marker.SetActive(false);
  return marker;
}

}  // namespace hs::art
