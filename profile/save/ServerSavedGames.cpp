/*
 * Keeps saved games in step with a server by revision number. Open yields a handle holding the
 * text and the revision it came from, Read decodes that text, and Commit closes the handle and
 * offers new text on top of that revision. The mirror file carries the state between these calls
 * and between runs, its pending flag marking text the server has not taken. Open tries to send
 * such a mirror first and reports two versions only if it is still pending afterwards. Server and
 * file work happens inside the call; only the answers are put off, through Later.
 */
#include "profile/save/ServerSavedGames.h"

#include <cstdint>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/Base64.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

using Platform::Log;

// A snapshot taken by Open: later changes on the server do not reach it. Commit and Delete clear
// the open flag, so one handle commits at most once, and the next commit needs a new Open.
class ServerSavedGames::OpenHandle : public CloudSavedGames::Handle {
public:
    OpenHandle(std::string name, std::int64_t revision, std::string data)
        : name(std::move(name)), revision(revision), data(std::move(data)) {}
    bool IsOpen() const override { return open; }
    std::string name;
    // The server revision a commit is based on; 0 when the server had no copy.
    std::int64_t revision;
    std::string data; // Base64
    bool open = true;
};

namespace {

// Two digits for each byte: "u1/a" becomes "75312f61", so the slash in a key cannot act as a
// folder separator. The unsigned loop variable matters, since a negative char would give an index
// outside the digits.
std::string Hex(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

ServerSavedGames::ServerSavedGames(Platform::SaveServer server, std::string userId)
    : m_server(std::move(server)), m_userId(std::move(userId)) {}

// Without an engine the answer runs before the calling method returns, so callers must be ready
// for both orders.
void ServerSavedGames::Later(std::function<void()> answer) const {
    if (Platform::Engine* engine = Platform::Engine::Current()) engine->Post(std::move(answer));
    else answer();
}

std::string ServerSavedGames::MirrorPath(std::string_view name) const {
    // Hex keeps any user id and name a plain file name.
    return Platform::DataDirectory::DataPath("/SavedGame_" + Hex(Key(name)) + ".json");
}

std::optional<ServerSavedGames::Mirror> ServerSavedGames::ReadMirror(std::string_view name) const {
    auto text = Platform::Files::ReadAllText(MirrorPath(name), 64 * 1024 * 1024);
    if (!text) return std::nullopt;
    const auto json = Platform::JsonText::Parse(*text);
    const auto data = Platform::JsonText::String(json, "data");
    const auto base = Platform::JsonText::Integer(json, "base", std::numeric_limits<std::int64_t>::min(),
                                                  std::numeric_limits<std::int64_t>::max());
    // Both are required: text without its base revision could not be offered to the server as a
    // change to a known version.
    if (!data || !base) {
        Log::Warning("[ServerSavedGames] the mirror of " + std::string(name) + " cannot be read; it is left as it is");
        return std::nullopt;
    }
    // The optional fields keep their defaults when they have the wrong type.
    Mirror mirror;
    mirror.baseRevision = *base;
    mirror.data = *data;
    mirror.pending = Platform::JsonText::Bool(json, "pending").value_or(false);
    mirror.description = Platform::JsonText::String(json, "description").value_or(std::string());
    return mirror;
}

bool ServerSavedGames::WriteMirror(std::string_view name, const Mirror& mirror) const {
    // The description must be valid UTF-8, because dump throws on other text; the data is Base64
    // and so plain ASCII.
    nlohmann::json json = {{"base", mirror.baseRevision}, {"data", mirror.data}, {"pending", mirror.pending},
                           {"description", mirror.description}};
    return Platform::Files::WriteAllText(MirrorPath(name), json.dump());
}

// Changes the mirror, in memory and on disk, only when the server has stored the text. With a base
// of 4 and the server still at 4, the text is taken and the base becomes the revision in the
// reply; with the server already at 6 it is refused, and the mirror stays pending with base 4 for
// Open to deal with.
bool ServerSavedGames::Flush(std::string_view name, Mirror& mirror) {
    if (!mirror.pending) return true;
    if (!Online()) return false;
    auto reply = m_server.Store(Key(name), mirror.data, mirror.baseRevision);
    if (reply.outcome != Platform::SaveServer::Outcome::Stored) return false;
    mirror.pending = false;
    mirror.baseRevision = reply.revision;
    WriteMirror(name, mirror);
    return true;
}

void ServerSavedGames::Open(std::string_view nameView, Resolution resolution, std::function<void(HandlePtr)> onOpened,
                            std::function<void(Conflict)> onConflict) {
    // Copied because the answers and the conflict decision may run after the caller's text is
    // gone.
    const std::string name(nameView);
    std::optional<Mirror> mirror = ReadMirror(name);
    if (!Online()) {
        // Offline the mirror stands for the saved game, so progress goes on and is sent later.
        const Mirror local = mirror.value_or(Mirror{});
        // The handle keeps the mirror's base revision, so several offline commits in a row all
        // stay based on the last server revision seen. Without a mirror it is an empty game at
        // revision 0.
        Later([onOpened, handle = std::make_shared<OpenHandle>(name, local.baseRevision, local.data)] {
            if (onOpened) onOpened(handle);
        });
        return;
    }
    // Sent before the load, so that the copy loaded next already contains this device's commit
    // when the server took it.
    if (mirror && mirror->pending) Flush(name, *mirror);
    const auto copy = m_server.Load(Key(name));
    const std::int64_t revision = copy ? copy->revision : 0;
    const std::string serverData = copy ? copy->saveData : std::string();
    if (mirror && mirror->pending) {
        // The server moved on while this device's commit waited: two versions.
        auto theirs = std::make_shared<OpenHandle>(name, revision, serverData);
        auto mine = std::make_shared<OpenHandle>(name, revision, mirror->data);
        // Stores the chosen text on the server and answers with a fresh handle at the new
        // revision. A null choice or a failed store answers with null and leaves the mirror
        // pending, so the next Open meets the same conflict again. The lambda holds this object's
        // address, so the object must outlive an unanswered conflict.
        auto decide = [this, name, onOpened](HandlePtr chosen) {
            auto* kept = dynamic_cast<OpenHandle*>(chosen.get());
            if (!kept) {
                if (onOpened) Later([onOpened] { onOpened(nullptr); });
                return;
            }
            auto reply = m_server.Resolve(Key(name), kept->data);
            if (reply.outcome != Platform::SaveServer::Outcome::Stored) {
                if (onOpened) Later([onOpened] { onOpened(nullptr); });
                return;
            }
            WriteMirror(name, Mirror{reply.revision, kept->data, false, {}});
            auto handle = std::make_shared<OpenHandle>(name, reply.revision, kept->data);
            if (onOpened) Later([onOpened, handle] { onOpened(handle); });
        };
        if (resolution != Resolution::Manual) {
            // Even keeping theirs goes through decide, since that is what replaces the pending
            // mirror and ends the conflict.
            decide(resolution == Resolution::KeepTheirs ? HandlePtr(theirs) : HandlePtr(mine));
            return;
        }
        // Text that is not valid Base64 is shown as empty bytes; the handles still carry the text
        // itself.
        auto toBytes = [](const std::string& data) { return Base64::Decode(data).value_or(Bytes{}); };
        Conflict conflict{theirs, toBytes(serverData), mine, toBytes(mirror->data), decide};
        Later([onConflict, conflict] {
            if (onConflict) onConflict(conflict);
        });
        return;
    }
    // The mirror follows the server's copy; with neither there is nothing to remember.
    if (copy || mirror) WriteMirror(name, Mirror{revision, serverData, false, {}});
    Later([onOpened, handle = std::make_shared<OpenHandle>(name, revision, serverData)] {
        if (onOpened) onOpened(handle);
    });
}

void ServerSavedGames::Read(const HandlePtr& handle, std::function<void(bool, Bytes)> onRead) {
    auto* open = dynamic_cast<OpenHandle*>(handle.get());
    std::optional<Bytes> bytes;
    // Empty text is a saved game without content yet and reads successfully as no bytes; a closed
    // handle or bad Base64 reads as a failure.
    if (open && open->open) bytes = open->data.empty() ? Bytes{} : Base64::Decode(open->data);
    Later([onRead, bytes] {
        if (onRead) onRead(bytes.has_value(), bytes.value_or(Bytes{}));
    });
}

// Success means the bytes are kept on this device, not that the server has them: a refused or
// offline Flush leaves the result true. False means the handle was unusable or the mirror could
// not be written, and then nothing is sent.
void ServerSavedGames::Commit(const HandlePtr& handle, Bytes bytes, std::string description,
                              std::function<void(bool)> onCommitted) {
    auto* open = dynamic_cast<OpenHandle*>(handle.get());
    if (!open || !open->open) {
        Later([onCommitted] {
            if (onCommitted) onCommitted(false);
        });
        return;
    }
    open->open = false;
    // The mirror is written first, so a commit that never reaches the server is not lost.
    Mirror mirror{open->revision, Base64::Encode(bytes), true, std::move(description)};
    bool ok = WriteMirror(open->name, mirror);
    if (ok && !Flush(open->name, mirror))
        Log::Info("[ServerSavedGames] " + open->name + " kept on this device until the server takes it");
    Later([onCommitted, ok] {
        if (onCommitted) onCommitted(ok);
    });
}

// Takes a closed handle as well. The mirror goes too, or a pending one would be sent again by the
// next Open.
void ServerSavedGames::Delete(const HandlePtr& handle) {
    auto* open = dynamic_cast<OpenHandle*>(handle.get());
    if (!open) return;
    open->open = false;
    Platform::Files::Delete(MirrorPath(open->name));
    std::error_code ec;
    // With the error code argument, a server file that does not exist raises no exception.
    std::filesystem::remove(m_server.FileFor(Key(open->name)), ec);
}
