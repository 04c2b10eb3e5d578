#pragma once

// The in-house web-service library: its client, a server clock on it, a social-service
// wrapper, a packager of save snapshots and a generic advert manager. Nothing in the game
// registers or calls them; the game's server time and adverts come from elsewhere. The HTTP
// layer has no transport behind it: every send reports "not implemented" as its result.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DateTime.h"
#include "core/services/IService.h"
#include "platform/engine/Component.h"

namespace Platform {
class Texture;
}

namespace Vumo {

enum class Result {
    OFFLINE_CODE = 0,
    UNAUTHORIZED_CODE = 1,
    SUCCESS_CODE = 2,
    ERROR_CODE = 3,
    CANCELLED_CODE = 4,
    INVALID_CODE = 5,
    NOTFOUND_CODE = 6,
    OUTDATED_CODE = 7,
    BUSY_CODE = 8,
    SERVERERROR_CODE = 9,
    NONE_CODE = 10,
};

} // namespace Vumo

namespace Vumo::WebService {

inline constexpr const char* kNotImplemented = "not implemented";

// What an HTTP call of this layer gives back instead of throwing.
struct HTTPOutcome {
    Result code = Result::ERROR_CODE;
    std::string message = kNotImplemented;
};

enum class HTTPMethods { Post };

class HTTPResponse {
public:
    int StatusCode = 0;
    std::string Text;
    std::vector<std::uint8_t> Data;
    HTTPOutcome GetHeaderValues(const std::string& name, std::vector<std::string>& values) const;
};

class HTTPRequest {
public:
    using Callback = std::function<void(const HTTPRequest&, const HTTPResponse*)>;
    // Only keeps its arguments.
    HTTPRequest(std::string address, HTTPMethods method, Callback callback)
        : Address(std::move(address)), Method(method), OnFinished(std::move(callback))
    {
    }
    std::string Address;
    HTTPMethods Method;
    Callback OnFinished;
    HTTPOutcome AddField(const std::string& name, const std::string& value);
    HTTPOutcome Send();
};

class HTTPMultiPartFormData {
public:
    HTTPOutcome AddBinaryData(const std::string& name, const std::vector<std::uint8_t>& data);
    HTTPOutcome AddField(const std::string& name, const std::string& value);
    HTTPOutcome PrepareRequest(HTTPRequest& request);
};

// Requests and replies ---------------------------------------------------------------------------

class ServerRequest {
public:
    virtual ~ServerRequest() = default;
    virtual std::string Action() const { return ""; }
    // Open requests go to the unauthenticated endpoint.
    virtual bool IsOpen() const { return false; }
    virtual nlohmann::json ToJson() const { return nlohmann::json{{"Action", Action()}}; }
};

class ServerRequestOpen : public ServerRequest {
public:
    bool IsOpen() const override { return true; }
};

class GetTimestampRequest : public ServerRequestOpen {
public:
    std::string Action() const override { return "GetTimestamp"; }
};

class ServerResponse {
public:
    virtual ~ServerResponse() = default;
    Result Code = Result::NONE_CODE;
    std::string Message;
    std::shared_ptr<Platform::Texture> RetreivedImage;
    std::vector<std::uint8_t> RetreivedBinaryData;
    // Fills the known fields from a reply object; other keys (type tags among them) are ignored.
    virtual void Read(const nlohmann::json& reply);
};

class GetTimestampResponse : public ServerResponse {
public:
    std::optional<DateTime> Timestamp;
    void Read(const nlohmann::json& reply) override;
};

struct DirectoryResponse {
    std::string ServerURL, Notice;
    bool Available = false;
};

std::optional<nlohmann::json> ParseReply(const std::string& text, std::size_t maxBytes);

// A reply text read into the expected type only: at most maxBytes, JSON, an object; a "$type"
// the text names is never looked at. None for anything else.
template <class T>
std::optional<T> ReadReply(const std::string& text, std::size_t maxBytes = 1u << 20)
{
    std::optional<nlohmann::json> parsed = ParseReply(text, maxBytes);
    if (!parsed) return std::nullopt;
    T out;
    out.Read(*parsed);
    return out;
}
DirectoryResponse ReadDirectory(const std::optional<nlohmann::json>& reply);

// The client's scene component, one per engine.
class Server : public Platform::Component {
public:
    PLATFORM_CLONEABLE(Server)
    Server() = default;
    Server(const Server& other) = default;
    using Finish = std::function<void(const ServerResponse&)>;

    std::string DirectoryURL;
    DirectoryResponse LastDirectoryResponse;
    std::string DataAccessURL, OpenAccessURL, AuthenticationURL, PingURL;
    bool SupressDebug = false, SupressAuthFlowDebug = false;

    static Server* Instance();
    void OnCreate() override;
    void OnDestroy() override;

    // Reads the directory and sets the endpoints; the callback gets SUCCESS_CODE with a reply,
    // OFFLINE_CODE without (always, since nothing is sent).
    void FetchDirectory(std::function<void(Result)> finished);
    void ApplyDirectory(const DirectoryResponse& directory);
    // Sends a request in a form field "JSON" to its endpoint; the reply reaches finished.
    static void Send(const ServerRequest& request, Finish finished);

    static void RegisterOfflineCallback(const void* key, std::function<void()> callback);
    static void UnregisterOfflineCallback(const void* key);
    static void RaiseOffline();
    static std::size_t OfflineCallbackCount();

    float Progress(std::int64_t acquiredBytes, std::int64_t requiredBytes) const;
};

// Social services ------------------------------------------------------------------------------

namespace SocialServices {

enum class SocialServiceType { SERVICE_FACEBOOK, SERVICE_TWITTER, SERVICE_GOOGLE, SERVICE_NONE };
const char* ToString(SocialServiceType type);

struct AuthenticatedUser {
    std::string Id;
    SocialServiceType Type = SocialServiceType::SERVICE_NONE;
    std::string AccessToken;
};

// No social service is supported: the manager keeps none, and its user is the empty one.
class SocialServiceManager : public Vumo::Services::IService {
public:
    explicit SocialServiceManager(SocialServiceType type);
    void ExternalMessage(const std::string&) override {}
    void DoUpdate() override {}
    std::string GetServiceID() const override { return "SocialServices"; }
    AuthenticatedUser GetAuthenticatedUser() const { return {}; }
    bool HasActiveService() const { return false; }
};

namespace Web {
class AuthenticatedServerRequest : public ServerRequest {
public:
    AuthenticatedServerRequest();
    std::string Action() const override { return "auth"; }
    std::optional<AuthenticatedUser> UserDetails;
    nlohmann::json ToJson() const override;
};
} // namespace Web

} // namespace SocialServices

// The server clock -----------------------------------------------------------------------------

namespace TimeKeeper {

class TimeKeeper : public Platform::Component, public Vumo::Services::IService {
public:
    PLATFORM_CLONEABLE(TimeKeeper)
    TimeKeeper() = default;
    TimeKeeper(const TimeKeeper& other) = default;
    static constexpr std::int64_t Epoch = DateTime::UnixEpochTicks;

    void ExternalMessage(const std::string&) override {}
    void DoUpdate() override {}
    std::string GetServiceID() const override { return "TimeKeeper"; }

    void Init();
    void OnFetched(const GetTimestampResponse& reply);
    // The fetched time plus the real seconds since, less the time spent paused.
    std::optional<DateTime> CurrentTime() const;
    std::int64_t CurrentTimestamp() const;
    void OnPause(bool paused) override;
    bool HasInit() const { return _hasInit; }

    std::optional<DateTime> _startupTimestamp;
    double _startTime = 0.0;
    double offset = 0.0;
    double _lastRealTimeSincePause = 0.0;

private:
    bool _hasInit = false;
};

} // namespace TimeKeeper

// Save packaging -------------------------------------------------------------------------------

namespace SaveSystem {

// One snapshot of saved data; subclasses add their fields and a type name of their own.
class SaveDataSnapshot {
public:
    virtual ~SaveDataSnapshot() = default;
    std::string SnapshotDataID;
    double SnapshotCreationTimestamp = 0.0;
    virtual std::string TypeName() const { return "SaveDataSnapshot"; }
    virtual nlohmann::json ToJson() const;
    virtual void Read(const nlohmann::json& j);
};

struct SaveFile {
    std::string SaveID;
    double RetrievalTimestamp = 0.0;
    std::vector<std::shared_ptr<SaveDataSnapshot>> DataSnapshots;

    template <class T>
    std::shared_ptr<T> GetSnapshot() const
    {
        for (const auto& s : DataSnapshots)
            if (auto typed = std::dynamic_pointer_cast<T>(s)) return typed;
        return nullptr;
    }
};

struct IDDataPair {
    std::string ID, Data;
};

struct PackagedSave {
    std::string SaveID;
    double RetrievalTimestamp = 0.0;
    std::vector<IDDataPair> SaveSnapshots;
};

// The snapshot types an unpack may make, by type name: the caller's closed list.
using SnapshotTypes = std::map<std::string, std::function<std::shared_ptr<SaveDataSnapshot>()>, std::less<>>;

// Each snapshot (only the listed ids when given) as JSON with its type name, zipped.
std::optional<PackagedSave> Pack(const SaveFile& save, const std::vector<std::string>* onlyIds = nullptr);
// The reverse; a pair that does not unzip, is not an object or names a type off the list is
// left out with a log line.
SaveFile Unpack(const PackagedSave& packaged, const SnapshotTypes& types);
SaveFile DeepCopy(const SaveFile& save, const SnapshotTypes& types);

} // namespace SaveSystem

// Adverts --------------------------------------------------------------------------------------

namespace Advert {

enum class AdNetwork { EngineAds };

struct NetworkConfig {
    std::vector<std::pair<std::string, std::string>> Data;
    std::optional<std::string> GetValue(const std::string& key) const;
};

class IAdvertNetworkHandler {
public:
    virtual ~IAdvertNetworkHandler() = default;
    virtual Result InitialiseNetwork(const NetworkConfig& config) = 0;
    virtual void ShutdownNetwork() = 0;
    virtual Result InitialiseRewardedVideo() = 0;
    virtual bool IsBannerReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    virtual void PresentInterstitial(std::function<void()> closed) = 0;
    virtual void PresentRewardedVideo(std::function<void(bool rewarded)> closed) = 0;
};

class AdvertManager : public Vumo::Services::IService {
public:
    static constexpr double kReinitialiseSeconds = 15.0;
    explicit AdvertManager(std::string serviceId = "AdvertManager") : m_id(std::move(serviceId)) {}
    void ExternalMessage(const std::string&) override {}
    // Counts down the re-initialisation after a closed video.
    void DoUpdate() override {}
    std::string GetServiceID() const override { return m_id; }

    Result InitialiseNetwork(std::shared_ptr<IAdvertNetworkHandler> network, const NetworkConfig& config);
    Result PresentInterstitial();
    Result PresentRewardedVideo(std::function<void(Result)> finished);
    HTTPOutcome ShowBanner();
    HTTPOutcome HideBanner();
    // Re-initialises rewarded video once kReinitialiseSeconds have passed since a close.
    void Tick(double seconds);
    bool SupportsRewardedVideo() const { return m_rewarded; }
    bool ReinitialisePending() const { return m_reinitIn.has_value(); }

    // Stored keys of the last-shown times, in the binary date form, on the unmovable clock.
    std::string Key(const char* prefix) const { return prefix + m_id; }

private:
    void Stamp(const char* prefix) const;
    std::string m_id;
    std::shared_ptr<IAdvertNetworkHandler> m_network;
    bool m_rewarded = false;
    std::optional<double> m_reinitIn;
};

} // namespace Advert

} // namespace Vumo::WebService
