#pragma once
// Every sound the game plays, synthesised at start-up: no sound files ship with the game.
// The clips are made once, on the first call to Get, and shared from then on. Each sound has
// its own fixed seed, so every build of the catalogue holds exactly the same samples.
//
// Music clips are stereo loops whose last frame runs straight on into the first; the effects
// are mono one-shots. Every clip peaks at about -1 dBFS and carries no DC offset.
#include <vector>

#include "engine/audio/AudioClip.h"

namespace hs {

struct GameSounds {
  AudioClipPtr menuMusic;      // loop, ~15 s
  AudioClipPtr gameplayMusic;  // loop, ~13 s
  AudioClipPtr click;
  AudioClipPtr coinsCounting;  // quick coin ticks, 1.5 s
  AudioClipPtr crowdLoop;      // crowd ambience loop, 6 s
  AudioClipPtr hoofbeats;      // a bull's gallop loop, 1.7 s
  AudioClipPtr cheer;          // crowd swell
  AudioClipPtr bullHit;        // thud and snort
  AudioClipPtr crash;          // impact and debris
  AudioClipPtr attack;         // horn whoosh and bellow
  AudioClipPtr giftPick;
  AudioClipPtr purchase;
  AudioClipPtr firework;       // whistle, bang, crackle
  AudioClipPtr levelComplete;  // short fanfare, stereo
  std::vector<AudioClipPtr> maleCries;
  std::vector<AudioClipPtr> femaleCries;

  // The shared catalogue, built on the first call (safe from any thread).
  static const GameSounds& Get();
  // A fresh catalogue, sample for sample the same as Get's.
  static GameSounds Build();

  // Every clip above, the cries last, in declaration order.
  std::vector<AudioClipPtr> All() const;
};

}  // namespace hs
