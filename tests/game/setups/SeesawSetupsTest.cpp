// The seesaw's two levels through the real gameplay scene: the set piece and its riders held
// by IK, the bull's strikes, the partner's flight and the follow view, the plank controls, the
// tutorial pause and the computer bull's tour.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "content/art/Seesaw.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/SdlEvents.h"
#include "game/actors/AnimatorIK.h"
#include "game/actors/SeesawTour.h"
#include "game/ads/PrimaryAds_Vantor.h"
#include "game/play/SeesawHandler.h"
#include "game/setups/SeesawControls.h"
#include "game/setups/SeesawSetups.h"
#include "game/setups/SetupSteps.h"
#include "kits/followcamera/VehicleFollowCamera.h"
#include "tests/game/setups/BullLevelTest.h"
#include "tests/game/setups/LevelWindow.h"
#include "tests/support/PictureStats.h"

namespace hs::test {
namespace {

class SeesawLevelTest : public BullLevelTest {
 protected:
  static SeesawHandler& set() { return *SeesawHandler::instance; }
  static AnimatorIK& rider(int i) {
    return *set().players[static_cast<size_t>(i)]->GetComponent<AnimatorIK>();
  }
  static SeesawPlayerSetup& seesaw() { return *SeesawPlayerSetup::Of(gm()); }
  static GameObject& button(int i) { return *seesaw().seesawButtons()[static_cast<size_t>(i)]; }

  // Every hand and foot of rider i on its marker.
  static float WorstGrip(int i) {
    AnimatorIK& r = rider(i);
    const Animator& a = *r.animator;
    float worst = 0;
    const Ref<GameObject> markers[] = {r.leftFoot, r.rightFoot, r.leftHand, r.rightHand};
    for (int g = 0; g < kIKGoalCount; ++g) {
      const Vec3 end = a.ikLimbs[static_cast<size_t>(g)].end->transform().position();
      worst = std::max(worst, glm::distance(end, markers[g]->transform().position()));
    }
    return worst;
  }

  // Puts the bull just off rider i's end of the plank, facing it, and drives it in.
  bool RamRider(int i, float seconds = 3) {
    const Vec3 seat = art::SeesawLayout::SeatPosition(i);
    const Vec3 from = Vec3(seat.x, 0, seat.z) + Vec3(0, 0, -5);
    gm().bullObj->transform().SetPositionAndRotation(from, Quat(1, 0, 0, 0));
    bull().targetRotation = Quat(1, 0, 0, 0);
    const int before = gm().killsCounter;
    for (float t = 0; t < seconds; t += world.frameTime) {
      SteerTowards({seat.x, 0, seat.z});
      if (gm().killsCounter > before) break;
    }
    ReleaseStick();
    return gm().killsCounter > before;
  }

  void PressButton(int i) {
    const Rect r = button(i).GetComponent<RectTransform>()->ScreenRect();
    UiSystem::Get().PointerDown(kPointer, {r.x + r.width / 2, r.y + r.height / 2});
  }
  void ReleaseButton() { UiSystem::Get().PointerUp(kPointer, {0, 0}); }
  static constexpr int kPointer = 77;
};

// --- the bull side ---------------------------------------------------------------------------

TEST_F(SeesawLevelTest, TheFirstBullLevelShowsOnePlankItsRidersHoldingOnAndTheArrow) {
  EnterBull(Environment::Seesaw, 0);
  EXPECT_TRUE(Shown(gm().stadiumEnv));
  EXPECT_TRUE(Shown(gm().seesawEnv));
  EXPECT_TRUE(Shown(set().rotaotrs[0]));
  for (int k = 1; k < 4; ++k) EXPECT_FALSE(Shown(set().rotaotrs[static_cast<size_t>(k)])) << k;
  EXPECT_TRUE(Shown(rider(0).arrow)) << "the first level points at the first rider";
  EXPECT_FALSE(Shown(rider(1).arrow));
  EXPECT_FALSE(Shown(set().texts[0]));
  EXPECT_FALSE(Shown(set().texts[1]));
  EXPECT_EQ(TextOf(gm().killsText), "0     2");
  world.RunSeconds(2.5f);
  EXPECT_EQ(TextOf(gm().instructionText), SeesawBullSetup::kInstruction);

  // The planks tip through their animation on this side; the riders keep hold while it moves.
  Animator& lever = *set().rotatorAnimators[0];
  EXPECT_TRUE(lever.enabled());
  lever.SetInteger("state", 1);
  float worst = 0;
  for (int f = 0; f < 60; ++f) {
    world.RunFrames(1);
    worst = std::max({worst, WorstGrip(0), WorstGrip(1)});
  }
  EXPECT_NEAR(lever.leverAngle(), -15, 0.5f) << "state 1 tips the B end down";
  EXPECT_LT(worst, 0.01f) << "hands and feet stay on the plank's grips and pegs";
  EXPECT_LT(rider(1).transform().position().y, rider(0).transform().position().y);
}

TEST_F(SeesawLevelTest, AStruckRiderFallsFlatAndCountsOnceHoweverOftenItIsHitAgain) {
  EnterBull(Environment::Seesaw, 0);
  Play();
  ASSERT_TRUE(RamRider(0));
  EXPECT_EQ(gm().killsCounter, 1);
  EXPECT_TRUE(rider(0).isDead);
  EXPECT_FALSE(rider(0).ikActive);
  world.RunSeconds(2);
  // Off the plank and lying on the sand: the whole figure, not just its top half.
  const Transform& figure = rider(0).animator->body->transform();
  EXPECT_EQ(rider(0).transform().parent(), nullptr);
  EXPECT_LT(rider(0).transform().position().y, 0.6f);
  EXPECT_LT(std::abs(glm::dot(figure.rotation() * kUp, kUp)), 0.35f) << "lying, not sitting";

  // Ramming the body again (the bull's head does reach it) never counts it a second time, so
  // one rider cannot win a two-rider level.
  const Vec3 body = rider(0).transform().position();
  gm().bullObj->transform().SetPositionAndRotation(body + Vec3(0, 0, -4), Quat(1, 0, 0, 0));
  bull().targetRotation = Quat(1, 0, 0, 0);
  for (int f = 0; f < 120; ++f) SteerTowards(body);
  ReleaseStick();
  world.RunSeconds(2);
  EXPECT_EQ(gm().killsCounter, 1);
  EXPECT_FALSE(gm().isGameOver());
  EXPECT_FALSE(rider(1).isFleeing()) << "on the first level the partner stays put";
}

TEST_F(SeesawLevelTest, OnLevelOneThePartnerFleesTheFollowViewShowsItAndPlayComesBack) {
  EnterBull(Environment::Seesaw, 1);
  Play();
  const int clockAtStart = gm().timeLeft;
  ASSERT_TRUE(RamRider(0));
  world.RunSeconds(1.7f);
  EXPECT_TRUE(rider(1).isFleeing()) << "1.5 s after the strike the partner runs";
  EXPECT_EQ(rider(1).transform().parent(), nullptr) << "off the plank";

  // Three seconds after the strike the camera goes to the runner, the clock stops and the
  // bull waits.
  world.RunUntil([&] { return gm().isFollowOtherPlayer; }, 3);
  ASSERT_TRUE(gm().isFollowOtherPlayer);
  EXPECT_FALSE(gm().canPlayTime);
  EXPECT_TRUE(Shown(gm().disableInputPanel));
  const Ref<GameObject> caption = SetupSteps::FindSceneObject("FollowCaption", "the test");
  EXPECT_TRUE(Shown(caption)) << "it says why nothing answers";
  EXPECT_FALSE(bull().enabled());
  EXPECT_TRUE(Shown(rider(1).arrow));
  const Vec3 frozenAt = rider(1).transform().position();
  const int clock = gm().timeLeft;

  // It ends by itself once the camera is there: clock, bull and runner all carry on. (The
  // chase camera takes over in the frame the view ends, so the stop is checked on the way.)
  float closest = 1e9f;
  world.RunUntil(
      [&] {
        if (!gm().isFollowOtherPlayer) return true;
        closest = std::min(closest, glm::distance(gm().bullCamera->transform().position(),
                                                  set().followPos1->transform().position()));
        return false;
      },
      SeesawBullSetup::kFollowMostSeconds + 1);
  ASSERT_FALSE(gm().isFollowOtherPlayer) << "nothing else would end the view";
  EXPECT_LT(closest, 0.1f) << "the camera got to the follow stop";
  EXPECT_EQ(gm().timeLeft, clock) << "the clock stood still during the view";
  EXPECT_TRUE(gm().canPlayTime);
  EXPECT_FALSE(Shown(gm().disableInputPanel));
  EXPECT_FALSE(Shown(caption));
  EXPECT_TRUE(bull().enabled());
  EXPECT_TRUE(gm().bullCamera->GetComponent<VehicleFollowCamera>()->enabled());
  EXPECT_LT(gm().timeLeft, clockAtStart);

  // Left alone, the runner gets away and the level is lost.
  world.RunUntil([&] { return gm().isGameOver(); }, 8);
  EXPECT_GT(glm::distance(rider(1).transform().position(), frozenAt), 3.0f);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(TextOf(gm().failReasonText), "Level Failed");
}

TEST(SeesawDraw, TheNextRiderIsNeverTheLastWhileThereIsAnotherAndTheOnlyOneOtherwise) {
  for (int previous = 0; previous < 2; ++previous) {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(SeesawHandler::DrawOther(2, previous), 1 - previous);
  }
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int drawn = SeesawHandler::DrawOther(6, 3);
    EXPECT_NE(drawn, 3);
    seen.insert(drawn);
  }
  EXPECT_EQ(seen.size(), 5u);
  // One rider (or none): that one, at once, where a redraw would never end.
  EXPECT_EQ(SeesawHandler::DrawOther(1, 0), 0);
  EXPECT_EQ(SeesawHandler::DrawOther(0, 0), 0);
}

// --- the human side --------------------------------------------------------------------------

TEST_F(SeesawLevelTest, AHeldControlTiltsItsPlankToTheStopAndTheOtherWayNeedsAFreshPress) {
  Enter(Environment::Seesaw, CharacterType::Player, 2);
  Play();
  ASSERT_TRUE(Shown(button(1)));
  EXPECT_EQ(TextOf(Ref<Text>(button(1).transform().GetChild(0)->gameObject().GetComponent<Text>())),
            "1B");
  const GameObject& plank = *set().rotaotrs[0];
  auto roll = [&] {
    const Vec3 x = plank.transform().localRotation() * kRight;
    return glm::degrees(std::atan2(x.y, x.x));
  };

  // Holding 1B lifts the B end one degree a physics step and stops at +15.
  PressButton(1);
  world.RunFrames(1);
  EXPECT_GE(seesaw().Angle(1), 1);
  world.RunSeconds(1);
  EXPECT_FLOAT_EQ(seesaw().Angle(1), 15);
  EXPECT_NEAR(roll(), 15, 1e-3f);
  ReleaseButton();
  world.RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(seesaw().Angle(1), 15) << "let go, it stays";

  // 1A turns it back: the press's own step brings it to 14, holding takes it to -15, where
  // it rests as -15 (not 345: the angle is kept, not read back from the turn).
  PressButton(0);
  EXPECT_FLOAT_EQ(seesaw().Angle(1), 14);
  world.RunSeconds(1);
  EXPECT_FLOAT_EQ(seesaw().Angle(1), -15);
  EXPECT_NEAR(roll(), -15, 1e-3f);
  ReleaseButton();
  EXPECT_FALSE(seesaw().IsHeld(1));

  // Key 1 holds the control of the rider whose end is down: now the B end's.
  Input::Get().InjectKey(Key::Digit1, true);
  world.RunSeconds(0.3f);
  EXPECT_GT(seesaw().Angle(1), -5);
  Input::Get().InjectKey(Key::Digit1, false);
  world.RunFrames(2);
  const float after = seesaw().Angle(1);
  world.RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(seesaw().Angle(1), after) << "released with the key";
  EXPECT_FLOAT_EQ(seesaw().Angle(2), 0) << "the other plank never moved";
}

// A pad plugged in: SDL's virtual joystick, found and opened by the input layer as a real one
// is (through SDL's controller events). Its A and B hold seesaws 1 and 2.
class VirtualPad {
 public:
  VirtualPad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      ADD_FAILURE() << SDL_GetError();
      return;
    }
    token_ = SdlEvents::Subscribe([](const SDL_Event& e) { Input::Get().HandleEvent(e); });
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ < 0) {
      ADD_FAILURE() << SDL_GetError();
      return;
    }
    joystick_ = SDL_JoystickOpen(index_);
    if (!joystick_) ADD_FAILURE() << SDL_GetError();
  }
  ~VirtualPad() {
    Unplug();
    if (token_) SdlEvents::Unsubscribe(token_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void Unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  void Set(SDL_GameControllerButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  bool open() const { return joystick_ != nullptr; }

 private:
  int token_ = 0;
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// With the banner along the bottom, the row of controls stands above it: every control in
// play takes a tap at its middle, none lies under the ad, and the row comes back down once the
// banner is hidden.
TEST_F(SeesawLevelTest, TheControlsStandAboveTheBannerWhileItShows) {
  store().SetString("AdsFill", "fill");
  Enter(Environment::Seesaw, CharacterType::Player, 2);
  PrimaryAds_Vantor& ads = *PrimaryAds_Vantor::Instance;
  auto banner = [&] { return ads.bannerView ? ads.bannerView->ScreenRect() : std::nullopt; };
  ASSERT_TRUE(world.RunUntil([&] { return banner().has_value(); }, 30)) << "no banner showed";
  Play();
  world.RunFrames(1);
  const Rect ad = *banner();
  int inPlay = 0;
  for (int i = 0; i < static_cast<int>(seesaw().seesawButtons().size()); ++i) {
    if (!Shown(button(i))) continue;
    ++inPlay;
    const Rect r = button(i).GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LE(r.y + r.height, ad.y) << "control " << i << " reaches under the banner";
    const GameObject* hit = UiSystem::Get().Raycast({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_TRUE(hit && (hit == &button(i) || hit->transform().parent() == &button(i).transform()))
        << "control " << i << " is covered at its middle by " << (hit ? hit->name() : "nothing");
    PressButton(i);
    world.RunFrames(1);
    EXPECT_TRUE(seesaw().IsHeld(SeesawPlayerSetup::SeesawOf(i))) << "control " << i << " missed its tap";
    ReleaseButton();
    world.RunFrames(1);
  }
  EXPECT_EQ(inPlay, 4);

  ads.HideBanner();
  world.RunFrames(1);
  const Rect down = button(2).GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(down.y + down.height, ad.y) << "the row stays lifted with no banner";
}

TEST_F(SeesawLevelTest, AGamepadsFaceButtonsHoldTheirSeesaws) {
  VirtualPad pad;
  ASSERT_TRUE(pad.open());
  Enter(Environment::Seesaw, CharacterType::Player, 2);
  Play();
  // Events are pumped each frame as the game's runtime does.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      SdlEvents::Pump();
      world.RunFrames(1);
    }
  };
  frames(2);
  ASSERT_EQ(Input::Get().gamepadCount(), 1) << "the pad was opened";

  // A holds seesaw 1 (level, so its A end's control: that end goes up), B seesaw 2.
  pad.Set(SDL_CONTROLLER_BUTTON_A, true);
  frames(20);
  EXPECT_LT(seesaw().Angle(1), -5);
  EXPECT_FLOAT_EQ(seesaw().Angle(2), 0);
  pad.Set(SDL_CONTROLLER_BUTTON_A, false);
  frames(2);
  const float after = seesaw().Angle(1);
  frames(10);
  EXPECT_FLOAT_EQ(seesaw().Angle(1), after) << "let go with the button";

  pad.Set(SDL_CONTROLLER_BUTTON_B, true);
  frames(20);
  EXPECT_LT(seesaw().Angle(2), -5);
  pad.Set(SDL_CONTROLLER_BUTTON_B, false);
  frames(2);
  EXPECT_FALSE(seesaw().IsHeld(2));
  pad.Unplug();
  frames(2);
  EXPECT_EQ(Input::Get().gamepadCount(), 0);
}

TEST_F(SeesawLevelTest, TheTutorialPausesOnTheHintUntilPlankOnesControlIsPressed) {
  Enter(Environment::Seesaw, CharacterType::Player, 0);
  Play();
  GameObject* bull = gm().aiBullsInLevel.at(0).Get();
  ASSERT_NE(bull, nullptr);
  ASSERT_TRUE(bull->GetComponent<SeesawTour>()->enabled());
  EXPECT_EQ(bull->GetComponent<SeesawTour>()->lastWaypoint, 0) << "the first level starts at rider 0";
  EXPECT_TRUE(button(0).GetComponent<SeesawPrompt>()->enabled());
  GameObject& hint = button(0).transform().GetChild(1)->gameObject();

  world.RunUntil([] { return Time::timeScale() == 0; }, 3);
  ASSERT_EQ(Time::timeScale(), 0) << "two seconds in, the tutorial pauses";
  EXPECT_TRUE(hint.activeInHierarchy());
  const Vec3 bullAt = bull->transform().position();
  world.RunFrames(30);
  EXPECT_EQ(bull->transform().position(), bullAt) << "nothing moves meanwhile";

  // Paused, a press still gives its one step; pressing 1A lifts the pause and the hint.
  PressButton(0);
  world.RunFrames(1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(hint.activeInHierarchy());
  EXPECT_LE(seesaw().Angle(1), -1);
  ReleaseButton();

  // The pause menu's pause is not the tutorial's: a plank key does not lift it.
  gm().Pause();
  Input::Get().InjectKey(Key::Digit1, true);
  world.RunFrames(2);
  Input::Get().InjectKey(Key::Digit1, false);
  world.RunFrames(1);
  EXPECT_EQ(Time::timeScale(), 0);
  gm().Resume();
}

TEST_F(SeesawLevelTest, TheBullStrikesARiderLeftDownAndTheLevelFailsThreeSecondsLater) {
  Enter(Environment::Seesaw, CharacterType::Player, 2);
  Play();
  GameObject& bull = *gm().aiBullsInLevel.at(0);
  SeesawTour& tour = *bull.GetComponent<SeesawTour>();
  const int first = tour.lastWaypoint;
  // Nobody touches a control: the first rider the bull reaches is struck.
  world.RunUntil([&] { return !gm().canControl; }, 10);
  ASSERT_FALSE(gm().canControl);
  EXPECT_TRUE(rider(first).isDead);
  EXPECT_FALSE(bull.GetComponent<NavAgent>()->enabled()) << "the bull stops at the strike";
  EXPECT_FALSE(gm().isGameOver());
  world.RunSeconds(3.1f);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(TextOf(gm().failReasonText), "Level Failed");
  EXPECT_EQ(gm().maxLevels, 0) << "not completed";
}

// --- in a window --------------------------------------------------------------------------

// The follow view drawn through a real window and GL context (SDL_VIDEODRIVER=offscreen): from
// its stop the camera sees the arena, the plank and the runner, a full picture. Set
// HS_LEVEL_SHOTS to a folder to keep it.
class SeesawPictures : public WithLevelWindow<SeesawLevelTest> {};

TEST_F(SeesawPictures, TheFollowViewIsAFullPictureOfTheRunner) {
  EnterBull(Environment::Seesaw, 1);
  Play();
  ASSERT_TRUE(RamRider(0));
  // Until the camera stands at the stop and looks its way (it moves faster than it turns).
  const Transform& stop = set().followPos1->transform();
  world.RunUntil(
      [&] {
        const Transform& c = gm().bullCamera->transform();
        return gm().isFollowOtherPlayer && glm::distance(c.position(), stop.position()) < 0.1f &&
               glm::dot(c.forward(), stop.forward()) > std::cos(glm::radians(1.0f));
      },
      8);
  ASSERT_TRUE(gm().isFollowOtherPlayer) << "the view ended before the camera was there";
  // The runner is in front of the camera, not behind it or off the side.
  const Transform& camera = gm().bullCamera->transform();
  const Vec3 toRunner = glm::normalize(rider(1).transform().position() - camera.position());
  EXPECT_GT(glm::dot(toRunner, camera.forward()), std::cos(glm::radians(30.0f)));
  ExpectAFullPicture(ShootPicture(world, shots_.path(), "seesaw-follow", "HS_LEVEL_SHOTS"), 960);
}

}  // namespace
}  // namespace hs::test
