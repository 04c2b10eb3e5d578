/*
 * Reads and writes the volumes and the active player index through PlayerPrefsEncrypted, checking
 * them when they are read and not when they are written. A getter first asks whether the key is
 * there, then checks the value, and gives the default when either fails. A rejected value is
 * logged but stays stored, so it is reported again at the next read until something replaces it.
 */
#include "profile/save/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "profile/save/PlayerPrefsEncrypted.h"

namespace {

void OutOfRange(const char* key, const std::string& value, const char* meaning, const std::string& fallback)
{
    Platform::Log::Warning(std::string("[GameSettings] \"") + key + "\" holds " + value + ", which is not " + meaning +
                           "; reading " + fallback);
}

float Volume(const char* key)
{
    if (!PlayerPrefsEncrypted::HasKey(key))
        return GameSettings::kDefaultVolume;
    const float value = PlayerPrefsEncrypted::GetFloat(key, GameSettings::kDefaultVolume);
    // Both ends count as volumes: 0 and 1 pass, while 1.2 or NaN reads as 0.5 with a warning.
    if (std::isfinite(value) && value >= GameSettings::kMinVolume && value <= GameSettings::kMaxVolume)
        return value;
    OutOfRange(key, PlayerPrefsEncrypted::FloatText(value), "a volume in 0..1",
               PlayerPrefsEncrypted::FloatText(GameSettings::kDefaultVolume));
    return GameSettings::kDefaultVolume;
}

bool IsIndex(const std::string& text)
{
    // The length limit keeps the number within an int: nine digits reach 999999999, below
    // 2147483647. An empty text passes too, since all_of holds for no characters, and is returned
    // without a warning.
    return text.size() <= GameSettings::kMaxIndexDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string GameSettings::ActivePlayerIndex()
{
    if (!PlayerPrefsEncrypted::HasKey(kActivePlayerIndexKey))
        return {};
    std::string value = PlayerPrefsEncrypted::GetString(kActivePlayerIndexKey);
    if (IsIndex(value))
        return value;
    OutOfRange(kActivePlayerIndexKey, "a text of " + std::to_string(value.size()) + " bytes", "an index", "\"\"");
    return {};
}

void GameSettings::SetActivePlayerIndex(std::string_view value)
{
    PlayerPrefsEncrypted::SetString(kActivePlayerIndexKey, value);
}

float GameSettings::GlobalVolume() { return Volume(kGlobalVolumeKey); }
void GameSettings::SetGlobalVolume(float value) { PlayerPrefsEncrypted::SetFloat(kGlobalVolumeKey, value); }
float GameSettings::EngineVolume() { return Volume(kEngineVolumeKey); }
void GameSettings::SetEngineVolume(float value) { PlayerPrefsEncrypted::SetFloat(kEngineVolumeKey, value); }
float GameSettings::MusicVolume() { return Volume(kMusicVolumeKey); }
void GameSettings::SetMusicVolume(float value) { PlayerPrefsEncrypted::SetFloat(kMusicVolumeKey, value); }
float GameSettings::FXVolume() { return Volume(kFXVolumeKey); }
void GameSettings::SetFXVolume(float value) { PlayerPrefsEncrypted::SetFloat(kFXVolumeKey, value); }
