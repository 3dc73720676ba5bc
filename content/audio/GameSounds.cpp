#include "content/audio/GameSounds.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "content/audio/SoundCache.h"
#include "content/audio/internal/Sounds.h"
#include "engine/core/Log.h"

namespace hs {
namespace {

AudioClipPtr Mono(const char* name, synth::Buffer samples) {
  return AudioClip::FromSamples(name, std::move(samples), 1);
}

AudioClipPtr Stereo(const char* name, synth::Buffer samples) {
  return AudioClip::FromSamples(name, std::move(samples), 2);
}

// The single clips in All() order, by the names Build gives them.
struct Slot {
  const char* name;
  AudioClipPtr GameSounds::*clip;
};
constexpr Slot kSlots[] = {{"menuMusic", &GameSounds::menuMusic},
                           {"gameplayMusic", &GameSounds::gameplayMusic},
                           {"click", &GameSounds::click},
                           {"coinsCounting", &GameSounds::coinsCounting},
                           {"crowdLoop", &GameSounds::crowdLoop},
                           {"hoofbeats", &GameSounds::hoofbeats},
                           {"cheer", &GameSounds::cheer},
                           {"bullHit", &GameSounds::bullHit},
                           {"crash", &GameSounds::crash},
                           {"attack", &GameSounds::attack},
                           {"giftPick", &GameSounds::giftPick},
                           {"purchase", &GameSounds::purchase},
                           {"firework", &GameSounds::firework},
                           {"levelComplete", &GameSounds::levelComplete}};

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

namespace {

// The one catalogue of the process. The worker is joined when the process ends; it is made
// after the log is, so it goes before it and may log to the end.
class SharedCatalogue {
 public:
  ~SharedCatalogue() {
    // A quit before the catalogue is made must not wait for a synthesis nobody will hear.
    quitting_ = true;
    if (worker_.joinable()) worker_.join();
  }
  void Start(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
    std::promise<void> promise;
    done_ = promise.get_future().share();
    worker_ = std::thread([this, folder = std::move(folder), p = std::move(promise)]() mutable {
      // On a single core the first frames come first: the catalogue is for a moment later.
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
      auto made = std::make_unique<GameSounds>(GameSounds::LoadOrBuild(folder, &quitting_));
      {
        std::lock_guard l(mutex_);
        sounds_ = std::move(made);
      }
      p.set_value();
    });
  }
  const GameSounds* Ready() {
    std::lock_guard lock(mutex_);
    return sounds_.get();
  }
  const GameSounds& Wait() {
    Start({});
    std::shared_future<void> done;
    {
      std::lock_guard lock(mutex_);
      done = done_;
    }
    done.wait();
    return *Ready();
  }

 private:
  std::mutex mutex_;
  bool started_ = false;
  std::shared_future<void> done_;
  std::unique_ptr<const GameSounds> sounds_;
  std::atomic<bool> quitting_ = false;
  std::thread worker_;
};

SharedCatalogue& Shared() {
  static SharedCatalogue catalogue;
  return catalogue;
}

}  // namespace

void GameSounds::Prepare(const std::filesystem::path& cacheFolder) {
  Shared().Start(cacheFolder);
}

const GameSounds* GameSounds::Ready() {
  return Shared().Ready();
}

const GameSounds& GameSounds::Get() {
  return Shared().Wait();
}

std::optional<GameSounds> GameSounds::FromClips(const std::vector<AudioClipPtr>& clips) {
  // The names are the layout: a list from another catalogue (a clip added or renamed) does
  // not match, whatever its version says.
  const size_t cries = synth::kCryVariants;
  if (clips.size() != std::size(kSlots) + 2 * cries) return std::nullopt;
  GameSounds s;
  size_t i = 0;
  for (const Slot& slot : kSlots) {
    if (!clips[i] || clips[i]->name() != slot.name) return std::nullopt;
    s.*slot.clip = clips[i++];
  }
  for (auto [list, prefix] : {std::pair{&s.maleCries, "maleCry"}, {&s.femaleCries, "femaleCry"}}) {
    for (size_t v = 0; v < cries; ++v, ++i) {
      if (!clips[i] || clips[i]->name() != prefix + std::to_string(v + 1)) return std::nullopt;
      list->push_back(clips[i]);
    }
  }
  return s;
}

GameSounds GameSounds::LoadOrBuild(const std::filesystem::path& cacheFolder,
                                   const std::atomic<bool>* quitting) {
  if (quitting && *quitting) return {};
  if (cacheFolder.empty()) return Build();
  const std::filesystem::path file = soundcache::FileIn(cacheFolder);
  if (auto clips = soundcache::Read(file, quitting)) {
    if (std::optional<GameSounds> cached = FromClips(*clips)) return std::move(*cached);
    Log::Warning("sound cache {} holds other clips; building the sounds again", file.string());
  }
  if (quitting && *quitting) return {};
  GameSounds built = Build();
  soundcache::Write(file, built.All());
  return built;
}

std::vector<AudioClipPtr> GameSounds::All() const {
  std::vector<AudioClipPtr> all;
  for (const Slot& slot : kSlots) all.push_back(this->*slot.clip);
  all.insert(all.end(), maleCries.begin(), maleCries.end());
  all.insert(all.end(), femaleCries.begin(), femaleCries.end());
  return all;
}

}  // namespace hs
