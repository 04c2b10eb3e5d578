#include "platform/audio/AudioClip.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Platform {

AudioClip::AudioClip(std::string name, float length, int frequency, int channels)
    : m_name(std::move(name)), m_length(std::max(0.0f, length)), m_frequency(std::max(1, frequency)),
      m_channels(std::max(1, channels))
{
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
    std::optional<nlohmann::json> data = Resources::LoadJson(path);
    if (!data) return nullptr;
    auto clip = FromJson(*data);
    if (clip && clip->m_name.empty()) {
        std::size_t slash = path.rfind('/');
        clip->m_name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    return clip;
}

} // namespace Platform
