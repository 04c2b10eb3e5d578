#pragma once

#include "platform/engine/Component.h"

namespace Platform {

// The ears of the scene: positional sources fall off with the distance to the first enabled
// listener. The volume and pause are global.
class AudioListener : public Component {
public:
    PLATFORM_CLONEABLE(AudioListener)
    AudioListener() = default;
    AudioListener(const AudioListener& other) : Component(other) {}

    static float Volume();
    static void SetVolume(float volume);
    // While paused no source advances.
    static bool Paused();
    static void SetPaused(bool paused);
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
