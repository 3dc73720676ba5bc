#pragma once
// Named int and bool parameters on an object, as an animation controller holds them: the
// timer label's "state" (1 or 2 when ten seconds are left) and the mission-complete panel's
// "flag" (its buttons come in). Parameters read 0 / false until set.
//
// Until a full animator drives these objects, the one visible effect is built in: objects
// bound to a bool are shown exactly while it is true, and a graphic bound to an int takes
// the colour given while that int is not 0.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hs {

class GameObject;
class Graphic;

class AnimatorParameters : public Component {
 public:
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // `target` is shown while bool `name` is true and hidden while it is false.
  void ShowWhileTrue(std::string name, Ref<GameObject> target);
  // `graphic` takes `color` while int `name` is not 0, and its first colour while it is.
  void TintWhileSet(std::string name, Ref<Graphic> graphic, Vec4 color);

 private:
  struct BoolBinding {
    std::string name;
    Ref<GameObject> target;
  };
  struct TintBinding {
    std::string name;
    Ref<Graphic> graphic;
    Vec4 color;
    Vec4 restColor;
  };
  void ApplyBool(const std::string& name);
  void ApplyInt(const std::string& name);

  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, bool, std::less<>> bools_;
  std::vector<BoolBinding> boolBindings_;
  std::vector<TintBinding> tintBindings_;
};

}  // namespace hs
