/*
 * Creates, updates and compares the player's save record, one of which is the live one for each
 * engine. The economy methods check an amount before storing it and return false with the balance
 * unchanged when they refuse it. The race-result methods record level statistics and pay out
 * through those same methods. Cars sit in a list whose first entry serves as the taxi and as the
 * fallback active car, and they are looked up by UniqueID, not by position. Level data and
 * freestyle statistics are created on first use.
 */
#include "profile/ProfileSave.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"
#include "profile/CarProfile.h"
#include "profile/ProfileServices.h"
#include "profile/RecordEquality.h"
#include "profile/WorkItem.h"
#include "profile/WorkManager.h"
#include "profile/WorkReceipt.h"

using Platform::Log;

namespace {

constexpr const char* kTag = "[Profile save] ";

void Error(const std::string& text) { Log::Error(kTag + text); }

struct LiveProfile {
    std::shared_ptr<ProfileSave> record;
};

// PerEngine holds the slot, so each engine has its own live record; it is empty until SetLive
// stores one.
std::shared_ptr<ProfileSave>& LiveRef() { return Platform::PerEngine<LiveProfile>().record; }

// The shortest text that reads back as the same float.
std::string FloatText(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    // 1500.0f gives "1500".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const ProfileHooks& Hooks() { return ProfileServices::Hooks(); }

} // namespace

// ---- PortInfo and internals ----

void PortInfo::SetPortProgress(PortProgress type) {
    // Progress only moves forward: a value equal to or below the current one, compared as
    // integers, is ignored, so a late report of an earlier stage can't undo a later one.
    if (static_cast<int32_t>(type) > static_cast<int32_t>(CurrentPortProgress)) CurrentPortProgress = type;
}

bool operator==(const ProfileSaveInternal& a, const ProfileSaveInternal& b) {
    return a.ActiveCarProfileID == b.ActiveCarProfileID && a.PlayerMoney == b.PlayerMoney &&
           a.PlayerStarUnlockCount == b.PlayerStarUnlockCount && a.PlayerReputation == b.PlayerReputation &&
           SameRecord(a.LevelSaveManger, b.LevelSaveManger) &&
           SameRecord(a.FreestyleStatsTracker, b.FreestyleStatsTracker) && SameRecord(a.PortInfo, b.PortInfo) &&
           a.Mechanic == b.Mechanic && a.PlayerRewardPoints == b.PlayerRewardPoints &&
           a.CarriedCodes == b.CarriedCodes && a.LastSeenFeatureVersion == b.LastSeenFeatureVersion;
}

// ---- Live record ----

const std::shared_ptr<ProfileSave>& ProfileSave::Live() { return LiveRef(); }
void ProfileSave::SetLive(std::shared_ptr<ProfileSave> profile) { LiveRef() = std::move(profile); }

// ---- Creation ----

std::shared_ptr<ProfileSave> ProfileSave::CreateDefault() {
    auto profile = std::make_shared<ProfileSave>();
    SetDefaultValues(*profile);
    return profile;
}

// Serves a new record and, through ResetSave, one already in use. Money and reputation are written
// straight into Internals, so neither OnMoneyChange nor the level-up hook fires for them.
void ProfileSave::SetDefaultValues(ProfileSave& target) {
    target.Internals->PlayerMoney = 1500.0f;
    target.Internals->PlayerReputation = 0.0f;
    // The list must be empty before the two cars are added: ids start from the list size, so the
    // taxi gets 0 and the default car gets 1, the id made active below.
    target._crpCarProfile.clear();
    target.AddCarToPlayer(CarProfile::CreateTaxi());
    target.AddCarToPlayer(CarProfile::CreateDefault());
    target.SetActiveCarID(1);
    target.EnableThreeDTouch = false;
    target._fEffectsVolume = 0.8333f;
    target._fUIVolume = 0.8333f;
    target.DrivingControlSize = 0.5f;
    target.ThreeDTouchSensitivity = 0.0f;
    target.carControlSteerControlMethod = SteerControlMethod::Digital;
    target.carControlAccelControlMethod = AccelControlMethod::Digital;
    target.carControlSteerAssist = 0.85f;
    target.carControlDriftAssist = 1.0f;
    target.carControlGyroSensitivity = 4.0f;
    target._fMusicVolume = 0.8333f;
    target.Vouchers = std::make_shared<VoucherManager>();
    target.LastRacePrizeInformation = std::make_shared<LastRacePrizeInfo>();
    target.LastRacePrizeInformation->ResetRacesTillNextPrize();
    target.LastGameVersion = ProfileServices::ApplicationVersion();
    target.PlayerPlates = std::make_shared<PlayerPlateStorage>();
    target.PlayerPlates->OnLoad();
}

void ProfileSave::ResetSave() {
    if (Hooks().analyticsEvent) Hooks().analyticsEvent("ResetSave");
    SetDefaultValues(*this);
}

std::shared_ptr<ProfileSave> ProfileSave::Clone() {
    for (auto& car : _crpCarProfile)
        if (car) car = car->Clone();
    return std::make_shared<ProfileSave>(*this);
}

// An absent, empty or different version is replaced by the running one. The grant step runs for
// each car on every call, whether or not the version changed.
void ProfileSave::OnDeserialized() {
    const std::string running = ProfileServices::ApplicationVersion();
    if (!LastGameVersion || LastGameVersion->empty() || *LastGameVersion != running) LastGameVersion = running;
    for (auto& car : _crpCarProfile)
        if (car) car->GrantAllZeroCostZeroRepAndEquippedProfiles();
}

std::string ProfileSave::ToString() const {
    auto taxi = _cprTaxiProfile();
    return "Taxi ID: " + (taxi ? std::to_string(taxi->UniqueID) : std::string("none")) + "\nCash: " +
           FloatText(Internals->PlayerMoney) + "\nRep: " + FloatText(Internals->PlayerReputation);
}

// ---- Cars ----

std::shared_ptr<CarProfile> ProfileSave::GetCar(int32_t carID) const {
    // A negative id stands for the active car. Unlike ActiveCarProfile, an unknown id gives null
    // here, with no fallback to the first car.
    if (carID < 0) carID = Internals->ActiveCarProfileID;
    return GetCarProfileWithID(carID);
}

std::shared_ptr<CarProfile> ProfileSave::GetCarProfileWithID(int32_t id) const {
    for (auto& car : _crpCarProfile)
        if (car && car->UniqueID == id) return car;
    return nullptr;
}

std::shared_ptr<CarProfile> ProfileSave::GetCarProfileWithPlate(int32_t plateId) const {
    for (auto& car : _crpCarProfile)
        if (car && car->CustomPlateID == plateId) return car;
    return nullptr;
}

std::shared_ptr<CarProfile> ProfileSave::GetCarByType(std::string_view strCarType) const {
    for (auto& car : _crpCarProfile)
        if (car && car->_strCarChassisName() == strCarType) return car;
    return nullptr;
}

// Falls back to the first list entry when the stored id matches no car, for instance after the
// active car was removed. An empty list gives null, so callers must check. Both flags are ignored.
std::shared_ptr<CarProfile> ProfileSave::ActiveCarProfile(bool, bool) const {
    if (auto car = GetCarProfileWithID(Internals->ActiveCarProfileID)) return car;
    if (_crpCarProfile.empty()) {
        Error("car list is null unable to return default active car");
        Error("Fallback car is not set up");
        return nullptr;
    }
    return _crpCarProfile.front();
}

void ProfileSave::SetActiveCarID(int32_t carID) {
    Internals->ActiveCarProfileID = carID;
    const auto& catalogue = ProfileServices::Catalogue();
    if (auto car = ActiveCarProfile(); car && catalogue.HasTracker()) {
        if (auto name = catalogue.CarNameForChassisId(car->TargetCarFactoryID)) {
            Log::Info(std::string(kTag) + *name + " - " + car->_strGivenCarName.value_or(""));
            // The catalogue's name replaces a given name that differs and also fills in a missing
            // one, since an empty optional compares unequal to a string.
            if (car->_strGivenCarName != *name) car->_strGivenCarName = *name;
        }
    }
    ProfileSaveEvents::OnActiveCarChange(GetCar(-1));
}

std::shared_ptr<CarProfile> ProfileSave::_cprTaxiProfile() const {
    return _crpCarProfile.empty() ? nullptr : _crpCarProfile.front();
}

bool ProfileSave::AddCarToPlayer(std::shared_ptr<CarProfile> car) {
    if (!car) {
        Error("null car profile passed to be saved");
        return false;
    }
    // The id is the list position; after a removal that id may be taken, so take the next free.
    int32_t id = static_cast<int32_t>(_crpCarProfile.size());
    while (GetCarProfileWithID(id)) ++id;
    // With ids 0, 1 and 2, removing car 1 leaves a size of 2; id 2 is taken, so the new car gets
    // 3. An id the car carried before is overwritten.
    car->UniqueID = id;
    _crpCarProfile.push_back(std::move(car));
    OnCarCountChange->Raise();
    return true;
}

bool ProfileSave::RemoveCarFromPlayer(const std::shared_ptr<CarProfile>& target) {
    if (!target) {
        Error("Tried to remove null car profile from the player save");
        return false;
    }
    // The match is by pointer, so a clone of an owned car is not found even if its fields are
    // equal. The remaining cars keep their ids.
    auto it = std::find(_crpCarProfile.begin(), _crpCarProfile.end(), target);
    if (it == _crpCarProfile.end()) return false;
    _crpCarProfile.erase(it);
    return true;
}

bool ProfileSave::HasDrivableCar() const {
    return std::any_of(_crpCarProfile.begin(), _crpCarProfile.end(),
                       [](const auto& car) { return car && car->IsAvailableForUse(); });
}

// ---- Economy ----

bool ProfileSave::SetPlayerMoney(float value) {
    // The sign check below can't catch this case, since NaN < 0 is false and a NaN would pass it.
    if (!std::isfinite(value)) {
        Error("money was not a finite number, can't save");
        return false;
    }
    if (value < 0.0f) {
        Error("money can't go below zero, refused");
        return false;
    }
    // Raised before the store, with the old and new amounts, so a listener that reads PlayerMoney
    // during the event still sees the old balance.
    OnMoneyChange->Raise(Internals->PlayerMoney, value);
    Internals->PlayerMoney = value;
    return true;
}

bool ProfileSave::AddMoney(float amount) {
    if (std::isnan(amount)) {
        Error("money was nan, can't save");
        return false;
    }
    const float old = Internals->PlayerMoney;
    const float result = old + amount;
    // Two finite amounts can still add up to infinity, so the sum is tested as well as the amount.
    if (!std::isfinite(amount) || !std::isfinite(result)) {
        Error("money was not a finite number, can't save");
        return false;
    }
    // Only a deduction can be refused here. With 1500, adding -2000 would give -500 and is
    // refused, leaving 1500; a balance already at -200 can still receive 50.
    if (amount < 0.0f && result < 0.0f) {
        Error("money can't go below zero, refused");
        return false;
    }
    OnMoneyChange->Raise(old, result);
    Internals->PlayerMoney = result;
    return true;
}

bool ProfileSave::CanAfford(float money, float rewardPoints) const {
    if (!std::isfinite(money) || !std::isfinite(rewardPoints)) return false;
    // A price of zero or less passes whatever the balance is; otherwise the balance must cover it,
    // equality included. Both currencies must pass: with 1500 money and 10 points, a price of 1500
    // and 11 fails.
    return (money <= 0.0f || money <= Internals->PlayerMoney) &&
           (rewardPoints <= 0.0f || rewardPoints <= Internals->PlayerRewardPoints);
}

bool ProfileSave::SetPlayerRewardPoints(float value) {
    if (!std::isfinite(value)) {
        Error("reward points were not a finite number, can't save");
        return false;
    }
    if (value < 0.0f) {
        Error("reward points can't go below zero, refused");
        return false;
    }
    OnRewardPointsChange->Raise(Internals->PlayerRewardPoints, value);
    Internals->PlayerRewardPoints = value;
    return true;
}

bool ProfileSave::AddRewardPoints(float amount) {
    const float old = Internals->PlayerRewardPoints;
    const float result = old + amount;
    if (!std::isfinite(amount) || !std::isfinite(result)) {
        Log::Warning(std::string(kTag) + "reward points were not a finite number, ignored");
        return false;
    }
    if (amount < 0.0f && result < 0.0f) {
        Error("reward points can't go below zero, refused");
        return false;
    }
    OnRewardPointsChange->Raise(old, result);
    Internals->PlayerRewardPoints = result;
    return true;
}

bool ProfileSave::SetPlayerRep(float value) {
    if (!std::isfinite(value)) {
        Error("reputation was not a finite number, can't save");
        return false;
    }
    const auto& levelOf = Hooks().repLevelFromRep;
    // The old level must be worked out before the new value is stored. Without the hook, or when
    // it returns nothing for either value, no level change can be told and the analytics call is
    // skipped.
    const std::optional<int> oldLevel = levelOf ? levelOf(Internals->PlayerReputation) : std::nullopt;
    Internals->PlayerReputation = value;
    const std::optional<int> newLevel = levelOf ? levelOf(value) : std::nullopt;
    if (oldLevel && newLevel && *oldLevel != *newLevel && Hooks().analyticsLevelUp) Hooks().analyticsLevelUp();
    return true;
}

bool ProfileSave::AddPlayerRep(float amount, bool bAddToActiveCar) {
    if (!std::isfinite(amount)) {
        Error("reputation was not a finite number, can't save");
        return false;
    }
    // SetPlayerRep also catches a sum that overflows to infinity, in which case the car gets
    // nothing either.
    if (!SetPlayerRep(Internals->PlayerReputation + amount)) return false;
    if (bAddToActiveCar) AddCarRep(amount);
    return true;
}

bool ProfileSave::AddCarRep(float amount) {
    if (!std::isfinite(amount)) {
        Error("car reputation was not a finite number, can't save");
        return false;
    }
    auto car = ActiveCarProfile();
    if (!car || car->IsTaxi()) return false;
    car->AddRepToCar(amount);
    return true;
}

bool ProfileSave::Mechanic() {
    // The unlock comes at level 50 and is kept in Internals, so a later drop in reputation doesn't
    // take it back. At 49, or when the level is unknown, the answer is false and is worked out
    // again on the next call.
    if (Internals->Mechanic) return true;
    const auto& levelOf = Hooks().repLevelFromRep;
    const auto level = levelOf ? levelOf(Internals->PlayerReputation) : std::nullopt;
    if (level && *level >= 50) {
        Internals->Mechanic = true;
        return true;
    }
    return false;
}

void ProfileSave::SetMechanic(bool) { Internals->Mechanic = true; }

bool ProfileSave::AddStarToChallenge(std::string_view level, int32_t index, bool create) {
    auto entry = LevelManager().GetLevelSave(level, create);
    if (!entry) return false;
    auto stars = entry->GetSaveDataItem<LevelStarUnlockSave>(create);
    if (!stars) return false;
    const bool added = stars->AddStar(index);
    // The total rises only when AddStar returns true, which keeps it in step with the stars that
    // were really added.
    if (added) ++Internals->PlayerStarUnlockCount;
    return added;
}

bool ProfileSave::AddStarToChallenge(std::string_view level, bool create) {
    return AddStarToChallenge(level, LevelStarUnlockSave::kAnyStar, create);
}

// ---- Race results ----

namespace {

std::string LevelBeingPlayed() {
    const auto& hook = ProfileServices::Hooks().levelToLoad;
    return hook ? hook() : std::string();
}

bool InTournament() {
    const auto& hook = ProfileServices::Hooks().tournamentInGame;
    return hook && hook();
}

} // namespace

void ProfileSave::OnFreestyleFinish(float money, float rep, float score, float winPercent) {
    ++_iEventCount;
    const std::string level = LevelBeingPlayed();
    Log::Info(std::string(kTag) + "GetLastLevelName(): " + level);
    auto entry = LevelManager().GetLevelSave(level, true);
    if (!entry) return;
    auto stats = entry->GetSaveDataItem<LevelGeneralStatistics>(true);
    stats->IncrementPlayCount();
    stats->ReportScore(score);
    stats->ReportMoneyAndRep(money, rep);
    GetFreestyleStatsTracker().AddFreestyleResult(winPercent, score);
    // In a tournament the money is recorded in the level statistics above but not added to the
    // balance; reputation is added in both cases.
    if (!InTournament()) AddMoney(money);
    AddPlayerRep(rep, true);
}

void ProfileSave::OnChallengeModeComplete(float money, float rep, float score, float time, int targetsBroken,
                                          bool didFinish) {
    ++_iEventCount;
    const std::string level = LevelBeingPlayed();
    Log::Info(std::string(kTag) + "GetLastLevelName(): " + level);
    auto entry = LevelManager().GetLevelSave(level, true);
    if (!entry) return;
    auto stats = entry->GetSaveDataItem<LevelGeneralTimingStatistics>(true);
    stats->IncrementPlayCount();
    stats->ReportMoneyAndRep(money, rep);
    // An unfinished run still counts as a play, but its time and score are not reported. Stars
    // don't depend on finishing: 2 broken targets try stars 0 and 1, while 5 is cut to 3 and tries
    // 0, 1 and 2.
    if (didFinish) {
        stats->ReportTime(time);
        stats->ReportScore(score);
    }
    // Only three stars exist; a larger count cannot add more.
    for (int i = 0; i < std::min(targetsBroken, 3); ++i) AddStarToChallenge(level, i, true);
    if (!InTournament()) AddMoney(money);
    AddPlayerRep(rep, true);
}

void ProfileSave::OnMultiplayerFinish(float money, float rep, float score) {
    ++_iEventCount;
    // Paid before the level lookup, so a missing entry costs only the statistics. No tournament
    // check applies here, and the level is named by the active scene, not by the level hook the
    // other two modes use.
    AddMoney(money);
    AddPlayerRep(rep, true);
    const auto& sceneHook = Hooks().activeSceneName;
    auto entry = LevelManager().GetLevelSave(sceneHook ? sceneHook() : std::string(), true);
    if (!entry) return;
    auto stats = entry->GetSaveDataItem<LevelGeneralStatistics>(true);
    stats->IncrementPlayCount();
    stats->ReportScore(score);
    stats->ReportMoneyAndRep(money, rep);
}

// ---- Work ----

bool ProfileSave::AddWorkItemToPlayer(std::shared_ptr<WorkItem> item) {
    if (!item) {
        Error("work item is null unable to add it io the player");
        return false;
    }
    _witWorkItems.push_back(std::move(item));
    WorkManager::MarkWorkChanged();
    return true;
}

bool ProfileSave::RemoveWorkItem(const std::shared_ptr<WorkItem>& item) {
    if (!item) {
        Error("Passed null work item target");
        return false;
    }
    // An item can sit in a car's list or in the player's own. Cars are searched first, and the car
    // that holds the item removes it and supplies the result; the player's list is tried only if
    // no car has it. Items are matched by pointer.
    for (auto& car : _crpCarProfile)
        if (car && std::find(car->_witWorkItems.begin(), car->_witWorkItems.end(), item) != car->_witWorkItems.end())
            return car->RemoveWorkItem(item);
    auto it = std::find(_witWorkItems.begin(), _witWorkItems.end(), item);
    if (it == _witWorkItems.end()) return false;
    _witWorkItems.erase(it);
    WorkManager::MarkWorkChanged();
    return true;
}

// ---- Level data ----

LevelSaveManager& ProfileSave::LevelManager() {
    // Created on first use, so a record without level data still works. Internals itself must not
    // be null.
    if (!Internals->LevelSaveManger) Internals->LevelSaveManger = std::make_shared<LevelSaveManager>();
    return *Internals->LevelSaveManger;
}

FreestyleStatTracker& ProfileSave::GetFreestyleStatsTracker() {
    if (!Internals->FreestyleStatsTracker) Internals->FreestyleStatsTracker = std::make_shared<FreestyleStatTracker>();
    return *Internals->FreestyleStatsTracker;
}

void ProfileSave::SetAllLevelSubmissionFlags(bool requiresSubmission) {
    // Acts on the live record and does nothing when none is set. Passing false to GetSaveDataItem
    // below asks for existing statistics only, so none are created just to be flagged.
    const auto& live = Live();
    if (!live) return;
    for (auto& [id, entry] : live->LevelManager().LevelSaveEntries) {
        if (!entry) continue;
        if (auto timing = entry->GetSaveDataItem<LevelGeneralTimingStatistics>(false))
            timing->requiresSubmission = requiresSubmission;
        if (auto general = entry->GetSaveDataItem<LevelGeneralStatistics>(false))
            general->requiresSubmission = requiresSubmission;
    }
}

// A coarse comparison of four values, with a tolerance for reputation and money. Cars are compared
// by count only, so saves with two different cars each can match here and still be unequal under
// operator==. The four results are computed before returning, so the log shows each one even after
// a mismatch.
bool ProfileSave::isSameAs(const ProfileSave& other) const {
    auto yes = [](bool value) { return value ? "True" : "False"; };
    Log::Info(std::string(kTag) + "Comparing saves...");
    const bool carried = CarriedCount == other.CarriedCount;
    Log::Info(std::string(kTag) + "Same carried count? " + yes(carried));
    const bool rep = Platform::Approximately(Internals->PlayerReputation, other.Internals->PlayerReputation);
    Log::Info(std::string(kTag) + "Same rep? " + yes(rep));
    const bool cars = _crpCarProfile.size() == other._crpCarProfile.size();
    Log::Info(std::string(kTag) + "Same car count? " + yes(cars));
    const bool money = Platform::Approximately(Internals->PlayerMoney, other.Internals->PlayerMoney);
    Log::Info(std::string(kTag) + "Same money? " + yes(money));
    return carried && rep && cars && money;
}

// Floats are compared exactly, so a difference that isSameAs tolerates makes the records unequal.
// A new stored member has to be added to this chain; otherwise two records that differ only in it
// compare equal.
bool operator==(const ProfileSave& a, const ProfileSave& b) {
    return SameRecords(a._crpCarProfile, b._crpCarProfile) && a._bIsPlayerUsingTaxi == b._bIsPlayerUsingTaxi &&
           a._unlockedUnlocks == b._unlockedUnlocks && a._newUnlocks == b._newUnlocks &&
           a._hasUnlockBeenDisplayed == b._hasUnlockBeenDisplayed && SameRecords(a._witWorkItems, b._witWorkItems) &&
           SameRecords(a._wrtWorkReceipts, b._wrtWorkReceipts) &&
           SameRecord(a.LastRacePrizeInformation, b.LastRacePrizeInformation) &&
           a.DrivingCameraIndex == b.DrivingCameraIndex && a.DrivingControlSize == b.DrivingControlSize &&
           a.EnableThreeDTouch == b.EnableThreeDTouch && a.ThreeDTouchSensitivity == b.ThreeDTouchSensitivity &&
           a.carControlSteerControlMethod == b.carControlSteerControlMethod &&
           a.carControlAccelControlMethod == b.carControlAccelControlMethod &&
           a.carControlSteerAssist == b.carControlSteerAssist && a.carControlDriftAssist == b.carControlDriftAssist &&
           a.carControlGyroSensitivity == b.carControlGyroSensitivity && a._fMusicVolume == b._fMusicVolume &&
           a._fEffectsVolume == b._fEffectsVolume && a._fUIVolume == b._fUIVolume &&
           a.FreestyleTabSelectedRaceSelect == b.FreestyleTabSelectedRaceSelect &&
           a.FreestyleTabSelectedIntro == b.FreestyleTabSelectedIntro &&
           a.FreestyleTabSelectedSummary == b.FreestyleTabSelectedSummary &&
           a.ChallengeTabSelectedRaceSelect == b.ChallengeTabSelectedRaceSelect &&
           a.ChallengeTabSelectedIntro == b.ChallengeTabSelectedIntro &&
           a.ChallengeTabSelectedSummary == b.ChallengeTabSelectedSummary && a._bFirstRace == b._bFirstRace &&
           a._bFirstTimeInGarage == b._bFirstTimeInGarage && a._iEventCount == b._iEventCount &&
           a.ReputationDoubler == b.ReputationDoubler && a.CreditDoubler == b.CreditDoubler &&
           a.CarriedCount == b.CarriedCount && a.CarriedDate == b.CarriedDate && a.LastGameVersion == b.LastGameVersion &&
           SameRecord(a.Vouchers, b.Vouchers) && SameRecord(a.Internals, b.Internals) &&
           a.HasShownManualTransmissionHelp == b.HasShownManualTransmissionHelp &&
           SameRecord(a.LastRewardPointsInfo, b.LastRewardPointsInfo) &&
           a.HasReceivedFreeRewardPoints == b.HasReceivedFreeRewardPoints &&
           a.seenRealLifeEventList == b.seenRealLifeEventList && SameRecord(a.PlayerPlates, b.PlayerPlates);
}

// The car can be null, because SetActiveCarID passes on whatever GetCar finds for the new id, so
// listeners must check it.
void ProfileSaveEvents::OnActiveCarChange(const std::shared_ptr<CarProfile>& car) {
    if (!_evtOnActiveCarChange->Empty()) _evtOnActiveCarChange->Raise(car);
}
