/*
 * Turns game moments into custom analytics events. A public method per moment checks that the save
 * system is up, gathers typed entries from the live profile, the level managers and the last
 * loaded level, and passes them to PushEvent, which swaps the enum values for their text names and
 * hands the list to the platform. The race endings share one helper, so their entries keep the
 * same order. The profile code reaches some of these methods through hooks that are installed and
 * removed here.
 */
#include "progression/analytics/VelkorAnalytics.h"

#include <algorithm>

#include "catalogue/LevelFactory.h"
#include "core/quality/FPSSetter.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/save/VelkorSaveSystem.h"
#include "progression/levels/CarRepLevelManager.h"
#include "progression/levels/RepLevelManager.h"
#include "ui/language/LocalizationControl.h"

using D = VelkorAnalytics::DataType;
using E = VelkorAnalytics::EventType;

// The enum value is the index into the table, with no bounds check, so the strings must stay in
// the order of EventType. TestRunCar has the value 12 and picks the thirteenth string. A new
// enumerator needs its string at the same position, or the events after it go out under the wrong
// name.
const char* VelkorAnalytics::Name(EventType type) {
    static constexpr const char* kNames[] = {
        "TutorialComplete", "GarageEntered", "FreestyleComplete", "ChallengeComplete", "TournamentRunComplete",
        "ShopPurchase", "SettingsChanged", "LevelUp", "ShuffleMission", "CompleteMission", "OpenMissionsPanel",
        "WatchReplay", "TestRunCar",
    };
    return kNames[static_cast<int>(type)];
}

// Same scheme as the event names: the strings follow the order of DataType position by position.
// PlayerMoney has the value 9 and picks the tenth string.
const char* VelkorAnalytics::Name(DataType type) {
    static constexpr const char* kNames[] = {
        "SkippedTutorial", "ActiveCarName", "ActiveCarLevel", "FreestyleScore", "ChallengeTimeTaken", "MoneyEarned",
        "RepEarned", "PerformanceRating", "PlayerLevel", "PlayerMoney", "LoadedLevelName", "ShopItemName",
        "Settings_ControlSize", "Settings_ThrottleType", "Settings_SteeringType", "Settings_SteeringAssistAmount",
        "Settings_TiltSensitivity", "Settings_Language", "Settings_Quality", "Settings_ConserveBattery", "MissionName",
        "WasTournament",
    };
    return kNames[static_cast<int>(type)];
}

// Nothing is queued when this answers false, so a caller that returns on it loses the event for
// good. Callers ask before they build their entries, because the entries read the profile and the
// managers.
bool VelkorAnalytics::Ready() {
    if (VelkorSaveSystem::ExistsAndIsInitialized()) return true;
    Platform::Log::Error("VelkorAnalytics: Profile not initialized so we can not yet record this event..");
    return false;
}

// Does not ask Ready() itself; that is left to the callers. The values keep the order of the
// entries, and each is copied, since the list arrives as const.
void VelkorAnalytics::PushEvent(EventType type, const std::vector<DataEntry>& entries) {
    std::vector<std::pair<std::string, Platform::Analytics::Value>> values;
    values.reserve(entries.size());
    for (const auto& entry : entries) values.emplace_back(Name(entry.Type), entry.Data);
    Platform::Analytics::CustomEvent(Name(type), std::move(values));
}

int VelkorAnalytics::AsPercentage(float value) {
    // The test is negated because any comparison with NaN is false; a plain value < 0 would let
    // NaN through to the integer cast, where the result is undefined.
    if (!(value >= 0.0f)) value = 0.0f; // NaN reads as 0
    // The upper clamp comes before the scaling, so 1.7 gives 100. Halves go to the even neighbour:
    // 0.125 becomes 12.5 and then 12, while 0.375 becomes 37.5 and then 38.
    return static_cast<int>(Platform::RoundHalfEven(std::min(value, 1.0f) * 100.0f));
}

// Without a level manager the entry is still sent, with level 0, so the event keeps its full set
// of values. The same 0 is also the real level of a player below the first threshold.
VelkorAnalytics::DataEntry VelkorAnalytics::AddPlayerLevelData() {
    auto* levels = RepLevelManager::Instance();
    return AddData(D::PlayerLevel, static_cast<std::int32_t>(levels ? levels->GetCurrentRepLevel() : 0));
}

// Money is held as a float in the profile and goes out as a whole number; without a live profile
// it is 0.
VelkorAnalytics::DataEntry VelkorAnalytics::AddPlayerMoneyData() {
    const auto& profile = ProfileSave::Live();
    return AddData(D::PlayerMoney, static_cast<std::int32_t>(Platform::RoundToInt(profile ? profile->GetPlayerMoney() : 0.0f)));
}

// A missing profile, a missing active car and a car without a chassis name all give the empty
// string, so the receiver cannot tell them apart.
VelkorAnalytics::DataEntry VelkorAnalytics::AddActiveCarNameData() {
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->ActiveCarProfile() : nullptr;
    return AddData(D::ActiveCarName, car ? car->_strCarChassisName().value_or("") : std::string());
}

// GetCarRepLevel() without an argument means the active car, which matches the car named by
// AddActiveCarNameData. It gives 0 when that car or its level map is missing.
VelkorAnalytics::DataEntry VelkorAnalytics::AddActiveCarLevelData() {
    auto* cars = CarRepLevelManager::Instance();
    return AddData(D::ActiveCarLevel, static_cast<std::int32_t>(cars ? cars->GetCarRepLevel() : 0));
}

// Reads the last level the factory has metadata for; the name is empty when there is none.
VelkorAnalytics::DataEntry VelkorAnalytics::AddLoadedLevelNameData() {
    LevelMetaData* level = LevelFactory::GetLastLevelMetaData();
    return AddData(D::LoadedLevelName, level ? level->Name : std::string());
}

// The one event without the Ready() check. It reads nothing from the profile, so it can go out
// before the save system is initialized.
void VelkorAnalytics::TutorialComplete(bool skipped) {
    PushEvent(E::TutorialComplete, {AddData(D::SkippedTutorial, skipped)});
}

void VelkorAnalytics::GarageEntered() {
    if (!Ready()) return;
    PushEvent(E::GarageEntered, {AddPlayerLevelData(), AddPlayerMoneyData(), AddActiveCarNameData(), AddActiveCarLevelData()});
}

namespace {

// Common body of the three race endings. The measure says under which name the value is sent, as a
// score or a time; the other entries are the same for all of them. It does not check Ready(), so
// callers must do so first.
void RaceEvent(E type, D measure, float value, float rep, float money, int rating) {
    VelkorAnalytics::PushEvent(type, {VelkorAnalytics::AddActiveCarNameData(), VelkorAnalytics::AddActiveCarLevelData(),
                                      VelkorAnalytics::AddPlayerLevelData(), VelkorAnalytics::AddLoadedLevelNameData(),
                                      VelkorAnalytics::AddData(measure, value), VelkorAnalytics::AddData(D::RepEarned, rep),
                                      VelkorAnalytics::AddData(D::MoneyEarned, money),
                                      VelkorAnalytics::AddData(D::PerformanceRating, static_cast<std::int32_t>(rating))});
}

} // namespace

void VelkorAnalytics::FreestyleComplete(float score, float rep, float money, int rating) {
    if (Ready()) RaceEvent(E::FreestyleComplete, D::FreestyleScore, score, rep, money, rating);
}

void VelkorAnalytics::ChallengeComplete(float time, float rep, float money, int rating) {
    // Two decimals, halves to even.
    const float rounded = Platform::RoundHalfEven(time * 100.0f) / 100.0f;
    // A time of 12.125 becomes 1212.5, then 1212, and is sent as 12.12. The rounding needs no
    // profile, so it may run before the check.
    if (Ready()) RaceEvent(E::ChallengeComplete, D::ChallengeTimeTaken, rounded, rep, money, rating);
}

void VelkorAnalytics::TournamentRunComplete(float score, float rep, float money, int rating) {
    // The score travels under FreestyleScore here too; the event name is what tells a tournament
    // run from a freestyle run.
    if (Ready()) RaceEvent(E::TournamentRunComplete, D::FreestyleScore, score, rep, money, rating);
}

void VelkorAnalytics::ShopPurchase(const std::string& itemName) {
    if (!Ready()) return;
    PushEvent(E::ShopPurchase, {AddData(D::ShopItemName, itemName), AddActiveCarNameData(), AddActiveCarLevelData(),
                                AddPlayerLevelData()});
}

void VelkorAnalytics::LevelUp() {
    if (!Ready()) return;
    PushEvent(E::LevelUp, {AddActiveCarNameData(), AddActiveCarLevelData(), AddPlayerLevelData(), AddPlayerMoneyData()});
}

void VelkorAnalytics::ShuffleMission(const std::string& missionName) {
    if (Ready()) PushEvent(E::ShuffleMission, {AddData(D::MissionName, missionName), AddPlayerLevelData(), AddPlayerMoneyData()});
}

void VelkorAnalytics::CompleteMission(const std::string& missionName) {
    if (Ready()) PushEvent(E::CompleteMission, {AddData(D::MissionName, missionName), AddPlayerLevelData(), AddPlayerMoneyData()});
}

void VelkorAnalytics::OpenMissionPanel() {
    if (Ready()) PushEvent(E::OpenMissionsPanel, {AddPlayerLevelData(), AddPlayerMoneyData()});
}

void VelkorAnalytics::WatchReplay(bool wasTournament) {
    if (Ready()) PushEvent(E::WatchReplay, {AddPlayerLevelData(), AddPlayerMoneyData(), AddData(D::WasTournament, wasTournament)});
}

void VelkorAnalytics::DemonstrationComplete(const std::string& car) {
    // The car's name comes from the caller and not from the profile's active car, though it is
    // sent under the same ActiveCarName key. The event itself goes out as TestRunCar.
    if (Ready())
        PushEvent(E::TestRunCar, {AddActiveCarLevelData(), AddPlayerLevelData(), AddLoadedLevelNameData(), AddData(D::ActiveCarName, car)});
}

namespace {

// These texts are what the analytics receive, so changing one splits its data from earlier
// records. Any method without a case of its own is reported as "Analogue".
const char* SteeringName(SteerControlMethod m) {
    switch (m) {
    case SteerControlMethod::Digital: return "Digital";
    case SteerControlMethod::Gyro: return "Gyro";
    case SteerControlMethod::ThreeDTouch: return "ThreeDTouch";
    default: return "Analogue";
    }
}

const char* ThrottleName(AccelControlMethod m) {
    switch (m) {
    case AccelControlMethod::Digital: return "Digital";
    case AccelControlMethod::ThreeDTouch: return "ThreeDTouch";
    default: return "Analogue";
    }
}

// Every level other than Low and Medium is reported as "High", so a new quality level needs its
// own case to be told apart.
const char* QualityName(VelkorQualityLevel level) {
    switch (level) {
    case VelkorQualityLevel::Low: return "Low";
    case VelkorQualityLevel::Medium: return "Medium";
    default: return "High";
    }
}

} // namespace

// Takes a snapshot by value, so the caller can keep or alter it without touching the profile.
// Language, quality and frame rate do not come from the profile and are filled in either way.
VelkorAnalytics::Settings VelkorAnalytics::CurrentSettings() {
    Settings s;
    if (const auto& profile = ProfileSave::Live()) {
        s.controlSize = profile->DrivingControlSize;
        s.steerAssist = profile->carControlSteerAssist;
        s.tiltSensitivity = profile->carControlGyroSensitivity;
        s.throttleType = ThrottleName(profile->carControlAccelControlMethod);
        s.steeringType = SteeringName(profile->carControlSteerControlMethod);
    } else {
        // Without a profile the numbers stay at their defaults of 0, and both control types get
        // the text that the name functions fall back to.
        s.throttleType = s.steeringType = "Analogue";
    }
    s.language = LocalizationControl::GetLanguage();
    s.quality = QualityName(VelkorQualitySettings::GetQualityLevel());
    // Battery saving is not read from a stored flag but derived from the cap: exactly 30 counts as
    // on, any other rate as off.
    s.conserveBattery = FPSSetter::GetFPS() == 30;
    return s;
}

void VelkorAnalytics::SettingsChanged() {
    if (!Ready()) return;
    SettingsChanged(CurrentSettings());
}

// Checks Ready() again because it can be called directly with settings of the caller's own.
// Dividing the assist by its top value makes the full range read as 0 to 100: a stored 0.425 gives
// 0.5 and is sent as 50, and 0.85 is sent as 100.
void VelkorAnalytics::SettingsChanged(const Settings& s) {
    if (!Ready()) return;
    // The steer assist runs 0..0.85 in the profile.
    PushEvent(E::SettingsChanged,
              {AddData(D::Settings_ControlSize, static_cast<std::int32_t>(AsPercentage(s.controlSize))),
               AddData(D::Settings_ThrottleType, s.throttleType), AddData(D::Settings_SteeringType, s.steeringType),
               AddData(D::Settings_SteeringAssistAmount, static_cast<std::int32_t>(AsPercentage(s.steerAssist / 0.85f))),
               AddData(D::Settings_TiltSensitivity, static_cast<std::int32_t>(AsPercentage(s.tiltSensitivity))),
               AddData(D::Settings_Language, s.language), AddData(D::Settings_Quality, s.quality),
               AddData(D::Settings_ConserveBattery, s.conserveBattery)});
}

void VelkorAnalytics::SetUserInfo(const std::string&, int, Gender) {}

// The hooks capture nothing, so they depend on no object's lifetime, and installing them again
// just overwrites them. Level-ups and purchases pass through Ready() like direct calls; the plain
// named events go straight to the platform without that check.
void VelkorAnalytics::InstallProfileHooks() {
    auto& hooks = ProfileServices::Hooks();
    hooks.analyticsLevelUp = [] { LevelUp(); };
    hooks.analyticsShopPurchase = [](const std::string& item) { ShopPurchase(item); };
    // The save code's own moments ("ResetSave" and the like) carry no values.
    hooks.analyticsEvent = [](std::string_view name) { Platform::Analytics::CustomEvent(std::string(name), {}); };
}

// Clears the three hooks whoever set them, so a replacement installed in the meantime is removed
// as well.
void VelkorAnalytics::RemoveProfileHooks() {
    auto& hooks = ProfileServices::Hooks();
    hooks.analyticsLevelUp = nullptr;
    hooks.analyticsShopPurchase = nullptr;
    hooks.analyticsEvent = nullptr;
}
