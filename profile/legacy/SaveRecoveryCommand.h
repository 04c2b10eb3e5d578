#pragma once

#include <string_view>

// The settings' code field's "recover_save": the import of older saves runs again, as on a
// first start. The field passes what the player typed or sent.
class SaveRecoveryCommand {
public:
    static constexpr const char* kCommand = "recover_save";

    // True when the text was the command (exactly, case as written): the screen fades to black
    // as for a restart, the live profile's port progress goes back to none, the import's stored
    // marks are deleted, the profile is saved and the save initialisation ("SaveInitState")
    // runs again. An empty text or "..." does nothing.
    static bool Submit(std::string_view text);
};
