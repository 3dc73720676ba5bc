// "boot": the first scene. It creates the managers every later scene relies on, each of which
// keeps itself across scene loads, then hands over to "home" (or to a level chosen before
// the run, PlayLevelAfterBoot).
#include "content/art/FlagAtlas.h"
#include "content/audio/GameSounds.h"
#include "content/scenes/AdsObject.h"
#include "content/scenes/SceneBuilders.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/DataFolder.h"
#include "game/ads/AdsManager_Vantor.h"
#include "game/core/DatabaseManager.h"
#include "game/services/EnergyRefill.h"
#include "game/services/SoundManager.h"
#include "kits/analytics/AnalyticsService.h"

namespace hs::content {
namespace {

std::optional<LevelChoice>& PendingChoice() {
  static std::optional<LevelChoice> choice;
  return choice;
}

// The crowd murmurs quietly until a cheer swells it.
constexpr float kCrowdRestVolume = 0.1f;

class BootStart : public Component {
 public:
  void Awake() override {
    // Whoever set up the run (a test, a tool) may already have pointed the writer elsewhere.
    AnalyticsService& analytics = AnalyticsService::Instance();
    if (!analytics.initialized()) analytics.Initialize({DataFolder::Path(), {}});
  }
  void Start() override { SceneManager::LoadScene(TakeLevelChoice() ? kGameScene : kHomeScene); }

 private:
  // Writes a pending level choice into the profile; false when there is none to play.
  static bool TakeLevelChoice() {
    const std::optional<LevelChoice> choice = PendingChoice();
    PendingChoice().reset();
    DatabaseManager* db = DatabaseManager::instance.Get();
    if (!choice || !db) return false;
    const EnergyRefill* energy = EnergyRefill::instance.Get();
    if (energy && energy->energyPoints < 1) {
      Log::Warning("No energy left to play level {}; opening the home page", choice->level);
      return false;
    }
    db->SetCurrentMode(choice->arena);
    db->SetCurrentCharacterType(choice->side);
    db->SetCurrentLevel(choice->level);
    return true;
  }
};

AudioSource& AddSource(GameObject& parent, const char* name) {
  GameObject& o = CreateGameObject(name, &parent.transform());
  AudioSource& source = o.AddComponent<AudioSource>();
  source.playOnAwake = false;
  return source;
}

// Hands the catalogue's clips to the sound player: at once when the catalogue is made before
// boot, else on the frame it arrives from the background.
void AssignClips(SoundManager& sm, const GameSounds& sounds) {
  sm.civilianDeadMale = sounds.maleCries;
  sm.civilianDeadFemale = sounds.femaleCries;
  sm.gameplayBgClip = sounds.gameplayMusic;
  sm.menuBgClip = sounds.menuMusic;
  sm.buttonClickClip = sounds.click;
  sm.levelCompleteClip = sounds.levelComplete;
  sm.coinsCounting = sounds.coinsCounting;
  sm.bullHitClip = sounds.bullHit;
  sm.purchaseClip = sounds.purchase;
  sm.fireworkClip = sounds.firework;
  sm.crashClip = sounds.crash;
  sm.crowdCheerClip = sounds.cheer;
  sm.bullAttackClip = sounds.attack;
  sm.giftPickClip = sounds.giftPick;
  if (AudioSource* crowd = sm.crowdAudioSource.Get(); crowd && !crowd->clip()) {
    crowd->SetClip(sounds.crowdLoop);
    crowd->Play();
  }
  sm.ClipsArrived();
}

// Waits, a frame at a time and never blocking one, for the catalogue being made in the
// background, then goes.
class SoundsArrival : public Component {
 public:
  void Update() override {
    const GameSounds* sounds = GameSounds::Ready();
    SoundManager* sm = gameObject().GetComponent<SoundManager>();
    if (!sounds || !sm) return;
    AssignClips(*sm, *sounds);
    Destroy(*this);
  }
};

void BuildSoundManager() {
  GameSounds::Prepare(DataFolder::CachePath());
  GameObject& root = CreateGameObject("SoundManager");
  AudioSource& music = AddSource(root, "Music");
  music.SetLoop(true);
  AudioSource& effects = AddSource(root, "Effects");
  AudioSource& crowd = AddSource(root, "Crowd");
  crowd.SetLoop(true);
  crowd.SetVolume(kCrowdRestVolume);
  crowd.playOnAwake = true;

  SoundManager& sm = root.AddComponent<SoundManager>();
  sm.bgAudioSource = &music;
  sm.soundsAudioSource = &effects;
  sm.crowdAudioSource = &crowd;
  if (const GameSounds* sounds = GameSounds::Ready()) {
    AssignClips(sm, *sounds);
  } else {
    root.AddComponent<SoundsArrival>();
  }
}

void BuildBoot(Scene&) {
  DatabaseManager& db = CreateGameObject("DatabaseManager").AddComponent<DatabaseManager>();
  db.moreGamesURL = "https://hornstorm.games/more";
  db.privacyPolicyURL = "https://hornstorm.games/privacy";
  art::UseFlagAtlas();
  BuildSoundManager();
  CreateGameObject("EnergyRefill").AddComponent<EnergyRefill>();
  // A later boot keeps the ads of the first, as it keeps the profile.
  if (!AdsManager_Vantor::Instance) BuildAdsObject();
  CreateGameObject("Boot").AddComponent<BootStart>();
}

}  // namespace

void PlayLevelAfterBoot(std::optional<LevelChoice> choice) {
  PendingChoice() = choice;
}

void RegisterBootScene() {
  SceneManager::Register(kBootScene, BuildBoot);
}

}  // namespace hs::content
