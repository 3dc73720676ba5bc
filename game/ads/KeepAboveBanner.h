#pragma once
// Lifts a UI layer clear of the primary network's banner while the banner stands along the
// bottom edge of the screen, so that no control of the layer sits under the ad: a tap there
// would open the ad instead of pressing the control. The layer goes back down when the banner
// is hidden, destroyed or elsewhere. Add it to a layer that fills its parent.
#include "engine/core/Component.h"

namespace hs {

class KeepAboveBanner : public Component {
 public:
  void LateUpdate() override;

 private:
  float lift_ = 0;  // how far the layer stands lifted now, in its own layout units
};

}  // namespace hs
