#pragma once

#include <memory>
#include <span>
#include <string>

namespace Platform {

// The system's audio output (SDL2): interleaved stereo float samples queued as each frame is
// mixed. Only the desktop build opens it; headless runs write their mix to files instead.
class AudioDevice {
public:
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // None, with LastError() set, when there is no audio device (no sound server, CI).
    static std::unique_ptr<AudioDevice> Open(int sampleRate);
    static const std::string& LastError();

    int SampleRate() const { return m_sampleRate; }
    // Queues the samples; when more than `maxQueuedSeconds` are waiting (the game ran ahead of
    // the device) the oldest are dropped so sound keeps up with the picture.
    void Queue(std::span<const float> stereo, float maxQueuedSeconds = 0.15f);
    float QueuedSeconds() const;

private:
    AudioDevice() = default;
    unsigned m_device = 0;
    int m_sampleRate = 0;
};

} // namespace Platform
