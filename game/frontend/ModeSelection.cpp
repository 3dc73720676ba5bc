/*
 * Stores the player's two choices, arena then side, in the profile as the pages turn. A missing
 * profile loses the choice but the panels still move on.
 */
#include "game/frontend/ModeSelection.h"

#include "game/core/DatabaseManager.h"
#include "game/frontend/MenuKit.h"

namespace hs {

void ModeSelection::SelectMode(int i) {
  menus::Hide(panel1);
  menus::Show(panel2);
  DatabaseManager* db = DatabaseManager::instance.Get();
  // The range check comes before the cast, so 3 or -1 is never turned into an Environment.
  if (db && i >= 0 && i <= 2) db->SetCurrentMode(static_cast<Environment>(i));
}

void ModeSelection::SelectCharacterType(int i) {
  if (DatabaseManager* db = DatabaseManager::instance.Get()) {
    if (i == 1) db->SetCurrentCharacterType(CharacterType::Bull);
    if (i == 0) db->SetCurrentCharacterType(CharacterType::Player);
  }
  gameObject().SetActive(false);
  menus::Show(selectionPanel);
}

void ModeSelection::Back() {
  gameObject().SetActive(false);
  menus::Show(mainPanel);
}

void ModeSelection::Back2() {
  menus::Show(panel1);
  menus::Hide(panel2);
}

}  // namespace hs
