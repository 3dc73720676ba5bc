#include "game/setups/LevelSetups.h"

#include "game/play/ModeSetup.h"
#include "game/setups/BullSetups.h"

namespace hs {

// One line per set-up. A pair not listed builds nothing (the hub logs it).
void RegisterLevelSetups() {
  ModeSetups::Register<StadiumBullSetup>(Environment::Stadium, CharacterType::Bull);
  ModeSetups::Register<StreetBullSetup>(Environment::Street, CharacterType::Bull);
}

}  // namespace hs
