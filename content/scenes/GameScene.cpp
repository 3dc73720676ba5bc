// "m_game": the gameplay scene. It holds the cameras, the sun, the arena of the player's
// choice (the stadium, which also holds the seesaw, or the street), the hub, the effects the
// characters play, and the HUD with every panel the hub shows and hides. The hub's creation runs
// once the whole tree is built (objects built by a scene are awoken after it), so every panel it
// refers to exists by then.
#include "content/art/Arenas.h"
#include "content/art/ArtPrefabs.h"
#include "content/art/Seesaw.h"
#include "content/art/Teams.h"
#include "content/scenes/SceneBuilders.h"
#include "content/scenes/SceneUi.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/SeesawHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/Adscaller_Vantor.h"
#include "game/camera/CameraRotate.h"
#include "game/controls/VirtualJoystick.h"
#include "game/core/DatabaseManager.h"
#include "game/core/LevelCache.h"
#include "game/core/LevelLoader.h"
#include "game/play/AnimatorParameters.h"
#include "game/frontend/MenuNavigation.h"
#include "game/play/GameManager.h"
#include "game/play/ModeSetup.h"
#include "game/setups/AttackKeys.h"
#include "game/setups/ControlHints.h"
#include "game/setups/PauseKeys.h"
#include "game/setups/CameraFly.h"
#include "game/setups/CameraShakeHook.h"
#include "game/setups/LevelSetups.h"
#include "game/setups/MinimapCam.h"
#include "kits/camerashake/CameraShake.h"
#include "kits/followcamera/VehicleFollowCamera.h"
#include "kits/minimap/Minimap.h"
#include "kits/thirdperson/ThirdPersonCamera.h"
#include "kits/touchcontrols/OnScreenControls.h"

namespace hs::content {
namespace {
using namespace ui;

// Anchors are fractions of the parent, x to the right and y up. Offsets use the same directions,
// so {30, -30} at kTopLeft moves a box right and down, into its parent.
constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f},
    kBottom{0.5f, 0}, kBottomRight{1, 0}, kBottomLeft{0, 0};

// The record of the selected level; the hub reads only this one.
LevelRecord SelectedRecord() {
  const DatabaseManager* db = DatabaseManager::instance.Get();
  if (!db) return {};
  return LevelCache::Load(ContentRoot() / LevelLoader::kFolder)
      .Find(db->currentEnvironment, db->currentCharacterType, db->GetCurrentLevel());
}

// Calls a hub operation if the hub still exists when the button is pressed.
std::function<void()> Call(Ref<GameManager> gm, void (GameManager::*op)()) {
  // The lambda keeps its own handle and tests it at each press, so a press after the hub is
  // destroyed does nothing instead of calling through a dangling pointer.
  return [gm, op] {
    if (gm) (gm.Get()->*op)();
  };
}

// Carries the two camera objects from BuildWorld to BuildGame, which creates the hub only
// afterwards and then stores them in it. The scene owns the objects; these are plain pointers.
struct Cameras {
  GameObject* bull;
  GameObject* human;
};

// The bull camera chases the bull; a hit shakes it; a won level orbits it round the bull.
// Components that move it run in the order they were enabled: follow, then shake.
GameObject& BuildBullCamera() {
  GameObject& bullCamera = CreateGameObject("BullCamera");
  bullCamera.SetTag("MainCamera");
  bullCamera.transform().SetPosition({0, 7, -14});
  bullCamera.transform().LookAt({0, 1, 0});
  bullCamera.AddComponent<Camera>().fieldOfView = 55;
  VehicleFollowCamera& follow = bullCamera.AddComponent<VehicleFollowCamera>();
  // Close enough that a bull at the street's closed end still has the camera in the street.
  follow.distance = 6.5f;
  follow.height = 3.8f;
  follow.lookAhead = 4;
  follow.lookHeight = 1.2f;
  follow.speedDistance = 0.1f;
  follow.maxSpeedDistance = 2;
  // A bull turning on the spot stays seen from behind, not side-on.
  follow.maxHeadingLag = 10;
  bullCamera.AddComponent<CameraShake>();
  bullCamera.AddComponent<CameraShakeHook>();
  CameraRotate& orbit = bullCamera.AddComponent<CameraRotate>();
  orbit.isAutoRotate = true;
  orbit.averageDistance = orbit.desiredDistance = 9;
  orbit.yDeg = 18;
  orbit.SetEnabled(false);
  return bullCamera;
}

// The human camera orbits the runner, pulls in at walls, shakes at a hit and carries the
// stadium's intro fly (off until the level starts it).
GameObject& BuildHumanCamera() {
  GameObject& humanCamera = CreateGameObject("HumanCamera");
  humanCamera.transform().SetPosition({0, 3, -6});
  humanCamera.transform().LookAt({0, 1.5f, 0});
  humanCamera.AddComponent<Camera>().fieldOfView = 60;
  ThirdPersonCamera& follow = humanCamera.AddComponent<ThirdPersonCamera>();
  follow.distance = 5;
  follow.height = 1.7f;
  humanCamera.AddComponent<CameraShake>();
  humanCamera.AddComponent<CameraShakeHook>();
  humanCamera.AddComponent<CameraFly>().SetEnabled(false);
  humanCamera.SetActive(false);
  return humanCamera;
}

Cameras BuildWorld() {
  GameObject& bullCamera = BuildBullCamera();

  GameObject& humanCamera = BuildHumanCamera();

  GameObject& sun = CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  return {&bullCamera, &humanCamera};
}

// The arena the selection plays in. Only that one is built: the other would cost its
// navigation mesh and draw calls for nothing, and the hub only shows and hides roots.
void BuildArena(GameManager& gm) {
  const DatabaseManager* db = DatabaseManager::instance.Get();
  const Environment environment = db ? db->currentEnvironment : Environment::Stadium;
  if (environment == Environment::Street) {
    const art::StreetArena street = art::BuildStreetArena();
    gm.streetEnv = street.root;
    gm.finishLine = street.finishLine;
    return;
  }
  const art::StadiumArena stadium = art::BuildStadiumArena();
  gm.stadiumEnv = stadium.root;
  for (GameObject* gift : stadium.gifts) gm.gifts.emplace_back(gift);
  gm.endPointStadium = &art::BuildCheckpointMarker("EndPointStadium", &stadium.root->transform());
  if (environment == Environment::Seesaw) gm.seesawEnv = art::BuildSeesawArena().root;
}

// What one of the scene's particle effects looks like.
struct EffectLook {
  // The looks below are filled by position, so the order of these fields matters: two swapped
  // floats would still compile. GiftPS, for example, starts {4, 50, 0.3f, 0.9f}: speed 4, spread
  // 50, gravity 0.3, lifetime 0.9.
  float speed, spread, gravity, lifetime, size, endSize;
  Vec4 startColor, endColor;
};

// Sets only how the particles look and move. When and how many are emitted is left to the caller,
// which is where the bursts and the fireworks differ.
ParticleSystem& MakeEffect(const char* name, const EffectLook& look) {
  GameObject& o = CreateGameObject(name);
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.startSpeed = look.speed;
  ps.spreadAngle = look.spread;
  ps.gravity = look.gravity;
  ps.startLifetime = look.lifetime;
  ps.startSize = look.size;
  ps.endSize = look.endSize;
  ps.startColor = look.startColor;
  ps.endColor = look.endColor;
  return ps;
}

// A one-off burst that its user moves to where it happens and plays.
GameObject& MakeBurst(const char* name, int count, const EffectLook& look) {
  ParticleSystem& ps = MakeEffect(name, look);
  // Without this the burst would go off as the scene opens, before anything has moved it into
  // place.
  ps.playOnAwake = false;
  ps.loop = false;
  // With no steady emission, all particles come from the burst, and the run lasts half a
  // particle's lifetime: 0.3 for BullHitPS (lifetime 0.6) and 0.45 for GiftPS (lifetime 0.9).
  ps.duration = look.lifetime / 2;
  ps.emissionRate = 0;
  ps.burstCount = count;
  return ps.gameObject();
}

// The effects the characters move and play, and the celebration's fireworks.
void BuildEffects(GameManager& gm) {
  // Dust and splinters where the bull's head strikes.
  gm.bullHitPS = &MakeBurst(
      "BullHitPS", 28,
      {5, 70, 0.5f, 0.6f, 0.35f, 0.05f, {0.95f, 0.85f, 0.65f, 1}, {0.75f, 0.62f, 0.45f, 0}});
  gm.giftPS = &MakeBurst(
      "GiftPS", 36, {4, 50, 0.3f, 0.9f, 0.25f, 0.05f, {1, 0.85f, 0.25f, 1}, {1, 0.4f, 0.8f, 0}});

  // Shown under the bull camera at a celebration. The root stands far below and ahead of the
  // camera; the shells burst up in the top half of its view, nearer than the street's fronts
  // across the road, large enough to read on a laptop screen.
  GameObject& fireworks = CreateGameObject("Fireworks");
  fireworks.SetActive(false);
  struct Shell {
    Vec3 at;  // from the root
    float cycle;
    Vec4 colour;
  };
  constexpr Shell kShells[] = {
      {{-4.5f, 23.2f, -10}, 1.3f, {1, 0.85f, 0.3f, 1}},
      {{4, 23.8f, -9}, 1.55f, {1, 0.3f, 0.45f, 1}},
      {{0.5f, 24.2f, -7}, 1.8f, {0.45f, 0.8f, 1, 1}},
      {{-1.5f, 22.2f, -9}, 2.05f, {0.6f, 1, 0.4f, 1}},
      {{2.5f, 22, -11}, 1.15f, {1, 0.55f, 1, 1}},
  };
  for (const Shell& s : kShells) {
    ParticleSystem& shell = MakeEffect("Shell", {9, 180, 0.2f, 1.4f, 0.32f, 0.12f, s.colour,
                                                 {s.colour.r, s.colour.g, s.colour.b, 0}});
    shell.transform().SetParent(&fireworks.transform(), false);
    shell.transform().SetLocalPosition(s.at);
    shell.duration = s.cycle;
    shell.emissionRate = 0;
    shell.burstCount = 90;
    shell.maxParticles = 200;
    shell.drag = 1.5f;
    shell.randomness = 0.2f;
  }
  gm.fireworks = &fireworks;
}

// Every HUD object the hub refers to, filled while the HUD is built.
struct Hud {
  // The plain pointer is for filling the hub's fields while the scene is being built. The Ref is
  // what button callbacks copy, since they run long after this struct has gone out of scope.
  GameManager* gm;
  Ref<GameManager> ref;
};

void BuildGameplayPanel(RectTransform& root, Hud& h) {
  GameManager& gm = *h.gm;
  RectTransform& panel = MakeLayer("GameplayPanel", root);
  gm.gameplayPanel = &panel.gameObject();

  RectTransform& coins = MakeBox("CoinsBox", panel, kTopLeft, {340, 84}, {30, -30}, Palette::kPill);
  MakeBox("CoinIcon", coins, {0, 0.5f}, {52, 52}, {22, 0}, Palette::kGold);
  gm.coinsTextGameplay = &MakeLabel("CoinsText", coins, {1, 0.5f}, {240, 84}, {-20, 0}, "000",
                                    Size::kBody, TextAnchor::MiddleRight, Palette::kGold, true);
  RectTransform& cash = MakeBox("CashBox", panel, kTopLeft, {340, 84}, {30, -130}, Palette::kPill);
  MakeBox("CashIcon", cash, {0, 0.5f}, {52, 52}, {22, 0}, Palette::kCashGreen);
  gm.cashTextGameplay = &MakeLabel("CashText", cash, {1, 0.5f}, {240, 84}, {-20, 0}, "000",
                                   Size::kBody, TextAnchor::MiddleRight, Palette::kCashGreen, true);
  Text& coinPop = MakeLabel("CoinPickPopup", panel, kTopLeft, {160, 70}, {390, -36}, "+100",
                            Size::kBody, TextAnchor::MiddleLeft, Palette::kGold, true);
  gm.coinAnimator = &coinPop.gameObject();
  coinPop.gameObject().SetActive(false);
  Text& cashPop = MakeLabel("CashPickPopup", panel, kTopLeft, {160, 70}, {390, -136}, "+100",
                            Size::kBody, TextAnchor::MiddleLeft, Palette::kCashGreen, true);
  gm.cashAnimator = &cashPop.gameObject();
  cashPop.gameObject().SetActive(false);

  // Timed set-ups show the timer box; it starts hidden as the untimed ones need it.
  RectTransform& timerBox = MakeBox("TimerBox", panel, kTop, {300, 100}, {0, -24}, Palette::kPill);
  Text& timer = MakeLabel("TimerText", timerBox, kCentre, {280, 100}, {0, 0}, "0 : 00",
                          Size::kHeading, TextAnchor::MiddleCenter, Palette::kText, true);
  gm.timerText = &timer;
  AnimatorParameters& timerParams = timer.gameObject().AddComponent<AnimatorParameters>();
  timerParams.TintWhileSet("state", Ref<Graphic>(&timer), Palette::kAlarm);
  gm.timerAnimator = &timerParams;
  timerBox.gameObject().SetActive(false);

  RectTransform& killsBox =
      MakeBox("KillsBox", panel, kTopRight, {480, 100}, {-170, -24}, Palette::kPill);
  MakeLabel("KillsCaption", killsBox, {0, 0.5f}, {130, 100}, {20, 0}, "HITS", Size::kSmall,
            TextAnchor::MiddleLeft, Palette::kTextSoft, true);
  gm.killsText = &MakeLabel("KillsText", killsBox, {1, 0.5f}, {320, 100}, {-20, 0}, "0     0",
                            Size::kHeading, TextAnchor::MiddleRight, Palette::kText, true);
  killsBox.gameObject().SetActive(false);

  RectTransform& infoBox = MakeBox("InfoBox", panel, kTop, {900, 90}, {0, -150}, Palette::kPill);
  gm.infoText = &MakeLabel("InfoText", infoBox, kCentre, {880, 90}, {0, 0}, "", Size::kBody,
                           TextAnchor::MiddleCenter, Palette::kGold, true);
  infoBox.gameObject().SetActive(false);

  MakeButton("PauseButton", panel, kTopRight, {110, 110}, {-30, -20}, "II",
             Call(h.ref, &GameManager::Pause), Palette::kButtonQuiet, Size::kHeading);
  BuildSeesawControls(panel);
  panel.gameObject().SetActive(false);
}

// Below the kills box in the top right corner, under every modal panel built after it.
void BuildMinimap(RectTransform& root, Hud& h) {
  GameObject& cameraObject = CreateGameObject("MinimapCamera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  cameraObject.transform().SetEulerAngles({90, 0, 0});
  cameraObject.AddComponent<MinimapCam>();
  cameraObject.SetActive(false);

  RectTransform& layer = MakeLayer("Minimap", root);
  Minimap& map = layer.gameObject().AddComponent<Minimap>();
  map.camera = &camera;
  map.corner = MinimapCorner::TopRight;
  map.size = 300;
  map.margin = {30, 150};
  map.range = 45;
  map.height = MinimapCam::kHeight;
  map.moveCamera = false;  // MinimapCam holds it over the level's character
  layer.gameObject().SetActive(false);
  h.gm->minimap = &layer.gameObject();
  h.gm->minimapCam = &cameraObject;
}

// The human's touch canvas: the stick bottom left, the look-drag area over the right of the
// screen (below the HUD's top row), Sprint and Jump bottom right over it, and the stamina bar
// at the top.
void BuildHumanControls(RectTransform& root, Hud& h) {
  GameManager& gm = *h.gm;
  RectTransform& human = MakeLayer("HumanTouchCanvas", root);

  RectTransform& look = MakeBox("LookArea", human, kBottomRight, {1100, 820}, {0, 0}, {1, 1, 1, 0});
  look.gameObject().AddComponent<TouchLookArea>();

  RectTransform& stick = MakeBox("Stick", human, kBottomLeft, {380, 380}, {70, 90}, {1, 1, 1, 1});
  stick.gameObject().GetComponent<UiImage>()->sprite = DiscSprite(0x0d0f1aa0u);
  RectTransform& knob = MakeBox("Knob", stick, kCentre, {160, 160}, {0, 0}, {1, 1, 1, 1});
  UiImage& knobImage = *knob.gameObject().GetComponent<UiImage>();
  knobImage.sprite = DiscSprite(0xf2f2f2e6u);
  knobImage.raycastTarget = false;
  stick.gameObject().AddComponent<TouchStick>();

  auto holdButton = [&](const char* name, Vec2 offset, Vec2 size, const char* caption, Vec4 color) {
    RectTransform& box = MakeBox(name, human, kBottomRight, size, offset, color);
    box.gameObject().GetComponent<UiImage>()->sprite = DiscSprite(0xffffffffu);
    MakeLabel("Caption", box, kCentre, size, {0, 0}, caption, Size::kBody,
              TextAnchor::MiddleCenter, Palette::kText, true);
    return &box.gameObject().AddComponent<TouchButton>();
  };
  holdButton("JumpButton", {-70, 90}, {240, 240}, "JUMP", Palette::kButton)->key = Key::Space;
  holdButton("SprintButton", {-340, 70}, {200, 200}, "SPRINT", Palette::kGold)->buttonName =
      "Sprint";

  // At the top, where the human levels show no timer: the banner ad takes the bottom edge.
  RectTransform& sprintBack = MakeBox("SprintBar", human, kTop, {520, 28}, {0, -48}, Palette::kPill);
  sprintBack.gameObject().GetComponent<UiImage>()->raycastTarget = false;
  RectTransform& sprintFill = CreateUiObject("SprintFill", sprintBack);
  sprintFill.StretchToParent(4);
  UiImage& fill = sprintFill.gameObject().AddComponent<UiImage>();
  fill.color = Palette::kCashGreen;
  fill.type = UiImage::Type::Filled;
  fill.raycastTarget = false;
  gm.sprintFillBar = &fill;
  gm.humanTouchCanvas = &human.gameObject();
  human.gameObject().SetActive(false);
}

void BuildControls(RectTransform& root, Hud& h) {
  GameManager& gm = *h.gm;
  RectTransform& bull = MakeLayer("BullControlsPanel", root);
  // The stick reads from its lower-left corner, so the knob rests at the background's centre.
  RectTransform& stick = MakeBox("Joystick", bull, kBottomLeft, {380, 380}, {70, 60}, {1, 1, 1, 1});
  UiImage& stickImage = *stick.gameObject().GetComponent<UiImage>();
  stickImage.sprite = DiscSprite(0x0d0f1aa0u);
  RectTransform& knob = MakeBox("Knob", stick, kCentre, {160, 160}, {0, 0}, {1, 1, 1, 1});
  UiImage& knobImage = *knob.gameObject().GetComponent<UiImage>();
  knobImage.sprite = DiscSprite(0xf2f2f2e6u);
  knobImage.raycastTarget = false;
  stick.gameObject().AddComponent<VirtualJoystick>();
  Button& attack = MakeButton("AttackButton", bull, kBottomRight, {260, 260}, {-70, 70}, "ATTACK",
                              Call(h.ref, &GameManager::Attack), Palette::kAlarm, Size::kBody);
  attack.gameObject().GetComponent<UiImage>()->sprite = DiscSprite(0xffffffffu);
  attack.gameObject().AddComponent<AttackKeys>();
  gm.bullControlsPanel = &bull.gameObject();
  bull.gameObject().SetActive(false);

  BuildHumanControls(root, h);

  // Over the play panel and both control sets, under the instruction, pause and end panels:
  // while another view plays, a press on the controls reaches nothing.
  RectTransform& blocker = MakeLayer("DisableInputPanel", root);
  blocker.gameObject().AddComponent<UiImage>().color = {0, 0, 0, 0};
  gm.disableInputPanel = &blocker.gameObject();
  BuildFollowViewCaption(blocker);
  blocker.gameObject().SetActive(false);
}

void BuildInstructions(RectTransform& root, Hud& h) {
  GameManager& gm = *h.gm;
  RectTransform& panel = MakeModal("InstructionsPanel", root, {1200, 600}, "MISSION");
  RectTransform& card = CardOf(panel);
  gm.instructionText = &MakeLabel("InstructionText", card, kCentre, {1080, 220}, {0, 50}, "",
                                  Size::kHeading, TextAnchor::MiddleCenter, Palette::kText, true);
  MakeLabel("ControlHintText", card, kCentre, {1140, 60}, {0, -100}, "", Size::kSmall,
            TextAnchor::MiddleCenter, Palette::kTextSoft, false)
      .gameObject()
      .AddComponent<ControlHints>();
  MakeButton("PlayButton", card, kBottom, {380, 120}, {0, 40}, "PLAY",
             Call(h.ref, &GameManager::StartGame), Palette::kButton, Size::kHeading);
  gm.instructionsPanel = &panel.gameObject();
  panel.gameObject().SetActive(false);

  Button& skip = MakeButton("SkipButton", root, kBottomRight, {260, 100}, {-40, 40}, "SKIP >>",
                            Call(h.ref, &GameManager::SkipCameraFly), Palette::kButtonQuiet);
  gm.skipButtonStadiumPlayer = &skip.gameObject();
  skip.gameObject().SetActive(false);
}

// The three buttons are 110 high and 130 apart (90, -40, -170), which leaves gaps of 20. A fourth
// one would need a taller card or new spacing.
void BuildPause(RectTransform& root, Hud& h) {
  RectTransform& panel = MakeModal("PausePanel", root, {820, 640}, "PAUSED");
  RectTransform& card = CardOf(panel);
  MakeButton("ResumeButton", card, kCentre, {520, 110}, {0, 90}, "RESUME",
             Call(h.ref, &GameManager::Resume));
  MakeButton("RestartButton", card, kCentre, {520, 110}, {0, -40}, "RESTART",
             Call(h.ref, &GameManager::Restart), Palette::kButtonQuiet);
  MakeButton("HomeButton", card, kCentre, {520, 110}, {0, -170}, "HOME",
             Call(h.ref, &GameManager::Home), Palette::kButtonQuiet);
  h.gm->pausePanel = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

// A line of the end-of-level cards, placed by its distance below the card's top. The header fills
// the first 120, so y has to be below -120; the completed card starts at -160, 40 under it.
Text& EndLabel(const std::string& name, RectTransform& card, float y, Vec4 color) {
  return MakeLabel(name, card, kTop, {900, 64}, {0, y}, "", Size::kBody, TextAnchor::MiddleCenter,
                   color, true);
}

void BuildMissionComplete(RectTransform& root, Hud& h) {
  GameManager& gm = *h.gm;
  RectTransform& panel = MakeModal("MissionCompletePanel", root, {1160, 860}, "MISSION COMPLETE");
  RectTransform& card = CardOf(panel);
  gm.coinsEarnedTextGameComplete = &EndLabel("CoinsEarnedText", card, -160, Palette::kGold);
  gm.cashEarnedTextGameComplete = &EndLabel("CashEarnedText", card, -236, Palette::kCashGreen);
  gm.totalCoinsGameComplete = &EndLabel("TotalCoinsText", card, -330, Palette::kText);
  gm.totalCashTextGameComplete = &EndLabel("TotalCashText", card, -406, Palette::kText);

  // The buttons come in once the counting is over (the panel's "flag").
  RectTransform& buttons = MakeLayer("Buttons", card);
  MakeButton("HomeButton", buttons, kBottom, {300, 110}, {-340, 150}, "HOME",
             Call(h.ref, &GameManager::Home), Palette::kButtonQuiet);
  MakeButton("RestartButton", buttons, kBottom, {300, 110}, {0, 150}, "RESTART",
             Call(h.ref, &GameManager::Restart), Palette::kButtonQuiet);
  MakeButton("NextButton", buttons, kBottom, {300, 110}, {340, 150}, "NEXT",
             Call(h.ref, &GameManager::Next));
  Button& doubleReward =
      MakeButton("DoubleRewardButton", buttons, kBottom, {640, 100}, {0, 30}, "2X REWARD (VIDEO)",
                 Call(h.ref, &GameManager::DoubleReward), Palette::kGold, Size::kSmall);
  // The hub gets this button separately, so it can take the offer away while the other buttons
  // stay.
  gm.doubleRewardButton = &doubleReward.gameObject();
  AnimatorParameters& params = panel.gameObject().AddComponent<AnimatorParameters>();
  // The layer is not deactivated here; its visibility follows "flag" alone. The name has to match
  // the one set through missionCompleteAnimator, or the buttons would not follow the counting.
  params.ShowWhileTrue("flag", &buttons.gameObject());
  gm.missionCompleteAnimator = &params;
  gm.missionCompletePanel = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

// Has the same shape as the completed card, but with a reason line for the hub to fill. There is
// no "flag" here, so Home and Restart can be used as soon as the panel appears.
void BuildMissionFail(RectTransform& root, Hud& h) {
  GameManager& gm = *h.gm;
  RectTransform& panel =
      MakeModal("MissionFailPanel", root, {1060, 720}, "MISSION FAILED", Palette::kAlarm);
  RectTransform& card = CardOf(panel);
  gm.failReasonText = &MakeLabel("FailReasonText", card, kTop, {900, 90}, {0, -150}, "",
                                 Size::kHeading, TextAnchor::MiddleCenter, Palette::kText, true);
  gm.coinsTextGameover = &EndLabel("CoinsGameoverText", card, -270, Palette::kGold);
  gm.cashTextGameover = &EndLabel("CashGameoverText", card, -346, Palette::kCashGreen);
  MakeButton("HomeButton", card, kBottom, {340, 110}, {-200, 50}, "HOME",
             Call(h.ref, &GameManager::Home), Palette::kButtonQuiet);
  MakeButton("RestartButton", card, kBottom, {340, 110}, {200, 50}, "RESTART",
             Call(h.ref, &GameManager::Restart));
  gm.missionFailPanel = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

void BuildAddTime(RectTransform& root, Hud& h) {
  RectTransform& panel = MakeModal("AddTimePanel", root, {1000, 580}, "TIME'S UP!");
  RectTransform& card = CardOf(panel);
  // The 30 seconds here and on the button are only wording. The time really added is decided in
  // the hub's AddTimeWithVideo, so a change of amount has to be made in both places.
  MakeLabel("Offer", card, kCentre, {900, 140}, {0, 50}, "Watch a video to get 30 more seconds",
            Size::kBody, TextAnchor::MiddleCenter, Palette::kText, false);
  MakeButton("AddTimeButton", card, kBottom, {400, 110}, {-220, 50}, "+30 SECONDS",
             Call(h.ref, &GameManager::AddTimeWithVideo));
  MakeButton("CancelButton", card, kBottom, {400, 110}, {220, 50}, "NO THANKS",
             Call(h.ref, &GameManager::CancelAddTime), Palette::kButtonQuiet);
  h.gm->addTimePanel = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

void BuildRateUs(RectTransform& root, Hud& h) {
  GameManager& gm = *h.gm;
  RectTransform& panel = MakeModal("RateUsPanel", root, {1060, 660}, "ENJOYING HORNSTORM?");
  RectTransform& card = CardOf(panel);
  MakeLabel("Ask", card, kTop, {900, 70}, {0, -150}, "Tap the stars to rate us", Size::kBody,
            TextAnchor::MiddleCenter, Palette::kTextSoft, false);
  // Both sprites are kept in the hub so that it can recolour the row after a tap by swapping
  // images; nothing here changes a star once it is built.
  gm.yellowStar = StarSprite(0xffd23cffu);
  gm.grayStar = StarSprite(0x6b7288ffu);
  // Counting from 1 makes i the rating itself. The offset (i - 3) * 160 centres the row: star 1 at
  // -320, star 3 at 0, star 5 at 320, with 30 between stars 130 wide.
  for (int i = 1; i <= 5; ++i) {
    RectTransform& star = MakeBox("Star" + std::to_string(i), card, kCentre, {130, 130},
                                  {static_cast<float>(i - 3) * 160, 10}, {1, 1, 1, 1});
    UiImage& image = *star.gameObject().GetComponent<UiImage>();
    image.sprite = gm.grayStar;
    // The order of insertion matters: the star for rating i ends up at index i - 1.
    gm.starsImage.push_back(&image);
    Button& button = star.gameObject().AddComponent<Button>();
    // Call only fits operations without arguments, so this lambda does the same check itself. It
    // copies i; a reference to the loop variable would dangle by the time of a tap.
    button.onClick.AddListener([ref = h.ref, i] {
      if (ref) ref->RateStars(i);
    });
  }
  Button& rateNow = MakeButton("RateNowButton", card, kBottom, {400, 110}, {-220, 50}, "RATE NOW",
                               Call(h.ref, &GameManager::RateNow));
  // Cannot be pressed until the hub turns it on through rateNowButton.
  rateNow.interactable = false;
  gm.rateNowButton = &rateNow;
  MakeButton("LaterButton", card, kBottom, {400, 110}, {220, 50}, "LATER",
             Call(h.ref, &GameManager::RateLater), Palette::kButtonQuiet);
  gm.rateUsPanel = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

void BuildEnergy(RectTransform& root, Hud& h) {
  GameManager& gm = *h.gm;
  RectTransform& panel = MakeModal("EnergyBarPanel", root, {1260, 680}, "ENERGY");
  RectTransform& card = CardOf(panel);
  gm.energyBarUp = SolidSprite(0x5ee65effu);
  gm.energyBarDown = SolidSprite(0x3a4050ffu);
  RectTransform& bar = CreateUiObject("EnergyBar", card);
  bar.Place(kCentre, {1000, 70}, {0, 120});
  // Ten cells of 88 at steps of 100 fill the 1000 wide bar: the first covers 8 to 96, the last 908
  // to 996. The names run from Energy0 to Energy9, and each cell starts with the "down" sprite.
  for (int i = 0; i < 10; ++i) {
    RectTransform& cell = MakeBox("Energy" + std::to_string(i), bar, {0, 0.5f}, {88, 64},
                                  {8 + static_cast<float>(i) * 100, 0}, {1, 1, 1, 1});
    cell.gameObject().GetComponent<UiImage>()->sprite = gm.energyBarDown;
  }
  // The hub receives only the bar, so the cells are reached as its children. Their order and
  // number are part of that arrangement.
  gm.energyBar = &bar.gameObject();
  gm.energyText = &MakeLabel("EnergyText", card, kCentre, {1000, 70}, {0, 20}, "", Size::kBody,
                             TextAnchor::MiddleCenter, Palette::kTextSoft, false);
  // "+1" and "+4" occupy the same spot, so they would overlap if both were active at once. Both
  // start hidden.
  Text& plusOne = MakeLabel("EnergyAnim1", card, kCentre, {200, 80}, {0, 200}, "+1", Size::kHeading,
                            TextAnchor::MiddleCenter, Palette::kCashGreen, true);
  gm.energyAnim1 = &plusOne.gameObject();
  plusOne.gameObject().SetActive(false);
  Text& plusFour = MakeLabel("EnergyAnim4", card, kCentre, {200, 80}, {0, 200}, "+4",
                             Size::kHeading, TextAnchor::MiddleCenter, Palette::kCashGreen, true);
  gm.energyAnim4 = &plusFour.gameObject();
  plusFour.gameObject().SetActive(false);

  // The price and the amounts in these two captions are text only; the hub's operations decide
  // what is really charged and given.
  MakeButton("EnergyWithCashButton", card, kBottom, {380, 110}, {-400, 50}, "+1 FOR 100 CASH",
             Call(h.ref, &GameManager::EnergyWithCash), Palette::kButton, Size::kSmall);
  MakeButton("EnergyWithVideoButton", card, kBottom, {380, 110}, {0, 50}, "+4 (VIDEO)",
             Call(h.ref, &GameManager::EnergyWithVideo), Palette::kGold, Size::kSmall);
  // Closing needs nothing from the hub, so the button hides the panel directly. It holds a Ref to
  // the panel's object and checks it when pressed.
  MakeButton(
      "CloseButton", card, kBottom, {300, 110}, {400, 50}, "CLOSE",
      [panelObject = Ref<GameObject>(&panel.gameObject())] {
        if (panelObject) panelObject->SetActive(false);
      },
      Palette::kButtonQuiet, Size::kSmall);
  gm.energyBarPanel = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

void BuildGame(Scene&) {
  const Cameras cameras = BuildWorld();

  GameObject& hub = CreateGameObject("GameManager");
  GameManager& gm = hub.AddComponent<GameManager>();
  gm.levelRecord = SelectedRecord();
  gm.bullCamera = cameras.bull;
  gm.humanCamera = cameras.human;
  for (size_t i = 0; i < art::BullLooks().size(); ++i) {
    gm.bullTemplates.push_back(art::PlayerBullName(static_cast<int>(i)));
  }
  for (size_t i = 0; i < art::TeamLooks().size(); ++i) {
    gm.playersTemplates.push_back(art::TeamPlayerName(static_cast<int>(i)));
  }
  gm.nachneyWaliAwam = art::kCelebratingCrowd;
  BuildArena(gm);
  BuildEffects(gm);

  Canvas& canvas = MakeCanvas("GameCanvas");
  // The HUD is laid out for 16:9; on a squarer or a portrait window it keeps that layout
  // whole and gains room instead of squeezing boxes into one another.
  canvas.scaleMode = Canvas::ScaleMode::Expand;
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  Hud h{&gm, Ref<GameManager>(&gm)};
  BuildGameplayPanel(root, h);
  BuildMinimap(root, h);
  BuildControls(root, h);
  BuildInstructions(root, h);
  BuildPause(root, h);
  BuildMissionComplete(root, h);
  BuildMissionFail(root, h);
  BuildAddTime(root, h);
  BuildRateUs(root, h);
  BuildEnergy(root, h);
  canvas.gameObject().AddComponent<PauseKeys>();
  // Keys and a pad work the level's dialogs; while none is up they belong to the play. Esc on
  // the pause panel is PauseKeys'.
  MenuNavigation& nav = canvas.gameObject().AddComponent<MenuNavigation>();
  nav.onlyOverLayers = true;
  nav.layers = {{gm.addTimePanel, {}},         {gm.rateUsPanel, {}},
                {gm.energyBarPanel, {}},       {gm.missionCompletePanel, {}},
                {gm.missionFailPanel, {}},     {gm.pausePanel, {}},
                {gm.instructionsPanel, {}}};
  nav.focusRing = &MakeFocusRing(root);

  // The end-of-level ads: enabled in the frame that leaves the level, so the caller takes
  // itself into the kept scene to hear the connection check's answer.
  GameObject& adsCaller = CreateGameObject("AdsCallerEnd");
  adsCaller.SetActive(false);
  Adscaller_Vantor& endAds = adsCaller.AddComponent<Adscaller_Vantor>();
  endAds.adLocation = AdLocation::Video;
  endAds.surviveSceneLoad = true;
  gm.adsCallerEnd = &adsCaller;
}

}  // namespace

void RegisterGameScene() {
  // The level files name the characters' templates, so these come first.
  art::RegisterArtPrefabs();
  RegisterLevelSetups();
  SceneManager::Register(kGameScene, BuildGame);
}

}  // namespace hs::content
