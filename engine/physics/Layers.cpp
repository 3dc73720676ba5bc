/*
 * Keeps one table of layer names, indexed by layer number, and looks names up in both directions.
 * GetMask builds on the name lookup to turn names into bits.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace hs {
namespace {
// Filled on first use, so it is ready even for calls made during static initialisation. Slots not
// assigned here stay empty strings.
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[Layers::Default] = "Default";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::UI] = "UI";
    n[Layers::Exploder] = "Exploder";
    n[Layers::Ground] = "Ground";
    n[Layers::Player] = "Player";
    n[Layers::Bull] = "Bull";
    n[Layers::Human] = "Human";
    n[Layers::Gift] = "Gift";
    n[Layers::Ragdoll] = "Ragdoll";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Without this, an empty name would match the first unnamed slot, layer 1.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    if (names[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    const int layer = Layers::NameToLayer(name);
    if (layer < 0) {
      Log::Warning("LayerMask::GetMask: no layer is named '{}'", name);
      continue;
    }
    // "Ground" (9) and "Player" (10) give 0x200 | 0x400 = 0x600.
    mask.value |= 1u << layer;
  }
  return mask;
}

}  // namespace hs
