/*
 * Copies the shared flag material for this wearer onto the object's renderer, tinted plain white
 * so the atlas keeps its own colours; with no renderer or no atlas, nothing is changed.
 */
#include "game/actors/FlagCloth.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace hs {

void FlagCloth::Apply() {
  MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>();
  FlagMaterials& all = FlagMaterials::Get();
  const FlagMaterial& flag = wearer == Wearer::Bull ? all.bullFlagMat : all.playerFlagMat;
  if (!renderer || !flag.atlas) return;
  renderer->material.texture = flag.atlas;
  renderer->material.color = Vec4(1);
  renderer->material.textureTiling = flag.textureTiling;
  renderer->material.textureOffset = flag.textureOffset;
}

}  // namespace hs
