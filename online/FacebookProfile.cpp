/*
 * Keeps a cache of social profiles with their names, pictures and best scores, and fills it from
 * the social client. RefreshProfiles asks for the friends list when a player is logged in, and
 * ApplyFriends turns its entries into cached profiles. A profile asks for its name, and on first
 * request its picture, through the store's Fetch; OnUpdate hands finished replies to ApplyName or
 * ApplyPicture, which raise Updated. Those two also clear the in-progress flags set before Fetch,
 * so a profile has to be in the store before it asks for anything.
 */
#include "online/FacebookProfile.h"

#include <algorithm>
#include <functional>

#include "catalogue/LevelFactory.h"
#include "core/Base64.h"
#include "core/gameplay/GameplayData.h"
#include "online/LoginButton.h"
#include "online/LoginManager.h"
#include "online/SocialClient.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"

using nlohmann::json;

void Score::Update(float newValue)
{
    // A challenge score is better when lower, other modes when higher: a stored 62.5 and a new
    // 60.1 give 60.1 in CHALLENGE and 62.5 elsewhere.
    value = gameMode == GameMode::CHALLENGE ? std::min(value, newValue) : std::max(value, newValue);
}

// FacebookProfile ------------------------------------------------------------------------------

std::shared_ptr<Platform::Texture> FacebookProfile::DefaultPicture()
{
    // Our own placeholder: a grey head on a lighter ground, clamped so its edges never repeat.
    auto picture = std::make_shared<Platform::Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The head is a disc of radius 3 around (8, 10), the body rows 0 to 5 for x from 3 to
            // 13. At (8, 13) the sum is 0 + 9, still head; at (9, 13) it is 10, background.
            const int dx = x - 8, dy = y - 10, by = y;
            const bool head = dx * dx + dy * dy <= 9;
            const bool body = by < 6 && std::abs(dx) <= 5;
            picture->SetPixel32(x, y, head || body ? Platform::Color32{120, 120, 120, 255} : Platform::Color32{200, 200, 200, 255});
        }
    picture->Apply();
    picture->name = "defaultProfilePicture";
    picture->wrapMode = Platform::TextureWrap::Clamp;
    return picture;
}

FacebookProfile::FacebookProfile(std::string socialId, bool friendFlag) : isFriend(friendFlag)
{
    id = std::move(socialId);
    firstName = "...";
    ProfilePicture = DefaultPicture();
}

std::shared_ptr<Platform::Texture> FacebookProfile::GetProfilePicture()
{
    // Fetched on first use. The caller gets the picture held now, at first the placeholder, and
    // learns of the real one through Updated.
    if (!hasLoadedPicture && !pictureFetchInProgress) GetPicture();
    return ProfilePicture;
}

float FacebookProfile::GetScore(std::string_view levelName, GameMode mode) const
{
    for (const Score& s : scores)
        if (s.track == levelName && s.gameMode == mode) return s.value;
    // With no record the default should not beat a real result: 0 serves where higher wins, but in
    // CHALLENGE it would read as the best, so that mode has its own.
    return mode == GameMode::CHALLENGE ? kChallengeDefault : 0.0f;
}

float FacebookProfile::LevelScore(const LevelMetaData* level) const
{
    if (level) return GetScore(level->Name, level->_gmdGameMode);
    const LevelMetaData* last = LevelFactory::GetLastLevelMetaData();
    if (!last) return 0.0f;
    const GameplayData* gameplay = GameplayData::Instance();
    return GetScore(last->Name, gameplay ? gameplay->gameMode : last->_gmdGameMode);
}

void FacebookProfile::SetScore(const std::string& levelName, float value, GameMode mode)
{
    // One entry per track and mode. A first value is stored as it comes; later ones go through
    // Update, so a worse result does not replace a better one.
    auto it = std::find_if(scores.begin(), scores.end(), [&](const Score& s) { return s.track == levelName && s.gameMode == mode; });
    if (it != scores.end()) it->Update(value);
    else scores.push_back(Score{levelName, value, mode});
    Updated.Raise();
}

void FacebookProfile::UpdateFacebookInfo()
{
    if (nameFetchInProgress) return;
    // ApplyName sets lastNameUpdate after a failed fetch too, so a failure also waits out
    // kNameRefreshTicks before the next try.
    if (Platform::Clock::LocalNowTicks() - lastNameUpdate < kNameRefreshTicks) return;
    FacebookProfileStore* store = FacebookProfileStore::Instance();
    if (!store) return;
    nameFetchInProgress = true;
    store->Fetch(std::static_pointer_cast<FacebookProfile>(store->findProfile(id)), id + "?fields=first_name", false);
}

void FacebookProfile::GetPicture()
{
    if (pictureFetchInProgress) return;
    FacebookProfileStore* store = FacebookProfileStore::Instance();
    if (!store) return;
    auto self = store->findProfile(id);
    if (!self || self.get() != this) return; // only cached profiles fetch
    pictureFetchInProgress = true;
    store->Fetch(self, id + "/picture?type=small", true);
}

void FacebookProfile::ApplyName(const BackendTask& task)
{
    // A fault keeps the old name. find gives end() on a value that is no object, so a reply of
    // another shape just empties the name.
    if (!task.IsFaulted) {
        auto name = task.Result.find("first_name");
        firstName = name != task.Result.end() && name->is_string() ? name->get<std::string>() : std::string();
    }
    lastNameUpdate = Platform::Clock::LocalNowTicks();
    nameFetchInProgress = false;
    Updated.Raise();
}

void FacebookProfile::ApplyPicture(const BackendTask& task)
{
    if (!task.IsFaulted) {
        auto png = task.Result.find("png");
        auto bytes = png != task.Result.end() && png->is_string() ? Base64::Decode(png->get_ref<const std::string&>()) : std::nullopt;
        auto picture = std::make_shared<Platform::Texture2D>(2, 2);
        // The shown picture is replaced only after both decoding steps succeed; otherwise
        // ProfilePicture stays as it was.
        if (bytes && picture->LoadImage(*bytes)) {
            picture->wrapMode = Platform::TextureWrap::Clamp;
            picture->name = id;
            ProfilePicture = picture;
        } else {
            Platform::Log::Warning("[FacebookProfile] the picture of " + id + " could not be read");
        }
    }
    // A failed fetch keeps the placeholder and is not repeated.
    lastPictureUpdate = Platform::Clock::LocalNowTicks();
    pictureFetchInProgress = false;
    hasLoadedPicture = true;
    Updated.Raise();
}

// FacebookProfileStore -------------------------------------------------------------------------

Platform::Event<>& FacebookProfileStore::FriendsLoaded() { return Platform::PerEngineValue<struct FriendsLoadedTag, Platform::Event<>>(); }

bool FacebookProfileStore::IsSocialId(std::string_view id)
{
    // One to 32 decimal digits: "1234" passes, "12a4" and an empty id do not. Ids are pasted into
    // request paths, where a slash or question mark would change the request.
    return !id.empty() && id.size() <= 32 && id.find_first_not_of("0123456789") == std::string_view::npos;
}

void FacebookProfileStore::OnCreate()
{
    Singleton<FacebookProfileStore>::OnCreate();
    if (!IsInstance()) return;
    Platform::SceneObject::KeepAcrossLoads(&Object());
    LoginButton::FriendsLoading() = [] { return FacebookProfileStore::Instance() && FacebookProfileStore::Instance()->isLoadingFriends; };
    LoginManager::FacebookInitialized().Subscribe(this, &FacebookProfileStore::OnFacebookInitialized);
    LoginManager::LoginChanged().Subscribe(this, &FacebookProfileStore::OnLoginChanged);
}

void FacebookProfileStore::OnStart()
{
    // The social client may have finished before this store existed.
    if (IsInstance() && SocialClient::Instance() && SocialClient::Instance()->IsInitialized() && LoginManager::Instance() &&
        LoginManager::Instance()->isLoggedIn())
        RefreshProfiles();
}

void FacebookProfileStore::OnDestroy()
{
    LoginManager::FacebookInitialized().Unsubscribe(this, &FacebookProfileStore::OnFacebookInitialized);
    LoginManager::LoginChanged().Unsubscribe(this, &FacebookProfileStore::OnLoginChanged);
}

void FacebookProfileStore::OnFacebookInitialized()
{
    if (LoginManager::Instance() && LoginManager::Instance()->isLoggedIn()) RefreshProfiles();
}

void FacebookProfileStore::OnLoginChanged()
{
    if (LoginManager::Instance() && LoginManager::Instance()->isLoggedIn()) RefreshProfiles();
}

std::shared_ptr<FacebookProfile> FacebookProfileStore::findProfile(std::string_view id) const
{
    for (const auto& p : facebookProfiles)
        if (p->id == id) return p;
    return nullptr;
}

std::shared_ptr<FacebookProfile> FacebookProfileStore::CreateOrUpdateProfile(const std::string& id, const std::string& levelName, float value,
                                                                             GameMode mode, bool friendFlag)
{
    if (!IsSocialId(id)) {
        Platform::Log::Warning("[FacebookProfileStore] a social id of the wrong form was dropped");
        return nullptr;
    }
    if (auto existing = findProfile(id)) {
        // The friend mark is only ever added here: a later call with friendFlag false does not
        // take it away.
        existing->isFriend = existing->isFriend || friendFlag;
        existing->SetScore(levelName, value, mode);
        existing->UpdateFacebookInfo();
        return existing;
    }
    auto made = std::make_shared<FacebookProfile>(id, friendFlag);
    made->SetScore(levelName, value, mode);
    // Must come before UpdateFacebookInfo, which looks the profile up by id in this list to tell
    // Fetch where the reply belongs.
    facebookProfiles.push_back(made);
    made->UpdateFacebookInfo();
    return made;
}

std::vector<std::shared_ptr<FacebookProfile>> FacebookProfileStore::FacebookFriends() const
{
    std::vector<std::shared_ptr<FacebookProfile>> out;
    for (const auto& p : facebookProfiles)
        if (p->isFriend) out.push_back(p);
    return out;
}

std::vector<std::string> FacebookProfileStore::GetAllFriendIds(bool includeOwn) const
{
    std::vector<std::string> ids;
    for (const auto& p : FacebookFriends()) ids.push_back(p->id);
    // ApplyFriends enters the player's own account as a friend as well, so it has to be taken out
    // here unless asked for.
    if (!includeOwn) {
        SocialClient* social = SocialClient::Instance();
        const auto& token = social ? social->CurrentAccessToken() : std::nullopt;
        if (token) std::erase(ids, token->userId);
    }
    return ids;
}

void FacebookProfileStore::Fetch(const std::shared_ptr<FacebookProfile>& profile, const std::string& path, bool picture)
{
    SocialClient* social = SocialClient::Instance();
    std::shared_ptr<BackendTask> task = social ? social->Get(path) : nullptr;
    if (!task) {
        // Nothing can be asked: handled like a failed reply, on the next frame's update.
        task = std::make_shared<BackendTask>();
        task->IsCompleted = task->IsFaulted = true;
        task->InnerErrors.push_back("no social client");
    }
    m_pending.push_back(Pending{profile, task, picture});
}

void FacebookProfileStore::OnUpdate()
{
    if (m_pending.empty()) return;
    std::vector<Pending> done;
    // Finished entries leave m_pending before they are applied: applying raises Updated, and a
    // handler that calls GetProfilePicture can add to m_pending through Fetch, which would upset a
    // loop still running over it.
    std::erase_if(m_pending, [&](Pending& p) {
        if (!p.task->IsCompleted) return false;
        done.push_back(std::move(p));
        return true;
    });
    for (const Pending& p : done)
        if (auto profile = p.profile.lock()) {
            if (p.picture) profile->ApplyPicture(*p.task);
            else profile->ApplyName(*p.task);
        }
}

void FacebookProfileStore::RefreshProfiles()
{
    isLoadingFriends = true;
    SocialClient* social = SocialClient::Instance();
    std::shared_ptr<BackendTask> task = social ? social->Get("me/friends") : nullptr;
    // A refresh during a refresh restarts the clock, so the old timeout cannot end the new load
    // early. With no task the timeout alone ends the loading.
    if (m_timeout) StopRoutine(m_timeout);
    m_timeout = StartRoutine(FriendsTimeout());
    if (task) {
        // self and reply are parameters, not captures: the coroutine keeps copies of its
        // parameters, while the lambda object is destroyed at the end of this block, when the
        // routine may still be waiting.
        auto routine = [](FacebookProfileStore* self, std::shared_ptr<BackendTask> reply) -> Platform::Routine {
            const std::function<bool()> arrived = [reply] { return reply->IsCompleted; };
            co_await Platform::Wait::Until(arrived);
            // The timeout does not stop this routine, so a reply that comes after it is still
            // applied and raises FriendsLoaded again.
            self->ApplyFriends(reply.get());
        };
        StartRoutine(routine(this, task));
    }
}

Platform::Routine FacebookProfileStore::FriendsTimeout()
{
    co_await Platform::Wait::RealSeconds(timeoutPeriod);
    // Cleared first, or ApplyFriends would stop the very routine it is running in.
    m_timeout = {};
    ApplyFriends(nullptr);
}

// Ends a load whether the reply is good, failed or null, which stands for the timeout. In each
// case the player's own profile is added if there is an access token, and FriendsLoaded is raised,
// so listeners are not left waiting.
void FacebookProfileStore::ApplyFriends(const BackendTask* reply)
{
    isLoadingFriends = false;
    if (m_timeout) {
        StopRoutine(m_timeout);
        m_timeout = {};
    }
    ++friendsLoads;
    if (reply && !reply->IsFaulted) {
        auto data = reply->Result.find("data");
        if (data != reply->Result.end() && data->is_array())
            for (const json& entry : *data) {
                // An entry without a text id ends up with an empty one, which
                // CreateOrUpdateProfile drops with a warning; the rest of the list goes on.
                auto id = entry.is_object() ? entry.find("id") : entry.end();
                CreateOrUpdateProfile(id != entry.end() && id->is_string() ? id->get<std::string>() : std::string(), "", 0.0f,
                                      GameMode::DEFAULT, true);
            }
    } else if (reply) {
        for (const std::string& e : reply->InnerErrors) Platform::Log::Error("[FacebookProfileStore] the friends list failed: " + e);
    }
    SocialClient* social = SocialClient::Instance();
    if (social && social->CurrentAccessToken()) CreateOrUpdateProfile(social->CurrentAccessToken()->userId, "", 0.0f, GameMode::DEFAULT, true);
    FriendsLoaded().Raise();
}
