#pragma once
// Inside of the renderer: owns every GL object of the window's context. Only Window and
// RenderSystem use it; the rest of the game sees components and RenderSystem.
#include <memory>

#include "engine/draw/Image.h"
#include "engine/render/RenderSystem.h"

namespace hs {

class GlRenderer {
 public:
  // Null (with a logged reason) when the context lacks what the renderer needs.
  static std::unique_ptr<GlRenderer> Create(bool gles);
  virtual ~GlRenderer() = default;

  // Makes the frame buffers for `width` x `height` pixels; false (logged) when the driver
  // cannot hold them, and nothing is drawn at that size.
  virtual bool CanDraw(int width, int height) = 0;
  // Draws the world of `system` into the frame buffer of `width` x `height` pixels.
  virtual void RenderFrame(RenderSystem& system, int width, int height) = 0;
  // The last frame's pixels, rows top to bottom.
  virtual bool ReadFrame(Image& out) = 0;
  // Copies the last frame to the window's own framebuffer.
  virtual void CopyToWindow(int width, int height) = 0;
  virtual const FrameStats& stats() const = 0;
};

}  // namespace hs
