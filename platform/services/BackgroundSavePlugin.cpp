/*
 * Runs save, resolve and load calls against a SaveServer at once, inside the call, and holds back
 * only the answer. StoreCall and LoadSave pass the same gates (Usable, TakeFailure, FolderOf), use
 * the server, update the per-user sync record in the data folder and hand a JSON body to Send.
 * Send queues it with a due time; Pump, posted to the engine, delivers what is due to the receiver
 * object and is posted again while replies remain. One process-wide PluginState is shared by all
 * of this, so the configuration outlives an engine, while queued replies belong to the engine they
 * were queued under.
 */
#include "platform/services/BackgroundSavePlugin.h"

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Platform {

namespace {

struct Reply {
    double due = 0.0;
    std::string method;
    std::string body;
};

struct PluginState {
    bool configured = false;
    std::string serverUrl;
    std::string userId;
    std::string receiver;
    double delay = 0.0;
    int dropNext = 0;
    bool dropAll = false;
    int failNext = 0;
    bool failAll = false;
    int calls = 0;
    // Pending replies of the engine they were posted to.
    Engine* engine = nullptr;
    std::uint64_t engineSerial = 0; // a new engine may take a destroyed one's address
    std::vector<Reply> pending;
    // True while a posted Pump has yet to run, so that several replies share one post.
    bool pumping = false;
};

PluginState& State()
{
    static PluginState state;
    return state;
}

constexpr const char* kSyncFile = "/SaveServerSync.json";

// What this device remembers of each user's server copy.
struct SyncEntry {
    std::int64_t revision = 0;
    bool lastSaveSuccessful = false;
};

// Returns an object in every case: a missing file, or text that does not parse to an object,
// counts as an empty record, so callers can look up a user without checking the type.
nlohmann::json ReadSync()
{
    const std::string path = DataDirectory::DataPath(kSyncFile);
    if (!Files::Exists(path))
        return nlohmann::json::object();
    const auto text = Files::ReadAllText(path);
    auto json = text ? JsonText::Parse(*text) : nlohmann::json();
    if (!json.is_object()) {
        Log::Warning("[BackgroundSavePlugin] the sync record cannot be read; starting a new one");
        return nlohmann::json::object();
    }
    return json;
}

// An unknown user, or a member of the wrong type, leaves the defaults: revision 0 and not
// successful.
SyncEntry SyncFor(std::string_view userId)
{
    const auto json = ReadSync();
    const auto it = json.find(std::string(userId));
    SyncEntry entry;
    if (it == json.end() || !it->is_object())
        return entry;
    if (it->contains("revision") && (*it)["revision"].is_number_integer())
        entry.revision = (*it)["revision"].get<std::int64_t>();
    if (it->contains("lastSaveSuccessful") && (*it)["lastSaveSuccessful"].is_boolean())
        entry.lastSaveSuccessful = (*it)["lastSaveSuccessful"].get<bool>();
    return entry;
}

void WriteSync(std::string_view userId, const SyncEntry& entry)
{
    // The whole record is read again and one entry replaced, so the other users' revisions stay in
    // the file.
    auto json = ReadSync();
    json[std::string(userId)] = {{"revision", entry.revision}, {"lastSaveSuccessful", entry.lastSaveSuccessful}};
    if (!Files::WriteAllText(DataDirectory::DataPath(kSyncFile), json.dump()))
        Log::Error("[BackgroundSavePlugin] the sync record could not be written");
}

void Pump();

void SchedulePump()
{
    PluginState& s = State();
    if (s.pumping || !s.engine)
        return;
    s.pumping = true;
    s.engine->Post(Pump);
}

void Pump()
{
    PluginState& s = State();
    // Cleared first, so that SchedulePump can post the next run, whether it is called below or by
    // a Send made while a message is being handled.
    s.pumping = false;
    // The replies were meant for an engine that is gone or replaced, so they are dropped rather
    // than delivered into another engine's scene.
    if (!Engine::Current() || Engine::Current()->Serial() != s.engineSerial) {
        s.pending.clear();
        s.engine = nullptr;
        s.engineSerial = 0;
        return;
    }
    const double now = Time::RealtimeSinceStartup();
    // Sorted into two lists before any delivery, because a receiver may call SaveFile and so push
    // to s.pending while this runs. At now = 10.0, replies due at 9.5 and 10.0 go out and one due
    // at 10.2 stays.
    std::vector<Reply> due;
    std::vector<Reply> later;
    for (auto& reply : s.pending)
        (reply.due <= now ? due : later).push_back(std::move(reply));
    s.pending = std::move(later);
    for (const Reply& reply : due) {
        // Looked up for each reply, since an earlier message may have removed the object. The name
        // is the one configured now, not the one in force when the call was made.
        SceneObject* target = SceneObject::Find(s.receiver, false);
        if (!target) {
            Log::Warning("[BackgroundSavePlugin] " + reply.method + " for '" + s.receiver +
                         "': no active object of that name");
            continue;
        }
        target->SendMessage(reply.method, reply.body);
    }
    if (!s.pending.empty())
        SchedulePump();
}

void Send(const std::string& method, nlohmann::json body, std::string_view requestId)
{
    PluginState& s = State();
    if (!requestId.empty())
        body["requestId"] = std::string(requestId);
    // The counter runs down even while dropAll is set, and error replies from Refuse count as
    // well.
    if (s.dropAll || s.dropNext > 0) {
        if (s.dropNext > 0)
            --s.dropNext;
        return;
    }
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Warning("[BackgroundSavePlugin] no engine runs; the reply " + method + " is lost");
        return;
    }
    // First reply under a new engine: what waited for the previous one is discarded. The pumping
    // flag must be cleared too, because a Pump posted to the old engine may never run, and
    // SchedulePump would then post nothing.
    if (s.engineSerial != engine->Serial()) {
        s.pending.clear();
        s.engine = engine;
        s.engineSerial = engine->Serial();
        s.pumping = false;
    }
    // A call at 12.0 with a delay of 0.5 is due at 12.5. Changing the delay later does not move
    // replies already queued.
    s.pending.push_back(Reply{Time::RealtimeSinceStartup() + s.delay, method, body.dump()});
    SchedulePump();
}

bool TakeFailure()
{
    PluginState& s = State();
    // Checked before the counter, so failAll does not use up failNext.
    if (s.failAll)
        return true;
    if (s.failNext > 0) {
        --s.failNext;
        return true;
    }
    return false;
}

// A call the plugin cannot serve: refused at once with an error reply.
bool Refuse(const char* method, std::string_view requestId, std::string_view reason)
{
    Log::Warning(std::string("[BackgroundSavePlugin] ") + method + " refused: " + std::string(reason));
    Send(method, {{"status", "error"}, {"reason", std::string(reason)}}, requestId);
    // The constant result lets Usable refuse and return false in one expression.
    return true;
}

// Counts the call even when it is turned away. Before Configure there is no receiver to answer, so
// the call is only logged; with a receiver but no user, an error reply is sent.
bool Usable(const char* method, std::string_view requestId)
{
    PluginState& s = State();
    ++s.calls;
    if (!s.configured) {
        Log::Error("[BackgroundSavePlugin] called before configure; no reply can be sent");
        return false;
    }
    if (s.userId.empty())
        return !Refuse(method, requestId, "no user");
    return true;
}

// "file:/tmp/a" gives "/tmp/a". A bare "file:" names no folder and yields nullopt, like an address
// of any other form.
std::optional<std::string> FolderOf(std::string_view serverUrl)
{
    if (serverUrl.empty() || serverUrl == "local")
        return SaveServer::DefaultFolder();
    constexpr std::string_view kFile = "file:";
    if (serverUrl.substr(0, kFile.size()) == kFile && serverUrl.size() > kFile.size())
        return std::string(serverUrl.substr(kFile.size()));
    return std::nullopt;
}

// The checks come before the server is used, so a refused call leaves the stored save as it was.
void StoreCall(std::string_view save, std::string_view requestId, bool resolve)
{
    PluginState& s = State();
    if (!Usable(BackgroundSavePlugin::kStoreResult, requestId))
        return;
    if (TakeFailure()) {
        // Starts from the existing entry so that only the flag changes and the revision last seen
        // is kept for the next Store.
        SyncEntry sync = SyncFor(s.userId);
        sync.lastSaveSuccessful = false;
        WriteSync(s.userId, sync);
        Refuse(BackgroundSavePlugin::kStoreResult, requestId, "the server refused the call");
        return;
    }
    if (!IsBase64Text(save) || save.empty()) {
        Refuse(BackgroundSavePlugin::kStoreResult, requestId, "the save is not Base64 text");
        return;
    }
    const auto folder = FolderOf(s.serverUrl);
    if (!folder) {
        Refuse(BackgroundSavePlugin::kStoreResult, requestId, "unknown server address");
        return;
    }
    SaveServer server(*folder);
    SyncEntry sync = SyncFor(s.userId);
    const auto reply = resolve ? server.Resolve(s.userId, save) : server.Store(s.userId, save, sync.revision);
    nlohmann::json body;
    switch (reply.outcome) {
    case SaveServer::Outcome::Stored:
        sync.revision = reply.revision;
        sync.lastSaveSuccessful = true;
        body = {{"status", "ok"}};
        break;
    case SaveServer::Outcome::Conflict:
        // The revision stays as it was, so another SaveFile is sent with the same one until a
        // stored save or a LoadSave moves it on.
        sync.lastSaveSuccessful = false;
        body = {{"status", "conflict"}, {"conflictMine", std::string(save)}, {"conflictServer", reply.serverData}};
        break;
    case SaveServer::Outcome::Error:
        sync.lastSaveSuccessful = false;
        body = {{"status", "error"}, {"reason", "the server could not store the save"}};
        break;
    }
    // Written before the reply is queued, so WasLastSaveSuccessful is up to date when the receiver
    // hears of the outcome, and also when the reply is dropped.
    WriteSync(s.userId, sync);
    Send(BackgroundSavePlugin::kStoreResult, std::move(body), requestId);
}

} // namespace

// Replaces only the settings: the delay, the fault switches and queued replies stay, and those
// replies then go to the new receiver.
void BackgroundSavePlugin::Configure(std::string_view serverUrl, std::string_view userId,
                                     std::string_view receiverObjectName)
{
    PluginState& s = State();
    s.configured = true;
    s.serverUrl = std::string(serverUrl);
    s.userId = std::string(userId);
    s.receiver = std::string(receiverObjectName);
    if (!FolderOf(serverUrl))
        Log::Error("[BackgroundSavePlugin] unknown server address; every call will be refused");
}

void BackgroundSavePlugin::SaveFile(std::string_view save, std::string_view requestId)
{
    StoreCall(save, requestId, false);
}

void BackgroundSavePlugin::ResolveConflict(std::string_view save, std::string_view requestId)
{
    StoreCall(save, requestId, true);
}

void BackgroundSavePlugin::LoadSave(std::string_view requestId)
{
    PluginState& s = State();
    if (!Usable(kRetreiveResult, requestId))
        return;
    if (TakeFailure()) {
        Refuse(kRetreiveResult, requestId, "the server refused the call");
        return;
    }
    const auto folder = FolderOf(s.serverUrl);
    if (!folder) {
        Refuse(kRetreiveResult, requestId, "unknown server address");
        return;
    }
    const auto copy = SaveServer(*folder).Load(s.userId);
    if (!copy) {
        // No copy to load: the game falls back to the copy on the device.
        Send(kRetreiveResult, {{"status", "error"}, {"reason", "no save on the server"}}, requestId);
        return;
    }
    // Taking over the copy's revision makes the next SaveFile build on what was just loaded. The
    // success flag is left alone, as it speaks only of saves.
    SyncEntry sync = SyncFor(s.userId);
    sync.revision = copy->revision;
    WriteSync(s.userId, sync);
    Send(kRetreiveResult, {{"status", "ok"}, {"saveData", copy->saveData}}, requestId);
}

// Read from the file on each call, so the answer is still there after a restart once the user is
// configured again.
bool BackgroundSavePlugin::WasLastSaveSuccessful()
{
    PluginState& s = State();
    return s.configured && !s.userId.empty() && SyncFor(s.userId).lastSaveSuccessful;
}

// The comparison also turns NaN into 0; a NaN due time would never compare as reached.
void BackgroundSavePlugin::SetReplyDelay(double realSeconds) { State().delay = realSeconds > 0.0 ? realSeconds : 0.0; }
void BackgroundSavePlugin::DropNextReplies(int count) { State().dropNext = count > 0 ? count : 0; }
void BackgroundSavePlugin::SetDropAllReplies(bool drop) { State().dropAll = drop; }
void BackgroundSavePlugin::FailNextReplies(int count) { State().failNext = count > 0 ? count : 0; }
void BackgroundSavePlugin::SetFailAllReplies(bool fail) { State().failAll = fail; }
int BackgroundSavePlugin::PendingReplies() { return static_cast<int>(State().pending.size()); }
int BackgroundSavePlugin::CallCount() { return State().calls; }
std::string BackgroundSavePlugin::ConfiguredUserId() { return State().userId; }
std::string BackgroundSavePlugin::ReceiverName() { return State().receiver; }

// Falls back to the default folder for an unknown address, whereas calls made with such an address
// are refused.
SaveServer BackgroundSavePlugin::ServerFor(std::string_view serverUrl)
{
    return SaveServer(FolderOf(serverUrl).value_or(SaveServer::DefaultFolder()));
}

SaveServer BackgroundSavePlugin::Server() { return ServerFor(State().serverUrl); }

// Covers only the state in memory; the sync record in the data folder keeps each user's revision.
void BackgroundSavePlugin::Reset() { State() = PluginState{}; }

} // namespace Platform
