#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The save server, embedded: one copy of the save per user, kept in a folder as a JSON file
// per user, with a revision that goes up on every accepted write. A device that writes on top
// of a revision it has not seen is in conflict with the server's copy. Saves travel as Base64
// text and are stored as given. A stored copy that cannot be read is never written over: it
// is kept as "<file>.unreadable" (then ".unreadable.1", ...) before the next write.
class SaveServer {
public:
    explicit SaveServer(std::filesystem::path folder);

    // "<data folder>/SaveServer".
    static std::string DefaultFolder();

    struct Copy {
        std::int64_t revision = 0;
        std::string saveData;
    };

    enum class Outcome { Stored, Conflict, Error };
    struct Reply {
        Outcome outcome = Outcome::Error;
        // The server's revision after the call (the stored one, or the one in conflict).
        std::int64_t revision = 0;
        // With a conflict: the server's copy.
        std::string serverData;
    };

    // The user's copy; none when there is none or it cannot be read.
    std::optional<Copy> Load(std::string_view userId) const;
    // Accepted when the server has no copy, holds the same data, or its revision is the one the
    // device last saw (baseRevision); otherwise a conflict.
    Reply Store(std::string_view userId, std::string_view saveData, std::int64_t baseRevision);
    // The device's choice after a conflict: accepted over whatever the server holds.
    Reply Resolve(std::string_view userId, std::string_view saveData);

    const std::filesystem::path& Folder() const { return m_folder; }
    // The file of one user (the id hex-encoded, so any id gives a plain file name).
    std::filesystem::path FileFor(std::string_view userId) const;

private:
    bool Write(std::string_view userId, const Copy& copy);

    std::filesystem::path m_folder;
};

// A text of the Base64 alphabet with "=" padding and a length that is a multiple of four.
bool IsBase64Text(std::string_view text);

} // namespace Platform
