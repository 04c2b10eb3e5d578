/*
 * Chooses the server the online services talk to and owns the one that can run inside this
 * process. StartOnline clears earlier state, then leaves the address empty (offline), takes the
 * given one, or brings up database, backend and HTTP server in that order and publishes the
 * resulting address in OnlineSettings. InstallOnlineEngineLinks reads that address, so StartOnline
 * has to run before it for an engine to get its SocialCreator. The HTTP side can stop and start
 * alone while the backend stays.
 */
#include "flow/OnlineStartup.h"

#include <memory>

#include "online/BackendClient.h"
#include "online/FacebookProfile.h"
#include "online/LoginButton.h"
#include "online/LoginManager.h"
#include "online/OnlineAchievements.h"
#include "online/OnlineServices.h"
#include "online/ParseRecords.h"
#include "online/ScoreManager.h"
#include "online/SocialClient.h"
#include "online/SondriOnlineData.h"
#include "online/VevozerAnalytics.h"
#include "online/Youtube.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "server/Backend.h"
#include "server/HttpServer.h"

namespace {

// The HTTP server holds a reference to the backend, so the backend is declared first and destroyed
// last.
struct Embedded {
    std::unique_ptr<Vevozer::Server::Backend> backend;
    std::unique_ptr<Vevozer::Server::HttpServer> http;
    int port = 0;
};
Embedded g_embedded;

bool StartHttp(std::string& error)
{
    g_embedded.http = std::make_unique<Vevozer::Server::HttpServer>(*g_embedded.backend);
    if (!g_embedded.http->Start("127.0.0.1", g_embedded.port, error)) {
        g_embedded.http.reset();
        return false;
    }
    // Keeps the port really bound. Asked for port 0, the server might get 50123; a restart then
    // binds 50123 again, and the address already in OnlineSettings still fits.
    g_embedded.port = g_embedded.http->Port();
    return true;
}

} // namespace

bool StartOnline(const OnlineOptions& options, std::string& error)
{
    // A second call starts afresh: the old server is gone before the same database file is opened
    // again.
    StopOnline();
    OnlineSettings& settings = OnlineSettings::Current();
    // Stays empty on each failing path below, which the rest of the game reads as offline.
    settings.serverUrl.clear();
    if (options.offline) return true;
    if (!options.serverUrl.empty()) {
        if (!options.serverUrl.starts_with("http://") && !options.serverUrl.starts_with("https://")) {
            error = "the server address must be http:// or https://";
            return false;
        }
        settings.serverUrl = options.serverUrl;
        Platform::Log::Info("[Online] playing against " + settings.serverUrl);
        return true;
    }
    const std::string path = Platform::DataDirectory::DataPath("/server.db");
    auto db = Vevozer::Server::Database::Open("sqlite:" + path, error);
    if (!db) return false;
    try {
        Vevozer::Server::BackendOptions backendOptions;
        backendOptions.log = [](const std::string& line) { Platform::Log::Error(line); };
        // If the constructor throws, the assignment does not happen and the backend stays null;
        // the exception becomes the error text.
        g_embedded.backend = std::make_unique<Vevozer::Server::Backend>(std::move(db), backendOptions);
    } catch (const std::exception& e) {
        error = std::string("the embedded server's database: ") + e.what();
        return false;
    }
    g_embedded.port = options.port;
    if (!StartHttp(error)) {
        g_embedded.backend.reset();
        return false;
    }
    settings.serverUrl = g_embedded.http->Url();
    Platform::Log::Info("[Online] the embedded server runs on " + settings.serverUrl);
    return true;
}

void StopOnline()
{
    // Server before backend, as the server still refers to it.
    g_embedded.http.reset();
    g_embedded.backend.reset();
    g_embedded.port = 0;
    OnlineSettings::Current().serverUrl.clear();
}

Vevozer::Server::Backend* EmbeddedBackend() { return g_embedded.backend.get(); }

bool StopEmbeddedServer()
{
    // False also when playing offline or against a given address. The backend and the published
    // address are kept, so clients see a lost connection.
    if (!g_embedded.http) return false;
    g_embedded.http->Stop();
    g_embedded.http.reset();
    return true;
}

bool RestartEmbeddedServer()
{
    // Needs a backend left by StopEmbeddedServer, and refuses while a server is still running.
    if (!g_embedded.backend || g_embedded.http) return false;
    std::string error;
    if (!StartHttp(error)) {
        Platform::Log::Error("[Online] the embedded server did not start again: " + error);
        return false;
    }
    return true;
}

void InstallOnlineEngineLinks()
{
    Platform::Resources::RegisterTemplate(SocialCreator::kTemplatePath, [](Platform::SceneObject& managers) {
        managers.SetName("SocialManagers");
        // The client first: the others find it at their creation.
        managers.AddComponent<BackendClient>();
        managers.AddComponent<SocialClient>();
        managers.AddComponent<ParseObjectRegistrar>();
        managers.AddComponent<LoginManager>()->autoLogin = true;
        managers.AddComponent<ServerTime>();
        managers.AddComponent<DiscountFetcher>();
        managers.AddComponent<Youtube>();
        managers.AddComponent<GamingServicesStarter>();
        managers.AddComponent<FacebookProfileStore>();
        managers.AddComponent<ScoreManager>();
        managers.AddComponent<Sondri::SondriMultiplayer>();
        managers.AddComponent<Sondri::SondriAnnouncements>();
        managers.AddComponent<Sondri::OnlineDataManager>();
        // The platform's achievements are kept on the player's account too.
        managers.AddComponent<OnlineAchievements>();
    });
    // The daily counters count offline as well; their batch goes up once a day when logged in.
    VevozerAnalytics::instance();
    // Offline, the template above is still registered but no creator is made.
    if (OnlineSettings::Current().serverUrl.empty()) return;
    auto creator = Platform::SceneObject::Create("SocialCreator");
    creator->AddComponent<SocialCreator>();
    Platform::SceneObject::KeepAcrossLoads(creator.get());
}
