#pragma once
// How a mesh looks: a colour, an optional texture, and two switches. A material is a value held
// by its MeshRenderer, so changing one renderer's tiling (a flag picked from an atlas) never
// changes another's.
#include "engine/core/Math.h"
#include "engine/draw/Image.h"

namespace hs {

struct Material {
  Vec4 color{1, 1, 1, 1};
  ImagePtr texture;          // null: the colour alone
  Vec2 textureTiling{1, 1};  // uv' = uv * tiling + offset
  Vec2 textureOffset{0, 0};
  bool unlit = false;        // emissive: full colour, no light, no shadow
  bool transparent = false;  // alpha-blended, drawn after opaque things, far to near

  static Material Colored(Vec4 color) {
    Material m;
    m.color = color;
    return m;
  }
};

}  // namespace hs
