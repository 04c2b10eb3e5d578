/*
 * Keeps each user's save in its own JSON file and decides whether a device's write may replace it.
 * Store and Resolve share one path: load the current copy, move an unreadable file aside, take the
 * next revision, write. Store alone can stop earlier, when the data is the same or the base
 * revision differs. A Reply starts as Error, so a return that sets no outcome reports a failure.
 * Between calls the object holds just the folder; the copies are read from disk again on each
 * call.
 */
#include "platform/services/SaveServer.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "platform/engine/DataDirectory.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {

// The revision a new copy gets, into reply.revision; false (an error, the copy kept) when the
// current one is the last an int64 counts.
bool NextRevision(const std::optional<SaveServer::Copy>& current, const std::filesystem::path& path, SaveServer::Reply& reply)
{
    // Counting also starts at 1 again after an unreadable file, since Load gives no copy for it.
    if (!current) {
        reply.revision = 1;
        return true;
    }
    // Set before the limit test so that the Error reply still carries the stored revision.
    reply.revision = current->revision;
    // Adding 1 to INT64_MAX would be signed overflow, which C++ leaves undefined.
    if (current->revision == INT64_MAX) {
        Log::Error("[SaveServer] the copy " + path.string() + " is at the last revision and cannot be replaced");
        return false;
    }
    reply.revision = current->revision + 1;
    return true;
}

// Two digits per byte, high half first, so different ids never share a file name and separators
// vanish: "a/b" becomes "612f62".
std::string Hex(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 2);
    // Unsigned, because a negative char would give a negative index into kDigits.
    for (unsigned char c : text) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

} // namespace

// Checks the form without decoding. An empty text passes: its length is a multiple of four and it
// has no padding.
bool IsBase64Text(std::string_view text)
{
    if (text.size() % 4 != 0)
        return false;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            ++padding;
            continue;
        }
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                            c == '/';
        // After the first "=" only more "=" may follow: "QQ==" passes, "Q=Q=" fails at its second
        // Q.
        if (!letter || padding > 0)
            return false;
    }
    // Rejects texts such as "A===", whose length fits but which carry three padding characters.
    return padding <= 2;
}

SaveServer::SaveServer(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::string SaveServer::DefaultFolder() { return DataDirectory::Path() + "/SaveServer"; }

std::filesystem::path SaveServer::FileFor(std::string_view userId) const
{
    return m_folder / ("user_" + Hex(userId) + ".json");
}

// No value can mean no file, a failed read or damaged content. Store and Resolve tell the first
// case from the others by asking whether the file exists.
std::optional<SaveServer::Copy> SaveServer::Load(std::string_view userId) const
{
    const auto path = FileFor(userId);
    if (!Files::Exists(path))
        return std::nullopt;
    const auto text = Files::ReadAllText(path);
    if (!text)
        return std::nullopt;
    // The test below depends on its order: keys and types are checked before a value is read, and
    // an unsigned number is held against INT64_MAX before the signed conversion, which would turn
    // 2^63 negative.
    const auto json = JsonText::Parse(*text);
    // A revision is a count from 1: negative ones, or ones past what an int64 holds, are damage.
    if (!json.is_object() || !json.contains("revision") || !json["revision"].is_number_integer() ||
        (json["revision"].is_number_unsigned() && json["revision"].get<std::uint64_t>() > std::uint64_t(INT64_MAX)) ||
        json["revision"].get<std::int64_t>() < 0 || !json.contains("saveData") || !json["saveData"].is_string()) {
        Log::Error("[SaveServer] the stored copy " + path.string() + " cannot be read");
        return std::nullopt;
    }
    return Copy{json["revision"].get<std::int64_t>(), json["saveData"].get<std::string>()};
}

bool SaveServer::Write(std::string_view userId, const Copy& copy)
{
    if (!Files::CreateDirectory(m_folder))
        return false;
    // dump throws on text that is not valid UTF-8, so saveData has to be valid UTF-8; Base64 text,
    // being ASCII, is.
    const nlohmann::json json = {{"revision", copy.revision}, {"saveData", copy.saveData}};
    return Files::WriteAllText(FileFor(userId), json.dump());
}

// With revision 4 stored, new data on base 4 is written as revision 5, while new data on base 3 is
// a Conflict that returns revision 4 and its data. With no readable copy, baseRevision is not
// looked at.
SaveServer::Reply SaveServer::Store(std::string_view userId, std::string_view saveData, std::int64_t baseRevision)
{
    Reply reply;
    const auto path = FileFor(userId);
    const auto current = Load(userId);
    if (!current && Files::Exists(path)) {
        // An unreadable copy is kept, not written over, and so are the ones kept before it.
        Files::MoveAside(path, path.string() + ".unreadable");
    }
    // Comes before the revision test so that a device repeating a write that already went through
    // gets Stored, not a conflict. The revision stays as it is.
    if (current && current->saveData == saveData) {
        reply.outcome = Outcome::Stored;
        reply.revision = current->revision;
        return reply;
    }
    if (current && current->revision != baseRevision) {
        reply.outcome = Outcome::Conflict;
        reply.revision = current->revision;
        reply.serverData = current->saveData;
        return reply;
    }
    if (!NextRevision(current, path, reply)) return reply;
    const Copy next{reply.revision, std::string(saveData)};
    if (!Write(userId, next))
        return reply;
    reply.outcome = Outcome::Stored;
    return reply;
}

// Takes no base revision and, unlike Store, raises the revision even for equal data. Resolving
// over revision 5 writes 6, so a device still on base 5 with other data gets a Conflict from
// Store.
SaveServer::Reply SaveServer::Resolve(std::string_view userId, std::string_view saveData)
{
    Reply reply;
    const auto path = FileFor(userId);
    const auto current = Load(userId);
    if (!current && Files::Exists(path))
        Files::MoveAside(path, path.string() + ".unreadable");
    if (!NextRevision(current, path, reply)) return reply;
    const Copy next{reply.revision, std::string(saveData)};
    if (!Write(userId, next))
        return reply;
    reply.outcome = Outcome::Stored;
    return reply;
}

} // namespace Platform
