#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

// A sound by name and length. Headless there are no samples: the length is all playback needs.
class AudioClip {
public:
    AudioClip(std::string name, float length, int frequency = 44100, int channels = 2);

    const std::string& Name() const { return m_name; }
    float Length() const { return m_length; }
    int Frequency() const { return m_frequency; }
    int Channels() const { return m_channels; }
    int Samples() const { return static_cast<int>(m_length * static_cast<float>(m_frequency)); }

    static std::shared_ptr<AudioClip> Create(std::string name, float length) { return std::make_shared<AudioClip>(std::move(name), length); }
    // {"name", "length", "frequency", "channels"}; none, with a log line, without a length.
    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& data);
    // The data asset at a resource path; named after the path's last part unless it says.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

private:
    std::string m_name;
    float m_length;
    int m_frequency;
    int m_channels;
};

} // namespace Platform
