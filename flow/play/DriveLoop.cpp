#include "flow/play/DriveLoop.h"

#include "flow/play/DriveScene.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Vevozer {

DriveLoop::DriveLoop(Platform::Engine& engine, DriveScene& scene, SoundSink speakers, int sampleRate)
    : m_engine(engine), m_scene(scene), m_speakers(std::move(speakers)), m_mix(sampleRate)
{
}

void DriveLoop::Frame(float wallSeconds)
{
    // The engine caps a frame at its maximum frame time; a lower cap here would put every
    // frame slower than it into slow motion against the wall clock.
    float seconds = std::isfinite(wallSeconds) ? std::max(wallSeconds, 1e-4f) : 1e-4f;
    m_last = std::min(seconds, m_engine.MaximumDeltaTime());
    m_scene.Apply(ReadPlayerInput());
    m_engine.RunFrame(m_last);
    // The sound of the time the frame played, so the speakers keep pace with the picture.
    if (m_speakers) m_speakers(m_mix.RenderFrame(m_last));
}

} // namespace Vevozer
