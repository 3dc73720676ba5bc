/*
 * Ties each render texture to a placeholder Image through a registry keyed by the image's address.
 * Create adds the entry and the destructor erases it, so FromImage finds only textures that still
 * exist.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <unordered_map>

namespace hs {
namespace {
std::unordered_map<const Image*, RenderTexture*>& Registry() {
  static std::unordered_map<const Image*, RenderTexture*> registry;
  return registry;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
  std::shared_ptr<RenderTexture> rt(new RenderTexture());
  rt->image_ = std::make_shared<Image>();
  rt->image_->filterLinear = true;
  rt->SetSize(width, height);
  // A raw pointer, so the registry does not keep the texture alive.
  Registry()[rt->image_.get()] = rt.get();
  return rt;
}

RenderTexture::~RenderTexture() {
  Registry().erase(image_.get());
}

void RenderTexture::SetSize(int width, int height) {
  image_->width = std::max(width, 1);
  image_->height = std::max(height, 1);
  image_->Touch();
  // Increases even when the size is unchanged.
  ++version_;
}

RenderTexture* RenderTexture::FromImage(const Image* image) {
  auto it = Registry().find(image);
  return it == Registry().end() ? nullptr : it->second;
}

}  // namespace hs
