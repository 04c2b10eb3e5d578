#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

namespace Platform {

// One achievement's progress, 0..100 percent.
struct AchievementProgress {
    std::string id;
    double percent = 0;
};

// Where the signed-in player's achievements are kept beyond this device: the game's backend
// installs one per engine (the player's server account). Both calls answer on the main loop;
// false when the store cannot answer (offline, no account).
class AchievementStore {
public:
    virtual ~AchievementStore() = default;
    virtual void Load(std::function<void(bool ok, std::vector<AchievementProgress> progress)> done) = 0;
    virtual void Report(const std::string& id, double percent, std::function<void(bool ok)> done) = 0;
};

// The platform's game services account: signed in or not, the player's id and name. The id of
// the device's account is known whether or not the player is signed in. Sign-in answers on the
// main loop, at the next frame start. Headless runs start signed out with no account; the
// driver and tests choose the account and whether sign-in succeeds.
class GameServices {
public:
    static bool IsSignedIn();
    static std::string UserId();
    static std::string UserName();

    // Asks to sign in to the current account; onComplete(signed in) at the next frame start
    // (at once when no engine runs). A request while one is open only adds its callback.
    static void SignIn(std::function<void(bool)> onComplete = {});
    static void SignOut();
    // A sign-in request is waiting for its answer.
    static bool IsSignInPending();

    // Raised with the new state whenever the signed-in flag or the user id changes.
    static Event<bool>& SignInChanged();

    // ---- Achievements of the signed-in account ----
    // The device keeps its own copy per account ("/achievements.json" in the data folder), so
    // progress holds without a store and while it is away; with a store, loads merge the two
    // (the higher progress wins, and what the store lacks is reported to it). Progress never
    // goes down. Answers come at the next frame start (at once without an engine); not signed
    // in: false and nothing.
    static constexpr const char* kLocalAchievementsFile = "/achievements.json";
    static void LoadAchievements(std::function<void(bool ok, std::vector<AchievementProgress> progress)> onLoaded);
    // Percent is clamped to 0..100; a value that is not a number is refused.
    static void ReportProgress(const std::string& id, double percent, std::function<void(bool ok)> onReported = {});
    // The device's copy for the current account, in id order.
    static std::vector<AchievementProgress> LocalAchievements();
    // The current engine's store (not owned); null removes it.
    static void SetAchievementStore(AchievementStore* store);
    static AchievementStore* CurrentAchievementStore();
    // The platform's own achievements screen; headless it only counts the requests.
    static void ShowAchievementsScreen();
    static int AchievementsScreensShown();

    // ---- Driver and test controls ----
    // The account on the device; a signed-in player switched to another account stays signed in
    // (as a platform account switch does) and the change is raised.
    static void SetAccount(std::string_view userId, std::string_view userName = {});
    // Whether the next sign-in requests succeed (true by default).
    static void SetSignInSucceeds(bool succeeds);
    // Changes the state at once, as the platform does on its own (raises the change).
    static void SetSignedIn(bool signedIn);
    // Signed out, no account, sign-in succeeds, no subscribers, no pending request.
    static void Reset();
};

} // namespace Platform
