/*
 * Builds server requests, reads replies, keeps a server-based time, packs saves and drives an
 * advert network. Requests go through the static Server::Send, which uses the one Server
 * registered for the engine and, when there is none, reports offline to the caller and then to the
 * registered offline callbacks. The HTTP calls themselves send nothing and return a default
 * outcome. TimeKeeper gives a time once a timestamp has been stored, and adds the running time
 * since then. Saves become zipped JSON snapshots and are rebuilt through a table of factories
 * chosen by type name. AdvertManager passes calls to a replaceable network handler and depends on
 * Tick to prepare rewarded videos again.
 */
#include "online/webservice/WebService.h"

#include <algorithm>
#include <cmath>

#include "core/Zipper.h"
#include "core/services/ServiceManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"

using nlohmann::json;

namespace Vumo::WebService {

// HTTP layer: no transport --------------------------------------------------------------------

HTTPOutcome HTTPResponse::GetHeaderValues(const std::string&, std::vector<std::string>& values) const
{
    values.clear();
    return {};
}
HTTPOutcome HTTPRequest::AddField(const std::string&, const std::string&) { return {}; }
HTTPOutcome HTTPRequest::Send() { return {}; }
HTTPOutcome HTTPMultiPartFormData::AddBinaryData(const std::string&, const std::vector<std::uint8_t>&) { return {}; }
HTTPOutcome HTTPMultiPartFormData::AddField(const std::string&, const std::string&) { return {}; }
HTTPOutcome HTTPMultiPartFormData::PrepareRequest(HTTPRequest&) { return {}; }

// Replies ------------------------------------------------------------------------------------

std::optional<json> ParseReply(const std::string& text, std::size_t maxBytes)
{
    // Checked before parsing, so an oversized text costs no parse; a text of exactly maxBytes is
    // still accepted.
    if (text.size() > maxBytes) return std::nullopt;
    json parsed = Platform::JsonText::Parse(text);
    // The Read functions call value(), which throws on anything but an object, so arrays and bare
    // values are refused here.
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// Fields that are missing or unusable keep the value they had. The number is limited to 0 up to
// NONE_CODE before the cast, so a reply cannot put an arbitrary number into the enum.
void ServerResponse::Read(const json& reply)
{
    if (auto code = Platform::JsonText::IntegerValue(reply.value("Code", json()), 0, static_cast<int>(Result::NONE_CODE)))
        Code = static_cast<Result>(*code);
    Message = Platform::JsonText::String(reply, "Message").value_or(Message);
}

void GetTimestampResponse::Read(const json& reply)
{
    ServerResponse::Read(reply);
    if (auto t = Platform::JsonText::String(reply, "Timestamp")) Timestamp = DateTime::ParseIso(*t);
}

DirectoryResponse ReadDirectory(const std::optional<json>& reply)
{
    DirectoryResponse d;
    if (!reply) return d;
    d.ServerURL = Platform::JsonText::String(*reply, "ServerURL").value_or("");
    d.Notice = Platform::JsonText::String(*reply, "Notice").value_or("");
    // A reply without this field counts as unavailable, and ApplyDirectory then leaves the current
    // addresses alone.
    d.Available = Platform::JsonText::Bool(*reply, "Available").value_or(false);
    return d;
}

// Server ---------------------------------------------------------------------------------------

namespace {
Platform::Ref<Server>& ServerSlot() { return Platform::PerEngineValue<Server, Platform::Ref<Server>>(); }
using OfflineList = std::vector<std::pair<const void*, std::function<void()>>>;
OfflineList& OfflineCallbacks() { return Platform::PerEngineValue<struct OfflineTag, OfflineList>(); }
} // namespace

Server* Server::Instance() { return ServerSlot().Get(); }

// The first server to be created keeps the slot. A later one destroys its whole scene object, not
// just this component, and returns before it can register.
void Server::OnCreate()
{
    if (Server* existing = ServerSlot().Get(); existing && existing != this) {
        if (!SupressDebug) Platform::Log::Warning("Server: There can only be one server object");
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    ServerSlot() = Platform::Ref<Server>(this);
}

void Server::OnDestroy()
{
    // A duplicate that OnCreate turned away is destroyed as well, and without this test it would
    // empty the slot of the server still in use.
    if (ServerSlot().Get() == this) ServerSlot() = {};
}

// The directory is recorded even when unavailable, but the addresses change only when it is
// available. They are plain concatenations: a ServerURL of S gives S/access, S/access/open,
// S/access/authenticate and S/ping.php, so S should carry no trailing slash.
void Server::ApplyDirectory(const DirectoryResponse& directory)
{
    LastDirectoryResponse = directory;
    if (!directory.Available) return;
    DataAccessURL = directory.ServerURL + "/access";
    OpenAccessURL = directory.ServerURL + "/access/open";
    AuthenticationURL = directory.ServerURL + "/access/authenticate";
    PingURL = directory.ServerURL + "/ping.php";
}

void Server::FetchDirectory(std::function<void(Result)> finished)
{
    HTTPRequest request(DirectoryURL, HTTPMethods::Post, {});
    const HTTPOutcome sent = request.Send();
    // Nothing was sent, so no reply: an unavailable directory.
    if (!SupressDebug) Platform::Log::Warning(std::string("Server: directory request ") + sent.message);
    // Applied before the callback runs, so the callback already finds the new
    // LastDirectoryResponse. All of this happens before FetchDirectory returns.
    ApplyDirectory(ReadDirectory(std::nullopt));
    if (finished) finished(Result::OFFLINE_CODE);
}

// The failure callbacks run inside this call, before it returns, so a caller must have its own
// state ready before sending. An empty finished is allowed.
void Server::Send(const ServerRequest& request, Finish finished)
{
    Server* server = Instance();
    if (!server) {
        Platform::Log::Warning("Server: No server instance, scene needs a server");
        ServerResponse offline;
        offline.Code = Result::OFFLINE_CODE;
        offline.Message = "Server offline";
        if (finished) finished(offline);
        // Comes after the request's own callback, so the caller hears of the failure before the
        // general listeners do.
        RaiseOffline();
        return;
    }
    const std::string text = request.ToJson().dump();
    if (!server->SupressDebug) Platform::Log::Info("Request: " + text);
    HTTPRequest http(request.IsOpen() ? server->OpenAccessURL : server->DataAccessURL, HTTPMethods::Post, {});
    HTTPOutcome outcome = http.AddField("JSON", text);
    if (outcome.code != Result::SUCCESS_CODE) {
        ServerResponse failed;
        failed.Code = outcome.code;
        failed.Message = outcome.message;
        if (finished) finished(failed);
        // Leaves before the send, so that a request whose field was refused is not reported a
        // second time.
        return;
    }
    outcome = http.Send();
    if (outcome.code != Result::SUCCESS_CODE && finished) {
        ServerResponse failed;
        failed.Code = outcome.code;
        failed.Message = outcome.message;
        finished(failed);
    }
}

// Registering a key again replaces its callback and moves it to the end of the list. The key is
// only compared by address; its owner must unregister before anything the callback captured goes
// away.
void Server::RegisterOfflineCallback(const void* key, std::function<void()> callback)
{
    UnregisterOfflineCallback(key);
    OfflineCallbacks().emplace_back(key, std::move(callback));
}

void Server::UnregisterOfflineCallback(const void* key)
{
    std::erase_if(OfflineCallbacks(), [key](const auto& e) { return e.first == key; });
}

void Server::RaiseOffline()
{
    // Iterates over a copy because a callback may register or unregister and so change the list. A
    // callback removed during the loop still runs this once.
    const OfflineList copy = OfflineCallbacks();
    for (const auto& [key, callback] : copy)
        if (callback) callback();
}

std::size_t Server::OfflineCallbackCount() { return OfflineCallbacks().size(); }

float Server::Progress(std::int64_t acquiredBytes, std::int64_t requiredBytes) const
{
    // Both sides are converted before dividing, so 50 of 200 gives 0.25 rather than an integer 0.
    // A requirement of zero or less gives 0, and the result is not clamped: 150 of 100 gives 1.5.
    return requiredBytes > 0 ? static_cast<float>(acquiredBytes) / static_cast<float>(requiredBytes) : 0.0f;
}

// Social services ------------------------------------------------------------------------------

namespace SocialServices {

// These names also go into requests as the user's Type, so changing one changes what the server
// receives. A value outside the enum gives "?".
const char* ToString(SocialServiceType type)
{
    switch (type) {
    case SocialServiceType::SERVICE_FACEBOOK: return "SERVICE_FACEBOOK";
    case SocialServiceType::SERVICE_TWITTER: return "SERVICE_TWITTER";
    case SocialServiceType::SERVICE_GOOGLE: return "SERVICE_GOOGLE";
    case SocialServiceType::SERVICE_NONE: return "SERVICE_NONE";
    }
    return "?";
}

SocialServiceManager::SocialServiceManager(SocialServiceType type)
{
    Platform::Log::Error(std::string(ToString(type)) + " is not yet supported as a service.");
}

namespace Web {
// Without the service the request is still built, but UserDetails is not filled in and ToJson then
// leaves that key out.
AuthenticatedServerRequest::AuthenticatedServerRequest()
{
    auto* registry = Vumo::Services::ServiceManager::Existing();
    auto* social = registry ? registry->GetService<SocialServiceManager>("SocialServices") : nullptr;
    if (!social) {
        Platform::Log::Warning("Social Service is not active, AuthenticatedServerRequest will be missing authentication paramaters.");
        return;
    }
    UserDetails = social->GetAuthenticatedUser();
}

json AuthenticatedServerRequest::ToJson() const
{
    json j = ServerRequest::ToJson();
    // The token goes only to the server; never into a log line.
    if (UserDetails) j["UserDetails"] = json{{"Id", UserDetails->Id}, {"Type", ToString(UserDetails->Type)}, {"AccessToken", UserDetails->AccessToken}};
    return j;
}
} // namespace Web

} // namespace SocialServices

// TimeKeeper -----------------------------------------------------------------------------------

namespace TimeKeeper {

void TimeKeeper::Init()
{
    // OnPause tests this flag, so a resume before Init does not ask for the time.
    _hasInit = true;
    Platform::Ref<TimeKeeper> self(this);
    Server::Send(GetTimestampRequest(), [self](const ServerResponse&) {
        // The reply type is known here: nothing else arrives without a transport.
        (void)self;
    });
}

// The timestamp and the local clock reading form one anchor and must be set together. The offset
// belongs to the previous anchor, so it starts again at zero. A reply without a timestamp keeps
// the old anchor.
void TimeKeeper::OnFetched(const GetTimestampResponse& reply)
{
    if (!reply.Timestamp) return;
    _startupTimestamp = reply.Timestamp;
    _startTime = Platform::Time::RealtimeSinceStartup();
    offset = 0.0;
    Platform::Log::Info("FETCHED TIME!");
}

std::optional<DateTime> TimeKeeper::CurrentTime() const
{
    if (!_startupTimestamp) return std::nullopt;
    // With a start of 100.0, a clock of 112.5 and an offset of 2.0, 10.5 seconds remain and round
    // to 10; 11.5 would round to 12.
    const double seconds = std::nearbyint(Platform::Time::RealtimeSinceStartup() - _startTime - offset); // halves to even
    return DateTime::FromTicks(_startupTimestamp->Ticks() + static_cast<std::int64_t>(seconds) * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

// Whole seconds since Epoch, which is held in ticks and so is subtracted before the division. The
// result is 0 until a timestamp has been stored; CurrentTime tells that case apart.
std::int64_t TimeKeeper::CurrentTimestamp() const
{
    auto now = CurrentTime();
    return now ? (now->Ticks() - Epoch) / TimeSpan::TicksPerSecond : 0;
}

void TimeKeeper::OnPause(bool paused)
{
    if (paused) {
        _lastRealTimeSincePause = Platform::Time::RealtimeSinceStartup();
        return;
    }
    if (!_hasInit) return;
    Platform::Log::Info("FETCHING TIME!");
    Server::Send(GetTimestampRequest(), {});
    offset += Platform::Time::RealtimeSinceStartup() - _lastRealTimeSincePause;
}

} // namespace TimeKeeper

// Save packaging -------------------------------------------------------------------------------

namespace SaveSystem {

json SaveDataSnapshot::ToJson() const
{
    // Unpack picks the factory by "$type", so a derived snapshot's JSON has to keep this key.
    return json{{"$type", TypeName()}, {"SnapshotDataID", SnapshotDataID}, {"SnapshotCreationTimestamp", SnapshotCreationTimestamp}};
}

// Missing fields are reset to empty and 0, unlike in ServerResponse::Read, where they keep their
// old value.
void SaveDataSnapshot::Read(const json& j)
{
    SnapshotDataID = Platform::JsonText::String(j, "SnapshotDataID").value_or("");
    SnapshotCreationTimestamp = Platform::JsonText::Number(j, "SnapshotCreationTimestamp").value_or(0.0);
}

// Each snapshot is zipped on its own. A null onlyIds packs them all, while an empty list packs
// none.
std::optional<PackagedSave> Pack(const SaveFile& save, const std::vector<std::string>* onlyIds)
{
    PackagedSave out{save.SaveID, save.RetrievalTimestamp, {}};
    for (const auto& snapshot : save.DataSnapshots) {
        if (!snapshot) continue;
        if (onlyIds && std::find(onlyIds->begin(), onlyIds->end(), snapshot->SnapshotDataID) == onlyIds->end()) continue;
        auto zipped = Vumo::Zipper::ZipString(snapshot->ToJson().dump());
        // One failed zip gives up the whole package, so a caller does not mistake a partial save
        // for a full one.
        if (!zipped) return std::nullopt;
        out.SaveSnapshots.push_back({snapshot->SnapshotDataID, *zipped});
    }
    return out;
}

SaveFile Unpack(const PackagedSave& packaged, const SnapshotTypes& types)
{
    SaveFile out{packaged.SaveID, packaged.RetrievalTimestamp, {}};
    for (const IDDataPair& pair : packaged.SaveSnapshots) {
        auto text = Vumo::Zipper::UnzipString(pair.Data);
        // Data that cannot be unzipped becomes a null value with an empty type name, and so takes
        // the same path as an unknown type. Such a snapshot is skipped and the others are still
        // read.
        json j = text ? Platform::JsonText::Parse(*text) : json();
        const std::string type = j.is_object() ? Platform::JsonText::String(j, "$type").value_or("") : "";
        auto make = types.find(type);
        if (make == types.end()) {
            // The name only picks from the caller's list; anything else is not read.
            Platform::Log::Warning("[SaveSystem] a snapshot of an unknown type was left out: " + pair.ID);
            continue;
        }
        auto snapshot = make->second();
        snapshot->Read(j);
        out.DataSnapshots.push_back(snapshot);
    }
    return out;
}

// A round trip through Pack and Unpack, so the copy gets its snapshots from the factories instead
// of sharing the source's pointers. Types absent from the table are left out, and if packing fails
// the copy has the ID and timestamp but no snapshots.
SaveFile DeepCopy(const SaveFile& save, const SnapshotTypes& types)
{
    auto packed = Pack(save);
    return packed ? Unpack(*packed, types) : SaveFile{save.SaveID, save.RetrievalTimestamp, {}};
}

} // namespace SaveSystem

// Adverts --------------------------------------------------------------------------------------

namespace Advert {

// The first match wins when a key occurs twice. Nullopt means the key is undefined, which differs
// from a key with an empty value.
std::optional<std::string> NetworkConfig::GetValue(const std::string& key) const
{
    for (const auto& [k, v] : Data)
        if (k == key) return v;
    Platform::Log::Warning("AdvertManager_config: Requesting value of undefined key '" + key + "'");
    return std::nullopt;
}

// The old network is shut down before it is replaced, so passing null is a way to stop adverts,
// though it returns ERROR_CODE. Success does not promise rewarded videos: their result is kept
// apart in m_rewarded.
Result AdvertManager::InitialiseNetwork(std::shared_ptr<IAdvertNetworkHandler> network, const NetworkConfig& config)
{
    if (m_network) m_network->ShutdownNetwork();
    m_network = std::move(network);
    m_rewarded = false;
    if (!m_network) return Result::ERROR_CODE;
    m_network->InitialiseNetwork(config);
    m_rewarded = m_network->InitialiseRewardedVideo() == Result::SUCCESS_CODE;
    return Result::SUCCESS_CODE;
}

void AdvertManager::Stamp(const char* prefix) const
{
    auto now = DateTime::FromTicks(Platform::Clock::TrustedUtcNowTicks(), DateTimeKind::Utc);
    // Stored as text because the binary form needs all 64 bits. Nothing is written when the
    // clock's ticks do not make a valid date.
    if (now) Platform::StoredSettings::SetString(Key(prefix), std::to_string(now->ToBinary()));
}

Result AdvertManager::PresentInterstitial()
{
    const bool ready = m_network && m_network->IsInterstitialReady();
    if (!ready) {
        Platform::Log::Warning(std::string("AdvertManager: Can't present interstitial. Network set? ") + (m_network ? "True" : "False") +
                               ", Network Ready? " + (ready ? "True" : "False"));
        return Result::ERROR_CODE;
    }
    Stamp("AdvertManager_ITSIWP_");
    m_network->PresentInterstitial({});
    return Result::SUCCESS_CODE;
}

// When no video is ready, the error arrives through both the callback and the return value.
// Otherwise the return value only says that presenting began, and the callback tells a reward from
// a cancelled video.
Result AdvertManager::PresentRewardedVideo(std::function<void(Result)> finished)
{
    const bool ready = m_network && m_network->IsRewardedVideoReady();
    if (!ready) {
        Platform::Log::Warning(std::string("AdvertManager: Can't present rewarded video. Network set? ") + (m_network ? "True" : "False") +
                               ", Network Ready? " + (ready ? "True" : "False"));
        if (finished) finished(Result::ERROR_CODE);
        return Result::ERROR_CODE;
    }
    Stamp("AdvertManager_ITSRVWP_");
    // The handler holds a pointer to this manager, so the manager must outlive the video. The
    // countdown starts whether or not a reward was earned.
    m_network->PresentRewardedVideo([this, finished](bool rewarded) {
        m_reinitIn = kReinitialiseSeconds;
        if (finished) finished(rewarded ? Result::SUCCESS_CODE : Result::CANCELLED_CODE);
    });
    return Result::SUCCESS_CODE;
}

HTTPOutcome AdvertManager::ShowBanner() { return {}; }
HTTPOutcome AdvertManager::HideBanner() { return {}; }

// Counts down only while a value is set. With 1.0 left and steps of 0.6, the first leaves 0.4 and
// the second passes zero and prepares the rewarded video.
void AdvertManager::Tick(double seconds)
{
    if (!m_reinitIn) return;
    *m_reinitIn -= seconds;
    if (*m_reinitIn > 0.0) return;
    // Cleared first, so one finished video leads to one new preparation rather than one on every
    // later tick.
    m_reinitIn.reset();
    if (m_network) m_rewarded = m_network->InitialiseRewardedVideo() == Result::SUCCESS_CODE;
}

} // namespace Advert

} // namespace Vumo::WebService
