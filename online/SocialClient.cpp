/*
 * Keeps one social account with its access token and turns graph-style paths into backend
 * requests. OnCreate reads the stored account, so a token from an earlier run can serve without a
 * new login. LogIn sends a request and returns at once; OnUpdate polls the task and hands it to
 * Finish, which stores the reply and calls back. A login therefore ends only while OnUpdate keeps
 * running, and m_pending holds it to one at a time.
 */
#include "online/SocialClient.h"

#include <filesystem>

#include "core/Base64.h"
#include "core/DateTime.h"
#include "online/OnlineIds.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using nlohmann::json;

namespace {

// A text field of the stored account or a reply; a missing or wrong-typed one reads as the fallback.
std::string Text(const json& object, const char* key, const std::string& fallback = std::string())
{
    return Platform::JsonText::String(object, key).value_or(fallback);
}

} // namespace


void SocialClient::OnCreate()
{
    Singleton<SocialClient>::OnCreate();
    // A duplicate stops here: it neither asks to outlive scene loads nor reads the account file.
    if (!IsInstance()) return;
    Platform::SceneObject::KeepAcrossLoads(&Object());
    Load();
}

void SocialClient::Load()
{
    const std::string path = Platform::DataDirectory::DataPath(kAccountFile);
    auto text = Platform::Files::Exists(path) ? Platform::Files::ReadAllText(path) : std::nullopt;
    json saved = text ? Platform::JsonText::Parse(*text) : json();
    // A missing file leaves a JSON null, which ends here with the account fields empty, so the
    // next LogIn signs up.
    if (!saved.is_object()) return;
    m_accountId = Text(saved, "id");
    m_secret = Text(saved, "secret");
    // A token is taken only together with its owner's id. Its expiry is not tested here, since
    // IsLoggedIn does so at every call.
    if (!m_accountId.empty() && !Text(saved, "token").empty())
        m_token = AccessToken{m_accountId, Text(saved, "token"), Text(saved, "expiresAt")};
}

void SocialClient::Store() const
{
    json saved{{"id", m_accountId}, {"secret", m_secret}};
    if (m_token) {
        saved["token"] = m_token->tokenString;
        saved["expiresAt"] = m_token->expirationTime;
    }
    if (!Platform::Files::WriteAllText(Platform::DataDirectory::DataPath(kAccountFile), saved.dump())) {
        Platform::Log::Error("[SocialClient] could not keep the account in the data folder");
        return;
    }
    // Replace drops any rights of group and others, and the error_code overload reports through
    // its argument instead of throwing.
    std::error_code ignored;
    std::filesystem::permissions(Platform::DataDirectory::DataPath(kAccountFile), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
}

void SocialClient::Init(std::function<void()> onInitComplete) { m_onInit = std::move(onInitComplete); }

bool SocialClient::IsLoggedIn() const
{
    // The answer can change between two calls as the clock passes the expiry. An expiry that does
    // not parse counts as logged out.
    if (!m_token || m_token->tokenString.empty()) return false;
    auto expiry = DateTime::ParseIso(m_token->expirationTime);
    return expiry && expiry->Ticks() > Platform::Clock::UtcNowTicks();
}

void SocialClient::LogIn(const std::vector<std::string>& readPermissions, std::function<void(const LoginResult&)> callback)
{
    (void)readPermissions; // the stand-in grants the public profile to every login
    BackendClient* backend = BackendClient::Instance();
    // A refused call gets its answer before LogIn returns. It must not touch m_callback, which
    // belongs to the login still running.
    if (m_pending || !backend) {
        if (callback) callback(LoginResult{false, m_pending ? "a login is already running" : "no backend client"});
        return;
    }
    m_callback = std::move(callback);
    // Without both id and secret there is nothing to log in with, so a fresh secret is made and
    // sent with the sign-up. The id comes from the reply in Finish.
    if (m_accountId.empty() || m_secret.empty()) {
        m_secret = OnlineIds::RandomHex(24);
        m_pending = backend->Send("POST", "/social/accounts", json{{"displayName", displayName}, {"password", m_secret}}, "");
    } else {
        m_pending = backend->Send("POST", "/social/login", json{{"id", m_accountId}, {"password", m_secret}}, "");
    }
}

// Drops the token but keeps id and secret, so the next LogIn returns to the same account instead
// of making another.
void SocialClient::LogOut()
{
    m_token.reset();
    Store();
}

// The query is cut off before routing and is not sent on: "12/picture?type=small" becomes
// "/social/users/12/picture", while "12/photos" matches no route and gives null. Without a token
// the request goes out with an empty one.
std::shared_ptr<BackendTask> SocialClient::Get(const std::string& path)
{
    BackendClient* backend = BackendClient::Instance();
    if (!backend) return nullptr;
    // The stand-in's graph: "me", "me/friends", "<digits>?fields=first_name".
    std::string route = path.substr(0, path.find('?'));
    auto isId = [](std::string_view id) { return !id.empty() && id.size() <= 32 && id.find_first_not_of("0123456789") == std::string_view::npos; };
    constexpr std::string_view picture = "/picture";
    if (route == "me") route = "/social/me";
    else if (route == "me/friends") route = "/social/friends";
    else if (isId(route)) route = "/social/users/" + route;
    else if (route.ends_with(picture) && isId(std::string_view(route).substr(0, route.size() - picture.size())))
        route = "/social/users/" + route;
    else return nullptr;
    return backend->Send("GET", route, json::object(), m_token ? m_token->tokenString : "");
}

void SocialClient::Finish(const std::shared_ptr<BackendTask>& task)
{
    LoginResult result;
    if (task->IsFaulted) {
        result.error = task->InnerErrors.empty() ? "login failed" : task->InnerErrors.front();
        // A sign-up that never reached the server made no account: forget its secret.
        if (m_accountId.empty()) m_secret.clear();
    } else {
        const json& r = task->Result;
        // A reply without an id keeps the one already known.
        m_accountId = Text(r, "id", m_accountId);
        m_token = AccessToken{m_accountId, Text(r, "token"), Text(r, "expiresAt")};
        Store();
    }
    // The callback is moved out before it runs, because it may call LogIn again and set a new
    // m_callback, which clearing afterwards would erase.
    auto callback = std::move(m_callback);
    m_callback = {};
    if (callback) callback(result);
}

void SocialClient::OnUpdate()
{
    if (m_onInit) {
        // Set before the call, so the callback already sees IsInitialized as true.
        m_initialized = true;
        auto init = std::move(m_onInit);
        m_onInit = {};
        init();
    }
    if (m_pending && m_pending->IsCompleted) {
        auto task = std::move(m_pending);
        // Cleared before Finish, or a LogIn made from the callback would be refused as already
        // running.
        m_pending.reset();
        Finish(task);
    }
}

std::shared_ptr<BackendTask> SocialClient::SetPicture(const std::vector<std::uint8_t>& png)
{
    BackendClient* backend = BackendClient::Instance();
    if (!backend || !m_token) return nullptr;
    return backend->Send("POST", "/social/me/picture", json{{"png", Base64::Encode(png)}}, m_token->tokenString);
}
