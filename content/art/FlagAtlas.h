#pragma once
// The 5 by 5 atlas of flags that the bulls' saddle cloths and the humans' pennants show one
// cell of (FlagMaterials), and the flag buttons' pictures cut from the same image.
#include "engine/draw/Image.h"
#include "engine/ui/UiImage.h"

namespace hs::art {

// Built once per process.
const ImagePtr& FlagAtlas();
// The atlas cell of flag `i`, as a sprite for a flag button.
Sprite FlagSprite(int i);
// Points both flag materials of the current world at the atlas (the flag stays as chosen).
void UseFlagAtlas();

}  // namespace hs::art
