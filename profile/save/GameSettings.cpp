#include "profile/save/GameSettings.h"

#include "profile/save/PlayerPrefsEncrypted.h"

namespace {

float Volume(const char* key)
{
    return PlayerPrefsEncrypted::HasKey(key) ? PlayerPrefsEncrypted::GetFloat(key, GameSettings::kDefaultVolume)
                                             : GameSettings::kDefaultVolume;
}

} // namespace

std::string GameSettings::ActivePlayerIndex()
{
    return PlayerPrefsEncrypted::HasKey(kActivePlayerIndexKey) ? PlayerPrefsEncrypted::GetString(kActivePlayerIndexKey)
                                                               : std::string();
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
