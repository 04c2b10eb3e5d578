#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/SaveServer.h"
#include "profile/save/CloudSavedGames.h"

// The account's saved games on this platform: each saved game is a copy on the save server
// (under "<user id>/<saved game name>"), with a local mirror in the data folder that keeps a
// commit made while offline (or refused as behind the server) until it reaches the server. An
// open that finds such a commit on top of a server copy that has moved on meets two versions:
// theirs the server's, mine the mirror's. Answers come at the next frame start of the current
// engine (at once without one).
class ServerSavedGames : public CloudSavedGames {
public:
    ServerSavedGames(Platform::SaveServer server, std::string userId);

    // Whether the server can be reached now; none: always.
    std::function<bool()> online;

    void Open(std::string_view name, Resolution resolution, std::function<void(HandlePtr)> onOpened,
              std::function<void(Conflict)> onConflict) override;
    void Read(const HandlePtr& handle, std::function<void(bool, Bytes)> onRead) override;
    void Commit(const HandlePtr& handle, Bytes bytes, std::string description,
                std::function<void(bool)> onCommitted) override;
    void Delete(const HandlePtr& handle) override;

    // The mirror of a saved game: the text waiting for the server (when pending) and the server
    // revision it was made on.
    struct Mirror {
        std::int64_t baseRevision = 0;
        std::string data; // Base64
        bool pending = false;
        std::string description;
    };
    std::optional<Mirror> ReadMirror(std::string_view name) const;
    std::string MirrorPath(std::string_view name) const;

private:
    class OpenHandle;
    bool Online() const { return !online || online(); }
    std::string Key(std::string_view name) const { return m_userId + "/" + std::string(name); }
    bool WriteMirror(std::string_view name, const Mirror& mirror) const;
    // Sends a pending mirror; true when the server took it (or there was nothing to send).
    bool Flush(std::string_view name, Mirror& mirror);
    void Later(std::function<void()> answer) const;

    Platform::SaveServer m_server;
    std::string m_userId;
};
