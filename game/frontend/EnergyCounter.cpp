/*
 * Refreshes the label on its own object from the shared energy service, leaving the last text in
 * place while either one is missing.
 */
#include "game/frontend/EnergyCounter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/services/EnergyRefill.h"

namespace hs {

void EnergyCounter::Update() {
  Text* label = gameObject().GetComponent<Text>();
  const EnergyRefill* energy = EnergyRefill::instance.Get();
  if (!label || !energy) return;
  label->text =
      std::to_string(energy->energyPoints) + "/" + std::to_string(EnergyRefill::kMaxEnergy);
}

}  // namespace hs
