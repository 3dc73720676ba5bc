#pragma once
// A picture a camera renders into (the minimap view). Put `image()` on a DrawList2D quad or a UI
// image to show it: the image is a placeholder whose pixels live on the GPU only (its `rgba` is
// empty), and the renderer binds the camera's output wherever it meets it. Rows run top to
// bottom like every other Image. Creating one needs no GPU; without a window it stays blank.
#include <cstdint>
#include <memory>

#include "engine/draw/Image.h"

namespace hs {

class RenderTexture {
 public:
  static std::shared_ptr<RenderTexture> Create(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return image_->width; }
  int height() const { return image_->height; }
  void SetSize(int width, int height);
  const ImagePtr& image() const { return image_; }
  // Grows on every change of size; the renderer rebuilds its target when it does.
  uint64_t version() const { return version_; }

  // The render texture whose placeholder `image` is, or null.
  static RenderTexture* FromImage(const Image* image);

 private:
  RenderTexture() = default;
  ImagePtr image_;
  uint64_t version_ = 1;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace hs
