#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/actors/AnimatorIK.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/HumanController.h"
#include "game/actors/HumanPlayer.h"
#include "game/play/GameManager.h"
#include "game/play/ModeSetup.h"
#include "game/play/SeesawHandler.h"
#include "game/setups/SeesawControls.h"
#include "kits/adnetworks/AdScreen.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {
namespace {

// Steering. The bull turns at rotateSpeed × stick x; a bearing of this many degrees or more
// gets the full turn, smaller ones a share of it, so the heading settles without weaving.
constexpr float kFullTurnBearing = 15;
constexpr float kSlowestThrottle = 0.2f;
constexpr float kTightTurnBearing = 100;
constexpr float kTurnedBearing = 45;
constexpr float kTooCloseToTurn = 5;
// How far ahead a person is aimed at: never more than this many seconds of their running.
constexpr float kMaxLead = 1.5f;
// Keep chasing the same person unless another is this much quicker to reach.
constexpr float kSwitchMargin = 1.2f;
// Seconds to spare below which a runner heading for the finish line is chased first.
constexpr float kUrgentSlack = 2.5f;
// Counted as closing on a runner at no less than this share of the bull's speed.
constexpr float kSlowestClosing = 0.25f;
// Slower than this (metres a second), a person on a course is taken to stand.
constexpr float kStanding = 0.5f;

// Look-ahead: sweeps of the bull's width at its chest's height, starting by its nose,
// reaching a fixed part plus the distance of this many seconds at full speed; fanned out in
// steps of this many degrees to each side of the straight way.
constexpr float kRayHeight = 0.9f;
constexpr float kRayStart = 1.5f;
// A sweep that meets the bull's own head starts again this far past it, at most this many
// times.
constexpr float kPassOwnCollider = 0.1f;
constexpr int kOwnCollidersPassed = 4;
constexpr float kBullHalfWidth = 0.7f;
constexpr float kLookAheadBase = 2.5f;
constexpr float kLookAheadSeconds = 0.45f;
constexpr float kFanDegrees = 15;
constexpr int kFanSteps = 6;
// A way round is open when it stays free this much further than the straight way.
constexpr float kDetourClearance = 3;

// Stuck: pushing on but moving less than this in that long; then reverse and turn.
constexpr float kStuckDistance = 1.0f;
constexpr float kStuckSeconds = 0.6f;
constexpr float kBackOffSeconds = 0.8f;

// The head's reach in front of the bull's centre, a person's half width, and when a charge
// is worth pressing: the head this close, the person this nearly straight ahead.
constexpr float kHeadReach = 2.0f;
constexpr float kPersonRadius = 0.35f;
constexpr float kAttackGap = 1.0f;
constexpr float kAttackBearing = 12;
constexpr float kAttackCooldown = 1.2f;
constexpr float kAttackFleeing = 1.0f;  // m/s away from the bull

// The seesaw: a rider counts as lifted this far up; the bull is clear of a plank's other end
// once this far from the spot under it.
constexpr float kLiftedDegrees = 14.5f;
constexpr float kSeesawClearance = 2.0f;
// A plank end the bull comes this close to is kept up even when the bull is after another.
constexpr float kSeesawDanger = 7.0f;

// A pressed button that the level does not answer within this many tries is given up on.
constexpr int kExtraTimeTries = 3;

Vec3 Flat(Vec3 v) {
  return {v.x, 0, v.z};
}

Vec3 FlatForward(const Transform& t) {
  const Vec3 f = Flat(t.forward());
  const float n = glm::length(f);
  return n > 1e-4f ? f / n : kForward;
}

// Degrees from the bull's heading to `point`, right positive.
float BearingTo(const Transform& bull, Vec3 point) {
  const Vec3 local = glm::inverse(bull.rotation()) * (point - bull.position());
  return glm::degrees(std::atan2(local.x, local.z));
}

bool Shown(const Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}

// Depth first under `root`, active objects only.
GameObject* FindActive(GameObject& root, const std::string& name) {
  if (!root.activeInHierarchy()) return nullptr;
  if (root.name() == name) return &root;
  for (Transform* child : root.transform().children()) {
    if (GameObject* found = FindActive(child->gameObject(), name)) return found;
  }
  return nullptr;
}

bool IsSelfOrBelow(const GameObject* hit, const GameObject& target) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    if (&t->gameObject() == &target) return true;
  }
  return false;
}

// Free distance along a horizontal sweep of the bull's width, up to `reach`. People are not
// obstacles (running into a person is the point), and neither is the bull itself: a sweep
// that meets the bull's own head goes on beyond it.
float FreeDistance(const CharacterControl& bull, Vec3 origin, Vec3 direction, float reach) {
  static const LayerMask kObstacles =
      Physics::DefaultRaycastLayers & ~LayerMask::Of(Layers::Human) &
      ~LayerMask::Of(Layers::Ragdoll) & ~LayerMask::Of(Layers::Bull) & ~LayerMask::Of(Layers::Gift);
  float travelled = 0;
  for (int own = 0; own < kOwnCollidersPassed && travelled < reach; ++own) {
    RaycastHit hit;
    if (!Physics::SphereCast(origin + direction * travelled, kBullHalfWidth, direction, &hit,
                             reach - travelled, kObstacles))
      return reach;
    if (!hit.collider ||
        hit.collider->gameObject().GetComponentInParent<CharacterControl>() != &bull)
      return travelled + hit.distance;
    travelled += hit.distance + kPassOwnCollider;
  }
  return std::min(travelled, reach);
}

// What the bull may knock down now: people standing, and seesaw riders in play not yet struck.
std::vector<GameObject*> Quarries() {
  std::vector<GameObject*> out;
  for (HumanController* p : EnabledObjectsOfType<HumanController>()) {
    if (!p->isDead() && p->enabled()) out.push_back(&p->gameObject());
  }
  // A rider whose component is off (the seesaw's follow view) cannot be struck meanwhile.
  for (AnimatorIK* r : EnabledObjectsOfType<AnimatorIK>()) {
    if (!r->isDead) out.push_back(&r->gameObject());
  }
  return out;
}

bool StillQuarry(const GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  if (const auto* p = o.GetComponent<HumanController>()) return !p->isDead() && p->enabled();
  if (const auto* r = o.GetComponent<AnimatorIK>()) return !r->isDead;
  return false;
}

// A seesaw rider running for the way out, or about to: its partner on the plank is struck,
// and from the second level on that sends it running in a moment. Going for it at once
// catches it still seated or just off the plank; anyone else first lets it get away.
bool Runner(const GameObject& o) {
  const auto* r = o.GetComponent<AnimatorIK>();
  if (!r || r->isDead) return false;
  if (r->isFleeing()) return true;
  const auto* partner = r->connectedPlayer ? r->connectedPlayer->GetComponent<AnimatorIK>() : nullptr;
  return partner && partner->isDead;
}

Vec3 GroundVelocity(const GameObject& o) {
  const NavAgent* agent = o.GetComponent<NavAgent>();
  return agent && agent->enabled() ? Flat(agent->velocity()) : Vec3(0);
}

// A plank's tilt in degrees, read from its turn (positive lifts its +x end).
float Tilt(const GameObject& plank) {
  const Vec3 x = plank.transform().localRotation() * kRight;
  return glm::degrees(std::atan2(x.y, x.x));
}

}  // namespace

const char* ToString(AutoplayOutcome outcome) {
  switch (outcome) {
    case AutoplayOutcome::Won:
      return "won";
    case AutoplayOutcome::Lost:
      return "lost";
    case AutoplayOutcome::TimedOut:
      return "timed-out";
  }
  return "timed-out";
}

// --- the level's course ----------------------------------------------------------------------

void AutoplayBot::Update() {
  if (phase_ == Phase::Done) return;
  const bool playing = phase_ == Phase::Playing || phase_ == Phase::Deciding;
  if (playing && level_ && !level_->isGameOver()) playSeconds_ += Time::deltaTime();
  if (pressing_) {
    // A press takes two frames; nothing else is done meanwhile (the stick keeps its value).
    FinishPress();
    return;
  }
  if (phase_ == Phase::WaitLevel) {
    WaitForLevel();
    return;
  }
  GameManager* gm = level_.Get();
  if (!gm) {
    Finish(AutoplayOutcome::TimedOut, "the level closed before it was decided");
    return;
  }
  if (gm->isGameOver()) {
    CheckOutcome(*gm);
    return;
  }
  if (phase_ == Phase::Instruction) {
    PressPlay(*gm);
    return;
  }
  Play(*gm);
}

void AutoplayBot::WaitForLevel() {
  if (phaseStartedAt_ < 0) phaseStartedAt_ = Time::unscaledTime();
  GameManager* gm = GameManager::instance.Get();
  // The stadium's intro fly: skipped as a person would, or sat through when idle.
  if (gm && !settings.idle && Shown(gm->skipButtonStadiumPlayer)) {
    Press(gm->skipButtonStadiumPlayer, settings.skipButton);
    return;
  }
  if (gm && Shown(gm->instructionsPanel)) {
    level_ = gm;
    phase_ = Phase::Instruction;
    phaseStartedAt_ = Time::unscaledTime();
    return;
  }
  if (gm && Shown(gm->gameplayPanel)) {
    level_ = gm;
    phase_ = Phase::Playing;
    return;
  }
  if (Time::unscaledTime() - phaseStartedAt_ > settings.levelWaitSeconds)
    Finish(AutoplayOutcome::TimedOut, "no level with an instruction panel appeared");
}

void AutoplayBot::PressPlay(GameManager& gm) {
  if (Shown(gm.gameplayPanel)) {
    phase_ = Phase::Playing;
    return;
  }
  const double waited = Time::unscaledTime() - phaseStartedAt_;
  if (Shown(gm.instructionsPanel) && waited >= settings.playDelay) {
    Press(gm.instructionsPanel, settings.playButton);
  }
  if (waited > settings.playDelay + settings.levelWaitSeconds)
    Finish(AutoplayOutcome::TimedOut, "play never started");
}

void AutoplayBot::Play(GameManager& gm) {
  if (WatchAd()) return;
  if (Shown(gm.addTimePanel)) {
    ReleaseStick();
    if (!AnswerExtraTime(gm)) Finish(AutoplayOutcome::TimedOut, "the extra-time offer did not answer");
    return;
  }
  extraTimeTries_ = 0;
  if (playSeconds_ > settings.timeoutSeconds) {
    Finish(AutoplayOutcome::TimedOut, "the level was not decided in time");
    return;
  }
  if (phase_ == Phase::Playing) {
    const ModeSetup* setup = gm.setup();
    const std::optional<int> target = setup ? setup->KnockDownTarget(gm) : std::nullopt;
    if (target && gm.killsCounter >= *target) {
      // Won in play; the celebration runs before the hub says so.
      result_.secondsUsed = playSeconds_;
      decidedTimeKept_ = true;
      phase_ = Phase::Deciding;
    }
  }
  if (gm.currentCharacterType == CharacterType::Player) {
    if (gm.currentEnvironment != Environment::Seesaw) {
      PlayHuman(gm);
    } else if (phase_ == Phase::Playing && settings.idle) {
      TapTutorialHint(gm);
    } else if (phase_ == Phase::Playing) {
      PilotSeesaw(gm);
    }
    return;
  }
  CharacterControl* bull =
      gm.bullObj ? gm.bullObj->GetComponent<CharacterControl>() : nullptr;
  if (phase_ != Phase::Playing || settings.idle || !bull || !Shown(gm.bullControlsPanel)) {
    ReleaseStick();
    return;
  }
  Drive(gm, *bull);
}

// --- running the human ------------------------------------------------------------------------

void AutoplayBot::PlayHuman(GameManager& gm) {
  HumanPlayer* player = gm.playerObj ? gm.playerObj->GetComponent<HumanPlayer>() : nullptr;
  if (phase_ == Phase::Playing && player && !gm.canControl) {
    // Decided in play (the goal reached, or a bull's hit); the hub says so later.
    result_.secondsUsed = playSeconds_;
    decidedTimeKept_ = true;
    phase_ = Phase::Deciding;
  }
  if (phase_ != Phase::Playing || settings.idle || !player || !Shown(gm.humanTouchCanvas)) {
    ReleaseHumanControls();
    return;
  }
  const RunCommand command = runner_.Decide(gm, *player, Time::deltaTime());
  // The stick is read against the camera's heading, as a person holding it sees the level.
  Vec3 forward = gm.humanCamera ? Flat(gm.humanCamera->transform().forward()) : kForward;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : kForward;
  const Vec3 right{forward.z, 0, -forward.x};
  SetStick({glm::dot(command.heading, right), glm::dot(command.heading, forward)});
  if (command.sprint != sprintHeld_) TouchControls::SetButton("Sprint", command.sprint);
  sprintHeld_ = command.sprint;
  if (command.jump != jumpHeld_) TouchControls::SetKey(Key::Space, command.jump);
  jumpHeld_ = command.jump;
}

void AutoplayBot::ReleaseHumanControls() {
  ReleaseStick();
  if (sprintHeld_ && World::TryCurrent()) TouchControls::SetButton("Sprint", false);
  sprintHeld_ = false;
  if (jumpHeld_ && World::TryCurrent()) TouchControls::SetKey(Key::Space, false);
  jumpHeld_ = false;
  if (World::TryCurrent()) {
    for (int k = 0; k < static_cast<int>(heldControls_.size()); ++k) HoldControl(k, nullptr);
  }
}

bool AutoplayBot::AnswerExtraTime(GameManager& gm) {
  // Accepting needs a rewarded video; when none comes the offer stays up and is declined.
  ++extraTimeTries_;
  const bool accept = settings.acceptExtraTime && extraTimeTries_ <= kExtraTimeTries;
  const std::string& button = accept ? settings.addTimeButton : settings.cancelAddTimeButton;
  if (Press(gm.addTimePanel, button)) return true;
  return extraTimeTries_ <= 2 * kExtraTimeTries;
}

bool AutoplayBot::WatchAd() {
  const std::vector<adnet::AdScreen*>& screens = EnabledObjectsOfType<adnet::AdScreen>();
  const adnet::AdScreen* screen = screens.empty() ? nullptr : screens.front();
  if (!screen || screen->closed()) return false;
  GameObject* screenObject = &screen->gameObject();
  // Sat through like a player: the stick let go, the close button pressed once it counts.
  ReleaseStick();
  if (screen->finished()) Press(screenObject, adnet::AdScreen::kCloseButtonName);
  return true;
}

void AutoplayBot::CheckOutcome(GameManager& gm) {
  if (!decidedTimeKept_) result_.secondsUsed = playSeconds_;
  // MissionComplete is the only thing that sets the level count.
  if (gm.maxLevels > 0) {
    Finish(AutoplayOutcome::Won, "");
  } else {
    Finish(AutoplayOutcome::Lost, gm.failReasonText ? gm.failReasonText->text : "Level Failed");
  }
}

void AutoplayBot::Finish(AutoplayOutcome outcome, std::string reason) {
  ReleaseHumanControls();
  if (GameManager* gm = level_.Get()) result_.knockDowns = gm->killsCounter;
  if (!decidedTimeKept_ && outcome != AutoplayOutcome::Won) result_.secondsUsed = playSeconds_;
  result_.outcome = outcome;
  result_.failReason = std::move(reason);
  target_ = {};
  phase_ = Phase::Done;
}

void AutoplayBot::OnDisable() {
  ReleaseHumanControls();
  if (pressing_ && World::TryCurrent()) UiSystem::Get().CancelPointer(kPointerId);
  pressing_ = false;
}

// --- driving the bull ------------------------------------------------------------------------

void AutoplayBot::Drive(GameManager& gm, CharacterControl& bull) {
  GameObject* person = ChooseTarget(bull);
  // A turn begun for someone else is not finished for this one.
  if (person != target_.Get()) turningAround_ = false;
  target_ = person;
  if (!person) {
    ReleaseStick();
    return;
  }
  const float dt = Time::deltaTime();
  if (backOffLeft_ > 0) {
    backOffLeft_ -= dt;
    SetStick({backOffTurn_, -1});
    return;
  }
  const Vec3 aim = ClearWay(bull, AimPoint(bull, *person));
  StickCommand command = SteerTo(bull, aim);
  if (Stuck(bull, command)) {
    backOffTurn_ = turningAround_ ? turnSign_ : avoidSide_;
    SetStick({backOffTurn_, -1});
    return;
  }
  SetStick(command);
  const double now = Time::time();
  if (settings.attack && bull.canRun && now - lastAttackAt_ > kAttackCooldown &&
      LinedUpToHit(bull, *person) && Press(gm.bullControlsPanel, settings.attackButton)) {
    lastAttackAt_ = now;
    ++result_.charges;
  }
}

GameObject* AutoplayBot::ChooseTarget(const CharacterControl& bull) const {
  const Transform& b = bull.transform();
  const float speed = std::max(bull.forwardSpeed, 1.0f);
  const float turnRate = glm::radians(std::max(bull.rotateSpeed, 1.0f));
  // Seconds to get there, closing at `closing` metres a second: the run plus the turn to face
  // them.
  auto timeAt = [&](const GameObject& p, float closing) {
    const Vec3 to = Flat(p.transform().position() - b.position());
    return glm::length(to) / closing +
           std::abs(glm::radians(BearingTo(b, p.transform().position()))) / turnRate;
  };
  auto reachTime = [&](const GameObject& p) { return timeAt(p, speed); };
  // On a course with a finish line, whoever would cross it before the bull could get there
  // with time to spare comes first; on the seesaw, whoever runs for the way out.
  const GameObject* finish = level_ && Shown(level_->finishLine) ? level_->finishLine.Get() : nullptr;
  // Seconds to catch someone: a chase from behind closes only at the difference of the speeds.
  auto catchTime = [&](const GameObject& p) {
    const Vec3 to = Flat(p.transform().position() - b.position());
    const float d = glm::length(to);
    const float away = d > 1e-3f ? glm::dot(GroundVelocity(p), to / d) : 0.0f;
    return timeAt(p, std::max(speed - away, speed * kSlowestClosing));
  };
  auto slack = [&](const GameObject& p) {
    if (Runner(p)) return -1e6f + reachTime(p);
    if (!finish) return 1e9f;
    const float runSpeed = std::max(glm::length(GroundVelocity(p)), 0.5f);
    const float left = std::abs(glm::dot(finish->transform().position() - p.transform().position(),
                                          FlatForward(finish->transform())));
    return left / runSpeed - catchTime(p);
  };
  // On a course, someone standing behind the bull will still be there later: turning back for
  // them while others run for the line is what lets a runner through.
  auto waits = [&](const GameObject& p) {
    return finish && glm::length(GroundVelocity(p)) < kStanding &&
           glm::dot(p.transform().position() - b.position(), FlatForward(finish->transform())) < 0;
  };
  GameObject* best = nullptr;
  GameObject* urgent = nullptr;
  float bestTime = 0, urgentSlack = 0;
  bool bestWaits = false;
  for (GameObject* p : Quarries()) {
    const float t = reachTime(*p);
    const bool w = waits(*p);
    if (!best || (bestWaits && !w) || (w == bestWaits && t < bestTime)) {
      bestWaits = w;
      best = p;
      bestTime = t;
    }
    const float s = slack(*p);
    if (s < kUrgentSlack && (!urgent || s < urgentSlack)) {
      urgent = p;
      urgentSlack = s;
    }
  }
  if (urgent) return urgent;
  GameObject* current = target_.Get();
  if (best && current && current != best && StillQuarry(*current) &&
      reachTime(*current) <= bestTime * kSwitchMargin)
    return current;
  return best;
}

Vec3 AutoplayBot::AimPoint(const CharacterControl& bull, GameObject& person) const {
  const Vec3 head = bull.transform().position() + FlatForward(bull.transform()) * kHeadReach;
  const Vec3 at = person.transform().position();
  const Vec3 velocity = GroundVelocity(person);
  const float speed = std::max(bull.forwardSpeed, 1.0f);
  // Where they will be when the head gets there, worked out twice to settle.
  float lead = glm::length(Flat(at - head)) / speed;
  for (int i = 0; i < 2; ++i) {
    lead = std::min(lead, kMaxLead);
    lead = glm::length(Flat(at + velocity * lead - head)) / speed;
  }
  return at + velocity * std::min(lead, kMaxLead);
}

StickCommand AutoplayBot::SteerTo(const CharacterControl& bull, Vec3 aim) {
  const Transform& b = bull.transform();
  const Vec3 local = glm::inverse(b.rotation()) * Flat(aim - b.position());
  const float bearing = glm::degrees(std::atan2(local.x, local.z));
  StickCommand c;
  // Someone behind: turn on the spot, near enough, one way until they are well in front; a
  // wide arc would run away from them first, and right behind the bearing flips sides.
  if (turningAround_ && std::abs(bearing) < kTurnedBearing) turningAround_ = false;
  if (!turningAround_ && std::abs(bearing) > kTightTurnBearing) {
    turningAround_ = true;
    turnSign_ = bearing >= 0 ? 1.0f : -1.0f;
  }
  if (turningAround_) {
    // So close that even the tightest turn would circle round them: back away while turning,
    // which swings the head round to them.
    if (glm::length(local) < kTooCloseToTurn) return {turnSign_, -1};
    return {turnSign_, kSlowestThrottle};
  }
  c.x = std::clamp(bearing / kFullTurnBearing, -1.0f, 1.0f);
  c.z = 1;
  if (const float side = std::abs(local.x); side > 1e-3f) {
    // A point inside the turning circle cannot be reached at full speed: slow down until
    // the circle is small enough to pass through it (radius = speed / turn rate).
    const float radius = (local.x * local.x + local.z * local.z) / (2 * side);
    const float turnRate = glm::radians(std::max(bull.rotateSpeed, 1.0f));
    const float throttle = 0.9f * radius * turnRate / std::max(bull.forwardSpeed, 1.0f);
    c.z = std::clamp(throttle, kSlowestThrottle, 1.0f);
  }
  return c;
}

Vec3 AutoplayBot::ClearWay(const CharacterControl& bull, Vec3 aim) {
  if (turningAround_) return aim;  // on the spot: nothing to steer round
  const Transform& b = bull.transform();
  const Vec3 centre = b.position() + kUp * kRayHeight;
  const Vec3 toAim = Flat(aim - centre);
  const float distance = glm::length(toAim);
  if (distance < kHeadReach + 1) return aim;  // at the target: running into it is the point
  const Vec3 straight = toAim / distance;
  const float reach = std::min(kLookAheadBase + bull.forwardSpeed * kLookAheadSeconds, distance);
  // Fan out from the straight line, nearest first, the side chosen last time first, and take
  // the first way that stays open past whatever closes the straight one.
  float bestFree = -1, bestOffset = 0, needed = reach;
  for (int step = 0; step <= kFanSteps; ++step) {
    for (const float side : {avoidSide_, -avoidSide_}) {
      const float offset = side * kFanDegrees * float(step);
      const Vec3 dir = glm::angleAxis(glm::radians(offset), kUp) * straight;
      const float free = FreeDistance(bull, centre + dir * kRayStart, dir, reach);
      if (free >= needed - 0.01f) {
        if (step > 0) avoidSide_ = side;
        return centre + dir * distance;
      }
      if (step == 0) needed = std::min(reach, free + kDetourClearance);
      if (free > bestFree) {
        bestFree = free;
        bestOffset = offset;
      }
      if (step == 0) break;
    }
  }
  // Closed all round: the most open way.
  if (bestOffset != 0) avoidSide_ = bestOffset > 0 ? 1.0f : -1.0f;
  return centre + glm::angleAxis(glm::radians(bestOffset), kUp) * straight * distance;
}

bool AutoplayBot::Stuck(const CharacterControl& bull, const StickCommand& command) {
  const Vec3 at = bull.transform().position();
  if (!bull.canRun || command.z < 0.3f || glm::distance(Flat(at), Flat(stuckFrom_)) > kStuckDistance) {
    stuckFrom_ = at;
    stuckSeconds_ = 0;
    return false;
  }
  stuckSeconds_ += Time::deltaTime();
  if (stuckSeconds_ < kStuckSeconds) return false;
  stuckSeconds_ = 0;
  backOffLeft_ = kBackOffSeconds;
  return true;
}

bool AutoplayBot::LinedUpToHit(const CharacterControl& bull, GameObject& person) const {
  const Transform& b = bull.transform();
  const Vec3 head = b.position() + FlatForward(b) * kHeadReach;
  const Vec3 at = person.transform().position();
  const float gap = glm::length(Flat(at - head)) - kPersonRadius;
  // A charge brakes the bull to a halt: against someone running away it only lets them go.
  const float away = glm::dot(GroundVelocity(person), FlatForward(b));
  return gap < kAttackGap && away < kAttackFleeing && std::abs(BearingTo(b, at)) < kAttackBearing;
}

void AutoplayBot::SetStick(StickCommand command) {
  stick_ = command;
  TouchControls::SetAxis("Horizontal", command.x);
  TouchControls::SetAxis("Vertical", command.z);
  stickSet_ = true;
}

void AutoplayBot::ReleaseStick() {
  stick_ = {};
  if (!stickSet_) return;
  TouchControls::ClearAxis("Horizontal");
  TouchControls::ClearAxis("Vertical");
  stickSet_ = false;
}

// --- the seesaw's controls -------------------------------------------------------------------

void AutoplayBot::PilotSeesaw(GameManager& gm) {
  const SeesawHandler* handler = SeesawHandler::instance.Get();
  if (!handler || !gm.gameplayPanel) return;
  heldControls_.resize(handler->rotaotrs.size());
  // The rider the bull is coming for: its control prompts, or shows the tutorial's hint.
  int threatened = -1;
  bool hinted = false;
  std::vector<GameObject*> controls(handler->players.size(), nullptr);
  for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
    GameObject* control = FindActive(*gm.gameplayPanel, "SeesawButton" + std::to_string(i));
    controls[static_cast<size_t>(i)] = control;
    if (!control) continue;
    const auto* prompt = control->GetComponent<SeesawPrompt>();
    const bool hint = control->transform().childCount() > 1 &&
                      control->transform().GetChild(1)->gameObject().activeInHierarchy();
    if (hint || (prompt && prompt->enabled())) {
      threatened = i;
      hinted = hinted || hint;
    }
  }
  const GameObject* bull = gm.aiBullsInLevel.empty() ? nullptr : gm.aiBullsInLevel[0].Get();
  auto distanceToSpot = [&](int rider) {
    const GameObject* spot = handler->ApproachPoint(rider);
    if (!bull || !spot) return 1e9f;
    return glm::length(Flat(bull->transform().position() - spot->transform().position()));
  };
  for (int k = 0; k < static_cast<int>(heldControls_.size()); ++k) {
    const GameObject* plank = handler->rotaotrs[static_cast<size_t>(k)].Get();
    if (!plank || !plank->activeInHierarchy()) {
      HoldControl(k, nullptr);
      continue;
    }
    // The rider to keep up: the one the bull is coming for, else whichever end of this plank
    // the bull passes close to on its way (it strikes any rider left down in its path).
    int up = -1;
    const float nearA = distanceToSpot(2 * k), nearB = distanceToSpot(2 * k + 1);
    if (threatened >= 0 && threatened / 2 == k) {
      up = threatened;
    } else if (std::min(nearA, nearB) < kSeesawDanger) {
      up = nearA < nearB ? 2 * k : 2 * k + 1;
    }
    GameObject* want = nullptr;
    if (up >= 0) {
      const float lift = up % 2 == 0 ? -1.0f : 1.0f;
      const bool lifted = lift * Tilt(*plank) >= kLiftedDegrees;
      // The other end comes down as this one rises: never onto the bull still under it.
      const bool clear = distanceToSpot(up ^ 1) > kSeesawClearance;
      const bool hint = hinted && up == threatened;
      if (hint || (!lifted && clear)) want = controls[static_cast<size_t>(up)];
    }
    // The tutorial's pause ends with a press: one held from before is let go first.
    if (hinted && want && heldControls_[static_cast<size_t>(k)].Get() == want) want = nullptr;
    HoldControl(k, want);
  }
}

void AutoplayBot::TapTutorialHint(GameManager& gm) {
  const SeesawHandler* handler = SeesawHandler::instance.Get();
  if (!handler || !gm.gameplayPanel) return;
  heldControls_.resize(handler->rotaotrs.size());
  // Down while the hint shows, up once the press has lifted it.
  for (int k = 0; k < static_cast<int>(heldControls_.size()); ++k) {
    GameObject* hinted = nullptr;
    for (int i = 2 * k; i < 2 * k + 2 && !hinted; ++i) {
      GameObject* control = FindActive(*gm.gameplayPanel, "SeesawButton" + std::to_string(i));
      if (control && control->transform().childCount() > 1 &&
          control->transform().GetChild(1)->gameObject().activeInHierarchy())
        hinted = control;
    }
    HoldControl(k, hinted);
  }
}

void AutoplayBot::HoldControl(int seesaw, GameObject* button) {
  if (seesaw < 0 || seesaw >= static_cast<int>(heldControls_.size())) return;
  Ref<GameObject>& held = heldControls_[static_cast<size_t>(seesaw)];
  if (held.Get() == button) return;
  const int pointer = kPointerId + 1 + seesaw;
  UiSystem& ui = UiSystem::Get();
  if (ui.IsPointerDown(pointer)) ui.PointerUp(pointer, {0, 0});
  held = {};
  if (!button) return;
  const RectTransform* rect = button->GetComponent<RectTransform>();
  if (!rect) return;
  const Rect r = rect->ScreenRect();
  const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  if (!IsSelfOrBelow(ui.Raycast(centre), *button)) return;
  ui.PointerDown(pointer, centre);
  held = button;
}

// --- pressing buttons ------------------------------------------------------------------------

bool AutoplayBot::Press(const Ref<GameObject>& root, const std::string& name) {
  if (!root) return false;
  GameObject* button = FindActive(*root, name);
  if (!button) return false;
  const RectTransform* rect = button->GetComponent<RectTransform>();
  const Selectable* selectable = button->GetComponent<Selectable>();
  if (!rect || (selectable && !selectable->IsInteractable())) return false;
  const Rect r = rect->ScreenRect();
  const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  UiSystem& ui = UiSystem::Get();
  if (!IsSelfOrBelow(ui.Raycast(centre), *button)) return false;
  ui.PointerDown(kPointerId, centre);
  pressAt_ = centre;
  pressing_ = true;
  return true;
}

void AutoplayBot::FinishPress() {
  UiSystem::Get().PointerUp(kPointerId, pressAt_);
  pressing_ = false;
}

}  // namespace hs
