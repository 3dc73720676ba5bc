#pragma once
// The seesaw's parts of the gameplay HUD.
namespace hs {
class GameObject;
class RectTransform;
}  // namespace hs

namespace hs::content {

// The human side's hold-to-tilt controls along the bottom of the gameplay panel, one per
// rider ("SeesawButton0" .. "SeesawButton7", captions "1A", "1B", "2A", ...), each with its
// hint (child 1) and prompt, hidden until a level shows those in play; keys 1-4 and a pad's
// face buttons hold them too. The row stands above the banner while one shows.
void BuildSeesawControls(RectTransform& gameplayPanel);

// The follow view's caption ("FollowCaption", hidden until the seesaw's follow view shows it),
// on the panel that blocks input while the view plays: it says why the controls do nothing.
void BuildFollowViewCaption(RectTransform& inputBlocker);

}  // namespace hs::content
