#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "profile/IntIDs.h"

class AlloyProfile;
class CarProfile;
class ColorProfile;
class CustomPlateInfo;
class WorkItem;

// Catalogue data that the profile records read. The catalogue implements this and registers it;
// every answer defaults to "not there", which the records treat as the catalogue being absent.
class ProfileCatalogue {
public:
    virtual ~ProfileCatalogue() = default;

    // ---- Factories' id and name maps ----
    virtual bool HasFactory(FactoryType /*type*/) const { return false; }
    virtual std::optional<std::string> IdToName(FactoryType /*type*/, int32_t /*id*/) const { return std::nullopt; }
    virtual std::optional<int32_t> NameToId(FactoryType /*type*/, std::string_view /*name*/) const {
        return std::nullopt;
    }

    // ---- Part assets ----
    struct ChassisData {
        float _fChassisWeight = 0, _fCarMinWeight = 0, _fCarMaxTorque = 0, _fCarMaxCooling = 0;
        float _fCarMaxRep = 0, _fRep = 0;
    };
    struct EngineData {
        float _fRep = 0, _fHighPerfMaxRev = 0, _fLowPerfMaxRev = 0, _fHighPerfMaxTorque = 0, _fLowPerfMaxTorque = 0;
        // The scaled curves; inputs are clamped to 0..1 by the curve.
        std::function<float(float)> EngineWeightAt;
        float EngineWeightMin = 0;
        std::function<float(float)> EngineHeatLossAt;
    };
    // The colour side of a paintable part's asset.
    struct PaintData {
        bool UserDefinableColor = false;
        std::shared_ptr<ColorProfile> DefaultColorProfile;
    };
    struct AlloyData : PaintData {
        float _fAlloyWeight = 0, RepBonus = 0;
    };
    struct RubberData : PaintData {
        float _fTireFrictionStatistic = 0, _fTireSmokeRate = 0, _fTireWearRate = 0, _fRep = 0;
    };
    struct SkinData : PaintData {
        bool IsCarAssetSkin = true;
        float SkinWeight = 0, _fRep = 0;
    };
    virtual const ChassisData* Chassis(std::string_view /*chassisName*/) const { return nullptr; }
    virtual const EngineData* Engine(std::string_view /*engineName*/) const { return nullptr; }
    virtual const AlloyData* Alloy(std::string_view /*alloyName*/) const { return nullptr; }
    virtual const RubberData* Rubber(std::string_view /*tyreName*/) const { return nullptr; }
    virtual const SkinData* Skin(std::string_view /*skinName*/) const { return nullptr; }

    // ---- Catalogue tracker ----
    virtual bool HasTracker() const { return false; }
    // The display name of the catalogue car item of a chassis id.
    virtual std::optional<std::string> CarNameForChassisId(int32_t /*chassisId*/) const { return std::nullopt; }
    // Fresh set-up copies of catalogue cars; none when absent.
    virtual std::shared_ptr<CarProfile> StarterCarSetup() const { return nullptr; }
    virtual std::shared_ptr<CarProfile> TaxiCarSetup() const { return nullptr; }
    virtual std::shared_ptr<CarProfile> CarSetupForItem(std::string_view /*unlockName*/) const { return nullptr; }

    // A rim or skin item as the free-parts grant sees it.
    struct FreePartItem {
        std::string ObjectName;
        std::string PartName;                     // the rim or skin name
        std::shared_ptr<AlloyProfile> AlloyTemplate; // rims only
        int32_t UnlockRepLevel = 0;
        float BuyCost = 0, BuyImmediatelyCost = 0;
        std::string TargetCar;                    // chassis name
    };
    virtual std::vector<FreePartItem> AlloyUnlocks() const { return {}; }
    virtual std::vector<FreePartItem> SkinUnlocks() const { return {}; }

    struct TyreUnlockItem {
        int32_t PersistantID = -1;
        std::string TyreName;
    };
    virtual std::vector<TyreUnlockItem> TyreUnlocks() const { return {}; }

    // Any catalogue item by unlock name.
    struct UnlockInfo {
        std::string UnlockSpriteName;
        std::string TargetCar; // chassis name of `_crlTargetCar`
        bool IsEngineItem = false;
        float UpgradeStepSize = 0;
    };
    virtual std::optional<UnlockInfo> GetUnlock(std::string_view /*unlockName*/) const { return std::nullopt; }
    // The catalogue tracker's persistent id of an unlock name.
    virtual std::optional<int32_t> UnlockNameToId(std::string_view /*unlockName*/) const { return std::nullopt; }
};

// Hooks into the subsystems above the profile. Empty hooks mean the subsystem is absent.
struct ProfileHooks {
    std::function<std::string()> applicationVersion;
    std::function<int64_t()> trustedUtcNowTicks; // the clock the user cannot move
    std::function<int64_t()> localNowTicks;
    std::function<void(std::string_view)> analyticsEvent; // custom event without data
    std::function<void()> analyticsLevelUp;
    std::function<void(const std::string&)> analyticsShopPurchase;

    std::function<std::optional<int>(float)> repLevelFromRep; // none without a level manager
    // Top of a chassis' car reputation map; none without the car reputation manager or map.
    std::function<std::optional<float>(std::string_view)> carMaxRep;

    // Offers the rewarded video that halves a wait; the callback gets whether it was granted.
    std::function<void(std::function<void(bool)>)> showExpediteByHalfPanel;
    std::function<void()> quickSave;

    std::function<bool()> tournamentInGame;
    std::function<std::string()> levelToLoad;   // the level of the current or last race
    std::function<std::string()> activeSceneName;

    struct RacePrizeConfig {
        int MinRacesBetweenVouchers = 0;
        int MaxRacesBetweenVouchers = 0;
        float RaceNumDecayPerHour = 0;
    };
    std::function<std::optional<RacePrizeConfig>()> racePrizeConfig;
    std::function<int(int, int)> randomRange; // [min, max)

    // Licence plates.
    std::function<std::shared_ptr<CustomPlateInfo>()> defaultPlate;
    std::function<float(int32_t baseId, int32_t shapeId)> plateRepBonus;
    std::function<void()> requestPlateCapture;
    std::function<void()> onPlatesLoaded;
};

class ProfileServices {
public:
    static ProfileHooks& Hooks();
    static const ProfileCatalogue& Catalogue();
    // Not owned; nullptr restores the empty catalogue.
    static void SetCatalogue(const ProfileCatalogue* catalogue);
    // Clears every hook and the catalogue (tests).
    static void Reset();

    // Over the hooks; without them the platform's trusted and local clocks and version.
    static DateTime TrustedNow();
    static DateTime LocalNow();
    static std::string ApplicationVersion();
};
