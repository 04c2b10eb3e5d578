#pragma once

#include "platform/audio/AudioMixdown.h"

#include <functional>
#include <span>
#include <vector>

namespace Platform {
class Engine;
}

namespace Vevozer {

class DriveScene;

// The windowed drive's frame: the player's input to the car, the engine's frame for the
// wall-clock time since the last one, and that frame's sound to the speakers. A slow frame runs
// the physics steps it missed, up to the engine's maximum frame time, so the drive keeps to the
// clock the player (or a script of keys) follows instead of sliding into slow motion.
class DriveLoop {
public:
    using SoundSink = std::function<void(std::span<const float> stereo)>;

    // Without a sink (no audio device) nothing is mixed.
    DriveLoop(Platform::Engine& engine, DriveScene& scene, SoundSink speakers = {},
              int sampleRate = Platform::AudioMixdown::kDefaultSampleRate);

    // One frame for `wallSeconds` of real time since the previous one.
    void Frame(float wallSeconds);
    // The game time the last frame advanced (the wall time, capped by the engine).
    float LastFrameSeconds() const { return m_last; }

private:
    Platform::Engine& m_engine;
    DriveScene& m_scene;
    SoundSink m_speakers;
    Platform::AudioMixdown m_mix;
    float m_last = 0.0f;
};

} // namespace Vevozer
