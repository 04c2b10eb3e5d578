/*
 * Opens the default SDL output and feeds it by queueing blocks, with no callback. A device exists
 * only after a successful Open, and its destructor gives back both the device and the audio
 * subsystem.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/engine/Log.h"

#include <SDL.h>

namespace Platform {
namespace {
// Not cleared by a later success, so read it only after Open has returned null.
std::string s_lastError;
}

const std::string& AudioDevice::LastError() { return s_lastError; }

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s_lastError = SDL_GetError();
        Log::Warning("[AudioDevice] No audio: " + s_lastError);
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        s_lastError = SDL_GetError();
        Log::Warning("[AudioDevice] No audio device: " + s_lastError);
        // SDL counts subsystem starts, so the one made above must be undone on this path too.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->m_device = id;
    device->m_sampleRate = have.freq;
    // SDL opens devices paused; nothing would be heard without this.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice()
{
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

float AudioDevice::QueuedSeconds() const
{
    // Bytes over bytes per second: at 44100 Hz, 352800 bytes are one second.
    return static_cast<float>(SDL_GetQueuedAudioSize(m_device)) / (sizeof(float) * 2.0f * static_cast<float>(m_sampleRate));
}

void AudioDevice::Queue(std::span<const float> stereo, float maxQueuedSeconds)
{
    if (m_device == 0 || stereo.empty()) return;
    // This empties the whole queue, not just the excess, so only the new block is left waiting.
    if (QueuedSeconds() > maxQueuedSeconds) SDL_ClearQueuedAudio(m_device);
    if (SDL_QueueAudio(m_device, stereo.data(), static_cast<Uint32>(stereo.size_bytes())) != 0)
        Log::Warning(std::string("[AudioDevice] Queueing failed: ") + SDL_GetError());
}

} // namespace Platform
