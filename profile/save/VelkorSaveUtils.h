#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ProfileSave;

// Helpers of the save: default and sameness tests and the choice of the better of two saves.
class VelkorSaveUtils {
public:
    static std::vector<uint8_t> String2Bytes(std::string_view s);
    static std::string Bytes2String(const std::vector<uint8_t>& b);

    // A default profile, made on first use.
    static const std::shared_ptr<ProfileSave>& DefaultProfile();
    // The same as a new player's profile by carried count, reputation, car count and money.
    static bool IsDefaultSave(const ProfileSave& ps);

    // The higher carried count wins, then the higher reputation, then more cars, then more
    // money, exactly; saveA on a tie.
    static std::shared_ptr<ProfileSave> ChooseBestSave(const std::shared_ptr<ProfileSave>& saveA,
                                                       const std::shared_ptr<ProfileSave>& saveB);
};
