#pragma once

#include <string>
#include <string_view>

// Device settings kept encrypted under fixed keys; each reads its default while its key is absent.
class GameSettings {
public:
    static constexpr const char* kActivePlayerIndexKey = "ActivePlayerIndexKey";
    static constexpr const char* kGlobalVolumeKey = "GlobalVolumeKey";
    static constexpr const char* kEngineVolumeKey = "EngineVolumeKey";
    static constexpr const char* kMusicVolumeKey = "MusicVolumeKey";
    static constexpr const char* kFXVolumeKey = "FXVolumeKey";
    static constexpr float kDefaultVolume = 0.5f;

    static std::string ActivePlayerIndex();
    static void SetActivePlayerIndex(std::string_view value);
    static float GlobalVolume();
    static void SetGlobalVolume(float value);
    static float EngineVolume();
    static void SetEngineVolume(float value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float FXVolume();
    static void SetFXVolume(float value);
};
