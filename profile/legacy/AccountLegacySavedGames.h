#pragma once

#include <functional>
#include <memory>
#include <string>

#include "profile/legacy/LegacySavedGames.h"
#include "profile/save/ServerSavedGames.h"

// The saved games the import of older saves reads on this platform: the signed-in account's
// saved game on the save server (with the device's mirror of it). The account is asked for at
// each open, so a change of sign-in reads the new account's game.
class AccountLegacySavedGames : public LegacySavedGames {
public:
    std::function<std::string()> userId; // none or "": no account, every open fails
    std::function<std::string()> serverFolder; // none: the save server of the data folder

    void Open(std::string_view name, std::function<void(bool)> onOpened, std::function<void(Conflict)> onConflict) override;
    void Read(std::function<void(bool, Bytes)> onRead) override;
    void Commit(Bytes bytes, std::function<void(bool)> onCommitted) override;

private:
    // Shared with a conflict's chooser, which may outlive a change of account.
    std::shared_ptr<ServerSavedGames> m_games;
    std::string m_account;
    CloudSavedGames::HandlePtr m_handle;
};
