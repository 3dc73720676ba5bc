/*
 * Finds HUD pieces that the scene left empty and reports them together in one log line. Missing
 * tests the fields through the Present overload for their type, and CheckWiring joins the names it
 * returns.
 */
#include "game/play/GameHud.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/play/AnimatorParameters.h"

namespace hs {
namespace {

template <class T>
bool Present(const Ref<T>& piece) {
  return static_cast<bool>(piece);
}
bool Present(const Sprite& sprite) {
  return static_cast<bool>(sprite);
}
// The stars pass or fail as a set: four images, or five with one empty reference, both count as
// missing.
bool Present(const std::vector<Ref<UiImage>>& images) {
  return images.size() == GameHud::kStars &&
         std::all_of(images.begin(), images.end(), [](const Ref<UiImage>& i) { return bool(i); });
}

}  // namespace

std::vector<std::string_view> GameHud::Missing() const {
  std::vector<std::string_view> missing;
// #name makes the field's name a string literal, which lives as long as the program, so the
// returned string_views stay valid.
#define HS_GAME_HUD_CHECK(type, name) \
  if (!Present(name)) missing.push_back(#name);
  HS_GAME_HUD_PIECES(HS_GAME_HUD_CHECK)
#undef HS_GAME_HUD_CHECK
  return missing;
}

bool GameHud::CheckWiring(std::string_view owner) const {
  const std::vector<std::string_view> missing = Missing();
  if (missing.empty()) return true;
  std::string names;
  for (std::string_view name : missing) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  Log::Error("{}: the scene left out {} of its HUD pieces: {}", owner, missing.size(), names);
  return false;
}

}  // namespace hs
