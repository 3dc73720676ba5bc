#pragma once
// The hub of the gameplay scene "m_game": it turns the player's selection into one level,
// types the mission, runs the level timer, counts knock-downs, decides mission complete or
// mission fail, pays the reward, unlocks the next level and leaves through home, restart or
// next.
//
// One instance per loaded gameplay scene, published in `instance` at creation; characters,
// cameras and ad callbacks reach it there. Everything it holds ends with the scene.
//
// The hub is the front the rest of the game calls by name; where the level stands is its
// LevelSession (LevelSession.h), and what it pays and shows for money is its LevelRewards
// (LevelRewards.h).
//
// Creation (Awake), in order: screen kept awake, `instance`, time scale 1, the HUD checked;
// selection copied from the profile; balances shown; instruction panel shown and the gameplay
// music started; the arena built by the set-up of the arena and side (ModeSetup.h); one
// energy point spent; "IsInGame" = 1; the banner ad (skipped without an ad adapter);
// "level_start" reported.
//
// Panels, labels, cameras and arenas are scene data: the scene that holds the hub fills the
// fields before creation runs. The HUD's panels, labels and buttons are the GameHud the hub
// is made of (GameHud.h): they keep the names the rest of the game reaches them by
// (gm.addTimePanel), and creation checks them once, logging one error that names every
// piece left out. The hub skips what it would have done to a missing piece.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiImage.h"
#include "game/core/Enums.h"
#include "game/core/LevelSet.h"
#include "game/play/GameHud.h"
#include "game/play/LevelRewards.h"
#include "game/play/LevelSession.h"

namespace hs {

class AnimatorParameters;
class Button;
class DatabaseManager;
class ModeSetup;
class Text;

class GameManager : public Component, public GameHud {
 public:
  static inline Ref<GameManager> instance;

  // Fixed amounts of play.
  static constexpr int kCompletionCoins = 2000;
  static constexpr int kCompletionCash = 2000;
  static constexpr int kPickAmount = 100;
  static constexpr int kEnergyPrice = 100;  // cash for one energy point
  static constexpr int kVideoEnergy = 4;
  static constexpr int kExtraTime = 30;  // seconds

  // --- level state --------------------------------------------------------------------------
  int currentLevel = 0;
  int currentBull = 0;
  int currentPlayer = 0;
  CharacterType currentCharacterType = CharacterType::Player;
  Environment currentEnvironment = Environment::Stadium;
  int startCoins = 0;
  int killsCounter = 0;
  int timeLeft = 0;
  int maxLevels = 0;      // set by MissionComplete
  int lastSavedEnergyPoints = 0;
  std::string instructionString;
  bool canControl = true;
  bool canPlayTime = true;
  bool isPlayerSeesaw = false;
  bool isFollowOtherPlayer = false;
  RoutineHandle writeTextRoutine;
  RoutineHandle timerRoutine;

  // --- the level's record (scene data) ---------------------------------------------------------
  // The record of the selected level for the selected arena and side, given by the scene
  // (LevelSet::Find); empty when the level files have no such level.
  LevelRecord levelRecord;

  // --- objects the set-ups create or find -----------------------------------------------------
  Ref<GameObject> bullObj;
  Ref<GameObject> playerObj;
  std::vector<Ref<GameObject>> aiBullsInLevel;
  Ref<GameObject> otherPlayer;
  Ref<GameObject> currentTransform;

  // --- scene references besides the HUD ------------------------------------------------------
  Ref<GameObject> adsCallerEnd;  // enabling it runs the end-of-level ad call
  Ref<GameObject> endPointStadium;  // the stadium destination marker

  // What the set-ups build levels from. An arena the scene did not build stays empty.
  Ref<GameObject> stadiumEnv;  // arena roots; the seesaw set piece stands in the stadium
  Ref<GameObject> streetEnv;
  Ref<GameObject> seesawEnv;
  Ref<GameObject> finishLine;                // the street's, tagged "FailPoint"
  std::vector<Ref<GameObject>> gifts;        // the stadium's gift objects
  std::vector<PrefabName> bullTemplates;     // indexed by currentBull
  std::vector<PrefabName> playersTemplates;  // indexed by currentPlayer
  Ref<GameObject> fireworks;                 // the celebration effect
  PrefabName nachneyWaliAwam;                // the celebrating crowd
  Ref<GameObject> minimap;                   // the minimap overlay
  Ref<GameObject> minimapCam;                // its camera's object

  // The two follow cameras' objects; the human one carries the intro fly (IntroFly.h).
  Ref<GameObject> bullCamera;
  Ref<GameObject> humanCamera;
  Ref<GameObject> bullHitPS;
  Ref<GameObject> giftPS;

  // --- lifecycle ------------------------------------------------------------------------------
  GameManager();
  ~GameManager() override;
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // The set-up chosen at creation; null when none fits the arena and side.
  ModeSetup* setup() const { return setup_.get(); }

  // The level's phase (LevelSession.h); every operation below that moves the level on goes
  // through it and does nothing when the phase refuses.
  const LevelSession& session() const { return session_; }
  LevelPhase phase() const { return session_.phase(); }
  // Set once by MissionComplete or MissionFail; blocks the other.
  bool isGameOver() const { return session_.over(); }
  bool isPaused() const { return session_.phase() == LevelPhase::Paused; }
  // The one extra-time grant of this level was used.
  bool isTimeAdded() const { return session_.extraTimeUsed(); }

  // --- instruction, intro fly, start of play --------------------------------------------------
  // Types `text` into instructionText, one character per two 0.01 s waits.
  void WriteText(const std::string& text);
  void StartCameraFly();
  void SkipCameraFly();
  void StartWriting();
  void StartGame();
  void StartGameInvoke();
  // Sets timeLeft and starts a fresh TimerRoutine, kept in timerRoutine.
  void StartTimer(int seconds);
  Routine TimerRoutine();

  // --- knock-downs and checkpoints ------------------------------------------------------------
  void CivilianKill();
  bool CheckEnd(int counter) const;
  void SetNextCheckPoint(int counter);
  void DisableInfoText();
  void StadiumPlayerMissionComplete();
  void StreetPlayerMissionComplete();
  // Runs a completion routine on the hub (the set-ups' celebrations): the level is won and
  // celebrates until the routine's MissionComplete. Refused (nothing runs, an empty handle)
  // once the level has ended or while it is not being played.
  RoutineHandle StartCompletionRoutine(Routine routine);

  // The attack button of the bull controls: the set-up's bull charges.
  void Attack();

  // --- outcome --------------------------------------------------------------------------------
  void MissionComplete();
  void MissionFail(FailReason reason);

  // --- leaving --------------------------------------------------------------------------------
  void Pause();
  void Resume();
  void Home();
  void Restart();
  void Next();

  // --- rewards, end screens, energy and rating (LevelRewards.h does the work) ----------------
  LevelRewards& rewards() { return rewards_; }
  // The rewarded video started last in this level; a reward reported later pays that kind.
  PendingReward currentReward() const { return rewards_.pending(); }
  // Stars chosen on the rate-us panel.
  int rateStars() const { return rewards_.rateStars(); }
  void CoinPick();
  void CashPick();
  Routine CoinsCounter(int from);
  Routine CashCounter(int from);
  void DisableCoinAnimator();
  void DisableCashAnimator();
  void DisableEnergyAnim1();
  void DisableEnergyAnim4();
  void SpecialFXs();
  void DoubleReward();
  void AddTimeWithVideo();
  void EnergyWithVideo();
  void RewardUser();
  void CancelAddTime();
  void OpenEnergyBarPanel();
  void EnergyWithCash();
  void RateStars(int i);
  void RateNow();
  void RateLater();
  Routine MissionCompleteRoutine();
  Routine MissionFailRoutine();

  // The level's record when it is of type Record, else null.
  template <class Record>
  const Record* CurrentRecord() const {
    return std::get_if<Record>(&levelRecord);
  }
  template <class Record>
  Record* CurrentRecord() {
    return std::get_if<Record>(&levelRecord);
  }

  // Shows or hides a scene object; a missing one is skipped.
  static void Show(const Ref<GameObject>& object, bool visible = true);
  static void Hide(const Ref<GameObject>& object) { Show(object, false); }
  // Sets a label's text; a missing label is skipped.
  static void SetText(const Ref<Text>& label, std::string text);
  // The parent object of a label (the timer box, the kills box, the info box).
  static Ref<GameObject> ParentOf(const Ref<Text>& label);

 private:
  Routine TypeInstruction(std::string text);
  friend class LevelRewards;

  void TimeUp();
  // The extra-time video was watched: back to play with kExtraTime seconds, once per level.
  void PlayOnWithExtraTime();
  void PlayButtonClick();
  int EnergyPoints() const;
  static DatabaseManager* Profile();

  std::unique_ptr<ModeSetup> setup_;
  LevelSession session_;
  LevelRewards rewards_{*this};
};

}  // namespace hs
