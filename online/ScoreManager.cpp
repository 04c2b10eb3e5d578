/*
 * Sends the player's best results to the backend and brings friends' scores into the Facebook
 * profiles. Submission gathers the levels flagged in the live save, sends them in one call and
 * lowers a flag only when the reply confirms the value that is still the best. A refresh raises
 * BeginRefresh, asks for all scores or one track's, merges the reply into the profile store and
 * raises ScoresRefreshed; a timer ends the refreshing state if the reply is slow. Loading the
 * friends triggers both. Submitting and refreshing do nothing unless the player is logged in.
 */
#include "online/ScoreManager.h"

#include <cmath>
#include <functional>

#include "catalogue/LevelFactory.h"
#include "online/FacebookProfile.h"
#include "online/LoginButton.h"
#include "online/LoginManager.h"
#include "online/SocialClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "profile/LevelSaveManager.h"
#include "profile/ProfileSave.h"

using nlohmann::json;

Platform::Event<>& ScoreManager::BeginRefresh() { return Platform::PerEngineValue<struct BeginRefreshTag, Platform::Event<>>(); }
Platform::Event<>& ScoreManager::ScoresRefreshed() { return Platform::PerEngineValue<struct ScoresRefreshedTag, Platform::Event<>>(); }

void ScoreManager::OnCreate()
{
    Singleton<ScoreManager>::OnCreate();
    if (!IsInstance()) return;
    Platform::SceneObject::KeepAcrossLoads(&Object());
    // Looks the instance up on every call instead of capturing this, so the hook can still be
    // called, and answers false, when there is no instance.
    LoginButton::ScoresRefreshing() = [] { return ScoreManager::Instance() && ScoreManager::Instance()->refreshInProgress; };
    FacebookProfileStore::FriendsLoaded().Subscribe(this, &ScoreManager::OnFriendsLoaded);
}

void ScoreManager::OnDestroy() { FacebookProfileStore::FriendsLoaded().Unsubscribe(this, &ScoreManager::OnFriendsLoaded); }

void ScoreManager::OnPause(bool paused)
{
    if (!paused && IsInstance() && Platform::Scenes::ActiveSceneName() == "Garage") RefreshAllScores();
}

bool ScoreManager::LoggedIn() const
{
    LoginManager* login = LoginManager::Instance();
    return login && login->isLoggedIn();
}

// Picks at most one result per level: the fastest time if the timing statistics were ever played,
// otherwise the highest score of the first general statistics. Each entry keeps a shared pointer
// to its statistics and the value sent, which SubmitAllScores needs once the reply is in.
std::vector<ScoreManager::Entry> ScoreManager::SelectEntries()
{
    std::vector<Entry> out;
    const auto& profile = ProfileSave::Live();
    if (!profile) return out;
    for (const auto& [id, level] : profile->LevelManager().LevelSaveEntries) {
        if (!level) continue;
        const std::string name = level->_strLevelName();
        const LevelMetaData* meta = name.empty() ? nullptr : LevelFactory::GetLevelMetaData(name);
        // Track name and game mode come from the metadata, so a level without it cannot be
        // described to the backend and is left out.
        if (!meta) continue;
        std::shared_ptr<LevelGeneralStatistics> stats;
        float value = 0.0f;
        bool timed = false;
        auto timing = level->GetSaveDataItem<LevelGeneralTimingStatistics>(false);
        if (timing && timing->EverPlayed()) {
            stats = timing;
            value = timing->GetFastestTime();
            timed = true;
        } else {
            for (const auto& item : level->_lsdLevelSaveData)
                if (item && item->Kind() == LevelSaveDataKind::General) {
                    stats = std::static_pointer_cast<LevelGeneralStatistics>(item);
                    break;
                }
            if (!stats || !stats->EverPlayed()) continue;
            value = stats->GetHighestScore();
        }
        // Written as !(value > 0) so that NaN is rejected along with zero and negative values; the
        // isfinite test then removes infinity, which JSON cannot carry.
        if (!stats->requiresSubmission || !(value > 0.0f) || !std::isfinite(value)) continue;
        json score = json::object();
        score["score"] = value;
        score["track"] = meta->Name;
        score["trackName"] = meta->friendlyName;
        score["gameMode"] = static_cast<int>(meta->_gmdGameMode);
        out.push_back(Entry{std::move(score), stats, value, timed});
    }
    return out;
}

void ScoreManager::SubmitAllScores()
{
    BackendClient* backend = BackendClient::Instance();
    if (!backend || !LoggedIn()) return;
    std::vector<Entry> entries = SelectEntries();
    if (entries.empty()) return;
    json scores = json::array();
    for (const Entry& e : entries) scores.push_back(e.score);
    json params = json::object();
    params["scores"] = scores;
    params["appVersion"] = BuildNumber;
    FacebookProfileStore* store = FacebookProfileStore::Instance();
    if (store) {
        std::vector<std::string> ids = store->GetAllFriendIds(false);
        // The friend ids, like the name below, are optional parameters: they are left out when
        // there is nothing to send, while scores and appVersion are always present.
        if (!ids.empty()) params["ids"] = ids;
    }
    SocialClient* social = SocialClient::Instance();
    if (social && social->CurrentAccessToken() && store)
        if (auto own = store->findProfile(social->CurrentAccessToken()->userId); own && own->firstName != "...") params["name"] = own->firstName;
    ++submissions;
    auto task = backend->CallFunction("submitScores", params);
    // Captures nothing, because the lambda object is destroyed when this method returns, while the
    // coroutine may still be waiting. The reply and the entries are parameters and so live in the
    // coroutine's frame.
    auto routine = [](std::shared_ptr<BackendTask> reply, std::vector<Entry> sent) -> Platform::Routine {
        const std::function<bool()> arrived = [reply] { return reply->IsCompleted; };
        co_await Platform::Wait::Until(arrived);
        if (reply->IsFaulted || reply->IsCanceled) {
            // The flags stay: the next submission sends these levels again.
            for (const std::string& e : reply->InnerErrors) Platform::Log::Error("zz submitScores Error submitting scores to parse! " + e);
            if (reply->InnerErrors.empty()) Platform::Log::Error("zz submitScores Error submitting scores to parse!");
            co_return;
        }
        for (const Entry& e : sent) {
            // The player may have improved while the call was under way. If 61.2 s was sent and
            // the best is now 59.8 s, the values differ, the flag stays up and the new time goes
            // out with the next submission. The cast holds because timed is set only for entries
            // taken from the timing statistics.
            const float best = e.timed ? static_cast<LevelGeneralTimingStatistics&>(*e.statistics).GetFastestTime() : e.statistics->GetHighestScore();
            if (best == e.value) e.statistics->requiresSubmission = false;
        }
        Platform::Log::Info("ff " + reply->Result.dump());
    };
    StartRoutine(routine(task, std::move(entries)));
}

void ScoreManager::RefreshAllScores()
{
    if (!LoggedIn()) return;
    StartRoutine(Refresh(GameMode::ALL, ""));
}

void ScoreManager::RefreshScoresForTrack(GameMode mode, const std::string& levelName)
{
    if (!LoggedIn()) return;
    StartRoutine(Refresh(mode, levelName));
}

void ScoreManager::OnFriendsLoaded()
{
    if (!LoggedIn()) return;
    // Raised before submitting, because SelectEntries passes over statistics whose flag is down.
    // The refresh that follows does not wait for the submission's reply.
    ProfileSave::SetAllLevelSubmissionFlags(true);
    SubmitAllScores();
    RefreshAllScores();
}

// Ends the refreshing state but does not cancel the request. A reply that comes later is still
// merged and raises ScoresRefreshed again, so listeners must accept more than one such event for
// one BeginRefresh.
Platform::Routine ScoreManager::Timeout()
{
    co_await Platform::Wait::RealSeconds(timeoutPeriod);
    // Handle and flag are reset before the event: a listener may start a new refresh from it,
    // which would otherwise be refused or would stop this routine while it is still running.
    m_timeout = {};
    refreshInProgress = false;
    ScoresRefreshed().Raise();
}

Platform::Routine ScoreManager::Refresh(GameMode mode, std::string levelName)
{
    Platform::Log::Info("Refreshing scores...");
    // A request made during a refresh is dropped, not queued, even if it asks for a different
    // track.
    if (refreshInProgress) co_return;
    BackendClient* backend = BackendClient::Instance();
    if (!backend) co_return;
    refreshInProgress = true;
    BeginRefresh().Raise();
    if (m_timeout) StopRoutine(m_timeout);
    m_timeout = StartRoutine(Timeout());
    json params = json::object();
    FacebookProfileStore* store = FacebookProfileStore::Instance();
    params["ids"] = store ? store->GetAllFriendIds(true) : std::vector<std::string>{};
    // Both conditions must hold for the full list. GameMode::ALL with a level name, or another
    // mode with an empty name, goes to getTrackScores with both values as parameters.
    const bool all = mode == GameMode::ALL && levelName.empty();
    Platform::Log::Info(std::string("Fetching all scores? ") + (all ? "True" : "False"));
    if (!all) {
        params["track"] = levelName;
        params["gameMode"] = static_cast<int>(mode);
    }
    ++refreshCalls;
    auto reply = backend->CallFunction(all ? "getFriendsScores" : "getTrackScores", params);
    const std::function<bool()> arrived = [reply] { return reply->IsCompleted; };
    co_await Platform::Wait::Until(arrived);
    if (reply->IsFaulted || reply->IsCanceled) {
        const std::string task = all ? "getFriendsScores" : "getTrackScores";
        for (const std::string& e : reply->InnerErrors) Platform::Log::Error("xx " + task + " Error getting scores from parse! " + e);
        if (reply->InnerErrors.empty()) Platform::Log::Error("xx " + task + " Error getting scores from parse!");
    } else if (reply->Result.is_array() && (store = FacebookProfileStore::Instance())) {
        // The condition above fetched the store again, because the pointer taken before the wait
        // may no longer be valid.
        for (const json& r : reply->Result) {
            if (!r.is_object()) continue;
            auto id = r.find("facebookId"), track = r.find("track"), score = r.find("score"), gameMode = r.find("gameMode");
            // A record needs all four keys with the right types or it is skipped as a whole, and
            // the others are still applied. The score may be any number, but the game mode must be
            // an integer: 2 passes, 2.0 does not.
            if (id == r.end() || !id->is_string() || track == r.end() || !track->is_string() || score == r.end() || !score->is_number() ||
                gameMode == r.end() || !gameMode->is_number_integer()) {
                Platform::Log::Warning("[ScoreManager] a score record of the wrong shape was skipped");
                continue;
            }
            store->CreateOrUpdateProfile(id->get<std::string>(), track->get<std::string>(), score->get<float>(),
                                         static_cast<GameMode>(gameMode->get<int>()), false);
        }
    }
    // Flag and timer are settled before the event, so listeners see the refresh as finished and
    // can start another, and the timer does not announce this one a second time.
    refreshInProgress = false;
    if (m_timeout) {
        StopRoutine(m_timeout);
        m_timeout = {};
    }
    ScoresRefreshed().Raise();
}
