#include "profile/save/VelkorSaveUtils.h"

#include "platform/engine/Log.h"
#include "profile/ProfileSave.h"

std::vector<uint8_t> VelkorSaveUtils::String2Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string VelkorSaveUtils::Bytes2String(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

const std::shared_ptr<ProfileSave>& VelkorSaveUtils::DefaultProfile()
{
    static const std::shared_ptr<ProfileSave> profile = ProfileSave::CreateDefault();
    return profile;
}

bool VelkorSaveUtils::IsDefaultSave(const ProfileSave& ps) { return ps.isSameAs(*DefaultProfile()); }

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
