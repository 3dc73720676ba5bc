/*
 * Stores named values and pushes each change at once to the objects bound to that name. Setters
 * write the map first, then the Apply methods read it back and walk the bindings; adding a binding
 * runs the same step, so the order of setting and binding does not matter for visibility.
 */
#include "game/play/AnimatorParameters.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace hs {

void AnimatorParameters::SetInteger(std::string_view name, int value) {
  auto it = ints_.find(name);
  if (it == ints_.end()) it = ints_.emplace(std::string(name), value).first;
  it->second = value;
  ApplyInt(it->first);
}

int AnimatorParameters::GetInteger(std::string_view name) const {
  const auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

void AnimatorParameters::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end()) it = bools_.emplace(std::string(name), value).first;
  it->second = value;
  ApplyBool(it->first);
}

bool AnimatorParameters::GetBool(std::string_view name) const {
  const auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void AnimatorParameters::ShowWhileTrue(std::string name, Ref<GameObject> target) {
  boolBindings_.push_back({std::move(name), target});
  // Applied at once: a target bound to a bool that was never set is hidden here.
  ApplyBool(boolBindings_.back().name);
}

void AnimatorParameters::TintWhileSet(std::string name, Ref<Graphic> graphic, Vec4 color) {
  // The rest colour is the one the graphic has at binding time, so bind before anything else tints
  // it.
  const Vec4 rest = graphic ? graphic->color : Vec4{1, 1, 1, 1};
  tintBindings_.push_back({std::move(name), graphic, color, rest});
  ApplyInt(tintBindings_.back().name);
}

void AnimatorParameters::ApplyBool(const std::string& name) {
  const bool value = GetBool(name);
  for (const BoolBinding& b : boolBindings_) {
    if (b.name == name && b.target) b.target->SetActive(value);
  }
}

void AnimatorParameters::ApplyInt(const std::string& name) {
  const int value = GetInteger(name);
  for (const TintBinding& b : tintBindings_) {
    if (b.name == name && b.graphic) b.graphic->color = value != 0 ? b.color : b.restColor;
  }
}

}  // namespace hs
