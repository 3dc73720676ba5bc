#include "game/setups/LevelSetups.h"

#include "game/play/ModeSetup.h"
#include "game/setups/BullSetups.h"
#include "game/setups/SeesawSetups.h"
#include "game/setups/StadiumPlayerSetup.h"
#include "game/setups/StreetPlayerSetup.h"

namespace hs {

// One line per set-up. A pair not listed builds nothing (the hub logs it).
void RegisterLevelSetups() {
  ModeSetups::Register<StadiumBullSetup>(Environment::Stadium, CharacterType::Bull);
  ModeSetups::Register<StreetBullSetup>(Environment::Street, CharacterType::Bull);
  ModeSetups::Register<StadiumPlayerSetup>(Environment::Stadium, CharacterType::Player);
  ModeSetups::Register<StreetPlayerSetup>(Environment::Street, CharacterType::Player);
  ModeSetups::Register<SeesawBullSetup>(Environment::Seesaw, CharacterType::Bull);
  ModeSetups::Register<SeesawPlayerSetup>(Environment::Seesaw, CharacterType::Player);
}

}  // namespace hs
