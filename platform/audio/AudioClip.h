#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

struct PcmSound;

// A sound by name and length, with its samples when it was read from a wave file (clips
// described by data alone have a length and no samples: they play silently).
class AudioClip {
public:
    AudioClip(std::string name, float length, int frequency = 44100, int channels = 2);

    const std::string& Name() const { return m_name; }
    float Length() const { return m_length; }
    int Frequency() const { return m_frequency; }
    int Channels() const { return m_channels; }
    int Samples() const { return static_cast<int>(m_length * static_cast<float>(m_frequency)); }

    // Mono samples at Frequency(); empty for a clip without sound data.
    const std::vector<float>& Data() const { return m_data; }
    bool HasData() const { return !m_data.empty(); }
    // The sound at `seconds`, linearly between samples; wraps when looping, else 0 outside.
    float SampleAt(double seconds, bool looping) const;

    static std::shared_ptr<AudioClip> Create(std::string name, float length) { return std::make_shared<AudioClip>(std::move(name), length); }
    // A clip of these samples (channels mixed down to one).
    static std::shared_ptr<AudioClip> FromPcm(std::string name, const PcmSound& sound);
    // {"name", "length", "frequency", "channels"}; none, with a log line, without a length.
    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& data);
    // The data asset at a resource path: "<path>.json" describing it, else the wave file
    // "<path>.wav". Named after the path's last part unless it says.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

private:
    std::string m_name;
    float m_length;
    int m_frequency;
    int m_channels;
    std::vector<float> m_data;
};

} // namespace Platform
