/*
 * Holds the running paces and outfits of the street's people and builds a person from one look and
 * one speed. The look's height scales the capsule, the look-ahead point and the agent together,
 * while the speed goes to both the agent and the animator. The tables are built on first use and
 * shared by reference afterwards.
 */
#include "content/art/Civilians.h"

#include "content/art/Palette.h"
#include "content/art/PersonModel.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/StaticObjects.h"
#include "kits/minimap/MinimapMarker.h"

namespace hs::art {

using Palette::kHair;
using Palette::kShirts;
using Palette::kSkins;

const std::vector<CivilianPace>& CivilianPaces() {
  static const std::vector<CivilianPace> paces = {{"", 6.0f}, {"Fast", 7.5f}, {"Faster", 9.0f}};
  return paces;
}

const std::vector<CivilianLook>& MaleLooks() {
  // Order of values: gender, skin, hair, top, bottom, shoes, long hair, skirt, cap, height.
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
  // Centred at half its height so that it stands on the origin: at height 1.03 it is 1.854 m tall
  // with its centre at 0.927.
  root.AddComponent<CapsuleCollider>(0.32f, 1.8f * h, Vec3(0, 0.9f * h, 0));

  const PersonParts parts = BuildPersonModel(root, look);
  // The animator gets the agent's speed, so a change to one needs the other to keep the stride in
  // step with the ground covered.
  parts.animator->runSpeed = speed;

  GameObject& ray = CreateGameObject("RaycastPos", &root.transform());
  // 0.45 ahead is beyond the capsule's 0.32 radius, so a ray going forward from here starts
  // outside the person's own capsule.
  ray.transform().SetLocalPosition({0, 1.1f * h, 0.45f});

  auto& agent = root.AddComponent<NavAgent>();
  agent.speed = speed;
  agent.acceleration = 25;
  agent.angularSpeed = 540;
  agent.radius = 0.35f;
  // Same height as the capsule, so navigation and physics agree on the person's size.
  agent.height = 1.8f * h;

  auto& marker = root.AddComponent<MinimapMarker>();
  marker.color =
      look.gender == Gender::Male ? Vec4(0.2f, 0.55f, 0.95f, 1) : Vec4(0.95f, 0.4f, 0.7f, 1);
  marker.size = 18;
  marker.SetEnabled(false);  // the street level enables it when the person is released
}

}  // namespace hs::art
