#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {
class AudioClip;
}

struct UISoundTypeToClip {
    std::string SoundType;
    std::shared_ptr<Platform::AudioClip> Clip;
};

// The UI's sounds by name, read from the data asset "Sound/UISoundLibrary".
class UISoundLibrary {
public:
    static constexpr const char* SOUNDTYPE = "UISoundType";
    static constexpr const char* kPath = "Sound/UISoundLibrary";

    std::vector<UISoundTypeToClip> _soundTypesToClips;
    bool Refresh = false; // rebuild the name map before every play

    // The clip of a sound name (the map is built on first use); null when unknown.
    std::shared_ptr<Platform::AudioClip> Find(std::string_view soundType);
    void RebuildMap();

    // Plays the named sound through the audio service at volume 1; unknown names play nothing.
    static void PlayClip(std::string_view soundType);

    // The library asset, read once; null when missing.
    static UISoundLibrary* Library();
    // {"refresh": false, "sounds": [{"SoundType", "clip": {"name", "length"}}]}.
    static std::unique_ptr<UISoundLibrary> FromJson(const nlohmann::json& data);
    // Reads the asset again on the next use (tests, live editing).
    static void Unload();

private:
    std::map<std::string, std::shared_ptr<Platform::AudioClip>, std::less<>> _soundTypesToClipsDic;
    bool m_mapBuilt = false;
};
