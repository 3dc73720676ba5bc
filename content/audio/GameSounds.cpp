#include "content/audio/GameSounds.h"

#include <future>
#include <string>
#include <utility>

#include "content/audio/internal/Sounds.h"

namespace hs {
namespace {

AudioClipPtr Mono(const char* name, synth::Buffer samples) {
  return AudioClip::FromSamples(name, std::move(samples), 1);
}

AudioClipPtr Stereo(const char* name, synth::Buffer samples) {
  return AudioClip::FromSamples(name, std::move(samples), 2);
}

}  // namespace

GameSounds GameSounds::Build() {
  // The two loops are most of the work; they build beside the effects. Each sound owns its
  // generator, so the threads share nothing and the result does not depend on their timing.
  auto menu = std::async(std::launch::async, synth::MenuMusic);
  auto gameplay = std::async(std::launch::async, synth::GameplayMusic);
  GameSounds s;
  s.click = Mono("click", synth::Click());
  s.coinsCounting = Mono("coinsCounting", synth::CoinsCounting());
  s.crowdLoop = Mono("crowdLoop", synth::CrowdLoop());
  s.hoofbeats = Mono("hoofbeats", synth::Hoofbeats());
  s.cheer = Mono("cheer", synth::Cheer());
  s.bullHit = Mono("bullHit", synth::BullHit());
  s.crash = Mono("crash", synth::Crash());
  s.attack = Mono("attack", synth::Attack());
  s.giftPick = Mono("giftPick", synth::GiftPick());
  s.purchase = Mono("purchase", synth::Purchase());
  s.firework = Mono("firework", synth::Firework());
  s.levelComplete = Stereo("levelComplete", synth::LevelCompleteFanfare());
  for (int v = 0; v < synth::kCryVariants; ++v) {
    const std::string n = std::to_string(v + 1);
    s.maleCries.push_back(AudioClip::FromSamples("maleCry" + n, synth::Cry(false, v), 1));
    s.femaleCries.push_back(AudioClip::FromSamples("femaleCry" + n, synth::Cry(true, v), 1));
  }
  s.menuMusic = Stereo("menuMusic", menu.get());
  s.gameplayMusic = Stereo("gameplayMusic", gameplay.get());
  return s;
}

const GameSounds& GameSounds::Get() {
  static const GameSounds sounds = Build();
  return sounds;
}

std::vector<AudioClipPtr> GameSounds::All() const {
  std::vector<AudioClipPtr> all{menuMusic, gameplayMusic, click,        coinsCounting, crowdLoop,
                                hoofbeats,
                                cheer,     bullHit,       crash,        attack,        giftPick,
                                purchase,  firework,      levelComplete};
  all.insert(all.end(), maleCries.begin(), maleCries.end());
  all.insert(all.end(), femaleCries.begin(), femaleCries.end());
  return all;
}

}  // namespace hs
