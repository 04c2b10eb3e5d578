/*
 * Turns changes in level, cars and money into percent reports for the platform's game services.
 * The ids read from the data asset become, after a sign-in, a table for the running platform, and
 * Report sends the goals of one kind that have an entry there. Nothing goes out before that table
 * exists, so everything is reported again when the garage first loads and when a table arrives
 * after that. Answers from the platform come later, so their callbacks hold a Ref and test that
 * the component still exists.
 */
#include "progression/achievements/VelkorAchievements.h"

#include <algorithm>

#include "core/services/ServiceManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "platform/services/GameServices.h"
#include "profile/LevelSaveManager.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"
#include "progression/levels/RepLevelManager.h"

using Id = VelkorAchievements::AchievementID;

namespace {

// These must match the numbers described at Goal::kind, since Report selects goals by comparing
// them.
constexpr int kLevel = 0, kCars = 1, kMoney = 2;

// Every platform other than Android uses the Game Center ids.
bool OnAndroid() { return Platform::Application::Platform() == Platform::AppPlatform::Android; }

} // namespace

const std::vector<VelkorAchievements::Goal>& VelkorAchievements::Goals()
{
    static const std::vector<Goal> goals = {
        {Id::AchievementsLevel5, kLevel, 5},          {Id::AchievementsLevel10, kLevel, 10},
        {Id::AchievementsLevel50, kLevel, 50},        {Id::AchievementsLevel100, kLevel, 100},
        {Id::AchievementsLevel150, kLevel, 150},      {Id::AchievementsLevel200, kLevel, 200},
        {Id::AchievementsOwn3Cars, kCars, 3},         {Id::AchievementsOwn6Cars, kCars, 6},
        {Id::AchievementsOwn10Cars, kCars, 10},       {Id::AchievementsOwn15Cars, kCars, 15},
        {Id::AchievementsEarn100000, kMoney, 100000}, {Id::AchievementsEarn500000, kMoney, 500000},
        {Id::AchievementsEarn1000000, kMoney, 1000000},
    };
    return goals;
}

VelkorAchievements* VelkorAchievements::Get() { return Vumo::Services::ServiceManager::Get<VelkorAchievements>(); }

// The old list is cleared only after the asset has passed its checks, so a failed load leaves it
// as it was. A bad entry is dropped alone and the result is still true.
bool VelkorAchievements::LoadPlatformIDs()
{
    auto data = Platform::Resources::LoadJson(kDataPath);
    if (!data || !data->is_object() || !(*data)["AllPlatformIDs"].is_array()) {
        Platform::Log::Error("[VelkorAchievements] " + std::string(kDataPath) + " missing or damaged; no achievements");
        return false;
    }
    AllPlatformIDs.clear();
    for (const auto& entry : (*data)["AllPlatformIDs"]) {
        // The bounds are the first and last enumerators, -1 and 12, so an ID of 13 is left out. An
        // achievement added after the last one needs the upper bound moved.
        auto id = Platform::JsonText::Integer(entry, "ID", -1, static_cast<int>(Id::AchievementsEarn1000000));
        if (!id) {
            Platform::Log::Error("[VelkorAchievements] an entry of " + std::string(kDataPath) + " has no known ID; left out");
            continue;
        }
        PlatformID p;
        p.ID = static_cast<Id>(*id);
        // A missing id becomes an empty string, which the maps and the table treat as not offered
        // on that platform.
        p.GameCenterID = Platform::JsonText::String(entry, "GameCenterID").value_or("");
        p.PlayServicesID = Platform::JsonText::String(entry, "PlayServicesID").value_or("");
        AllPlatformIDs.push_back(std::move(p));
    }
    FillIdMaps();
    return true;
}

// Runs from both OnCreate and LoadPlatformIDs, so it clears first. If two entries share a platform
// id, the later one wins.
void VelkorAchievements::FillIdMaps()
{
    AndroidAchievementIDToAchievementID.clear();
    AppleAchievementIDToAchievementID.clear();
    for (const PlatformID& p : AllPlatformIDs) {
        if (p.ID == Id::Unknown) continue;
        if (!p.PlayServicesID.empty()) AndroidAchievementIDToAchievementID[p.PlayServicesID] = p.ID;
        if (!p.GameCenterID.empty()) AppleAchievementIDToAchievementID[p.GameCenterID] = p.ID;
    }
}

void VelkorAchievements::OnCreate()
{
    // Only the first instance registers. The flag lets OnDestroy remove the service only if this
    // instance added it.
    if (!Vumo::Services::ServiceManager::Get<VelkorAchievements>()) {
        Vumo::Services::ServiceManager::Add(this);
        m_registered = true;
    }
    // A cloned component carries over AllPlatformIDs alone, so its lookup maps have to be rebuilt
    // here.
    FillIdMaps();
    // The profile's change events; the reputation one is raised by nobody today.
    ProfileSave::OnRepChange->Subscribe(this, [this] { ReportRepChange(); });
    ProfileSave::OnMoneyChange->Subscribe(this, [this](float, float) { ReportMoneyEarnedChanged(); });
    ProfileSave::OnCarCountChange->Subscribe(this, [this] { ReportNewCarAcquisition(); });
    // A sign-in the platform reports by itself loads the table as our own does.
    Platform::GameServices::SignInChanged().Subscribe(this, [this](bool signedIn) {
        // Signing out drops the table, and Report sends nothing without it.
        if (signedIn) LoadAchievementTable();
        else Achievements.reset();
    });
}

// The subscribed lambdas capture this, so they must be removed before the object goes, or the next
// event would call into a dead component.
void VelkorAchievements::OnDestroy()
{
    ProfileSave::OnRepChange->Unsubscribe(this);
    ProfileSave::OnMoneyChange->Unsubscribe(this);
    ProfileSave::OnCarCountChange->Unsubscribe(this);
    Platform::GameServices::SignInChanged().Unsubscribe(this);
    if (m_registered)
        if (auto* registry = Vumo::Services::ServiceManager::Existing()) registry->RemoveService(this);
}

void VelkorAchievements::OnEnable()
{
    // This subscription follows enabling, while the profile events last from creation to
    // destruction. A disabled component therefore still reports money but does not notice the
    // garage.
    Platform::Scenes::Loaded().Subscribe(this, [this](const std::string& scene, Platform::LoadMode) { OnSceneLoaded(scene); });
}

void VelkorAchievements::OnDisable() { Platform::Scenes::Loaded().Unsubscribe(this); }

void VelkorAchievements::OnSceneLoaded(const std::string&)
{
    // Tests the active scene, not the one just loaded. The flag is set even when signed out,
    // because the table's callback reads it to decide whether to catch up.
    if (_garagWasEverLoaded || Platform::Scenes::ActiveSceneName() != "Garage") return;
    _garagWasEverLoaded = true;
    if (IsSocialSignedIn()) ReportAll();
}

bool VelkorAchievements::IsSocialSignedIn() { return Platform::GameServices::IsSignedIn() && !Platform::Application::IsEditor(); }

// The callback runs before this returns if the player is already signed in, otherwise after the
// platform's answer and a short wait.
void VelkorAchievements::DoSocialAuthentication(std::function<void(bool)> onAuthenticated)
{
    if (IsSocialSignedIn()) {
        Platform::Log::Info("ALREADY SIGNED IN");
        if (onAuthenticated) onAuthenticated(true);
        return;
    }
    Platform::Ref<VelkorAchievements> self(this);
    Platform::GameServices::SignIn([self, onAuthenticated](bool success) {
        if (VelkorAchievements* me = self.Get()) me->StartRoutine(me->AfterAuthentication(success, onAuthenticated));
        else if (onAuthenticated) onAuthenticated(success);
    });
}

// The callback is taken by value because the routine outlives the call that started it; a
// reference could dangle after the wait.
Platform::Routine VelkorAchievements::AfterAuthentication(bool success, std::function<void(bool)> onAuthenticated)
{
    co_await Platform::Wait::RealSeconds(0.1f);
    if (success) {
        Platform::Log::Info("GooglePlayGames Authentication successful");
        // The sign-in event has loaded the table already unless the player was signed in.
        if (!Achievements && !m_tableRequested) LoadAchievementTable();
    } else {
        Platform::Log::Info("GooglePlayGames Authentication failed");
    }
    if (onAuthenticated) onAuthenticated(success);
}

void VelkorAchievements::ShowNativeAchievemenstUI()
{
    if (IsSocialSignedIn()) {
        Platform::GameServices::ShowAchievementsScreen();
        return;
    }
    // Captures nothing, so it does not depend on this component still existing. A failed sign-in
    // opens no screen.
    DoSocialAuthentication([](bool success) {
        if (success) Platform::GameServices::ShowAchievementsScreen();
    });
}

VelkorAchievements::AchievementID VelkorAchievements::GetAchievementIDFromIDString(const std::string& id) const
{
    const auto& map = OnAndroid() ? AndroidAchievementIDToAchievementID : AppleAchievementIDToAchievementID;
    auto it = map.find(id);
    if (it != map.end()) return it->second;
    Platform::Log::Error("Do not recognize achievement: " + id);
    return Id::Unknown;
}

void VelkorAchievements::LoadAchievementTable()
{
    // Dropped before the request, so reports pause until the new table arrives; after a failed
    // load it stays empty.
    Achievements.reset();
    if (!Platform::GameServices::IsSignedIn()) return;
    // Marks a request under way, so that AfterAuthentication does not start a second one beside
    // that of the sign-in event.
    m_tableRequested = true;
    Platform::Ref<VelkorAchievements> self(this);
    Platform::GameServices::LoadAchievements([self](bool ok, std::vector<Platform::AchievementProgress>) {
        VelkorAchievements* me = self.Get();
        if (!me) return;
        // Cleared before the result is tested, so a failed load can be requested again by a later
        // sign-in.
        me->m_tableRequested = false;
        if (!ok) return;
        std::map<Id, VelkorAchievement> table;
        for (const PlatformID& p : me->AllPlatformIDs) {
            const std::string& target = OnAndroid() ? p.PlayServicesID : p.GameCenterID;
            if (!target.empty()) table[p.ID] = VelkorAchievement{target};
        }
        // If the garage has not loaded yet, its first load does the reporting instead.
        me->Achievements = std::move(table);
        if (me->_garagWasEverLoaded) me->ReportAll();
    });
}

double VelkorAchievements::MoneyEarned()
{
    const auto& profile = ProfileSave::Live();
    if (!profile) return 0;
    double total = 0;
    for (const auto& entry : profile->LevelManager().LevelSaves()) {
        if (!entry) continue;
        const LevelGeneralStatistics* general = nullptr;
        const LevelGeneralStatistics* timing = nullptr;
        for (const auto& item : entry->_lsdLevelSaveData) {
            if (!item) continue;
            // The first record of each kind counts. The Timing cast below relies on that record
            // deriving from LevelGeneralStatistics.
            if (!general && item->Kind() == LevelSaveDataKind::General) general = static_cast<const LevelGeneralStatistics*>(item.get());
            if (!timing && item->Kind() == LevelSaveDataKind::Timing) timing = static_cast<const LevelGeneralStatistics*>(item.get());
        }
        // One record per level is counted, never both: general 500 with timing 300 adds 500, and
        // timing 300 alone adds 300.
        if (const LevelGeneralStatistics* stats = general ? general : timing) total += stats->TotalMoneyEarned;
    }
    return total;
}

void VelkorAchievements::Report(int kind, double measure)
{
    if (!VelkorSaveSystem::ExistsAndIsInitialized()) return;
    for (const Goal& goal : Goals()) {
        if (goal.kind != kind || goal.id == Id::Unknown) continue;
        if (!Platform::GameServices::IsSignedIn() || !Achievements || Achievements->empty() || Platform::Application::IsEditor()) continue;
        // A goal without an id on this platform has no entry and is skipped.
        auto it = Achievements->find(goal.id);
        if (it == Achievements->end()) continue;
        // Seven cars give 100, 100, 70 and about 46.7 percent for the goals of 3, 6, 10 and 15.
        // Earlier reports are not remembered, so finished goals are sent again.
        const double progress = std::clamp(measure / goal.target, 0.0, 1.0) * 100.0;
        Platform::GameServices::ReportProgress(it->second.TargetAchievement, progress);
        // Counts the calls made, whether or not the platform accepts them.
        ++reportsSent;
    }
}

void VelkorAchievements::ReportRepChange()
{
    RepLevelManager* levels = RepLevelManager::Instance();
    // Without a manager the level counts as 0, which reports 0 percent and does not skip the
    // goals.
    Report(kLevel, levels ? levels->GetCurrentRepLevel() : 0);
}

void VelkorAchievements::ReportNewCarAcquisition()
{
    const auto& profile = ProfileSave::Live();
    Report(kCars, profile ? profile->GetNumberOfPlayerCars() : 0);
}

// Adds up the saved levels anew and ignores the amounts in the money event, so spending does not
// enter the measure.
void VelkorAchievements::ReportMoneyEarnedChanged() { Report(kMoney, MoneyEarned()); }

// May be called at any time, since each report passes through the tests in Report; at most 13 go
// out.
void VelkorAchievements::ReportAll()
{
    ReportRepChange();
    ReportMoneyEarnedChanged();
    ReportNewCarAcquisition();
}
