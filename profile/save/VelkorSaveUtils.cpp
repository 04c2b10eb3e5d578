/*
 * Turns profiles into JSON text and back, and judges saves against a default profile or against
 * each other. The text tests begin with a plain string comparison; IsSameSave then parses both
 * sides and compares their wire encodings, while the default test on text stops at the first step.
 * Both forms of IsDefaultSave rest on the single profile held by DefaultProfile. Apart from that
 * profile and its cached text, the functions keep no state.
 */
#include "profile/save/VelkorSaveUtils.h"

#include "platform/engine/Log.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileSaveJson.h"
#include "profile/wire/GameDataSerializer.h"

std::vector<uint8_t> VelkorSaveUtils::String2Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string VelkorSaveUtils::Bytes2String(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

std::string VelkorSaveUtils::SerializeProfileSave(const ProfileSave& save) { return ProfileSaveJson::Serialize(save); }

std::shared_ptr<ProfileSave> VelkorSaveUtils::DeserializeProfileSave(std::string_view save)
{
    std::string error;
    auto profile = ProfileSaveJson::Deserialize(save, &error);
    if (!profile)
        Platform::Log::Error("[VelkorSaveUtils] The save text could not be read: " + error);
    return profile;
}

const std::string& VelkorSaveUtils::DefaultSaveString()
{
    static const std::string text = SerializeProfileSave(*DefaultProfile());
    return text;
}

bool VelkorSaveUtils::IsDefaultSave(std::string_view save)
{
    const bool isDefault = save == DefaultSaveString();
    Platform::Log::Info(isDefault ? "Save is a default save" : "Save is not a default save");
    return isDefault;
}

bool VelkorSaveUtils::IsSameSave(std::string_view saveStringA, std::string_view saveStringB)
{
    // Equal texts return before any parsing, so two identical texts count as the same save even if
    // neither could be read.
    if (saveStringA == saveStringB) {
        Platform::Log::Info("strings are the same, no conflict");
        return true;
    }
    Platform::Log::Info("Strings are different, comparing saves");
    auto a = DeserializeProfileSave(saveStringA);
    auto b = DeserializeProfileSave(saveStringB);
    Platform::Log::Info("----- Save A -----");
    Platform::Log::Info(a ? SerializeProfileSave(*a) : std::string("(unreadable)"));
    Platform::Log::Info("----- Save B -----");
    Platform::Log::Info(b ? SerializeProfileSave(*b) : std::string("(unreadable)"));
    // An unreadable side is never the same as anything: the caller keeps both.
    const bool same = a && b && IsSameEncodedSave(*a, *b);
    Platform::Log::Info(same ? "Saves are the same as far as the conflict UI is concerned" : "Saves are different");
    return same;
}

bool VelkorSaveUtils::IsSameEncodedSave(const ProfileSave& a, const ProfileSave& b)
{
    const GameDataSerializer codec;
    const auto encodedA = codec.Serialize(a);
    const auto encodedB = codec.Serialize(b);
    // A failed encode on either side gives false, so a record that cannot be encoded does not
    // match even itself.
    return encodedA.Ok() && encodedB.Ok() && encodedA.bytes == encodedB.bytes;
}

const std::shared_ptr<ProfileSave>& VelkorSaveUtils::DefaultProfile()
{
    // Callers share this one object and must not modify it: a change would alter later profile
    // comparisons, and also the default text if that had not been made yet.
    static const std::shared_ptr<ProfileSave> profile = ProfileSave::CreateDefault();
    return profile;
}

bool VelkorSaveUtils::IsDefaultSave(const ProfileSave& ps) { return ps.isSameAs(*DefaultProfile()); }

// Each criterion decides only when the ones before it are equal: carried counts of 3 and 2 pick
// the first save even if the second has more money. The result is one of the pointers passed in,
// not a copy, and it is null when both are.
std::shared_ptr<ProfileSave> VelkorSaveUtils::ChooseBestSave(const std::shared_ptr<ProfileSave>& saveA,
                                                             const std::shared_ptr<ProfileSave>& saveB)
{
    // A missing side cannot win.
    if (!saveA || !saveB)
        return saveA ? saveA : saveB;
    Platform::Log::Error("DECIDING BETWEEN EITHER THIS:");
    Platform::Log::Error(saveA->ToString());
    Platform::Log::Error("AND THIS:");
    Platform::Log::Error(saveB->ToString());
    if (saveA->CarriedCount != saveB->CarriedCount)
        return saveA->CarriedCount > saveB->CarriedCount ? saveA : saveB;
    if (saveA->GetPlayerRep() != saveB->GetPlayerRep())
        return saveA->GetPlayerRep() > saveB->GetPlayerRep() ? saveA : saveB;
    if (saveA->GetNumberOfPlayerCars() != saveB->GetNumberOfPlayerCars())
        return saveA->GetNumberOfPlayerCars() > saveB->GetNumberOfPlayerCars() ? saveA : saveB;
    if (saveA->GetPlayerMoney() != saveB->GetPlayerMoney())
        return saveA->GetPlayerMoney() > saveB->GetPlayerMoney() ? saveA : saveB;
    return saveA;
}
