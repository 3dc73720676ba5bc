#pragma once
// Simple particle effects: bursts and continuous emission from the object's position into a
// cone around its up axis, simulated on the CPU in Update on scaled time (so a paused game
// pauses its effects, and headless runs simulate them too) and drawn as camera-facing soft
// discs. Particles live in world space: moving the emitter leaves them behind.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hs {

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
};

class ParticleSystem : public Component {
 public:
  // What a cycle emits.
  bool loop = true;
  float duration = 5;  // seconds per cycle
  bool playOnAwake = true;
  float emissionRate = 10;  // particles per second while playing
  int burstCount = 0;       // emitted at once at the start of each cycle
  int maxParticles = 500;
  // Each particle at birth.
  float startLifetime = 1.5f;
  float startSpeed = 3;
  float startSize = 0.3f;
  float endSize = 0.3f;  // size at death (linear in between)
  Vec4 startColor{1, 1, 1, 1};
  Vec4 endColor{1, 1, 1, 0};  // colour at death (linear in between)
  float randomness = 0.25f;   // 0..1 spread of lifetime, speed and size around the start values
  // Motion.
  float gravity = 0;       // multiples of 9.81 m/s^2 downwards
  float spreadAngle = 25;  // degrees between the up axis and the cone's side
  float shapeRadius = 0;   // particles start within this sphere around the emitter
  float drag = 0;          // fraction of speed lost per second

  void Play();                    // (re)starts a cycle: a burst, then emission
  void Stop(bool clear = false);  // stops emitting; live particles finish unless `clear`
  void Clear();
  void Emit(int count);  // extra particles now, even when stopped
  // Emitting, or a finished non-looping cycle whose particles are still alive.
  bool isPlaying() const;
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  Vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Advances the simulation by `dt` seconds (Update calls it with the frame's scaled time).
  void Simulate(float dt);

 private:
  void Spawn();
  float Jitter(float value);

  std::vector<Particle> particles_;
  std::minstd_rand rng_;  // its own generator: effects never shift the game's random sequence
  bool emitting_ = false;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
};

}  // namespace hs
