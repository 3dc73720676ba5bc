/*
 * Holds the shared colours as inline constants, so the whole program has one copy of each however
 * many sources include them. Rgb is an ordinary function, so the values may be filled in during
 * start-up; another global's initialiser should not count on them being ready. The builders bake
 * these colours into merged meshes, so a change here shows once the models are built again.
 */
#pragma once
// The flat colours of the game's art: saturated, warm and few, so that the player's bull, the
// people and what can be smashed or picked up read at a glance against sand and asphalt.
#include "content/art/Model.h"

namespace hs::art::Palette {

inline const Vec4 kWhite = Rgb(0xf4f1ea);
inline const Vec4 kBlack = Rgb(0x26221f);
inline const Vec4 kGold = Rgb(0xf7c331);
inline const Vec4 kCash = Rgb(0x4cbf5a);
inline const Vec4 kGiftRed = Rgb(0xe8384f);
// The centre and rim share one hue and differ in alpha, 0.75 against 0, so a disc blended between
// them fades out to nothing at its edge.
inline const Vec4 kGlowCentre = Rgb(0xffe27a, 0.75f);
inline const Vec4 kGlowRim = Rgb(0xffe27a, 0.0f);

// Props.
inline const Vec4 kBarrelWood = Rgb(0xa0612f);
inline const Vec4 kCrateWood = Rgb(0xd7a35a);
inline const Vec4 kHay = Rgb(0xf0cf5a);
inline const Vec4 kHayBand = Rgb(0xb0452f);
inline const Vec4 kBinGreen = Rgb(0x3f8f5b);
inline const Vec4 kConeOrange = Rgb(0xff7a1f);
inline const Vec4 kIronDark = Rgb(0x3b3d42);
inline const Vec4 kLampIron = Rgb(0x2f4f4a);
inline const Vec4 kLampGlow = Rgb(0xfff2b0);

// Stadium.
inline const Vec4 kSand = Rgb(0xe9c184);
inline const Vec4 kSandRim = Rgb(0xd6a866);
inline const Vec4 kBarrierRed = Rgb(0xc8283a);
inline const Vec4 kBarrierWhite = Rgb(0xf6efe0);
inline const Vec4 kBarrierTop = Rgb(0xf2b632);
inline const Vec4 kConcrete = Rgb(0xd9d2c5);
inline const Vec4 kSeatBlue = Rgb(0x2f78c4);
inline const Vec4 kSeatYellow = Rgb(0xf2c230);
inline const Vec4 kSeatRed = Rgb(0xd8453a);
inline const Vec4 kTower = Rgb(0x8a8f99);
inline const Vec4 kFloodGlow = Rgb(0xfffbe0);

// Street.
inline const Vec4 kAsphalt = Rgb(0x4a4c55);
inline const Vec4 kRoadPaint = Rgb(0xf5f1e4);
inline const Vec4 kRoadYellow = Rgb(0xf4c542);
inline const Vec4 kPavement = Rgb(0xc9c2b6);
inline const Vec4 kKerb = Rgb(0xe7e1d6);
inline const Vec4 kWindow = Rgb(0x9fd3f0);
inline const Vec4 kWindowFrame = Rgb(0xf7f3ea);
inline const Vec4 kDoor = Rgb(0x7a4a2c);
inline const Vec4 kRoof = Rgb(0x9c4b3a);
// House picks an awning with rng() % 4, so this list must keep at least four entries, and a fifth
// would not be picked.
inline const Vec4 kAwnings[] = {Rgb(0xe8504a), Rgb(0x2d9cdb), Rgb(0x27ae60), Rgb(0xf2994a)};
// The pick uses std::size, so entries can be added freely, but a new count changes which colour
// existing houses get.
inline const Vec4 kFacades[] = {Rgb(0xf6d6a8), Rgb(0xf2a88a), Rgb(0xa8d8c8), Rgb(0xf7e58f),
                                Rgb(0xc9b6e4), Rgb(0xf4c2c2), Rgb(0x9ec5e8), Rgb(0xe8c39e)};
inline const Vec4 kFinishBanner = Rgb(0xe8384f);

// Crowd and people.
inline const Vec4 kSkins[] = {Rgb(0xf5d0b0), Rgb(0xe0ac80), Rgb(0xb9814f), Rgb(0x8d5a35),
                              Rgb(0x5e3b22)};
inline const Vec4 kShirts[] = {Rgb(0xe8384f), Rgb(0x2d9cdb), Rgb(0xf2c230), Rgb(0x27ae60),
                               Rgb(0xf2994a), Rgb(0x9b51e0), Rgb(0xf4f1ea), Rgb(0xeb5fa0)};
inline const Vec4 kHair[] = {Rgb(0x2b1d14), Rgb(0x5a3a22), Rgb(0xc88a3c), Rgb(0x1b1b1b),
                             Rgb(0xa9a9a9)};

}  // namespace hs::art::Palette
