#pragma once
// The mode panel: the arena on its first page, then the side on its second. The choices are
// held in memory by the profile (DatabaseManager) for the rest of the run.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace hs {

class ModeSelection : public Component {
 public:
  Ref<GameObject> mainPanel;       // shown again by Back
  Ref<GameObject> selectionPanel;  // the bull and team selection, after the side
  Ref<GameObject> panel1;          // arena page
  Ref<GameObject> panel2;          // side page

  // 0 stadium, 1 street, 2 seesaw; any other value turns the page and keeps the arena.
  void SelectMode(int i);
  // 1 the bull, 0 the human; any other value keeps the side. Then on to the selection.
  void SelectCharacterType(int i);
  void Back();
  void Back2();
};

}  // namespace hs
