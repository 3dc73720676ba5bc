// A damaged level file. The first byte picks which of the six record types reads the rest.
#include <cstdint>
#include <string_view>

#include "game/core/LevelLoader.h"

namespace {
template <class Record>
void Load(std::string_view text) {
  const hs::LevelLoader::Options options{false, false};
  const auto result = hs::LevelLoader::Parse<Record>(text, "fuzz.json", options);
  if (!result.ok() && !result.levels.empty()) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 6) {
    case 0: Load<hs::StadiumPlayerLevelInfo>(text); break;
    case 1: Load<hs::StreetPlayerLevelInfo>(text); break;
    case 2: Load<hs::SeesawPlayerLevelInfo>(text); break;
    case 3: Load<hs::StadiumBullLevelInfo>(text); break;
    case 4: Load<hs::LevelInfo>(text); break;
    default: Load<hs::SeesawBullLevelInfo>(text); break;
  }
  return 0;
}
