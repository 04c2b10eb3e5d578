#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/services/Analytics.h"

// Named game moments as custom events of the engine's analytics, each with its values in a fixed
// order. Every event but TutorialComplete waits for the save system: before it is ready the event
// is dropped with an error. No state of its own.
class VelkorAnalytics {
public:
    enum class EventType {
        TutorialComplete, GarageEntered, FreestyleComplete, ChallengeComplete, TournamentRunComplete, ShopPurchase,
        SettingsChanged, LevelUp, ShuffleMission, CompleteMission, OpenMissionsPanel, WatchReplay, TestRunCar,
    };
    enum class DataType {
        SkippedTutorial, ActiveCarName, ActiveCarLevel, FreestyleScore, ChallengeTimeTaken, MoneyEarned, RepEarned,
        PerformanceRating, PlayerLevel, PlayerMoney, LoadedLevelName, ShopItemName, Settings_ControlSize,
        Settings_ThrottleType, Settings_SteeringType, Settings_SteeringAssistAmount, Settings_TiltSensitivity,
        Settings_Language, Settings_Quality, Settings_ConserveBattery, MissionName, WasTournament,
    };
    enum class Gender { Male, Female, Unknown };

    struct DataEntry {
        DataType Type;
        Platform::Analytics::Value Data;
    };

    static const char* Name(EventType type);
    static const char* Name(DataType type);

    // skipped: the pending state is the main menu.
    static void TutorialComplete(bool skipped);
    static void GarageEntered();
    static void FreestyleComplete(float score, float repEarned, float moneyEarned, int performanceRating);
    static void ChallengeComplete(float timeTaken, float repEarned, float moneyEarned, int performanceRating);
    static void TournamentRunComplete(float score, float repEarned, float moneyEarned, int performanceRating);
    static void ShopPurchase(const std::string& itemName);
    static void LevelUp();
    static void ShuffleMission(const std::string& missionName);
    static void CompleteMission(const std::string& missionName);
    static void OpenMissionPanel();
    static void WatchReplay(bool wasTournament);
    static void DemonstrationComplete(const std::string& car);
    // What the settings screens set: the live profile's controls (steer assist as stored,
    // 0..0.85), the language, the quality level and whether the frame-rate cap is 30.
    struct Settings {
        float controlSize = 0, steerAssist = 0, tiltSensitivity = 0;
        std::string throttleType, steeringType, language, quality;
        bool conserveBattery = false;
    };
    static Settings CurrentSettings();
    // Leaving the settings screens: the current settings.
    static void SettingsChanged();
    static void SettingsChanged(const Settings& settings);
    static void SetUserInfo(const std::string& userID, int birthYear, Gender gender);

    static DataEntry AddData(DataType type, Platform::Analytics::Value data) { return {type, std::move(data)}; }
    static void PushEvent(EventType type, const std::vector<DataEntry>& entries);
    // Clamped to 0..1, in whole percent, halves to even.
    static int AsPercentage(float value);
    static DataEntry AddPlayerLevelData();
    static DataEntry AddPlayerMoneyData();
    static DataEntry AddActiveCarNameData();
    static DataEntry AddActiveCarLevelData();
    static DataEntry AddLoadedLevelNameData();

    // The profile's analytics hooks (level-up, shop purchase) point here.
    static void InstallProfileHooks();
    static void RemoveProfileHooks();

private:
    static bool Ready();
};
