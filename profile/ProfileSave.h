#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "platform/engine/PerEngineStatic.h"
#include "profile/FreestyleStatTracker.h"
#include "profile/LevelSaveManager.h"
#include "profile/PlayerPlateStorage.h"
#include "profile/ProfileEvent.h"
#include "profile/RacePrizeInfo.h"
#include "profile/Voucher.h"

class CarProfile;
class WorkItem;
class WorkReceipt;

enum class SteerControlMethod : int32_t { Analogue = 0, Digital = 1, Gyro = 2, ThreeDTouch = 3 };
enum class AccelControlMethod : int32_t { Analogue = 0, Digital = 1, ThreeDTouch = 2 };

// How far older saves have been brought into this record; never goes down.
class PortInfo {
public:
    enum class PortProgress : int32_t { None = 0, Local = 1, Cloud = 2 };

    PortProgress CurrentPortProgress = PortProgress::None;

    void SetPortProgress(PortProgress type);

    friend bool operator==(const PortInfo&, const PortInfo&) = default;
};

// The core economy values of the profile.
class ProfileSaveInternal {
public:
    int32_t ActiveCarProfileID = 0;
    float PlayerMoney = 0.0f;
    int32_t PlayerStarUnlockCount = 0;
    float PlayerReputation = 0.0f;
    std::shared_ptr<LevelSaveManager> LevelSaveManger;            // made on first access
    std::shared_ptr<::FreestyleStatTracker> FreestyleStatsTracker; // made on first access
    std::shared_ptr<::PortInfo> PortInfo = std::make_shared<::PortInfo>();
    bool Mechanic = false;
    float PlayerRewardPoints = 0.0f;
    std::vector<std::string> CarriedCodes;
    std::string LastSeenFeatureVersion;

    friend bool operator==(const ProfileSaveInternal& a, const ProfileSaveInternal& b);
};

// The whole of the player's progress. One instance is live (ProfileSave::Live()).
class ProfileSave {
public:
    std::vector<std::shared_ptr<CarProfile>> _crpCarProfile; // the first is the taxi
    bool _bIsPlayerUsingTaxi = false;
    std::set<int32_t> _unlockedUnlocks;
    std::set<int32_t> _newUnlocks;
    std::set<int32_t> _hasUnlockBeenDisplayed;
    std::vector<std::shared_ptr<WorkItem>> _witWorkItems;
    std::vector<std::shared_ptr<WorkReceipt>> _wrtWorkReceipts;
    std::shared_ptr<LastRacePrizeInfo> LastRacePrizeInformation = std::make_shared<LastRacePrizeInfo>();
    int32_t DrivingCameraIndex = 0;
    float DrivingControlSize = 0.5f;
    bool EnableThreeDTouch = false;
    float ThreeDTouchSensitivity = 0.0f;
    SteerControlMethod carControlSteerControlMethod = SteerControlMethod::Analogue;
    AccelControlMethod carControlAccelControlMethod = AccelControlMethod::Analogue;
    float carControlSteerAssist = 0.0f;
    float carControlDriftAssist = 0.0f;
    float carControlGyroSensitivity = 0.0f;
    float _fMusicVolume = 0.0f;
    float _fEffectsVolume = 0.0f;
    float _fUIVolume = 0.0f;
    int32_t FreestyleTabSelectedRaceSelect = 1;
    int32_t FreestyleTabSelectedIntro = 1;
    int32_t FreestyleTabSelectedSummary = 1;
    int32_t ChallengeTabSelectedRaceSelect = 1;
    int32_t ChallengeTabSelectedIntro = 1;
    int32_t ChallengeTabSelectedSummary = 1;
    bool _bFirstRace = true;
    bool _bFirstTimeInGarage = true;
    int32_t _iEventCount = 0;
    bool ReputationDoubler = false;
    bool CreditDoubler = false;
    int32_t CarriedCount = 0;
    DateTime CarriedDate;
    std::optional<std::string> LastGameVersion;
    std::shared_ptr<VoucherManager> Vouchers = std::make_shared<VoucherManager>();
    std::shared_ptr<ProfileSaveInternal> Internals = std::make_shared<ProfileSaveInternal>();
    bool HasShownManualTransmissionHelp = false;
    std::shared_ptr<::LastRewardPointsInfo> LastRewardPointsInfo = std::make_shared<::LastRewardPointsInfo>();
    bool HasReceivedFreeRewardPoints = false;
    std::vector<std::string> seenRealLifeEventList;
    std::shared_ptr<PlayerPlateStorage> PlayerPlates = std::make_shared<PlayerPlateStorage>();

    // Raised before the stored value changes, with (old, new); each engine's listeners hear its own
    // client's profile.
    static inline PerEngineStatic<struct ProfileMoneyChangeTag, ProfileEvent<float, float>> OnMoneyChange;
    static inline PerEngineStatic<struct ProfileRewardPointsChangeTag, ProfileEvent<float, float>>
        OnRewardPointsChange;
    static inline PerEngineStatic<struct ProfileCarCountChangeTag, ProfileEvent<>> OnCarCountChange;
    // Listeners only; raised by nobody here.
    static inline PerEngineStatic<struct ProfileRepChangeTag, ProfileEvent<>> OnRepChange;

    // The live record (the save system's data) of the current engine; none until one is set.
    static const std::shared_ptr<ProfileSave>& Live();
    static void SetLive(std::shared_ptr<ProfileSave> profile);

    // Creation.
    static std::shared_ptr<ProfileSave> CreateDefault();
    static void SetDefaultValues(ProfileSave& targetSave);
    void ResetSave();
    // Cars are replaced (in this record too) by fresh copies shared by both; other sub-records
    // are shared, plain values copied.
    std::shared_ptr<ProfileSave> Clone();
    void OnDeserialized();
    std::string ToString() const;

    // Cars.
    std::shared_ptr<CarProfile> GetCar(int32_t carID) const;
    std::shared_ptr<CarProfile> GetCarProfileWithID(int32_t id) const;
    std::shared_ptr<CarProfile> GetCarProfileWithPlate(int32_t plateId) const;
    std::shared_ptr<CarProfile> GetCarByType(std::string_view strCarType) const;
    std::shared_ptr<CarProfile> ActiveCarProfile(bool bIncludeWorkedOnCars = false, bool bLockIntoTaxiMode = false) const;
    int32_t GetActiveCarID() const { return Internals->ActiveCarProfileID; }
    void SetActiveCarID(int32_t carID);
    std::shared_ptr<CarProfile> _cprTaxiProfile() const;
    bool AddCarToPlayer(std::shared_ptr<CarProfile> cprNewCarProfile);
    bool RemoveCarFromPlayer(const std::shared_ptr<CarProfile>& cprTargetProfile);
    bool HasDrivableCar() const;
    int GetNumberOfPlayerCars() const { return static_cast<int>(_crpCarProfile.size()); }

    // Economy. Non-finite values are refused, as is anything that would leave money or reward
    // points below zero; each refusal is logged and returns false.
    float GetPlayerMoney() const { return Internals->PlayerMoney; }
    bool SetPlayerMoney(float value);
    bool AddMoney(float amount);
    bool CanAfford(float money, float rewardPoints) const;
    float GetPlayerRewardPoints() const { return Internals->PlayerRewardPoints; }
    bool SetPlayerRewardPoints(float value);
    bool AddRewardPoints(float amount);
    float GetPlayerRep() const { return Internals->PlayerReputation; }
    bool SetPlayerRep(float value);
    bool AddPlayerRep(float amount, bool bAddToActiveCar);
    bool AddCarRep(float amount);
    bool Mechanic();
    void SetMechanic(bool value);
    int32_t GetTotalUnlockedStars() const { return Internals->PlayerStarUnlockCount; }
    bool AddStarToChallenge(std::string_view strLevelName, int32_t iIndexToAddStarAt,
                            bool bCreateStarTrackerForLevelIfNoneExist);
    bool AddStarToChallenge(std::string_view strLevelName, bool bCreateStarTrackerForLevelIfNoneExist);

    // Race results; the caller saves afterwards.
    void OnFreestyleFinish(float fMoneyEarnt, float fRepEarnt, float fScore, float fWinPercent);
    void OnChallengeModeComplete(float fMoneyEarnt, float fRepEarnt, float fScore, float time, int targetsBroken,
                                 bool didFinish);
    void OnMultiplayerFinish(float fMoneyEarnt, float fRepEarnt, float fScore);

    // Work.
    bool AddWorkItemToPlayer(std::shared_ptr<WorkItem> witWorkItem);
    bool RemoveWorkItem(const std::shared_ptr<WorkItem>& witWorkItem);
    template <class T>
    std::vector<std::shared_ptr<T>> GetWorkItemsOfType() const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& item : _witWorkItems)
            if (auto typed = std::dynamic_pointer_cast<T>(item)) out.push_back(typed);
        return out;
    }

    // Level data.
    LevelSaveManager& LevelManager();
    ::FreestyleStatTracker& GetFreestyleStatsTracker();
    static void SetAllLevelSubmissionFlags(bool requiresSubmission);

    // The four-point comparison of the save choices.
    bool isSameAs(const ProfileSave& otherSave) const;

    // Deep comparison of every stored member.
    friend bool operator==(const ProfileSave& a, const ProfileSave& b);
};

// The active-car change event.
class ProfileSaveEvents {
public:
    static inline PerEngineStatic<struct ProfileActiveCarChangeTag,
                                            ProfileEvent<const std::shared_ptr<CarProfile>&>>
        _evtOnActiveCarChange;
    static void OnActiveCarChange(const std::shared_ptr<CarProfile>& car);
};
