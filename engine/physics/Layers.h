#pragma once
// Collision layers by name and bit masks of them. An object's layer is GameObject::layer();
// which layers collide is PhysicsWorld's matrix (Physics::IgnoreLayerCollision).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hs {

namespace Layers {
inline constexpr int kCount = 32;
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;  // "Ignore Raycast": skipped by the default ray mask
inline constexpr int UI = 5;
inline constexpr int Exploder = 8;
inline constexpr int Ground = 9;
inline constexpr int Player = 10;
inline constexpr int Bull = 11;
inline constexpr int Human = 12;
inline constexpr int Gift = 13;
inline constexpr int Ragdoll = 14;

// -1 for a name no layer has.
int NameToLayer(std::string_view name);
// "" for a layer without a name (or outside 0..31).
std::string LayerToName(int layer);
}  // namespace Layers

// A set of layers, bit `layer` for each one in it.
struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

  // The layers of the given names; an unknown name is logged and left out.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
  static constexpr LayerMask Nothing() { return LayerMask(0); }
  static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < Layers::kCount ? LayerMask(1u << layer) : LayerMask();
  }

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < Layers::kCount && (value >> layer) & 1u;
  }
  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) {
    return LayerMask(a.value | b.value);
  }
  friend constexpr LayerMask operator&(LayerMask a, LayerMask b) {
    return LayerMask(a.value & b.value);
  }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace hs
