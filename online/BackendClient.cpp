/*
 * Turns each call into an HttpRequest for the worker thread and its reply into a finished
 * BackendTask on the main loop. The public calls build a request and pass it to Start, whose
 * worker callback pushes an Arrival into the inbox. OnUpdate empties the inbox, holds back replies
 * to calls of the same frame, fills in the task, runs its finish step and then marks it completed.
 * The mutex guards the inbox alone, and the worker callbacks touch nothing else of the client.
 * OnCreate has to run first, as it sets the address, the worker and the saved session.
 */
#include "online/BackendClient.h"

#include <filesystem>

#include "online/OnlineIds.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

using nlohmann::json;

namespace {

// A text field of a stored file or a reply; a missing or wrong-typed one reads as the fallback.
std::string Text(const json& object, const char* key, const std::string& fallback = std::string())
{
    return Platform::JsonText::String(object, key).value_or(fallback);
}

} // namespace

OnlineSettings& OnlineSettings::Current()
{
    static OnlineSettings settings;
    return settings;
}

void BackendClient::OnCreate()
{
    Singleton<BackendClient>::OnCreate();
    // A duplicate component stops here with no address and no worker, so Start answers its calls
    // with a fault.
    if (!IsInstance()) return;
    Platform::SceneObject::KeepAcrossLoads(&Object());
    // Trailing slashes go, because the routes are appended with a slash of their own: an address
    // ending in "/" would otherwise give "//query".
    m_url = OnlineSettings::Current().serverUrl;
    while (!m_url.empty() && m_url.back() == '/') m_url.pop_back();
    m_worker = std::make_unique<HttpWorker>();
    LoadSession();
}

void BackendClient::OnDestroy()
{
    // Aborts the transfer running and drops the rest; nothing reaches this component after.
    m_worker.reset();
}

void BackendClient::LoadSession()
{
    const std::string path = Platform::DataDirectory::DataPath(kSessionFile);
    auto text = Platform::Files::Exists(path) ? Platform::Files::ReadAllText(path) : std::nullopt;
    json saved = text ? Platform::JsonText::Parse(*text) : json();
    if (saved.is_object()) {
        m_installationId = Text(saved, "installationId");
        const std::string objectId = Text(saved, "objectId");
        m_session = Text(saved, "sessionToken");
        // A user needs both parts; with one missing there is no current user, though the
        // installation id is still kept.
        if (!objectId.empty() && !m_session.empty()) {
            m_user = User{objectId, json::object()};
            if (saved.contains("fields") && saved["fields"].is_object()) m_user->fields = saved["fields"];
        }
    }
    if (!OnlineIds::IsGuid(m_installationId)) {
        m_installationId = OnlineIds::NewGuid();
        SaveSession();
    }
}

void BackendClient::SaveSession() const
{
    // Without a user the file holds the installation id alone, which is how LogOut wipes the
    // stored token.
    json saved{{"installationId", m_installationId}};
    if (m_user) {
        saved["objectId"] = m_user->objectId;
        saved["sessionToken"] = m_session;
        saved["fields"] = m_user->fields;
    }
    if (!Platform::Files::WriteAllText(Platform::DataDirectory::DataPath(kSessionFile), saved.dump())) {
        Platform::Log::Error("[BackendClient] could not keep the session in the data folder");
        return;
    }
    // The session token is a credential: readable by this account only.
    std::error_code ignored;
    std::filesystem::permissions(Platform::DataDirectory::DataPath(kSessionFile), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
}

std::shared_ptr<BackendTask> BackendClient::Start(HttpRequest request, bool functionReply, Finish finish)
{
    auto task = std::make_shared<BackendTask>();
    const std::int64_t frame = Platform::Time::FrameCount();
    // The worker callback gets shares of the inbox and its mutex instead of a pointer to this
    // component, so it depends on neither the component nor its members being alive.
    auto inbox = m_inbox;
    auto mutex = m_inboxMutex;
    // With no server the fault goes through the inbox too, stamped with this frame, so callers see
    // the same later completion as for a real call.
    if (m_url.empty() || !m_worker) {
        HttpResponse none;
        none.error = "online services are off";
        std::lock_guard lock(*mutex);
        inbox->push_back({task, none, functionReply, false, frame, std::move(finish)});
        return task;
    }
    request.timeoutMs = static_cast<long>(OnlineSettings::Current().requestTimeout * 1000.0);
    m_worker->Submit(std::move(request), [task, inbox, mutex, functionReply, frame, finish = std::move(finish)](HttpResponse response) mutable {
        std::lock_guard lock(*mutex);
        inbox->push_back({task, std::move(response), functionReply, false, frame, std::move(finish)});
    });
    return task;
}

bool BackendClient::Busy() const
{
    if (!m_waiting.empty() || (m_worker && m_worker->Pending() > 0)) return true;
    std::lock_guard lock(*m_inboxMutex);
    return !m_inbox->empty();
}

void BackendClient::OnUpdate()
{
    const std::int64_t frame = Platform::Time::FrameCount();
    std::vector<Arrival> arrived;
    {
        // The lock covers just the swap. Finish steps and Reconnected handlers below may start new
        // calls, and Start can take this same mutex, which one thread must not lock twice.
        std::lock_guard lock(*m_inboxMutex);
        arrived.swap(*m_inbox);
    }
    for (Arrival& a : arrived) m_waiting.push_back(std::move(a));
    std::vector<Arrival> ready;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        // A reply is never handed over in the frame its call was made.
        if (it->frame < frame) {
            ready.push_back(std::move(*it));
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (Arrival& a : ready) {
        // A probe has no task, so it must be dealt with before a.task is dereferenced. Only a
        // probe answered with 200 sets m_online again; ordinary replies leave the flag as it is.
        if (a.probe) {
            m_probing = false;
            if (a.response.status == 200 && !m_online) {
                m_online = true;
                Platform::Log::Info("[BackendClient] the server answers again");
                Reconnected.Raise();
            }
            continue;
        }
        BackendTask& t = *a.task;
        t.Status = a.response.status;
        t.Body = a.response.body;
        if (a.response.status == 0) {
            t.IsFaulted = true;
            t.InnerErrors.push_back("cannot reach the server: " + a.response.error);
            // The first unreachable call flips the flag and sets the probe time; further failures
            // while offline do not push the probe back. An empty address does not count as going
            // offline.
            if (m_online && !m_url.empty()) {
                m_online = false;
                m_nextProbe = Platform::Time::RealtimeSinceStartup() + OnlineSettings::Current().probeInterval;
                Platform::Log::Warning("[BackendClient] the server cannot be reached; going on offline");
            }
        } else {
            // Data only: the reply is read as JSON and its fields by their names; nothing in it
            // picks a type.
            json body = Platform::JsonText::Parse(a.response.body);
            if (a.response.status != 200) {
                t.IsFaulted = true;
                const std::string reason = body.is_object() && body.contains("error") && body["error"].is_string() ? body["error"].get<std::string>() : "no reason";
                t.InnerErrors.push_back("HTTP " + std::to_string(a.response.status) + ": " + reason);
            } else if (a.functionReply) {
                // For {"result": 5} the task's Result is 5; the wrapper is dropped.
                if (body.is_object() && body.contains("result")) t.Result = body["result"];
                else {
                    t.IsFaulted = true;
                    t.InnerErrors.push_back("the reply holds no result");
                }
            } else {
                // A body that is not JSON is kept as a JSON string of its raw text.
                t.Result = body.is_discarded() ? json(a.response.body) : body;
            }
        }
        // The finish step runs before IsCompleted is set, so whoever polls the task finds the
        // session and user already updated.
        if (a.finish) a.finish(t);
        t.IsCompleted = true;
    }
    // One probe at a time: offline since second 100 with an interval of 5, the first goes out at
    // 105, and the next waits for its reply as well as for 110.
    if (!m_online && !m_probing && m_worker && Platform::Time::RealtimeSinceStartup() >= m_nextProbe) {
        m_probing = true;
        m_nextProbe = Platform::Time::RealtimeSinceStartup() + OnlineSettings::Current().probeInterval;
        HttpRequest probe;
        probe.url = m_url + "/health";
        probe.timeoutMs = 3000;
        auto inbox = m_inbox;
        auto mutex = m_inboxMutex;
        m_worker->Submit(std::move(probe), [inbox, mutex, frame](HttpResponse response) {
            std::lock_guard lock(*mutex);
            inbox->push_back({nullptr, std::move(response), false, true, frame, {}});
        });
    }
}

namespace {

HttpRequest Post(const std::string& url, const json& body, const std::string& token)
{
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = body.dump();
    if (!token.empty()) r.headers["Authorization"] = "Bearer " + token;
    return r;
}

} // namespace

std::shared_ptr<BackendTask> BackendClient::CallFunction(const std::string& name, const json& params)
{
    return Start(Post(m_url + "/functions/" + name, params, m_session), true);
}

std::shared_ptr<BackendTask> BackendClient::Query(const std::string& className, const json& where, int limit)
{
    return Start(Post(m_url + "/query", json{{"className", className}, {"where", where}, {"limit", limit}}, m_session), false);
}

std::shared_ptr<BackendTask> BackendClient::LogIn(const std::string& socialId, const std::string& socialToken, const std::string& expiresAt)
{
    json body{{"socialId", socialId}, {"socialToken", socialToken}};
    if (!expiresAt.empty()) body["expiresAt"] = expiresAt;
    // A failed login leaves the current session alone; a good one replaces the user outright,
    // including fields set earlier, and stores the new session at once.
    return Start(Post(m_url + "/login", body, ""), false, [this](BackendTask& t) {
        if (t.IsFaulted || !t.Result.is_object()) return;
        m_session = Text(t.Result, "sessionToken");
        m_user = User{Text(t.Result, "objectId"), json{{"facebookId", Text(t.Result, "facebookId")}}};
        SaveSession();
    });
}

std::shared_ptr<BackendTask> BackendClient::LogOut()
{
    // Copied before the session is cleared, since the logout request still has to carry it.
    const std::string token = m_session;
    // The device forgets the session whatever the server answers.
    m_session.clear();
    m_user.reset();
    SaveSession();
    return Start(Post(m_url + "/logout", json::object(), token), false);
}

void BackendClient::SetUserField(const std::string& key, const json& value)
{
    // Changes memory only; SaveUser writes it to disk. With no user the value is dropped.
    if (m_user) m_user->fields[key] = value;
}

std::shared_ptr<BackendTask> BackendClient::SaveUser()
{
    json body = json::object();
    if (m_user && m_user->fields.contains("facebookId")) body["facebookId"] = m_user->fields["facebookId"];
    // An azure field is sent only when it is present and null; a set value stays local. Fields
    // {"azureId": null, "azureUsername": "x"} add just "azureId": null to the body.
    if (m_user)
        for (const char* key : {"azureId", "azureUsername"})
            if (m_user->fields.contains(key) && m_user->fields[key].is_null()) body[key] = nullptr;
    // Stored before the request, so local changes outlast a failed call; azure values in the reply
    // are then merged in and stored again.
    SaveSession();
    return Start(Post(m_url + "/users/me", body, m_session), false, [this](BackendTask& t) {
        // LogOut may have dropped the user while the request was under way.
        if (t.IsFaulted || !t.Result.is_object() || !m_user) return;
        for (const char* key : {"azureId", "azureUsername"})
            if (t.Result.contains(key)) m_user->fields[key] = t.Result[key];
        SaveSession();
    });
}

std::shared_ptr<BackendTask> BackendClient::SaveInstallation()
{
    return Start(Post(m_url + "/installations", json{{"installationId", m_installationId}, {"language", m_language}}, m_session), false);
}

std::shared_ptr<BackendTask> BackendClient::Send(const std::string& method, const std::string& path, const json& body, const std::string& token)
{
    HttpRequest r = Post(m_url + path, body, token);
    r.method = method;
    // Post has already put the dumped body in; a GET goes out without one.
    if (method == "GET") r.body.clear();
    return Start(std::move(r), false);
}

std::shared_ptr<BackendTask> BackendClient::Download(const std::string& url, std::size_t maxBytes)
{
    HttpRequest r;
    r.url = url;
    r.maxReplyBytes = maxBytes;
    return Start(std::move(r), false, [](BackendTask&) {});
}
