// Pictures of the arenas through a real window and GL context (SDL_VIDEODRIVER=offscreen):
// each view must be a full picture, not a blank or a wash of one colour. Set
// HS_CONTENT_SHOTS to a folder to keep the pictures for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "content/art/ArenaLook.h"
#include "engine/core/Prefab.h"
#include "engine/draw/Image.h"
#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/content/art/ContentTest.h"
#include "tests/support/PictureStats.h"
#include "tests/support/TestWindow.h"

namespace hs::test {
namespace {

// Each test builds its picture in the same order: load an arena, add the sun and camera, set the
// sky, place the figures, then shoot. SetUp opens the window before any of it, so a GL context is
// there when the world draws.
class ArenaPictures : public ArenaTest {
 protected:
  void SetUp() override {
    window_ = OpenTestWindow(960, 540);
    ASSERT_TRUE(window_);
    Quality::Set(Quality::kHigh);
  }
  // The quality level is global, so it is put back here; otherwise the high setting would carry
  // over into later tests in the same process.
  void TearDown() override { Quality::Set(Quality::kDefault); }

  void AddSunAndCamera(Vec3 eye, Vec3 target) {
    GameObject& sun = CreateGameObject("Sun");
    sun.AddComponent<Light>();
    GameObject& cam = CreateGameObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition(eye);
    cam.transform().LookAt(target);
    cam.AddComponent<Camera>().fieldOfView = 55;
  }
  // `prefab` must name a registered prefab; the base fixture's constructor registers them. `yaw`
  // is in degrees: 0 faces +z, away from the cameras used here, and 180 faces back towards them.
  void Place(const std::string& prefab, Vec3 at, float yaw) {
    Instantiate(*Prefabs::Find(prefab), at, EulerDegrees({0, yaw, 0}));
  }

  Image Shoot(const std::string& name) {
    world.RunFrames(5);
    return ShootPicture(world, shots_.path(), name, "HS_CONTENT_SHOTS");
  }

  std::unique_ptr<Window> window_;
  TempDir shots_;
};

TEST_F(ArenaPictures, TheStadiumIsAFullPicture) {
  LoadArenas(true, false);
  AddSunAndCamera({0, 8, -26}, {0, 1.5f, 6});
  art::ApplySkyLook(art::StadiumSky());
  Place("Bull0", {0, 0, -16}, 0);
  // Five people 3 m apart, from x = -6 to x = 6. The variant counts 0, 1, 2, 3, 0, so the fifth
  // person repeats the first.
  for (int i = 0; i < 5; ++i)
    Place(art::CivilianName(Gender(i % 2), i % 4), {-6.0f + 3 * float(i), 0, -6}, 180);
  stadium.gifts[0]->SetActive(true);
  stadium.gifts[3]->SetActive(true);
  ExpectAFullPicture(Shoot("stadium"), 960);
}

TEST_F(ArenaPictures, TheStreetIsAFullPicture) {
  LoadArenas(false, true);
  const Vec3 o = art::Street::kStreetOrigin;
  AddSunAndCamera(o + Vec3(0, 6, -20), o + Vec3(0, 1.5f, 30));
  art::ApplySkyLook(art::StreetSky());
  Place("Bull2", o + Vec3(0, 0, -12), 0);
  for (int i = 0; i < 4; ++i)
    Place(art::CivilianName(Gender(i % 2), (i + 1) % 4, 1), art::Street::PathPoint(i, 1), 0);
  for (GameObject* g : street.gifts) g->SetActive(true);
  ExpectAFullPicture(Shoot("street"), 960);
}

TEST_F(ArenaPictures, TheBullsAndPeopleLineUpDistinctly) {
  LoadArenas(true, false);
  AddSunAndCamera({0, 3.2f, -12}, {0, 1.0f, 0});
  art::ApplySkyLook(art::StadiumSky());
  for (int i = 0; i < 9; ++i) Place(art::PlayerBullName(i), {-10.0f + 2.5f * float(i), 0, 2}, -90);
  // i / 4 splits the eight into two genders and i % 4 gives each the variants 0 to 3, so no
  // pairing repeats. They stand nearer the camera than the bulls.
  for (int i = 0; i < 8; ++i)
    Place(art::CivilianName(Gender(i / 4), i % 4), {-7.0f + 2.0f * float(i), 0, -3}, 180);
  ExpectAFullPicture(Shoot("lineup"), 960);
}

}  // namespace
}  // namespace hs::test
