#pragma once

#include <memory>
#include <string>
#include <string_view>

class ProfileSave;

// The profile's JSON text form, kept by the encrypted backups and the cloud copies of the older
// save sources. Every object names its class first ("$type": "<class>, Vevozer"; dictionaries
// name theirs too, lists do not), members carry the record's field names, dates are ISO 8601
// texts, enumerations their numbers; no indentation.
//
// Reading checks every "$type" against the class the member holds (or, for work items, actions
// and level data items, the subclasses it may hold) and refuses any other name; it never builds
// a class because a text named it.
class ProfileSaveJson {
public:
    static constexpr const char* kModule = "Vevozer";

    static std::string Serialize(const ProfileSave& save);
    // None when the text cannot be read, with the reason in error (when given) and no log line
    // of its own. The record's after-read step runs as after a wire-form read.
    static std::shared_ptr<ProfileSave> Deserialize(std::string_view text, std::string* error = nullptr);
};
