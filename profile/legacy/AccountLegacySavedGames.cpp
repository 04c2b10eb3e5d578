/*
 * Serves the import by passing its calls on to a ServerSavedGames built for the signed-in account.
 * Open asks for the account, rebuilds that store when the account changed and keeps the handle it
 * is answered with. Read and Commit need this handle and answer with failure without it; a commit
 * uses it up, so another one needs a new Open.
 */
#include "profile/legacy/AccountLegacySavedGames.h"

#include "platform/engine/Engine.h"
#include "platform/services/SaveServer.h"

namespace {

// Posted so that a failure known at once does not call back inside the caller's own call; without
// an engine it has to.
void Later(std::function<void()> answer) {
    if (Platform::Engine* engine = Platform::Engine::Current()) engine->Post(std::move(answer));
    else answer();
}

} // namespace

void AccountLegacySavedGames::Open(std::string_view name, std::function<void(bool)> onOpened,
                                   std::function<void(Conflict)> onConflict) {
    // Dropped first, so that after a failed open Read cannot return the earlier game.
    m_handle = nullptr;
    const std::string account = userId ? userId() : std::string();
    if (account.empty()) {
        m_games = nullptr;
        Later([onOpened] {
            if (onOpened) onOpened(false);
        });
        return;
    }
    if (!m_games || account != m_account) {
        const std::string folder = serverFolder ? serverFolder() : Platform::SaveServer::DefaultFolder();
        m_games = std::make_shared<ServerSavedGames>(Platform::SaveServer(folder), account);
        m_account = account;
    }
    std::shared_ptr<ServerSavedGames> games = m_games;
    games->Open(
        name, CloudSavedGames::Resolution::Manual,
        [this, raw = games.get(), onOpened](CloudSavedGames::HandlePtr handle) {
            if (raw != m_games.get()) return; // an answer for the account signed in before
            m_handle = handle;
            if (onOpened) onOpened(handle != nullptr);
        },
        [games, onConflict](CloudSavedGames::Conflict conflict) {
            if (!onConflict) return;
            auto choose = conflict.choose;
            auto theirs = conflict.theirs;
            // The choice offered is theirs alone; leaving the function uncalled settles nothing
            // here.
            onConflict({std::move(conflict.theirsBytes), std::move(conflict.mineBytes), [games, choose, theirs] {
                            if (choose) choose(theirs);
                        }});
        });
}

void AccountLegacySavedGames::Read(std::function<void(bool, Bytes)> onRead) {
    if (!m_games || !m_handle) {
        Later([onRead] {
            if (onRead) onRead(false, {});
        });
        return;
    }
    m_games->Read(m_handle, std::move(onRead));
}

void AccountLegacySavedGames::Commit(Bytes bytes, std::function<void(bool)> onCommitted) {
    if (!m_games || !m_handle) {
        Later([onCommitted] {
            if (onCommitted) onCommitted(false);
        });
        return;
    }
    m_games->Commit(m_handle, std::move(bytes), "Saved game at the import of older saves", std::move(onCommitted));
    m_handle = nullptr;
}
