#pragma once
// The level grid of the chosen arena and side: 15 buttons for the street (either side), 10
// elsewhere. Each showing recomputes the locks from the arena and side's unlocked-level
// counter (the counter is the highest playable level; level 0 is always open) and scales the
// buttons in: 0 up to 1.1, back down to 0.9, then resting at 0.9 — 18 steps 0.01 s apart.
//
// Choosing a level with no energy left opens the energy panel; otherwise the level is stored
// under "CurrentLevel" and "m_game" loads asynchronously behind the loading panel, whose
// slider follows the load.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace hs {

class Button;
class Slider;
struct AsyncOperation;

class LevelSelection : public Component {
 public:
  Ref<GameObject> bullSelectionPanel;
  Ref<GameObject> loadingPanel;
  std::vector<Ref<Button>> levelButtons10;
  std::vector<Ref<Button>> levelButtons15;
  Ref<GameObject> scrollView10Levels, scrollView15Levels;
  Ref<GameObject> energyBarPanel;
  Ref<Slider> loadingSlider;
  WaitSeconds wait{0.01f};

  void OnEnable() override;

  void SelectLevel(int i);
  void Back();
  void CheckUnlockLevels(const std::vector<Ref<Button>>& grid);

  // The load under way, or null.
  const std::shared_ptr<const AsyncOperation>& loading() const { return loading_; }
  // The grid shown for the current arena and side.
  const std::vector<Ref<Button>>& CurrentGrid() const;

 private:
  Routine AnimateButtons(std::vector<Ref<Button>> grid);
  Routine LoadLevel();
  RoutineHandle animation_;
  std::shared_ptr<const AsyncOperation> loading_;
};

}  // namespace hs
