#pragma once
// The two flag materials the player's choice of flag lives in: one worn by the bulls, one by
// the human characters. Each shows one cell of a 5 by 5 atlas of flags; the bull and team
// showcase moves the cell, and every FlagCloth of that kind (in the menu and in play) wears
// it. The choice lasts as long as the world (the run), across scene loads, and is not stored.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/draw/Image.h"

namespace hs {

struct FlagMaterial {
  static constexpr int kColumns = 5;
  static constexpr int kCells = kColumns * kColumns;
  static constexpr float kCellSize = 1.0f / kColumns;

  ImagePtr atlas;  // null until the game's art sets it: the cloth keeps its own colour then
  Vec2 textureTiling{kCellSize, kCellSize};
  Vec2 textureOffset = CellOffset(0);

  // The offset of flag `i`: left to right, then row by row, flag 0 in the cell at (0, 0.8).
  static Vec2 CellOffset(int i) {
    return {static_cast<float>(i % kColumns) * kCellSize,
            0.8f - static_cast<float>(i / kColumns) * kCellSize};
  }
};

class FlagMaterials : public WorldSystem {
 public:
  static FlagMaterials& Get() { return World::Current().GetSystem<FlagMaterials>(); }

  FlagMaterial bullFlagMat;
  FlagMaterial playerFlagMat;
};

// Put on an object with a MeshRenderer (a bull's saddle cloth, a person's pennant): every
// frame it shows its kind's flag material.
class FlagCloth : public Component {
 public:
  enum class Wearer { Bull, Player };
  Wearer wearer = Wearer::Bull;

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace hs
