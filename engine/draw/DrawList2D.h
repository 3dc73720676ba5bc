#pragma once
// What the UI asks the renderer to draw on top of the 3D view: a list of textured, tinted
// quads in screen pixels (origin top-left, y down), drawn in order and alpha-blended. Text
// arrives as quads too, white glyphs with coverage in alpha, tinted by `color`. Plain data: building it needs no GPU, so the UI runs headless.
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/Image.h"

namespace hs {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: top-left corner
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

struct Quad2D {
  Vec2 corners[4];            // top-left, top-right, bottom-right, bottom-left (allows rotation)
  Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Vec4 color{1, 1, 1, 1};     // multiplies the texture
  ImagePtr texture;           // null: plain colour
  Rect clip{0, 0, 0, 0};      // width 0: no clipping (scroll views set it)
};

struct DrawList2D {
  std::vector<Quad2D> quads;
  void Clear() { quads.clear(); }
  // uvRect: u0, v0, u1, v1 of the texture (v down, like the image rows).
  void AddRect(const Rect& r, Vec4 color, ImagePtr texture = nullptr, Vec4 uvRect = {0, 0, 1, 1},
               Rect clip = {}) {
    Quad2D q;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.x + r.width, r.y};
    q.corners[2] = {r.x + r.width, r.y + r.height};
    q.corners[3] = {r.x, r.y + r.height};
    q.uv[0] = {uvRect.x, uvRect.y};
    q.uv[1] = {uvRect.z, uvRect.y};
    q.uv[2] = {uvRect.z, uvRect.w};
    q.uv[3] = {uvRect.x, uvRect.w};
    q.color = color;
    q.texture = std::move(texture);
    q.clip = clip;
    quads.push_back(std::move(q));
  }
};

}  // namespace hs
