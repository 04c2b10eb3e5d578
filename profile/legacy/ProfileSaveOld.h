#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "profile/ProfileSave.h"
#include "profile/legacy/LegacyPartProfiles.h"
#include "profile/legacy/LegacyStatistics.h"
#include "profile/legacy/LegacyWorkItems.h"

class CarProfile;

namespace Quarnel::LegacySaveSystem {

struct UnlockableItemBaseDataOld {
    bool _bIsUnlocked = false, _bIsNewUnlocked = false, _bHasUnlockBeenDisplayed = false;
};

struct CarProfileOld {
    struct IDToColorProfileOld {
        std::optional<std::string> ID; // a skin name
        std::shared_ptr<ColorProfileOld> ColorProfile;
    };

    std::optional<std::string> _strIDString;
    std::optional<std::string> _strGivenCarName;
    float _fCarReputation = 0;
    std::optional<std::string> _strCarChassisName, _strCarChassisSkin, _strCarAlloyMesh, _strEngineName, _strActiveTire;
    std::vector<std::shared_ptr<EngineProfileOld>> _eprEngineProfiles;
    std::vector<std::shared_ptr<TireProfileOld>> _typTyreProfiles;
    std::optional<std::vector<std::shared_ptr<AlloyProfileOld>>> _alyAlloyProfiles; // none fails the fix-up
    std::vector<std::shared_ptr<WorkItemOld>> _witWorkItems;
    std::vector<std::shared_ptr<SkinProfileOld>> _sprSkinProfiles;
    std::optional<std::vector<IDToColorProfileOld>> SkinColorProfiles = std::vector<IDToColorProfileOld>{};

    // A new car record with the given id; parts the factories lack, or already held, are left
    // out with an error line each.
    std::shared_ptr<CarProfile> Export(int32_t carID) const;
};

// The root of an older save.
struct ProfileSaveOld {
    std::optional<std::string> _strActiveCarProfileID = "";
    std::optional<std::vector<std::shared_ptr<CarProfileOld>>> _crpCarProfile;
    int32_t CarriedCount = 0;
    int32_t _iEventCount = 0;
    DateTime CarriedDate;
    bool _bIsPlayerUsingTaxi = false;
    float _fPlayerMoney = 0;
    int32_t _iPlayerStarUnlockCount = 0;
    float _fPlayerReputation = 0;
    std::map<std::string, std::shared_ptr<UnlockableItemBaseDataOld>> _dicUnlockData;
    std::vector<std::shared_ptr<WorkItemOld>> _witWorkItems;
    std::vector<std::shared_ptr<WorkReceiptOld>> _wrtWorkReceipts;
    std::shared_ptr<LevelSaveManagerOld> _lslLevelSaveManger;
    float _fMusicVolume = 0, _fEffectsVolume = 0, _fUIVolume = 0;
    std::shared_ptr<LastRacePrizeInfoOld> LastRacePrizeInformation = std::make_shared<LastRacePrizeInfoOld>();
    int32_t DrivingCameraIndex = 0;
    float DrivingControlSize = 0.5f;
    bool EnableThreeDTouch = false;
    float ThreeDTouchSensitivity = 0;
    SteerControlMethod carControlSteerControlMethod = SteerControlMethod::Analogue;
    AccelControlMethod carControlAccelControlMethod = AccelControlMethod::Analogue;
    float carControlSteerAssist = 0, carControlDriftAssist = 0, carControlGyroSensitivity = 0;
    int32_t FreestyleTabSelectedRaceSelect = 1, FreestyleTabSelectedIntro = 1, FreestyleTabSelectedSummary = 1;
    int32_t ChallengeTabSelectedRaceSelect = 1, ChallengeTabSelectedIntro = 1, ChallengeTabSelectedSummary = 1;
    std::shared_ptr<FreestyleStatTrackerOld> _fstFreestyleStatsTracker;
    std::shared_ptr<VoucherManagerOld> Vouchers = std::make_shared<VoucherManagerOld>();
    bool _bFirstRace = true, _bFirstTimeInGarage = true;
    std::optional<std::string> LastGameVersion;
    bool ReputationDoubler = false, CreditDoubler = false;

    // Run once after reading: unless the save was written by the running version, every rim
    // name is normalised to "<name>_<two or more digits>" ("Alloy_7" -> "Alloy_07", a second
    // piece that is not a number -> 41); then the running version is recorded.
    void FixUp();
    // The current profile record. Throws LegacyExportError when the save cannot be converted
    // whole (see the .cpp); the factories, the level factory and the catalogue tracker name the
    // ids, so they must be loaded.
    std::shared_ptr<ProfileSave> Export() const;

    // The rim-name rule of the fix-up; a name without "_" is kept as it is.
    static std::string NormaliseAlloyName(const std::string& name);
};

} // namespace Quarnel::LegacySaveSystem
