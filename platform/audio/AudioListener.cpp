/*
 * Registers listeners while they are enabled, and Active returns the front of that list or null.
 * Volume and pause sit in the shared Hearing, not in a listener, so they apply even when none is
 * enabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/math/Scalar.h"

#include <algorithm>
#include <vector>

namespace Platform {
namespace {
// What one game client hears: its own volume and pause.
struct Hearing {
    float volume = 1.0f;
    bool paused = false;
};
Hearing& Ears() { return PerEngine<Hearing>(); }
} // namespace

float AudioListener::Volume() { return Ears().volume; }
// Clamped to 0..1, so 1.5 is stored as 1.
void AudioListener::SetVolume(float volume) { Ears().volume = Clamp01(volume); }
bool AudioListener::Paused() { return Ears().paused; }
void AudioListener::SetPaused(bool paused) { Ears().paused = paused; }
AudioListener* AudioListener::Active()
{
    const auto& listeners = ComponentRegistry<AudioListener>::Current();
    return listeners.empty() ? nullptr : listeners.front();
}

void AudioListener::OnEnable() { ComponentRegistry<AudioListener>::Add(*this); }

void AudioListener::OnDisable() { ComponentRegistry<AudioListener>::Remove(*this); }

} // namespace Platform
