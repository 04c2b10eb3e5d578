#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/gameplay/GameMode.h"
#include "online/BackendClient.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "ui/alerts/SocialProfile.h"

struct LevelMetaData;

// One best result: seconds in CHALLENGE (lower is better), points otherwise (higher is better).
struct Score {
    std::string track;
    float value = 0.0f;
    GameMode gameMode = GameMode::DEFAULT;

    void Update(float newValue);
};

// A social player the game knows: the local player, a friend, or someone whose score arrived.
// Name and picture come from the social graph; the alerts read them through SocialProfile.
class FacebookProfile : public SocialProfile {
public:
    static constexpr float kChallengeDefault = 120.0f;
    static constexpr std::int64_t kNameRefreshTicks = 24LL * 3600 * 10000000; // 24 hours

    explicit FacebookProfile(std::string socialId, bool friendFlag = false);

    bool isFriend = false;
    std::vector<Score> scores;
    std::int64_t lastNameUpdate = 0;    // local clock ticks; 0 is the minimum date
    std::int64_t lastPictureUpdate = 0;
    bool nameFetchInProgress = false;
    bool pictureFetchInProgress = false;
    bool hasLoadedPicture = false;

    // Starts the picture fetch when none was loaded or is in flight; the placeholder until it ends.
    std::shared_ptr<Platform::Texture> GetProfilePicture();
    // The score on a level in its game mode; without metadata on the last loaded level in the
    // current mode (0 when there is none).
    float LevelScore(const LevelMetaData* level = nullptr) const;
    float GetScore(std::string_view levelName, GameMode mode) const;
    void SetScore(const std::string& levelName, float value, GameMode mode);
    void BroadcastUpdate() { Updated.Raise(); }

    // The name refresh: sent when 24 hours have passed since the last one and none runs.
    void UpdateFacebookInfo();
    void GetPicture();

    // The texture every profile starts with.
    static std::shared_ptr<Platform::Texture> DefaultPicture();

private:
    friend class FacebookProfileStore;
    void ApplyName(const BackendTask& task);
    void ApplyPicture(const BackendTask& task);
};

// The cache of social players. Loads the friends list when the social client is ready and after
// every login; score lists, summaries, leaderboards and alerts read it. Ids from replies must be
// the stand-in's form (digits), else they are dropped with one log line.
class FacebookProfileStore : public Singleton<FacebookProfileStore> {
public:
    PLATFORM_CLONEABLE(FacebookProfileStore)
    FacebookProfileStore() = default;
    FacebookProfileStore(const FacebookProfileStore& other) : Singleton<FacebookProfileStore>(other), timeoutPeriod(other.timeoutPeriod) {}

    std::vector<std::shared_ptr<FacebookProfile>> facebookProfiles; // insertion order
    bool isLoadingFriends = false;
    float timeoutPeriod = 15.0f; // real seconds

    // Per engine.
    static Platform::Event<>& FriendsLoaded();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    std::shared_ptr<FacebookProfile> CreateOrUpdateProfile(const std::string& id, const std::string& levelName, float value,
                                                           GameMode mode, bool friendFlag);
    std::shared_ptr<FacebookProfile> findProfile(std::string_view id) const;
    std::vector<std::shared_ptr<FacebookProfile>> FacebookFriends() const;
    std::vector<std::string> GetAllFriendIds(bool includeOwn) const;
    void RefreshProfiles();

    static bool IsSocialId(std::string_view id);

    // A graph request of a profile, answered on a later frame.
    void Fetch(const std::shared_ptr<FacebookProfile>& profile, const std::string& path, bool picture);
    int friendsLoads = 0; // replies or time-outs handled (tests and diagnostics)

private:
    void OnFacebookInitialized();
    void OnLoginChanged();
    Platform::Routine FriendsTimeout();
    void ApplyFriends(const BackendTask* reply);

    struct Pending {
        std::weak_ptr<FacebookProfile> profile;
        std::shared_ptr<BackendTask> task;
        bool picture = false;
    };
    std::vector<Pending> m_pending;
    Platform::RoutineHandle m_timeout;
};
