#include "platform/audio/AudioListener.h"

#include "platform/math/Scalar.h"

#include <algorithm>
#include <vector>

namespace Platform {
namespace {
float g_volume = 1.0f;
bool g_paused = false;
std::vector<AudioListener*>& Listeners()
{
    static std::vector<AudioListener*> listeners;
    return listeners;
}
} // namespace

float AudioListener::Volume() { return g_volume; }
void AudioListener::SetVolume(float volume) { g_volume = Clamp01(volume); }
bool AudioListener::Paused() { return g_paused; }
void AudioListener::SetPaused(bool paused) { g_paused = paused; }
AudioListener* AudioListener::Active() { return Listeners().empty() ? nullptr : Listeners().front(); }

void AudioListener::OnEnable()
{
    auto& l = Listeners();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void AudioListener::OnDisable() { std::erase(Listeners(), this); }

} // namespace Platform
