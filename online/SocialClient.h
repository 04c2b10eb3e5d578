#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "online/BackendClient.h"

// The social network's client, against the server's stand-in: an account with a display name
// and a picture, its access token with an expiry, friends and public profiles. A device that
// has no account makes one at its first login (the stand-in's sign-up) and keeps its
// credentials in the data folder, readable by this account only.
class SocialClient : public Singleton<SocialClient> {
public:
    PLATFORM_CLONEABLE(SocialClient)
    SocialClient() = default;
    SocialClient(const SocialClient& other) : Singleton<SocialClient>(other), displayName(other.displayName) {}
    static constexpr const char* kAccountFile = "/social_account.json";

    struct AccessToken {
        std::string userId;
        std::string tokenString;
        std::string expirationTime; // ISO 8601 UTC
    };
    struct LoginResult {
        bool cancelled = false;
        std::string error; // empty on success
    };

    std::string displayName = "Player"; // the name a new account gets

    void OnCreate() override;
    void OnUpdate() override;

    // Ready at the next frame.
    void Init(std::function<void()> onInitComplete);
    bool IsInitialized() const { return m_initialized; }
    // A token that has not expired.
    bool IsLoggedIn() const;
    const std::optional<AccessToken>& CurrentAccessToken() const { return m_token; }
    void LogIn(const std::vector<std::string>& readPermissions, std::function<void(const LoginResult&)> callback);
    void LogOut();

    // GET on the stand-in's graph with the token: "me/friends", "<id>?fields=first_name",
    // "<id>/picture?type=small" (its reply holds the picture as Base64 PNG in "png"). Ids are
    // digits; any other path is not sent (none is returned).
    std::shared_ptr<BackendTask> Get(const std::string& path);

    // The account's own picture on the stand-in (PNG bytes).
    std::shared_ptr<BackendTask> SetPicture(const std::vector<std::uint8_t>& png);

private:
    void Load();
    void Store() const;
    void Finish(const std::shared_ptr<BackendTask>& task);

    bool m_initialized = false;
    std::function<void()> m_onInit;
    std::optional<AccessToken> m_token;
    std::string m_accountId, m_secret;
    std::shared_ptr<BackendTask> m_pending;
    std::function<void(const LoginResult&)> m_callback;
};
