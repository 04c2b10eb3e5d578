#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "core/gameplay/GameMode.h"
#include "online/BackendClient.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

class LevelGeneralStatistics;

// Sends the player's best level results to the backend and fetches the friends' best results
// into the social profiles. Runs only while the player is logged in.
//
// A submission clears the flag of only the levels it sent, and only while their best is still
// the value sent: a result recorded while the call was in flight stays flagged for the next.
class ScoreManager : public Singleton<ScoreManager> {
public:
    PLATFORM_CLONEABLE(ScoreManager)
    ScoreManager() = default;
    ScoreManager(const ScoreManager& other)
        : Singleton<ScoreManager>(other), BuildNumber(other.BuildNumber), timeoutPeriod(other.timeoutPeriod) {}

    int BuildNumber = 1; // the bundle version code sent as "appVersion"
    bool refreshInProgress = false;
    float timeoutPeriod = 15.0f; // real seconds

    // Per engine.
    static Platform::Event<>& BeginRefresh();
    static Platform::Event<>& ScoresRefreshed();

    void OnCreate() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;

    // One entry of "submitScores", with the statistics it came from.
    struct Entry {
        nlohmann::json score; // {"score", "track", "trackName", "gameMode"} in that order
        std::shared_ptr<LevelGeneralStatistics> statistics;
        float value = 0.0f;
        bool timed = false;
    };
    // The flagged levels with a positive best: challenges their lowest time, others their
    // highest score; unattempted levels never.
    static std::vector<Entry> SelectEntries();

    void SubmitAllScores();
    void RefreshAllScores();
    void RefreshScoresForTrack(GameMode mode, const std::string& levelName);
    void OnFriendsLoaded();

    int submissions = 0; // calls made (tests and diagnostics)
    int refreshCalls = 0;

private:
    bool LoggedIn() const;
    Platform::Routine Refresh(GameMode mode, std::string levelName);
    Platform::Routine Timeout();
    Platform::RoutineHandle m_timeout;
};
