#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "online/HttpWorker.h"
#include "platform/engine/Event.h"

// A backend call in flight: polled once per frame by the routine that made it. Its fields change
// only on the main loop, in a frame after the one that started the call.
struct BackendTask {
    bool IsCompleted = false;
    bool IsFaulted = false;
    bool IsCanceled = false;
    std::vector<std::string> InnerErrors; // one line per fault (the reason the server gave)
    int Status = 0;                       // HTTP status; 0 when the server was not reached
    nlohmann::json Result;                // the function's "result", or the reply body
    std::string Body;                     // the reply's bytes as they came
};

// Where the game's backend is (process-wide: the installation's choice, set at start-up).
struct OnlineSettings {
    std::string serverUrl;        // "http://127.0.0.1:port"; empty: online services are off
    double requestTimeout = 10.0; // seconds, each call
    double probeInterval = 5.0;   // seconds between reachability probes while offline
    static OnlineSettings& Current();
};

// The backend client: users linked to a social login, the installation, records, queries and
// cloud functions, over HTTP on a worker thread (HttpWorker). Replies are handed over on the
// main loop in a later frame than the call, each with its time-out, so no frame waits for the
// network. The session (backend user and its token) and the installation id are kept in the
// data folder, so the current user survives a restart. While the server cannot be reached the
// client is offline; it probes the server every OnlineSettings::probeInterval seconds and
// raises Reconnected when it answers again.
class BackendClient : public Singleton<BackendClient> {
public:
    PLATFORM_CLONEABLE(BackendClient)
    BackendClient() = default;
    // A copy (the template's instance) starts with no connection or session of its own.
    BackendClient(const BackendClient& other) : Singleton<BackendClient>(other) {}
    static constexpr const char* kSessionFile = "/backend_session.json";

    struct User {
        std::string objectId;
        nlohmann::json fields = nlohmann::json::object(); // "facebookId", "azureId", "azureUsername"
    };

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    bool IsInitialized() const { return !m_url.empty(); }
    bool IsOnline() const { return m_online; }
    // Calls on their way or replies not yet handed over.
    bool Busy() const;
    Platform::Event<> Reconnected;

    std::shared_ptr<BackendTask> CallFunction(const std::string& name, const nlohmann::json& params = nlohmann::json::object());
    // "className" where "where" (the server's operators: "$gt", ...), at most limit records.
    std::shared_ptr<BackendTask> Query(const std::string& className, const nlohmann::json& where = nlohmann::json::object(), int limit = 100);

    // The backend user linked to the social account whose token this is.
    std::shared_ptr<BackendTask> LogIn(const std::string& socialId, const std::string& socialToken, const std::string& expiresAt);
    std::shared_ptr<BackendTask> LogOut();
    const std::optional<User>& CurrentUser() const { return m_user; }
    void SetUserField(const std::string& key, const nlohmann::json& value);
    std::shared_ptr<BackendTask> SaveUser();

    const std::string& InstallationId() const { return m_installationId; }
    void SetInstallationLanguage(const std::string& language) { m_language = language; }
    std::shared_ptr<BackendTask> SaveInstallation();

    // A request to the server outside the backend's routes (the social stand-in's), with a
    // bearer token of its own; the reply body is the task's result.
    std::shared_ptr<BackendTask> Send(const std::string& method, const std::string& path, const nlohmann::json& body, const std::string& token);
    // A GET of a whole address (thumbnails); the body is the result's text.
    std::shared_ptr<BackendTask> Download(const std::string& url, std::size_t maxBytes);
    const std::string& ServerUrl() const { return m_url; }

private:
    using Finish = std::function<void(BackendTask&)>;
    std::shared_ptr<BackendTask> Start(HttpRequest request, bool functionReply, Finish finish = {});
    void LoadSession();
    void SaveSession() const;

    struct Arrival {
        std::shared_ptr<BackendTask> task;
        HttpResponse response;
        bool functionReply = false;
        bool probe = false;
        std::int64_t frame = 0;
        Finish finish;
    };
    std::string m_url;
    std::unique_ptr<HttpWorker> m_worker;
    std::shared_ptr<std::mutex> m_inboxMutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<Arrival>> m_inbox = std::make_shared<std::vector<Arrival>>();
    std::vector<Arrival> m_waiting; // arrived in the frame they were made: handed over next frame
    bool m_online = true;
    bool m_probing = false;
    double m_nextProbe = 0.0;
    std::optional<User> m_user;
    std::string m_session;
    std::string m_installationId;
    std::string m_language;
};
