#pragma once
// The small things placed in both arenas: gift boxes the bull picks up, breakable props it
// smashes, lamp posts and flags.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs::art {

// A wrapped gift box floating over a coin-gold base: tag "Gift", a trigger, hidden until the
// level shows it. Which reward it pays (coins or cash) is drawn when it is picked up, so every
// gift looks alike and promises both.
GameObject& AddGift(const std::string& name, Transform& parent, Vec3 localPosition);

enum class PropKind { Barrel, Crate, HayBale, TrashBin, Cone };

// A breakable prop: tag "Exploder", a solid collider, an Exploder (how it shatters) and a
// navigation obstacle so people steer round it.
GameObject& AddBreakable(PropKind kind, const std::string& name, Transform& parent,
                         Vec3 localPosition, float yawDegrees = 0);

// A street lamp: pole, arm and a glowing lamp, with a slim collider. It faces `yawDegrees`.
GameObject& AddLampPost(const std::string& name, Transform& parent, Vec3 localPosition,
                        float yawDegrees);

// A pole with a cloth flag that sways (no collider: flags stand out of reach).
GameObject& AddFlag(const std::string& name, Transform& parent, Vec3 localPosition, Vec4 clothColor,
                    Vec4 stripeColor, float poleHeight, float phase);

}  // namespace hs::art
