/*
 * Keeps live particles in one vector that Spawn appends to and Simulate ages, moves and prunes.
 * Bursts from Play and steady emission from Simulate both go through Emit, which stops at
 * maxParticles. Two flags carry the state: emitting_ allows new particles, while playing_ can
 * outlast it until the last particle of a finished cycle is gone. The system is listed with
 * RenderSystem between OnEnable and OnDisable.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"

namespace hs {

void ParticleSystem::Awake() {
  // The seed depends only on the object's index, so the same index repeats the same random
  // sequence; index 0 gives seed 1.
  rng_.seed(Id().index * 2654435761u + 1);
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  World::Current().GetSystem<RenderSystem>().Register(*this);
}
void ParticleSystem::OnDisable() {
  World::Current().GetSystem<RenderSystem>().Unregister(*this);
}

void ParticleSystem::Play() {
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  // Rounds to the nearest whole particle: a burst of 3 at scale 0.5 is 1.5 and becomes 2. A
  // non-zero burst keeps at least one particle however small the scale.
  const int burst = static_cast<int>(std::lround(burstCount * Quality::Current().particleScale));
  Emit(burstCount > 0 ? std::max(burst, 1) : 0);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) Spawn();
}

bool ParticleSystem::isPlaying() const {
  return playing_;
}

float ParticleSystem::Jitter(float value) {
  std::uniform_real_distribution<float> d(1 - randomness, 1 + randomness);
  return value * d(rng_);
}

void ParticleSystem::Spawn() {
  std::uniform_real_distribution<float> unit(0, 1);
  const Transform& t = transform();
  // Uniform over the cone's cap: cos(theta) uniform in [cos(spread), 1].
  const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
  // A spread of 0 makes cosMax 1, so every particle goes straight up; 180 makes it -1 and covers
  // the whole sphere.
  const float cosTheta = 1 - unit(rng_) * (1 - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = unit(rng_) * 6.2831853f;
  const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  Particle p;
  p.position = t.position();
  if (shapeRadius > 0) {
    // A random point in a cube; one outside the unit sphere is pulled onto its surface, so (0.8,
    // 0.8, 0.8), of length 1.39, becomes about (0.58, 0.58, 0.58).
    const Vec3 r(unit(rng_) * 2 - 1, unit(rng_) * 2 - 1, unit(rng_) * 2 - 1);
    p.position += (glm::length(r) > 1 ? glm::normalize(r) : r) * shapeRadius;
  }
  p.velocity = t.rotation() * local * Jitter(startSpeed);
  // The floor keeps the divisions by lifetime in ColorOf and SizeOf finite when startLifetime is
  // 0.
  p.lifetime = std::max(Jitter(startLifetime), 0.01f);
  p.size = Jitter(1);
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vec3 g(0, -9.81f * gravity, 0);
  // Without the floor, drag 20 at a step of 0.1 s would give -1 and reverse the velocity.
  const float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Pruning before emission frees room under maxParticles for this step's new particles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) {
    if (playing_ && particles_.empty()) playing_ = false;
    return;
  }
  cycleTime_ += dt;
  // Carries fractions of a particle between steps: rate 10 at scale 0.75 and 0.1 s adds 0.75, so
  // the first step emits none and the second reaches 1.5, emits one and keeps 0.5.
  emitDebt_ += emissionRate * Quality::Current().particleScale * dt;
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= float(due);
  Emit(due);
  if (cycleTime_ < duration) return;
  if (loop) {
    Play();
  } else {
    emitting_ = false;  // isPlaying stays true until the last particle dies
  }
}

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
  return glm::mix(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return p.size * Lerp(startSize, endSize, p.age / p.lifetime);
}

}  // namespace hs
