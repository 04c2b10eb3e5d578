/*
 * Builds clips from decoded PCM, from JSON or from a resource path, and reads them back as one
 * interpolated mono signal. Load chooses the format and hands over to FromPcm or FromJson. Only
 * FromPcm fills m_data, so a clip made from JSON has a length for timing but SampleAt gives 0 for
 * it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/Wav.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

// A negative or NaN length becomes 0, and frequency and channels are at least 1.
AudioClip::AudioClip(std::string name, float length, int frequency, int channels)
    : m_name(std::move(name)), m_length(std::max(0.0f, length)), m_frequency(std::max(1, frequency)),
      m_channels(std::max(1, channels))
{
}

float AudioClip::SampleAt(double seconds, bool looping) const
{
    if (m_data.empty()) return 0.0f;
    double n = static_cast<double>(m_data.size());
    double position = seconds * m_frequency;
    if (looping) {
        // fmod keeps the sign of its input, so times before the start need one more length: with 4
        // samples, position -1 becomes 3.
        position = std::fmod(position, n);
        if (position < 0.0) position += n;
    } else if (position < 0.0 || position >= n) {
        return 0.0f;
    }
    auto i = static_cast<std::size_t>(position);
    // Adding n to a tiny negative position can round to exactly n. Stepping back to the last
    // sample then gives a fraction of 1, which lands on sample 0, the right place in a loop.
    if (i >= m_data.size()) i = m_data.size() - 1;
    float frac = static_cast<float>(position - static_cast<double>(i));
    // Past the last sample a loop blends into the first, while a single pass holds the last value.
    std::size_t j = i + 1 < m_data.size() ? i + 1 : (looping ? 0 : i);
    return m_data[i] + (m_data[j] - m_data[i]) * frac;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, const PcmSound& sound)
{
    int channels = std::max(1, sound.channels);
    int frames = sound.Frames();
    // The clip is declared with one channel because the loop below mixes down. 88200 frames at
    // 44100 Hz give 2 seconds.
    auto clip = std::make_shared<AudioClip>(std::move(name), static_cast<float>(frames) / static_cast<float>(std::max(1, sound.sampleRate)),
                                            sound.sampleRate, 1);
    clip->m_data.resize(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        float sum = 0.0f;
        // Samples are interleaved by frame. Averaging rather than summing keeps the mix in the
        // input's range: 0.5 and -0.1 give 0.2.
        for (int c = 0; c < channels; ++c) sum += sound.samples[static_cast<std::size_t>(f * channels + c)];
        clip->m_data[static_cast<std::size_t>(f)] = sum / static_cast<float>(channels);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromJson(const nlohmann::json& data)
{
    if (!data.is_object() || !data.contains("length") || !data["length"].is_number()) {
        Log::Warning("[AudioClip] Clip data needs a length");
        return nullptr;
    }
    std::string name = data.contains("name") && data["name"].is_string() ? data["name"].get<std::string>() : std::string();
    int frequency = data.contains("frequency") && data["frequency"].is_number_integer() ? data["frequency"].get<int>() : 44100;
    int channels = data.contains("channels") && data["channels"].is_number_integer() ? data["channels"].get<int>() : 2;
    return std::make_shared<AudioClip>(name, data["length"].get<float>(), frequency, channels);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    std::string last(slash == std::string_view::npos ? path : path.substr(slash + 1));
    std::string wavPath = std::string(path) + ".wav";
    if (!Resources::HasJson(path) && Resources::HasJson(wavPath)) {
        std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadBytes(wavPath);
        if (!bytes) return nullptr;
        std::optional<PcmSound> sound = Wav::Decode(*bytes, wavPath);
        if (!sound) return nullptr;
        return FromPcm(last, *sound);
    }
    std::optional<nlohmann::json> data = Resources::LoadJson(path);
    if (!data) return nullptr;
    auto clip = FromJson(*data);
    // A name given in the data wins; otherwise "Audio/Click" is named "Click".
    if (clip && clip->m_name.empty()) clip->m_name = last;
    return clip;
}

} // namespace Platform
