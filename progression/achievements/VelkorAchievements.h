#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/services/IService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

// The platform's game services for the player: sign-in and progress on 13 achievements (player
// level, cars owned, money earned over all levels), reported in percent. A registry service
// ("VelkorAchievements"), one per engine on an object kept across loads; the platform ids come
// from the data asset "Data/Achievements". Beyond the sign-in it asks for, a sign-in the
// platform reports by itself (an account switch, the intro's) loads the table too.
class VelkorAchievements : public Platform::Component, public Vumo::Services::IService {
public:
    PLATFORM_CLONEABLE(VelkorAchievements)
    VelkorAchievements() = default;
    VelkorAchievements(const VelkorAchievements& other)
        : Platform::Component(), Vumo::Services::IService(), AllPlatformIDs(other.AllPlatformIDs) {}

    enum class AchievementID {
        Unknown = -1,
        AchievementsLevel5 = 0, AchievementsLevel10 = 1, AchievementsLevel50 = 2, AchievementsLevel100 = 3,
        AchievementsLevel150 = 4, AchievementsLevel200 = 5,
        AchievementsOwn3Cars = 6, AchievementsOwn6Cars = 7, AchievementsOwn10Cars = 8, AchievementsOwn15Cars = 9,
        AchievementsEarn100000 = 10, AchievementsEarn500000 = 11, AchievementsEarn1000000 = 12,
    };
    struct PlatformID {
        AchievementID ID = AchievementID::Unknown;
        std::string GameCenterID;
        std::string PlayServicesID;
    };
    struct VelkorAchievement {
        std::string TargetAchievement;
    };
    static constexpr const char* kServiceID = "VelkorAchievements";
    static constexpr const char* kDataPath = "Data/Achievements";

    std::vector<PlatformID> AllPlatformIDs;
    std::map<std::string, AchievementID> AndroidAchievementIDToAchievementID;
    std::map<std::string, AchievementID> AppleAchievementIDToAchievementID;
    // None until the platform's table has loaded.
    std::optional<std::map<AchievementID, VelkorAchievement>> Achievements;
    bool _garagWasEverLoaded = false;

    // The engine's service, through the registry.
    static VelkorAchievements* Get();
    // AllPlatformIDs from "Data/Achievements"; false (logged) when missing or damaged.
    bool LoadPlatformIDs();

    static bool IsSocialSignedIn();
    void DoSocialAuthentication(std::function<void(bool)> onAuthenticated);
    void ShowNativeAchievemenstUI();
    AchievementID GetAchievementIDFromIDString(const std::string& id) const;

    void ReportRepChange();
    void ReportMoneyEarnedChanged();
    void ReportNewCarAcquisition();
    void ReportAll();

    // What each achievement measures and its target (the table of the three kinds).
    struct Goal {
        AchievementID id;
        int kind; // 0 level, 1 cars, 2 money earned
        double target;
    };
    static const std::vector<Goal>& Goals();
    // Money earned over all levels of the live profile: general statistics, else timing ones.
    static double MoneyEarned();

    // IService
    void ExternalMessage(const std::string&) override {}
    void DoUpdate() override {}
    std::string GetServiceID() const override { return kServiceID; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Reports sent to the platform (tests and diagnostics).
    int reportsSent = 0;

private:
    void FillIdMaps();
    void LoadAchievementTable();
    void Report(int kind, double measure);
    void OnSceneLoaded(const std::string& scene);
    Platform::Routine AfterAuthentication(bool success, std::function<void(bool)> onAuthenticated);
    bool m_registered = false;
    bool m_tableRequested = false;
};
