#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ProfileSave;

// Helpers of the save: the JSON text form, default and sameness tests and the choice of the
// better of two saves.
class VelkorSaveUtils {
public:
    static std::vector<uint8_t> String2Bytes(std::string_view s);
    static std::string Bytes2String(const std::vector<uint8_t>& b);

    // The profile's JSON text form (ProfileSaveJson); reading gives none on any failure, logged
    // with its reason.
    static std::string SerializeProfileSave(const ProfileSave& save);
    static std::shared_ptr<ProfileSave> DeserializeProfileSave(std::string_view save);
    // The text form of the default profile, made on first use.
    static const std::string& DefaultSaveString();
    // The text is exactly DefaultSaveString; logged either way.
    static bool IsDefaultSave(std::string_view save);
    // Equal texts are the same save; otherwise both are read and compared whole (as encoded),
    // so saves that differ only in unlocks, parts or statistics are not taken as the same.
    static bool IsSameSave(std::string_view saveStringA, std::string_view saveStringB);
    // The two records encode to the same bytes: every stored member is equal.
    static bool IsSameEncodedSave(const ProfileSave& a, const ProfileSave& b);

    // A default profile, made on first use.
    static const std::shared_ptr<ProfileSave>& DefaultProfile();
    // The same as a new player's profile by carried count, reputation, car count and money.
    static bool IsDefaultSave(const ProfileSave& ps);

    // The higher carried count wins, then the higher reputation, then more cars, then more
    // money, exactly; saveA on a tie.
    static std::shared_ptr<ProfileSave> ChooseBestSave(const std::shared_ptr<ProfileSave>& saveA,
                                                       const std::shared_ptr<ProfileSave>& saveB);
};
