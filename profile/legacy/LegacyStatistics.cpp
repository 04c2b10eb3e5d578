/*
 * Turns the older save's statistics, race-prize and voucher records into their current
 * counterparts, each Export building a fresh object and leaving the old record as it was. The
 * level manager walks its entries, an entry walks its data items, and an item's virtual Export
 * picks the matching current type. An empty pointer in one of the lists throws LegacyExportError,
 * which abandons the half-built result rather than handing on a save with gaps. The freestyle,
 * prize and single voucher records are plain member copies.
 */
#include "profile/legacy/LegacyStatistics.h"

#include <set>

#include "profile/FreestyleStatTracker.h"
#include "profile/LevelSaveManager.h"
#include "profile/ProfileServices.h"
#include "profile/RacePrizeInfo.h"
#include "profile/SharedProfileMembers.h"
#include "profile/Voucher.h"
#include "profile/legacy/LegacyPartProfiles.h"

namespace Quarnel::LegacySaveSystem {

// The fallback for an item with no more specific type: the current item comes out with its default
// members.
std::shared_ptr<LevelSaveDataItem> LevelSaveDataItemOld::Export() const { return std::make_shared<LevelSaveDataItem>(); }


std::shared_ptr<LevelSaveDataItem> LevelGeneralStatisticsOld::Export() const {
    auto out = std::make_shared<LevelGeneralStatistics>();
    SharedProfileMembers::CopyStatistics(*this, *out);
    return out;
}

std::shared_ptr<LevelSaveDataItem> LevelGeneralTimingStatisticsOld::Export() const {
    auto out = std::make_shared<LevelGeneralTimingStatistics>();
    SharedProfileMembers::CopyStatistics(*this, *out);
    out->Top10BestTimes = Top10BestTimes;
    return out;
}

std::shared_ptr<LevelSaveDataItem> LevelStarUnlockSaveOld::Export() const {
    auto out = std::make_shared<LevelStarUnlockSave>();
    out->StarsEarned = StarsEarned;
    out->_bIsStar1Unlocked = _bIsStar1Unlocked;
    out->_bIsStar2Unlocked = _bIsStar2Unlocked;
    out->_bIsStar3Unlocked = _bIsStar3Unlocked;
    return out;
}

std::shared_ptr<LevelSaveEntry> LevelSaveEntryOld::Export() const {
    auto out = std::make_shared<LevelSaveEntry>();
    // An absent name skips the setter, so the new entry keeps whatever name it starts with.
    if (_strLevelName) out->Set_strLevelName(*_strLevelName);
    for (const auto& item : _lsdLevelSaveData) {
        if (!item) throw LegacyExportError("a level entry holds an empty data item");
        out->_lsdLevelSaveData.push_back(item->Export());
    }
    return out;
}

std::shared_ptr<LevelSaveManager> LevelSaveManagerOld::Export() const {
    auto out = std::make_shared<LevelSaveManager>();
    for (const auto& entry : _lseLevelSave) {
        if (!entry) throw LegacyExportError("the level statistics hold an empty entry");
        const std::string name = entry->_strLevelName.value_or("");
        // Current entries are keyed by catalogue id, not by name, so the lookup has to succeed
        // before there is a place to store the entry.
        auto id = ProfileServices::Catalogue().NameToId(FactoryType::Level, name);
        if (!id) throw LegacyExportError("the level factory has no level \"" + name + "\"");
        // Tests the id rather than the text, so two names that resolve to the same id clash as
        // well. Without the test, the assignment below would silently replace the first entry's
        // statistics.
        if (out->LevelSaveEntries.count(*id)) throw LegacyExportError("the level \"" + name + "\" is listed twice");
        out->LevelSaveEntries[*id] = entry->Export();
    }
    return out;
}

std::shared_ptr<FreestyleStatTracker> FreestyleStatTrackerOld::Export() const {
    auto out = std::make_shared<FreestyleStatTracker>();
    // The members below are written through this pointer, so it has to exist first.
    out->Internals = std::make_shared<FreestyleStatTrackerInternal>();
    out->Internals->IsSetup = _bIsSetUp;
    out->Internals->WriteHead = _iWriteHead;
    out->Internals->PlayerHistoryLength = _iPlayerHistoryLength;
    out->Internals->PlayerScoreHistory = _fPlayerScoreHistory;
    out->Internals->PlayerWinLossHistory = _fPlayerWinLossHistory;
    return out;
}

std::shared_ptr<LastRacePrizeInfo> LastRacePrizeInfoOld::Export() const {
    auto out = std::make_shared<LastRacePrizeInfo>();
    out->PrizeClaimTime = PrizeClaimTime;
    out->NumRacesLeftForPrize = NumRacesLeftForPrize;
    out->HasEverClaimedPrize = HasEverClaimedPrize;
    return out;
}

std::shared_ptr<Voucher> VoucherOld::Export() const {
    auto out = std::make_shared<Voucher>();
    out->DiscountPercentage = DiscountPercentage;
    out->Weight = Weight;
    out->Shop = Shop;
    out->Duration = Duration;
    out->TimeCreated = TimeCreated;
    return out;
}

std::shared_ptr<VoucherManager> VoucherManagerOld::Export() const {
    auto out = std::make_shared<VoucherManager>();
    for (const auto& voucher : _vouchers) {
        if (!voucher) throw LegacyExportError("the vouchers hold an empty entry");
        out->Vouchers.push_back(voucher->Export());
    }
    return out;
}

} // namespace Quarnel::LegacySaveSystem
