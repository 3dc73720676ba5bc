/*
 * Shows one of two level grids, locks its buttons by progress and starts the chosen level. Each
 * enable picks the grid from the current mode, sets the locks and restarts the scale-in animation.
 * SelectLevel checks energy, stores the level and hands over to LoadLevel, a routine that keeps
 * the load handle in loading_ and feeds the slider until the load is done.
 */
#include "game/frontend/LevelSelection.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/DatabaseManager.h"
#include "game/frontend/MenuKit.h"
#include "game/services/EnergyRefill.h"

namespace hs {

namespace {
constexpr const char kGameScene[] = "m_game";

bool UsesFifteen(const DatabaseManager& db) {
  return db.GetCurrentMode() == Environment::Street;
}

// An arena outside 0..2 yields 0, which leaves just level 0 open. Every character type other than
// Player reads the Bull counter.
int UnlockedCounter(const DatabaseManager& db) {
  const Environment arena = db.GetCurrentMode();
  const int a = static_cast<int>(arena);
  if (a < 0 || a > 2) return 0;
  const CharacterType side =
      db.GetCurrentCharacterType() == CharacterType::Player ? CharacterType::Player
                                                            : CharacterType::Bull;
  return db.GetLevelsUnlocked(arena, side);
}

void SetScale(const std::vector<Ref<Button>>& grid, float s) {
  for (const Ref<Button>& b : grid) {
    if (b) b->transform().SetLocalScale(Vec3(s));
  }
}
}  // namespace

const std::vector<Ref<Button>>& LevelSelection::CurrentGrid() const {
  const DatabaseManager* db = DatabaseManager::instance.Get();
  return db && UsesFifteen(*db) ? levelButtons15 : levelButtons10;
}

// One flag drives both scroll views and the grid choice, so they agree. Without a database the
// ten-button grid is used.
void LevelSelection::OnEnable() {
  const DatabaseManager* db = DatabaseManager::instance.Get();
  const bool fifteen = db && UsesFifteen(*db);
  menus::SetShown(scrollView15Levels, fifteen);
  menus::SetShown(scrollView10Levels, !fifteen);
  CheckUnlockLevels(fifteen ? levelButtons15 : levelButtons10);
}

void LevelSelection::CheckUnlockLevels(const std::vector<Ref<Button>>& grid) {
  const DatabaseManager* db = DatabaseManager::instance.Get();
  const int counter = db ? UnlockedCounter(*db) : 0;
  for (size_t i = 0; i < grid.size(); ++i) {
    Button* button = grid[i].Get();
    if (!button) continue;
    // The counter is an inclusive index: with 3, buttons 0 to 3 open and 4 onward stay locked.
    const bool open = static_cast<int>(i) <= counter;
    button->SetInteractable(open);
    Transform& t = button->transform();
    // The second child is active just on locked buttons; a button with fewer children is skipped.
    if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(!open);
  }
  // A previous run may still be going if the panel was reopened quickly; two routines would write
  // different scales to the same buttons.
  if (animation_) StopRoutine(animation_);
  animation_ = StartRoutine(AnimateButtons(grid));
}

// The grid is taken by value because the routine outlives the call that starts it, so it needs its
// own list across the waits.
Routine LevelSelection::AnimateButtons(std::vector<Ref<Button>> grid) {
  // Integer tenths keep the steps exact: 0..1.1, then 1.2 down to 0.9, then 0.8 and 0.9.
  int tenths = 0;
  for (int i = 0; i < 12; ++i) {
    co_await wait;
    SetScale(grid, static_cast<float>(tenths) / 10);
    ++tenths;
  }
  for (int i = 0; i < 4; ++i) {
    co_await wait;
    SetScale(grid, static_cast<float>(tenths) / 10);
    --tenths;
  }
  for (int i = 0; i < 2; ++i) {
    co_await wait;
    SetScale(grid, static_cast<float>(tenths) / 10);
    ++tenths;
  }
}

void LevelSelection::SelectLevel(int i) {
  const EnergyRefill* energy = EnergyRefill::instance.Get();
  // A missing energy service counts as no energy. This exit comes before the level is stored, so
  // the earlier choice stays.
  if (!energy || energy->energyPoints <= 0) {
    menus::Show(energyBarPanel);
    return;
  }
  if (DatabaseManager* db = DatabaseManager::instance.Get()) db->SetCurrentLevel(i);
  menus::Click();
  menus::Show(loadingPanel);
  StartRoutine(LoadLevel());
}

Routine LevelSelection::LoadLevel() {
  // The wait gives the loading panel a frame to appear before the load begins.
  co_await WaitFrame{};
  loading_ = SceneManager::LoadSceneAsync(kGameScene);
  while (loading_ && !loading_->isDone) {
    if (loadingSlider) loadingSlider->SetValue(loading_->progress);
    co_await WaitFrame{};
  }
}

void LevelSelection::Back() {
  menus::Show(bullSelectionPanel);
  gameObject().SetActive(false);
  menus::Click();
}

}  // namespace hs
