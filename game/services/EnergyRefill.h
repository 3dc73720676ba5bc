#pragma once
// The player's energy: 0..10 points, one spent per level start, one regained every 600 seconds of
// running game time, and time away between a quit and the next launch credited in whole periods.
//
// Every change of the points is stored when it happens ("EnergyPoints", and below full the
// moment of it as "LastSavedTime"), so a killed game loses no point bought, spent or earned.
// The catch-up at launch moves "LastSavedTime" on by the periods it credited, keeping the part
// period, so the same time away is never credited twice.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace hs {

class EnergyRefill : public Component {
 public:
  static inline Ref<EnergyRefill> instance;
  static constexpr int kMaxEnergy = 10;

  int energyPoints = kMaxEnergy;
  int secondsForNextRefill = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Adds `i` points, clamped to 0..10; reaching 10 abandons the running countdown.
  void AddEnergyPoint(int i);
  // The point a level start costs: one less, unclamped (callers check there is one).
  void SpendEnergyPoint();
  // Saves the points (and, below full, the moment) for the next launch's catch-up.
  void OnApplicationQuit();
  bool isCountingDown() const { return IsRoutineRunning(timerRoutine); }

  // Local date-time text to the second, as written under "LastSavedTime".
  static std::string FormatLocalTime(long long epochSeconds);
  // False when the text is not such a date-time.
  static bool ParseLocalTime(const std::string& text, long long& epochSeconds);

 private:
  Routine CountdownRoutine();
  // Stores the points, and below full the present moment as the time the catch-up counts from.
  void Save();

  const int refillTime = 600;
  WaitSeconds wait{1.0f};
  RoutineHandle timerRoutine;
  uint32_t quitHook = 0;
};

}  // namespace hs
