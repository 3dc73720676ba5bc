/*
 * Keeps one table of set-up factories keyed by arena and side, and reads the default knock-down
 * target from the level's record. Register and Unregister edit the table, and Create looks a pair
 * up and runs its factory, so each call builds a new set-up.
 */
#include "game/play/ModeSetup.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "game/play/GameManager.h"

namespace hs {

std::optional<int> ModeSetup::KnockDownTarget(const GameManager& gm) const {
  if (const auto* r = gm.CurrentRecord<StadiumBullLevelInfo>()) {
    return static_cast<int>(r->humans.size());
  }
  if (const auto* r = gm.CurrentRecord<LevelInfo>()) return r->targetKills;
  if (const auto* r = gm.CurrentRecord<SeesawBullLevelInfo>()) return r->noOfPlayers;
  return std::nullopt;
}

namespace ModeSetups {
namespace {
using Key = std::pair<int, int>;
// A local static is built on first use, so a registration made during static initialisation still
// finds a live table.
std::map<Key, Factory>& Table() {
  static std::map<Key, Factory> table;
  return table;
}
Key KeyOf(Environment environment, CharacterType side) {
  return {ToInt(environment), ToInt(side)};
}
}  // namespace

void Register(Environment environment, CharacterType side, Factory factory) {
  Table()[KeyOf(environment, side)] = std::move(factory);
}

void Unregister(Environment environment, CharacterType side) {
  Table().erase(KeyOf(environment, side));
}

bool IsRegistered(Environment environment, CharacterType side) {
  const auto it = Table().find(KeyOf(environment, side));
  // An entry holding an empty std::function counts as unregistered, matching Create, which would
  // otherwise throw when calling it.
  return it != Table().end() && it->second;
}

std::unique_ptr<ModeSetup> Create(Environment environment, CharacterType side) {
  const auto it = Table().find(KeyOf(environment, side));
  if (it == Table().end() || !it->second) {
    Log::Warning("No level set-up for arena {} and side {}; the level builds nothing",
                 ToInt(environment), ToInt(side));
    return nullptr;
  }
  return it->second();
}

}  // namespace ModeSetups
}  // namespace hs
