#pragma once

#include <vector>

namespace Platform {

// Mixes what the current engine sounds into interleaved stereo: every playing audio source's
// clip and one-shots (at their effective volume, panned by their place around the listener
// when positional) and every running engine-sound player's synthesiser (panned and faded by
// its audio source the same way). Sources are read over
// the stretch of time they played this frame, so call it once after each frame with that
// frame's unscaled time; a headless run gives the same samples every time.
class AudioMixdown {
public:
    static constexpr int kDefaultSampleRate = 44100;

    explicit AudioMixdown(int sampleRate = kDefaultSampleRate);

    int SampleRate() const { return m_sampleRate; }
    // Whole sample frames for `seconds`, carrying the fraction into the next call.
    int FramesFor(float seconds);
    // Fills `stereo` with `frames` frames (2 × frames floats), through the output limiter.
    void Render(int frames, std::vector<float>& stereo);
    // FramesFor(unscaledDeltaTime), then Render; the buffer lives until the next call.
    const std::vector<float>& RenderFrame(float unscaledDeltaTime);

    // The output limiter: the identity up to 0.8, then a soft knee that never passes 1 (0 for what is not a number).
    static float Limit(float x);

private:
    int m_sampleRate;
    double m_carry = 0.0;
    std::vector<float> m_buffer;
    std::vector<float> m_mono;
};

} // namespace Platform
