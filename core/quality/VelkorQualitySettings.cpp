/*
 * Holds the active quality level, picks one when none is stored, and announces changes. A first
 * read goes from Initialize to the stored number or, failing that, to the profile matching the
 * device's memory class; both ways end in SetQualityLevel, which stores the level and raises the
 * event. The recommendation is therefore saved on first use, and later profile edits do not alter
 * it on that device. Profiles come from the settings asset, parsed by FromJson.
 */
#include "core/quality/VelkorQualitySettings.h"

#include <nlohmann/json.hpp>

#include "core/quality/VelkorQualityCompat.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"

namespace {

std::optional<VelkorQualityLevel> ReadLevel(const nlohmann::json& value)
{
    if (value.is_string())
        return QualityLevelFromName(value.get<std::string>());
    // An integer is cast without comparing it to the named levels. A fraction such as 50.0 is not
    // an integer in JSON terms and gives none.
    if (value.is_number_integer())
        return static_cast<VelkorQualityLevel>(value.get<int>());
    return std::nullopt;
}

std::vector<VelkorQualitySettings::DevicePerformanceProfile> ReadProfiles(const nlohmann::json& data,
                                                                        const char* key)
{
    std::vector<VelkorQualitySettings::DevicePerformanceProfile> profiles;
    auto list = data.find(key);
    // A missing list is allowed and stays silent, unlike one of the wrong type.
    if (list == data.end())
        return profiles;
    if (!list->is_array()) {
        Platform::Log::Error(std::string("[VelkorQualitySettings] ") + key + " is not a list; ignored");
        return profiles;
    }
    for (const auto& entry : *list) {
        // The order of the tests matters: indexing a const JSON object needs the key to exist, so
        // contains comes first.
        if (!entry.is_object() || !entry.contains("Device") || !entry["Device"].is_string()) {
            Platform::Log::Error(std::string("[VelkorQualitySettings] A profile of ") + key +
                                 " has no device name; skipped");
            continue;
        }
        VelkorQualitySettings::DevicePerformanceProfile profile;
        profile.Device = entry["Device"].get<std::string>();
        // Leaving out the quality keeps the default Low, whereas an unreadable one drops the whole
        // profile.
        if (auto quality = entry.find("Quality"); quality != entry.end()) {
            auto level = ReadLevel(*quality);
            if (!level) {
                Platform::Log::Error("[VelkorQualitySettings] The profile of " + profile.Device +
                                     " has an unknown quality; skipped");
                continue;
            }
            profile.Quality = *level;
        }
        if (auto disable = entry.find("DisableForDevice"); disable != entry.end() && disable->is_boolean())
            profile.DisableForDevice = disable->get<bool>();
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

const VelkorQualitySettings::DevicePerformanceProfile* FirstMatch(
    const std::vector<VelkorQualitySettings::DevicePerformanceProfile>& profiles)
{
    // List order decides between profiles for the same device. The result points into the list, so
    // it is valid only while the list is unchanged.
    for (const auto& profile : profiles)
        if (profile.MatchesCurrentDeviceGeneration())
            return &profile;
    return nullptr;
}

// Null and an empty list mean different things to the callers. Null stands for a platform without
// profiles, which gets High and is never locked out; an empty list, also used when there is no
// settings instance, counts as an unsupported device and gets Low.
const std::vector<VelkorQualitySettings::DevicePerformanceProfile>* ProfilesOfPlatform()
{
    // Static, because callers receive its address.
    static const std::vector<VelkorQualitySettings::DevicePerformanceProfile> none;
    const VelkorQualitySettings* settings = VelkorQualitySettings::Instance();
    switch (Platform::Application::Platform()) {
    case Platform::AppPlatform::IOS: return settings ? &settings->iOSDevicePerformanceProfiles : &none;
    case Platform::AppPlatform::Android: return settings ? &settings->AndroidDevicePerformanceProfiles : &none;
    case Platform::AppPlatform::Other: break;
    }
    return nullptr;
}

const char* PlatformWord()
{
    // Two words are enough, since callers get here after ProfilesOfPlatform returned a list, which
    // it does for iOS and Android alone.
    return Platform::Application::Platform() == Platform::AppPlatform::IOS ? "iOS" : "Android";
}

} // namespace

bool VelkorQualitySettings::DevicePerformanceProfile::MatchesCurrentDeviceGeneration() const
{
    // Reads the memory size again on each call, so a search logs one line per profile tried. With
    // 1500 MB the class is "MidRangeAndroid", and just a profile with exactly that text matches.
    return Device == VelkorQualityAndroidCompat::ToString(VelkorQualityAndroidCompat::Device::generation());
}

std::shared_ptr<VelkorQualitySettings> VelkorQualitySettings::FromJson(const nlohmann::json& data)
{
    if (!data.is_object()) {
        Platform::Log::Error("[VelkorQualitySettings] The quality settings asset is not an object");
        return nullptr;
    }
    auto settings = std::make_shared<VelkorQualitySettings>();
    settings->iOSDevicePerformanceProfiles = ReadProfiles(data, "iOSDevicePerformanceProfiles");
    settings->AndroidDevicePerformanceProfiles = ReadProfiles(data, "AndroidDevicePerformanceProfiles");
    return settings;
}

VelkorQualityLevel VelkorQualitySettings::GetQualityLevel()
{
    Initialize();
    return *_activeQualityLevel;
}

float VelkorQualitySettings::GetSlidingQualityLevel()
{
    Initialize();
    return *_activeQualityLevelSliding;
}

void VelkorQualitySettings::Initialize()
{
    if (!IsActiveQualityLevelSet())
        LoadQualityLevelFromPrefs();
}

bool VelkorQualitySettings::IsActiveQualityLevelSet()
{
    return _activeQualityLevel.has_value() && _activeQualityLevelSliding.has_value();
}

void VelkorQualitySettings::LoadQualityLevelFromPrefs()
{
    // The stored number is cast back unchecked, so it need not be one of the named levels.
    if (Platform::StoredSettings::HasKey(ActiveQualityLevelKey))
        SetQualityLevel(static_cast<VelkorQualityLevel>(Platform::StoredSettings::GetInt(ActiveQualityLevelKey)));
    else
        SetDefaultQualityLevelForPlatform();
}

void VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel level)
{
    // Both values must be set before the event is raised: GetQualityLevel below calls Initialize,
    // which would otherwise load the level and come back here without end.
    _activeQualityLevel = level;
    _activeQualityLevelSliding = VelkorQualityLevelToSlidingQualityLevel(level);
    Platform::StoredSettings::SetInt(ActiveQualityLevelKey, static_cast<int>(level));
    // Listeners run after the level is stored, so they see the new value in memory and in the
    // stored settings.
    OnQualityLevelChange.Raise(GetQualityLevel());
}

void VelkorQualitySettings::SetDefaultQualityLevelForPlatform()
{
    SetQualityLevel(GetRecommendedQualityLevelForDevice());
}

VelkorQualityLevel VelkorQualitySettings::GetRecommendedQualityLevelForDevice()
{
    const auto* profiles = ProfilesOfPlatform();
    if (profiles == nullptr)
        return VelkorQualityLevel::High;
    if (const auto* match = FirstMatch(*profiles))
        return match->Quality;
    Platform::Log::Error(std::string("VelkorQualitySettings: Unsupported ") + PlatformWord() +
                         " device, setting quality level to Low");
    return VelkorQualityLevel::Low;
}

bool VelkorQualitySettings::IsDeviceLockedOut()
{
    const auto* profiles = ProfilesOfPlatform();
    if (profiles == nullptr)
        return false;
    // The lock follows the first matching profile, the same one that supplies the recommended
    // quality. An unmatched device is let in.
    if (const auto* match = FirstMatch(*profiles))
        return match->DisableForDevice;
    Platform::Log::Error(std::string("VelkorQualitySettings: Unsupported ") + PlatformWord() +
                         " device, allowing device to play anyway.");
    return false;
}

float VelkorQualitySettings::VelkorQualityLevelToSlidingQualityLevel(VelkorQualityLevel level)
{
    // Medium, stored as 50, gives 0.5; High gives 1.
    return static_cast<float>(static_cast<int>(level)) / 100.0f;
}

void VelkorQualitySettings::ForgetActiveQualityLevel()
{
    // The stored number is left in place, so the next read brings the saved level back rather than
    // a new recommendation. Event subscribers stay as well.
    _activeQualityLevel.reset();
    _activeQualityLevelSliding.reset();
    SetInstance(nullptr);
}
