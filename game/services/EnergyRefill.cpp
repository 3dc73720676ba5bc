/*
 * Keeps the energy points in memory and in the settings store, and refills them along two paths.
 * Awake credits the time since the saved moment in whole periods, while Update keeps a one-point
 * countdown routine running as long as the points are below full. Spending, adding and the
 * countdown all go through Save, and the quit hook writes the points and the moment once more. One
 * instance survives scene changes and owns that hook.
 */
#include "game/services/EnergyRefill.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/store/SettingsStore.h"

namespace hs {
namespace {
constexpr const char* kEnergyKey = "EnergyPoints";
constexpr const char* kTimeKey = "LastSavedTime";

long long Now() { return static_cast<long long>(std::time(nullptr)); }
}  // namespace

std::string EnergyRefill::FormatLocalTime(long long epochSeconds) {
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

bool EnergyRefill::ParseLocalTime(const std::string& text, long long& epochSeconds) {
  std::tm local{};
  int consumed = 0;
  // `%n` records how many characters were read, so text left over after the seconds makes the
  // whole string unreadable, as do fewer than six numbers.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &local.tm_year, &local.tm_mon,
                  &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6 ||
      consumed != static_cast<int>(text.size())) {
    return false;
  }
  if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 ||
      local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 60) {
    return false;
  }
  // `tm` counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  local.tm_isdst = -1;  // let the C library decide summer time for that date
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return false;
  epochSeconds = static_cast<long long>(t);
  return true;
}

void EnergyRefill::Awake() {
  // A duplicate leaves before it registers a quit hook or touches the store. OnDestroy makes the
  // same check, so its end does not remove the hook of the instance in use.
  if (instance && instance.Get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
  quitHook = Application::AddQuitHook([self = Ref<EnergyRefill>(this)] {
    if (self) self->OnApplicationQuit();
  });

  SettingsStore& store = SettingsStore::Global();
  const int stored = store.GetInt(kEnergyKey, kMaxEnergy);
  energyPoints = std::clamp(stored, 0, kMaxEnergy);
  if (energyPoints != stored) {
    Log::Warning("Energy: the stored {} points are outside 0..{}; using {}", stored, kMaxEnergy,
                 energyPoints);
    store.SetInt(kEnergyKey, energyPoints);
  }
  // At full there is nothing to catch up, so the saved time is not even read.
  if (energyPoints > 9) return;

  // With no saved time the present moment stands in, which makes the time away about zero and
  // credits nothing.
  const std::string saved = store.GetString(kTimeKey, FormatLocalTime(Now()));
  long long savedAt = 0;
  if (!ParseLocalTime(saved, savedAt)) {
    Log::Warning("Energy: saved time '{}' is not a date-time; no catch-up", saved);
    return;
  }
  // Integer division truncates toward zero: a clock set back takes whole periods away too.
  const long long elapsed = Now() - savedAt;
  // 1500 seconds away give 1500 / 600 = 2 periods: 4 points become 6 and the saved time moves on
  // by 1200, leaving 300 seconds uncredited.
  const long long periods = elapsed / refillTime;
  energyPoints = static_cast<int>(
      std::clamp<long long>(static_cast<long long>(energyPoints) + periods, 0, kMaxEnergy));
  store.SetInt(kEnergyKey, energyPoints);
  // The credited periods are used up; the part period stays to be counted next time.
  if (periods != 0 && energyPoints <= 9)
    store.SetString(kTimeKey, FormatLocalTime(savedAt + periods * refillTime));
}

void EnergyRefill::OnDestroy() {
  if (instance.Get() == this) Application::RemoveQuitHook(quitHook);
}

void EnergyRefill::Update() {
  // Each routine earns a single point and ends, so this starts the next one until the points reach
  // 10.
  if (energyPoints <= 9 && !IsRoutineRunning(timerRoutine)) {
    timerRoutine = StartRoutine(CountdownRoutine());
  }
}

Routine EnergyRefill::CountdownRoutine() {
  secondsForNextRefill = refillTime;
  while (secondsForNextRefill > 0) {
    co_await wait;
    --secondsForNextRefill;
  }
  ++energyPoints;
  Save();
  timerRoutine = {};
}

void EnergyRefill::Save() {
  SettingsStore& store = SettingsStore::Global();
  store.SetInt(kEnergyKey, energyPoints);
  // At 10 points the old moment may stay, because Awake ignores it then; the first point spent
  // from full writes a new one.
  if (energyPoints <= 9) store.SetString(kTimeKey, FormatLocalTime(Now()));
}

void EnergyRefill::SpendEnergyPoint() {
  --energyPoints;
  Save();
}

void EnergyRefill::AddEnergyPoint(int i) {
  energyPoints = std::clamp(energyPoints + i, 0, kMaxEnergy);
  Save();
  // The routine adds its point without a clamp, so a countdown left running at 10 would end at 11.
  if (energyPoints == kMaxEnergy && IsRoutineRunning(timerRoutine)) {
    StopRoutine(timerRoutine);
    timerRoutine = {};
  }
}

void EnergyRefill::OnApplicationQuit() {
  SettingsStore& store = SettingsStore::Global();
  // Moves the moment up to the quit, so seconds played since the last change do not count as time
  // away.
  if (energyPoints <= 9) store.SetString(kTimeKey, FormatLocalTime(Now()));
  store.SetInt(kEnergyKey, energyPoints);
}

}  // namespace hs
