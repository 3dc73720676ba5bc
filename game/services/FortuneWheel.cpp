/*
 * Runs one spin from the button to the prize. Spin checks the daily limit, stores the time and
 * starts SpinRoutine, which turns the image step by step until its speed is used up. The result is
 * not chosen beforehand: the angle at which the image rests gives the segment, and Pay credits
 * that segment's prize. Times are stored and read with the daily reward's date-time functions.
 */
#include "game/services/FortuneWheel.h"

#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/core/DatabaseManager.h"
#include "game/core/NumberText.h"
#include "game/services/DailyRewards.h"
#include "game/services/EnergyRefill.h"

namespace hs {
namespace {
constexpr WaitFrame kNextFrame{};
double DeviceNow() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}
}  // namespace

void FortuneWheel::Start() {
  if (Text* t = resultText.Get()) t->text = CanSpin() ? "Spin the wheel!" : "Come back tomorrow";
}

void FortuneWheel::Update() {
  if (Button* b = spinButton.Get()) b->SetInteractable(!isSpinning() && CanSpin());
}

bool FortuneWheel::CanSpin() const {
  const DatabaseManager* db = DatabaseManager::instance.Get();
  // Without a database the last spin cannot be looked up, so the wheel stays closed.
  if (!db) return false;
  const std::string text = db->GetGenericString(kLastSpinTime);
  if (text.empty()) return true;
  const std::optional<int64_t> last = DailyRewards::ParseRoundTrip(text);
  // An unreadable time gives the spin back rather than locking the wheel for good.
  if (!last) return true;
  // The distance counts in both directions, so a stored time a day or more ahead of the clock
  // opens the wheel too.
  return std::fabs(DeviceNow() - static_cast<double>(*last)) >= DailyRewards::kDay;
}

void FortuneWheel::Spin() {
  if (isSpinning() || prizes.empty()) return;
  if (!CanSpin()) {
    Toast::Show("Come back tomorrow for your next spin");
    return;
  }
  // The spin is used up when it starts: quitting mid-spin does not give a second one.
  if (DatabaseManager* db = DatabaseManager::instance.Get()) {
    db->SetGenericString(kLastSpinTime,
                         DailyRewards::FormatRoundTrip(static_cast<int64_t>(DeviceNow())));
  }
  const float dec = fixedDec ? *fixedDec : Random::Range(0.05f, 0.1f);
  if (Text* t = resultText.Get()) t->text = "";
  spin_ = StartRoutine(SpinRoutine(dec));
}

Routine FortuneWheel::SpinRoutine(float dec) {
  float speed = kStartSpeed;
  int steps = 0;
  // A frame lasts longer than a step: the steps a frame owes are caught up at once, so a
  // spin takes its 2.5 to 5 seconds at any frame rate.
  float owed = 0;
  // From 25, a slow-down of 0.1 takes about 250 steps and 0.05 about 500, which at 0.01 s a step
  // gives the 2.5 and 5 seconds.
  while (speed > 0) {
    if (RectTransform* w = wheelImage.Get()) w->transform().Rotate({0, 0, speed});
    ++steps;
    owed -= kStepSeconds;
    // `owed` is the frame time not yet spent on steps. After the first step it is -0.01; a frame
    // of 0.025 s lifts it to 0.015, which pays for a step (0.005 left) and another (-0.005), and
    // then the routine waits again.
    while (owed <= 0) {
      co_await kNextFrame;
      owed += Time::deltaTime();
    }
    speed -= dec;
  }
  lastSteps_ = steps;
  Pay(ShownSegment());
}

float FortuneWheel::Angle() const {
  const RectTransform* w = wheelImage.Get();
  if (!w) return 0;
  const float z = w->transform().localEulerAngles().z;
  // Brings any angle into 0 up to 360, negative ones included: -30 becomes 330, and 0 passes
  // through 360 back to 0.
  return std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f);
}

int FortuneWheel::ShownSegment() const {
  if (prizes.empty()) return -1;
  const float width = 360.0f / static_cast<float>(prizes.size());
  const int i = static_cast<int>(Angle() / width);
  // With 8 prizes a segment is 45 degrees wide, so 100 degrees gives segment 2. The cap keeps a
  // quotient rounded up near 360 degrees from indexing past the last prize.
  return std::min(i, static_cast<int>(prizes.size()) - 1);
}

void FortuneWheel::Pay(int segment) {
  // Also catches the -1 that ShownSegment returns for an empty wheel.
  if (segment < 0 || segment >= static_cast<int>(prizes.size())) return;
  const WheelPrize& prize = prizes[static_cast<size_t>(segment)];
  DatabaseManager* db = DatabaseManager::instance.Get();
  if (db && prize.coins) db->AddCoins(prize.coins);
  if (db && prize.cash) db->AddCash(prize.cash);
  if (prize.energy) {
    // AddEnergyPoint caps the total at 10, so a prize won near full pays only the points that fit.
    if (EnergyRefill* energy = EnergyRefill::instance.Get()) energy->AddEnergyPoint(prize.energy);
  }
  lastPaid_ = segment;
  Log::Info("Fortune wheel stopped on {}", prize.label);
  if (Text* t = resultText.Get()) t->text = "You won " + prize.label + "!";
}

}  // namespace hs
