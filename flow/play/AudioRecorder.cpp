/*
 * Passes each frame's stereo mix to the wave writer and tracks its peak; FrameDone and Close
 * follow a successful Open.
 */
#include "flow/play/AudioRecorder.h"

#include <algorithm>
#include <cmath>

namespace Vevozer {

bool AudioRecorder::Open(const std::string& path, int sampleRate)
{
    m_mix = Platform::AudioMixdown(sampleRate);
    // Read back from the mixer, so the file and Seconds use the rate it really runs at.
    m_sampleRate = m_mix.SampleRate();
    m_peak = 0.0f;
    return m_writer.Open(path, m_sampleRate, 2);
}

bool AudioRecorder::FrameDone(float unscaledDeltaTime)
{
    if (!m_writer.IsOpen()) return false;
    const std::vector<float>& stereo = m_mix.RenderFrame(unscaledDeltaTime);
    for (float v : stereo) m_peak = std::max(m_peak, std::fabs(v));
    return m_writer.Write(stereo);
}

bool AudioRecorder::Close() { return m_writer.Close(); }

double AudioRecorder::Seconds() const { return static_cast<double>(m_writer.FramesWritten()) / m_sampleRate; }

} // namespace Vevozer
