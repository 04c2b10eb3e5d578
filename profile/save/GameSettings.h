#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Device settings kept encrypted under fixed keys; each reads its default while its key is
// absent. The encryption is obfuscation (the default key ships with the game), so every value
// read is checked against what it means and reads as the default, with a log line, when it
// cannot be one: a volume is a finite number in 0..1, the active player index a decimal index.
class GameSettings {
public:
    static constexpr const char* kActivePlayerIndexKey = "ActivePlayerIndexKey";
    static constexpr const char* kGlobalVolumeKey = "GlobalVolumeKey";
    static constexpr const char* kEngineVolumeKey = "EngineVolumeKey";
    static constexpr const char* kMusicVolumeKey = "MusicVolumeKey";
    static constexpr const char* kFXVolumeKey = "FXVolumeKey";
    static constexpr float kDefaultVolume = 0.5f;
    static constexpr float kMinVolume = 0.0f;
    static constexpr float kMaxVolume = 1.0f;
    // Digits of an index that fits an int.
    static constexpr size_t kMaxIndexDigits = 9;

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
