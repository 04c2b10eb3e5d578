#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class LegacySavedGames;
class ProfileSave;
class VelkorSaveSystem;

// The one-time import of older saves, run by the save initialisation after the save system has
// loaded or created the live profile. Older versions kept the whole profile as JSON text in the
// stored setting "VelkorSaveData", in a per-user mirror of the cloud copy (the platform user's id
// with everything but letters, digits, blanks and "_" removed, then "_LocalCloudSave") and in
// the platform's saved game "VelkorSaveData". The import runs once per installation, again when
// the signed-in user changes and after the "recover_save" command.
//
// What it keeps safe: a source whose text does not convert stays where it is and changes
// nothing; a converted save replaces the live one only while the live one is still a new
// player's profile, is dropped only when it encodes exactly as the live one, and otherwise
// goes to the conflict screen. The social-network token older saves carry is never logged and
// is removed from each source that converted once the import has taken its save.
class LegacySaveImport {
public:
    static constexpr const char* kPortedKey = "SaveInitState_PORTED";
    static constexpr const char* kLastSeenUserKey = "LastSeenUserID";
    static constexpr const char* kLastSeenCloudKey = "LastSeenCloudID";
    static constexpr const char* kLocalSaveKey = "VelkorSaveData";
    static constexpr const char* kSavedGameName = "VelkorSaveData";
    static constexpr const char* kTokenMember = "_strFacebookToken";

    struct Links {
        LegacySavedGames* savedGames = nullptr; // none: no saved game to read
        std::function<bool()> runsInEditor;     // none: never
        // A platform call that has not answered by then counts as failed, so the start-up
        // goes on without it.
        float platformAnswerSeconds = 30.0f;
    };
    static Links& PlatformLinks();

    // Runs the import on the live profile of `saves`; onDone when it has finished (at once when
    // there is nothing to import). A conflict it raises is left for the player to settle.
    static void Run(VelkorSaveSystem& saves, std::function<void()> onDone);

    // The per-user stored-setting key of the cloud mirror; "" for an empty id.
    static std::string LocalMirrorKey(std::string_view userId);
    // Removes the token member from an older save's text; none when there was nothing to remove
    // or the text is not JSON.
    static std::optional<std::string> WithoutToken(std::string_view text);
    // The profile is exactly a new player's (the race-prize countdown, drawn at random, and the
    // port progress aside).
    static bool IsNewProfile(const ProfileSave& profile);
};
