/*
 * Forwards the master volume and mute to the current world's mixer, and adds or removes the
 * component there as it is enabled or disabled, which decides whose position distant sources are
 * measured from.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace hs {

namespace {
AudioSystem& Mixer() {
  return World::Current().GetSystem<AudioSystem>();
}
}  // namespace

void AudioListener::SetVolume(float volume) {
  Mixer().SetListenerVolume(volume);
}
float AudioListener::volume() {
  return Mixer().listenerVolume();
}
void AudioListener::SetMute(bool muted) {
  Mixer().SetMuted(muted);
}
bool AudioListener::muted() {
  return Mixer().muted();
}

void AudioListener::OnEnable() {
  Mixer().AddListener(*this);
}
void AudioListener::OnDisable() {
  Mixer().RemoveListener(*this);
}

}  // namespace hs
