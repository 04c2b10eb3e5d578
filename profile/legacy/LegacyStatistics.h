/*
 * Plain holders for the statistics, race-prize and voucher parts of an older save, each with an
 * Export that builds the current counterpart. Level data forms a tree: the manager holds entries,
 * an entry holds data items, and an item's dynamic type decides what it exports to. Export is
 * const and returns a new object, so the old record can still be read afterwards.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "profile/WorkCategory.h"

// Declared only, since the Export signatures need no more than the names; code that builds these
// objects must include their headers.
class FreestyleStatTracker;
class LastRacePrizeInfo;
class LevelSaveDataItem;
class LevelSaveEntry;
class LevelSaveManager;
class Voucher;
class VoucherManager;

namespace Quarnel::LegacySaveSystem {

struct LevelSaveDataItemOld {
    std::optional<std::string> _strTargetLevel; // dropped

    virtual ~LevelSaveDataItemOld() = default;
    virtual std::shared_ptr<LevelSaveDataItem> Export() const;
};

struct LevelGeneralStatisticsOld : LevelSaveDataItemOld {
    float TopMoneyEarned = 0, TopRepEarned = 0, TotalMoneyEarned = 0, TotalRepEarned = 0;
    int32_t TimesPlayed = 0, TimesAttempted = 0;
    bool requiresSubmission = true;
    std::vector<float> Top10BestScores;

    std::shared_ptr<LevelSaveDataItem> Export() const override;
};

struct LevelGeneralTimingStatisticsOld : LevelGeneralStatisticsOld {
    std::vector<float> Top10BestTimes;
    // Needs its own override: with the inherited one a timing item would export as general
    // statistics and lose its best times.
    std::shared_ptr<LevelSaveDataItem> Export() const override;
};

struct LevelStarUnlockSaveOld : LevelSaveDataItemOld {
    int32_t StarsEarned = 0;
    bool _bIsStar1Unlocked = false, _bIsStar2Unlocked = false, _bIsStar3Unlocked = false;
    std::shared_ptr<LevelSaveDataItem> Export() const override;
};

struct LevelSaveEntryOld {
    // Export sets a name only when one is present, though the manager's lookup treats an absent
    // name as an empty one.
    std::optional<std::string> _strLevelName;
    std::vector<std::shared_ptr<LevelSaveDataItemOld>> _lsdLevelSaveData;

    std::shared_ptr<LevelSaveEntry> Export() const;
};

struct LevelSaveManagerOld {
    std::vector<std::shared_ptr<LevelSaveEntryOld>> _lseLevelSave;

    // Entries by the level factory's id of their level; a level the factory lacks, or named
    // twice, fails the conversion.
    std::shared_ptr<LevelSaveManager> Export() const;
};

struct FreestyleStatTrackerOld {
    bool _bIsSetUp = false;
    std::vector<float> _fPlayerScoreHistory, _fPlayerWinLossHistory;
    int32_t _iWriteHead = 0;
    int32_t _iPlayerHistoryLength = 10;

    std::shared_ptr<FreestyleStatTracker> Export() const;
};

struct LastRacePrizeInfoOld {
    DateTime PrizeClaimTime;
    float NumRacesLeftForPrize = 0;
    bool HasEverClaimedPrize = false;

    std::shared_ptr<LastRacePrizeInfo> Export() const;
};

struct VoucherOld {
    float DiscountPercentage = 0.25f, Weight = 0;
    GarageShop Shop = GarageShop::Engines;
    float Duration = 0;
    DateTime TimeCreated;

    std::shared_ptr<Voucher> Export() const;
};

struct VoucherManagerOld {
    std::vector<std::shared_ptr<VoucherOld>> _vouchers;

    std::shared_ptr<VoucherManager> Export() const;
};

} // namespace Quarnel::LegacySaveSystem
