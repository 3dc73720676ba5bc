#include "game/play/LevelSession.h"

namespace hs {

std::string_view FailReasonText(FailReason reason) {
  return reason == FailReason::TimesUp ? "Time's Up" : "Level Failed";
}

}  // namespace hs
