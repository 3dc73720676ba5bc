#pragma once
// Every sound the game plays, synthesised: no sound files ship with the game. The clips are
// made once per process and shared from then on. Each sound has its own fixed seed, so every
// build of the catalogue holds exactly the same samples, which is what lets a start-up read
// them from the cache folder instead (SoundCache.h) and keeps the first frame free of
// synthesis: Prepare starts the work on a worker, Ready answers without waiting.
//
// Music clips are stereo loops whose last frame runs straight on into the first; the effects
// are mono one-shots. Every clip peaks at about -1 dBFS and carries no DC offset.
#include <atomic>
#include <filesystem>
#include <optional>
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

  // Starts making the shared catalogue on a worker thread, from the cache in `cacheFolder`
  // when it holds this synthesis version, else by synthesis (then written there). Only the
  // first call (of Prepare or Get) decides; later ones do nothing.
  static void Prepare(const std::filesystem::path& cacheFolder);
  // The shared catalogue once it is made, else null; never waits.
  static const GameSounds* Ready();
  // The shared catalogue, waiting for it (started without a cache if nothing prepared it).
  static const GameSounds& Get();
  // A fresh catalogue, sample for sample the same as Get's.
  static GameSounds Build();
  // The worker's task: the cached catalogue, or a fresh one written to the cache. An empty
  // folder means no cache at all. Once `quitting` is set no synthesis starts (the result is
  // then empty).
  static GameSounds LoadOrBuild(const std::filesystem::path& cacheFolder,
                                const std::atomic<bool>* quitting = nullptr);
  // The catalogue from clips in All() order; empty unless every clip is there by its name.
  static std::optional<GameSounds> FromClips(const std::vector<AudioClipPtr>& clips);

  // Every clip above, the cries last, in declaration order.
  std::vector<AudioClipPtr> All() const;
};

}  // namespace hs
