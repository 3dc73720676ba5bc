/*
 * Runs a set of named placements through one AdNetwork component, keeping for each whether it is
 * loading, whether it is ready and when to retry. Initialize builds the table and starts the
 * loads, the load callbacks mark an entry ready or schedule a retry, and Update starts the retries
 * that are due. Show uses up a ready entry, and closing the ad sends it back to loading. Until
 * Initialize has found a network the table is empty, so no placement counts as ready.
 */
#include "kits/adnetworks/VideoSdk.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hs::adnet {

void VideoNetwork::Initialize(std::string gameId, bool testMode) {
  if (initialized_) return;
  AdNetwork* net = network.Get();
  if (!net) {
    Log::Warning("Video network: no ad network to initialise");
    return;
  }
  // Set only once a network is found, so a call that came too early can be repeated.
  initialized_ = true;
  gameId_ = std::move(gameId);
  Log::Info("Video network: game {} initialised{}", gameId_, testMode ? " in test mode" : "");
  net->Initialize();
  state_.clear();
  for (const std::string& name : placements) state_.push_back({name});
  // A second pass, because push_back can move entries while LoadPlacement works on a reference to
  // one.
  for (Placement& p : state_) LoadPlacement(p);
}

bool VideoNetwork::IsReady(std::string_view placement) const {
  const Placement* p = Find(placement.empty() ? kDefaultPlacement : placement);
  return p && p->ready;
}

void VideoNetwork::Show(std::string_view placement, std::function<void(ShowResult)> onResult) {
  const std::string name(placement.empty() ? kDefaultPlacement : placement);
  Placement* p = Find(name);
  AdNetwork* net = network.Get();
  if (!p || !p->ready || !net) {
    Log::Warning("Video network: placement {} is not ready", name);
    if (onResult) onResult(ShowResult::Failed);
    return;
  }
  const AdFormat format = name == kDefaultPlacement ? AdFormat::Video : AdFormat::RewardedVideo;
  const bool shown = net->Show(format, [ref = Ref<VideoNetwork>(this), name,
                                        onResult = std::move(onResult)](ShowResult result) {
    // The placement loads its next ad once this one is off screen.
    if (VideoNetwork* self = ref.Get()) {
      if (Placement* q = self->Find(name)) self->LoadPlacement(*q);
    }
    if (onResult) onResult(result);
  });
  if (!shown) {
    if (onResult) onResult(ShowResult::Failed);
    return;
  }
  p->ready = false;
}

void VideoNetwork::Update() {
  const double now = Time::unscaledTime();
  for (Placement& p : state_) {
    // With the default 5 seconds, a load that failed at 12.0 is repeated in the first Update at
    // 17.0 or later.
    if (p.retryAt >= 0 && now >= p.retryAt) LoadPlacement(p);
  }
}

VideoNetwork::Placement* VideoNetwork::Find(std::string_view name) {
  for (Placement& p : state_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const VideoNetwork::Placement* VideoNetwork::Find(std::string_view name) const {
  for (const Placement& p : state_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void VideoNetwork::LoadPlacement(Placement& p) {
  AdNetwork* net = network.Get();
  p.retryAt = -1;
  if (!net || p.loading || p.ready) return;
  p.loading = true;
  const AdFormat format = p.name == kDefaultPlacement ? AdFormat::Video : AdFormat::RewardedVideo;
  // Both callbacks hold a Ref and the name instead of a pointer to the entry, so one that arrives
  // after this component is destroyed does nothing.
  net->Load(
      format,
      [ref = Ref<VideoNetwork>(this), name = p.name] {
        if (VideoNetwork* self = ref.Get()) {
          if (Placement* q = self->Find(name)) {
            q->loading = false;
            q->ready = true;
          }
        }
      },
      [ref = Ref<VideoNetwork>(this), name = p.name](const std::string&) {
        if (VideoNetwork* self = ref.Get()) {
          if (Placement* q = self->Find(name)) {
            q->loading = false;
            q->retryAt = Time::unscaledTime() + self->retrySeconds;
          }
        }
      });
}

}  // namespace hs::adnet
