#pragma once
// The video network's SDK, simulated: named placements that the network keeps loaded by
// itself once initialised ("video" is the default placement), each shown full-screen with an
// optional callback that learns Failed, Skipped or Finished.
//
// Put it on the object of its AdNetwork. A placement that failed to load is asked for again
// after `retrySeconds` (unscaled), and a shown one at once, as the real service manages its
// own placements.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kits/adnetworks/AdNetwork.h"

namespace hs::adnet {

class VideoNetwork : public Component {
 public:
  static constexpr const char kDefaultPlacement[] = "video";

  Ref<AdNetwork> network;
  // The placements the game has set up with the service.
  std::vector<std::string> placements{kDefaultPlacement, "rewardedVideo"};
  float retrySeconds = 5;

  void Initialize(std::string gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }

  // Empty names the default placement.
  bool IsReady(std::string_view placement = {}) const;
  // Shows a ready placement; `onResult` runs when it closes. A placement that is not ready
  // answers Failed at once (logged).
  void Show(std::string_view placement = {}, std::function<void(ShowResult)> onResult = {});

  void Update() override;

 private:
  struct Placement {
    std::string name;
    bool ready = false;
    bool loading = false;
    double retryAt = -1;  // unscaled; -1 while none is due
  };
  Placement* Find(std::string_view name);
  const Placement* Find(std::string_view name) const;
  void LoadPlacement(Placement& p);

  bool initialized_ = false;
  std::string gameId_;
  std::vector<Placement> state_;
};

}  // namespace hs::adnet
