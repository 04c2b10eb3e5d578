#pragma once

#include "platform/audio/AudioMixdown.h"
#include "platform/audio/Wav.h"

#include <string>

namespace Vevozer {

// Writes what the current engine sounds as a 16-bit stereo wave file, one frame's mix at a time
// (`vevozer race --audio FILE`). Headless runs give the same file every time.
class AudioRecorder {
public:
    // False, with a log line, when the file cannot be made.
    bool Open(const std::string& path, int sampleRate = Platform::AudioMixdown::kDefaultSampleRate);
    // Call once after each frame with its unscaled frame time; false once writing failed.
    bool FrameDone(float unscaledDeltaTime);
    // Finishes the file; false when any write failed.
    bool Close();
    double Seconds() const;
    // The loudest sample written so far (0 for a silent file).
    float Peak() const { return m_peak; }

private:
    Platform::AudioMixdown m_mix;
    Platform::WavWriter m_writer;
    float m_peak = 0.0f;
    int m_sampleRate = Platform::AudioMixdown::kDefaultSampleRate;
};

} // namespace Vevozer
