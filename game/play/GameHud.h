#pragma once
// The panels, labels and buttons of the gameplay scene that the hub drives. The scene that
// holds the hub fills every piece before the hub's creation runs; the hub checks them once
// there (Missing) and logs one error naming each piece left out, then skips what it would
// have done to a missing one. A scene that forgets the extra-time panel would otherwise stop
// the game at time-up without a word.
//
// The pieces are listed once, in HS_GAME_HUD_PIECES; the fields and the check both come from
// that list, so a new piece cannot be declared and left unchecked.
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace hs {

class AnimatorParameters;
class Button;
class Text;

// X(type, name): one piece of the HUD.
#define HS_GAME_HUD_PIECES(X)                                                             \
  /* panels */                                                                            \
  X(Ref<GameObject>, instructionsPanel)                                                   \
  X(Ref<GameObject>, pausePanel)                                                          \
  X(Ref<GameObject>, gameplayPanel)                                                       \
  X(Ref<GameObject>, bullControlsPanel) /* joystick and attack button of the bull side */ \
  X(Ref<GameObject>, humanTouchCanvas)  /* touch controls of the human side */            \
  X(Ref<GameObject>, missionCompletePanel)                                                \
  X(Ref<GameObject>, missionFailPanel)                                                    \
  X(Ref<GameObject>, energyBarPanel)                                                      \
  X(Ref<GameObject>, addTimePanel)                                                        \
  X(Ref<GameObject>, rateUsPanel)                                                         \
  X(Ref<GameObject>, disableInputPanel) /* blocks input while another view plays */       \
  X(Ref<GameObject>, skipButtonStadiumPlayer)                                             \
  /* labels of play */                                                                    \
  X(Ref<Text>, instructionText)                                                           \
  X(Ref<Text>, timerText) /* its parent is the timer box */                               \
  X(Ref<Text>, killsText) /* its parent is the kills box */                               \
  X(Ref<Text>, infoText)  /* its parent is shown while a message is up */                 \
  X(Ref<Text>, failReasonText)                                                            \
  X(Ref<Text>, energyText)                                                                \
  X(Ref<Text>, coinsTextGameplay)                                                         \
  X(Ref<Text>, cashTextGameplay)                                                          \
  /* the timer label's parameters ("state") and the mission-complete panel's ("flag") */  \
  X(Ref<AnimatorParameters>, timerAnimator)                                               \
  X(Ref<AnimatorParameters>, missionCompleteAnimator)                                     \
  /* the energy bar: the first ten children of energyBar are its images */                \
  X(Ref<GameObject>, energyBar)                                                           \
  X(Sprite, energyBarUp)                                                                  \
  X(Sprite, energyBarDown)                                                                \
  X(Ref<UiImage>, sprintFillBar) /* the human side's stamina bar */                       \
  /* end screens, pick-ups, energy and rating */                                          \
  X(Ref<GameObject>, coinAnimator)                                                        \
  X(Ref<GameObject>, cashAnimator)                                                        \
  X(Ref<Text>, coinsEarnedTextGameComplete)                                               \
  X(Ref<Text>, cashEarnedTextGameComplete)                                                \
  X(Ref<Text>, totalCoinsGameComplete)                                                    \
  X(Ref<Text>, totalCashTextGameComplete)                                                 \
  X(Ref<Text>, coinsTextGameover)                                                         \
  X(Ref<Text>, cashTextGameover)                                                          \
  X(Ref<GameObject>, doubleRewardButton)                                                  \
  X(Ref<GameObject>, energyAnim1)                                                         \
  X(Ref<GameObject>, energyAnim4)                                                         \
  X(Ref<Button>, rateNowButton)                                                           \
  X(std::vector<Ref<UiImage>>, starsImage) /* five */                                     \
  X(Sprite, yellowStar)                                                                   \
  X(Sprite, grayStar)

struct GameHud {
  static constexpr size_t kStars = 5;

#define HS_GAME_HUD_FIELD(type, name) type name{};
  HS_GAME_HUD_PIECES(HS_GAME_HUD_FIELD)
#undef HS_GAME_HUD_FIELD

  // The names of the pieces the scene left out, in the order of the list; the stars count
  // as missing unless all five are there.
  std::vector<std::string_view> Missing() const;
  // Logs one error naming every missing piece; true when nothing is missing.
  bool CheckWiring(std::string_view owner) const;
};

}  // namespace hs
