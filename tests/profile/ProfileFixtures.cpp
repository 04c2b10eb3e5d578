/*
 * Builds the profile that the equality and JSON tests share. Small helpers make colours, UTC
 * dates, whole cars and the common part of a work item; the main function creates the cars first,
 * hangs work on them by index, then fills receipts, settings, vouchers, economy, level statistics
 * and plates. The values are chosen to expose mistakes: neighbouring fields differ, and nulls,
 * empty texts and extreme dates and ids appear on purpose. Other tests address records by position
 * and id, so moving or renumbering one here means changing them too.
 */
#include "ProfileFixtures.h"

#include "profile/PlayerProfile.h"
#include "profile/ProfileServices.h"

namespace {

using Type = ActionDescription::ActionType;

// Returns a new object on each call, so no two parts share a colour and changing one cannot affect
// another.
std::shared_ptr<ColorProfile> Colour(FinishType finish, float h, float s, float b, float a) {
    return std::make_shared<ColorProfile>(finish, HSBColor{h, s, b, a});
}

// Time parts left out mean midnight. The result of FromParts is dereferenced without a check, so
// the parts must form a real date.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return *DateTime::FromParts(year, month, day, hour, minute, second, ms, DateTimeKind::Utc);
}

// Derives the part ids from base, with the hundreds telling the kinds apart: base 20 gives skins
// 120 and 121, rims 220 and 221, tyres 320 and 321, engines 420 and 421. Each kind gets two parts,
// so the maps have more than one entry. Bases 10, 20, 30 and 70 keep the ids of different cars
// from meeting.
std::shared_ptr<CarProfile> MakeCar(int32_t id, int32_t base) {
    auto car = std::make_shared<CarProfile>();
    car->UniqueID = id;
    car->_strGivenCarName = "Car " + std::to_string(id);
    // Gives 125.5, 251 and 376.5 for cars 0 to 2, and 0 for the car being bought, whose id is -1.
    car->_fCarReputation = 125.5f * static_cast<float>(id + 1);
    car->TargetCarFactoryID = base;
    car->EquippedSkinFactoryID = base + 100;
    car->EquippedAlloyFactoryID = base + 200;
    car->EquippedTireFactoryID = base + 300;
    car->EquippedEngineFactoryID = base + 400;
    // The rear rim differs from the front one (base + 200), so mixing up the two fields would
    // show.
    car->EquippedRearAlloyFactoryID = base + 201;
    car->CustomPlateID = id;

    auto engine = std::make_shared<EngineProfile>();
    engine->TargetEngineFactoryID = base + 400;
    engine->_fUpgradeLevel = 0.75f;
    // The key is read back from the part itself, so key and TargetEngineFactoryID agree. The parts
    // below follow the same rule.
    car->EngineProfiles[engine->TargetEngineFactoryID] = engine;
    auto blown = std::make_shared<EngineProfile>();
    blown->TargetEngineFactoryID = base + 401;
    blown->_bIsEngineBlown = true;
    car->EngineProfiles[blown->TargetEngineFactoryID] = blown;

    auto tyre = std::make_shared<TireProfile>();
    tyre->TargetTireFactoryID = base + 300;
    tyre->_fTireWear = 0.42f;
    // Four different channel values, so swapped channels cannot go unnoticed.
    tyre->Internals->ColorProfile = Colour(FinishType::Chrome, 0.6f, 0.7f, 0.8f, 0.9f);
    car->TireProfiles[tyre->TargetTireFactoryID] = tyre;
    auto worn = std::make_shared<TireProfile>();
    worn->TargetTireFactoryID = base + 301;
    // Zero is set explicitly to keep a second tyre at the end of the scale, next to the 0.42 of
    // the first.
    worn->_fTireWear = 0.0f;
    car->TireProfiles[worn->TargetTireFactoryID] = worn;

    auto front = std::make_shared<AlloyProfile>();
    front->TargetAlloyFactoryID = base + 200;
    front->Internals->ColorProfile = Colour(FinishType::Matte, 0.1f, 0.2f, 1.0f, 1.0f);
    car->AlloyProfiles[front->TargetAlloyFactoryID] = front;
    auto rear = std::make_shared<AlloyProfile>();
    rear->TargetAlloyFactoryID = base + 201;
    car->AlloyProfiles[rear->TargetAlloyFactoryID] = rear;

    auto skin = std::make_shared<SkinProfile>();
    skin->TargetSkinFactoryID = base + 100;
    skin->burnValue = 0.3f;
    skin->Internals->ColorProfile = Colour(FinishType::Gloss, 0.0f, 0.0f, 0.25f, 0.5f);
    car->SkinProfiles[skin->TargetSkinFactoryID] = skin;
    auto stock = std::make_shared<SkinProfile>();
    stock->TargetSkinFactoryID = base + 101;
    car->SkinProfiles[stock->TargetSkinFactoryID] = stock;

    // No two numbers in the tune data are equal, so a reader or writer that confuses two of these
    // fields changes the result.
    auto tune = std::make_shared<CarProfileTuneData>();
    tune->SuspensionHeight = 0.1f;
    tune->SuspensionFeel = 0.2f;
    tune->Camber = 0.3f;
    tune->BrakeTorque = 0.4f;
    tune->RevLimiter = true;
    tune->DifLock = 0.6f;
    tune->FrontTyrePressure = 0.7f;
    tune->RearTyrePressure = 0.8f;
    tune->FrontWeightPercentage = 0.9f;
    tune->UpWeightPercentage = 0.15f;
    tune->GearRatio = 0.25f;
    tune->Tubbing = 0.35f;
    tune->ManualTransmission = true;
    car->TuneData = tune;
    return car;
}

// Fills the members shared by the work kinds; the caller then sets those of the concrete class.
// The action may be null, and start and end are taken as given, with no check of their order.
void FillBase(WorkItem& item, int32_t carID, WorkCategory category, std::shared_ptr<ActionDescription> action,
              std::string name, DateTime start, DateTime end) {
    item.CarID = carID;
    item._wkcWorkCatagory = category;
    item._adcWorkAction = std::move(action);
    item._strWorkItemName = std::move(name);
    item._bStopsCarUse = true;
    // True for cars 0 and 2, false for 1, 5 and -1, since -1 % 2 is -1 in C++. Both values
    // therefore occur in the fixture.
    item._bStopsAdditionalWork = carID % 2 == 0;
    item._dtmTimeOfStart = start;
    item._dtmTimeOfEnd = end;
    item._bCanBeExpedited = true;
    // Only the work on car 2 is hidden, so this flag too takes both values.
    item._bHideWorkItem = carID == 2;
    item._fMaxCostToExpedite = 250.0f;
    item._fWorkCost = 1000.0f;
    item._fWorkRewardPointsCost = 15.0f;
}

std::shared_ptr<ActionDescription> Action(Type type) { return std::make_shared<ActionDescription>(type); }

} // namespace

// Each call builds a complete, independent object graph, so a test may change its copy freely. The
// cars come first because the steps after them reach into the car list by index, where position
// equals UniqueID.
std::shared_ptr<ProfileSave> MakeFullyPopulatedProfile() {
    auto p = std::make_shared<ProfileSave>();

    // Cars and their work.
    for (int32_t id = 0; id < 3; ++id) p->_crpCarProfile.push_back(MakeCar(id, 10 * (id + 1)));
    // Null here, while the other cars have a text, so both states of the optional name are
    // covered.
    p->_crpCarProfile[1]->_strGivenCarName.reset(); // a car without a given name
    p->_crpCarProfile[2]->TuneData.reset();         // and one without tune data

    auto tyreWork = std::make_shared<TireWorkItem>();
    // The action names car 1, the same car that receives the work, and uses the class that adds a
    // car id to the plain action.
    FillBase(*tyreWork, 1, WorkCategory::TIRE, std::make_shared<CarItemActionDescription>(Type::BUY, 1), "02_Sport",
             At(2024, 3, 1, 12), At(2024, 3, 1, 13, 30));
    tyreWork->_tprTireProfile = std::make_shared<TireProfile>();
    // Tyre 302 is not among the tyres car 1 already owns (320 and 321), so the tyre in the work
    // item stands apart from them.
    tyreWork->_tprTireProfile->TargetTireFactoryID = 302;
    tyreWork->PreviousProfile = Colour(FinishType::Gloss, 0.5f, 0.5f, 0.5f, 1.0f);
    tyreWork->SelectedProfile = Colour(FinishType::Matte, 0.25f, 1.0f, 1.0f, 1.0f);
    p->_crpCarProfile[1]->_witWorkItems.push_back(tyreWork);

    auto skinWork = std::make_shared<SkinPurchaseWorkItem>();
    // The end carries seconds and 250 milliseconds, so a date text cut to whole minutes or seconds
    // would not read back equal.
    FillBase(*skinWork, 2, WorkCategory::SKIN, Action(Type::REPAINT), "03_Hatch_Flame", At(2024, 3, 1, 12, 0, 5),
             At(2024, 3, 1, 12, 10, 5, 250));
    skinWork->_strSkinName = "03_Hatch_Flame";
    skinWork->SelectedProfile = Colour(FinishType::Chrome, 0.9f, 0.1f, 0.9f, 1.0f);
    p->_crpCarProfile[2]->_witWorkItems.push_back(skinWork);

    auto engineWork = std::make_shared<EnginePurchaseWorkItem>();
    // AddTicks gives a start just after midnight that At() cannot express, as its finest part is a
    // millisecond. The result is dereferenced unchecked, like that of FromParts.
    FillBase(*engineWork, 2, WorkCategory::ENGINE, Action(Type::UPGRADE), "03_Hatch_Turbo",
             *At(2024, 3, 1).AddTicks(1), At(2024, 3, 2));
    engineWork->_strEngineName = "03_Hatch_Turbo";
    engineWork->_fEngineUpgradeLevel = 0.5f;
    p->_crpCarProfile[2]->_witWorkItems.push_back(engineWork);

    auto alloyWork = std::make_shared<AlloyPurchaseWorkItem>();
    // The one work item with no action at all, paired with the earliest and latest dates, so null
    // and both ends of the date range go through comparison and JSON.
    FillBase(*alloyWork, 0, WorkCategory::ALLOY, nullptr, "Alloy_07", DateTime::MinValue(), DateTime::MaxValue());
    alloyWork->_strAlloyMeshName = "Alloy_07";
    alloyWork->PreviousProfile = Colour(FinishType::Matte, 0.0f, 0.0f, 1.0f, 1.0f);
    // Both sides are set so that the equality test can clear ApplyBack alone and still see a
    // difference.
    alloyWork->ApplyFront = true;
    alloyWork->ApplyBack = true;
    p->_crpCarProfile[0]->_witWorkItems.push_back(alloyWork);

    // A car being bought: its profile carries work of its own.
    auto carWork = std::make_shared<CarPurchaseWorkItem>();
    auto load = std::make_shared<LoadActionDescription>();
    load->_actActionType = Type::VOUCHER_GIFT;
    load->_iPriority = 3;
    // Start and end straddle the Unix epoch: 0 and -1 in seconds since 1970. The end lies before
    // the start, which nothing in the fixture minds.
    FillBase(*carWork, -1, WorkCategory::CAR_STORE, load, "03_Hatch_Car_Unlock", At(1970, 1, 1),
             At(1969, 12, 31, 23, 59, 59));
    // This car is owned by the purchase and is not in the profile's car list. Base 70 gives it ids
    // 170 to 471, apart from those of the other cars.
    carWork->_cprCarProfile = MakeCar(-1, 70);
    auto nested = std::make_shared<EnginePurchaseWorkItem>();
    FillBase(*nested, -1, WorkCategory::ENGINE, Action(static_cast<Type>(14)), "", At(2030, 1, 1), At(2030, 1, 2));
    // Work inside a car inside work: reading, writing and comparing must recurse to reach it.
    carWork->_cprCarProfile->_witWorkItems.push_back(nested);
    p->_witWorkItems.push_back(carWork);
    // No car is assigned here, so _cprCarProfile stays as the constructor left it, in contrast to
    // the first purchase.
    auto secondPurchase = std::make_shared<CarPurchaseWorkItem>();
    FillBase(*secondPurchase, 5, WorkCategory::DRIVER_CAR_STORE, Action(Type::BUY), "15_Taxi_Car_Unlock",
             At(2025, 6, 30), At(2025, 7, 1));
    p->_witWorkItems.push_back(secondPurchase);

    // Receipts.
    auto receipt = std::make_shared<WorkReceipt>();
    receipt->_actActionThatWasPerformed = Type::REPAINT_IMMEDIATELY;
    receipt->_wktWorkCatagory = WorkCategory::SKIN;
    receipt->_strCarSprite = "Hatch_Icon";
    // Empty, not null: the equality test resets this optional and expects a difference.
    receipt->_strItemSprite = "";
    p->_wrtWorkReceipts.push_back(receipt);
    // A receipt with nothing filled in, next to the populated one, so default members are covered
    // as well.
    p->_wrtWorkReceipts.push_back(std::make_shared<WorkReceipt>());

    p->_bIsPlayerUsingTaxi = true;
    // Covers a negative id, zero and the largest 32-bit signed value, 2147483647.
    p->_unlockedUnlocks = {-5, 0, 7, 7001, 2147483647};
    p->_newUnlocks = {7001};
    p->_hasUnlockBeenDisplayed = {0, 7};

    // The last millisecond of a leap day, which a slip in the calendar arithmetic would push into
    // another day.
    p->LastRacePrizeInformation->PrizeClaimTime = At(2024, 2, 29, 23, 59, 59, 999);
    p->LastRacePrizeInformation->NumRacesLeftForPrize = 3.5f;
    p->LastRacePrizeInformation->HasEverClaimedPrize = true;

    // Settings.
    p->DrivingCameraIndex = 2;
    p->DrivingControlSize = 0.0f;
    p->EnableThreeDTouch = true;
    p->ThreeDTouchSensitivity = 0.65f;
    p->carControlSteerControlMethod = SteerControlMethod::ThreeDTouch;
    p->carControlAccelControlMethod = AccelControlMethod::ThreeDTouch;
    p->carControlSteerAssist = 0.85f;
    p->carControlDriftAssist = 1.0f;
    p->carControlGyroSensitivity = 4.0f;
    p->_fMusicVolume = 0.8333f;
    p->_fEffectsVolume = 0.5f;
    p->_fUIVolume = 1.0f;
    // The six tab values all differ (0, 2, 3, 4, -1, 1), so tabs stored under each other's names
    // would be caught.
    p->FreestyleTabSelectedRaceSelect = 0;
    p->FreestyleTabSelectedIntro = 2;
    p->FreestyleTabSelectedSummary = 3;
    p->ChallengeTabSelectedRaceSelect = 4;
    p->ChallengeTabSelectedIntro = -1;
    p->ChallengeTabSelectedSummary = 1;
    p->_bFirstRace = false;
    p->_bFirstTimeInGarage = true;
    p->_iEventCount = 321;
    p->ReputationDoubler = true;
    p->CreditDoubler = true;
    p->CarriedCount = 9;
    p->CarriedDate = DateTime::MaxValue();
    // Read when the profile is built, so a test must set up its environment before calling this
    // function.
    p->LastGameVersion = ProfileServices::ApplicationVersion();
    p->HasShownManualTransmissionHelp = true;
    p->HasReceivedFreeRewardPoints = true;
    // Includes an empty text and a two-byte UTF-8 letter. The hex escape ends the literal, so no
    // following character can be taken as a further hex digit.
    p->seenRealLifeEventList = {"Spring Fling", "", "Night Drift \xC3\xA9"};

    // Vouchers.
    Voucher engines;
    engines.Shop = GarageShop::Engines;
    engines.Weight = 2.0f;
    engines.Duration = 3600.0f;
    engines.TimeCreated = At(2024, 3, 1, 11);
    p->Vouchers->Vouchers.push_back(std::make_shared<Voucher>(engines));
    // A copy by value: paint keeps the weight of 2 and the duration of 3600, and the changes below
    // leave the voucher already stored untouched.
    Voucher paint = engines;
    paint.Shop = GarageShop::Paint;
    paint.DiscountPercentage = 0.5f;
    paint.TimeCreated = At(2024, 3, 1, 11, 45);
    p->Vouchers->Vouchers.push_back(std::make_shared<Voucher>(paint));

    // Economy and level statistics.
    auto& in = *p->Internals;
    // Refers to the third car by its UniqueID.
    in.ActiveCarProfileID = 2;
    in.PlayerMoney = 123456.75f;
    in.PlayerStarUnlockCount = 4;
    in.PlayerReputation = 98765.5f;
    in.Mechanic = true;
    in.PlayerRewardPoints = 310.0f;
    in.CarriedCodes = {"WELCOME", "SPRING24"};
    in.LastSeenFeatureVersion = "2.3.0";
    in.PortInfo->CurrentPortProgress = PortInfo::PortProgress::Cloud;
    // Created here because the entries below are added through this pointer.
    in.LevelSaveManger = std::make_shared<LevelSaveManager>();
    auto freestyle = std::make_shared<LevelSaveEntry>();
    freestyle->TargetLevelFactoryID = 900;
    auto general = std::make_shared<LevelGeneralStatistics>();
    general->TopMoneyEarned = 900;
    general->TopRepEarned = 80;
    general->TotalMoneyEarned = 4000;
    general->TotalRepEarned = 300;
    general->TimesPlayed = 6;
    general->TimesAttempted = 8;
    general->requiresSubmission = false;
    // Ten scores in no sorted order, one with a fraction, so sorting or rounding on the way
    // through storage would show. The equality test overwrites index 3, the 1200.
    general->Top10BestScores = {1500, 900, 2500.5f, 1200, 3000, 100, 150, 175, 2000, 1800};
    freestyle->_lsdLevelSaveData.push_back(general);
    // A plain base-class item beside the general statistics; its class must survive storage
    // although it adds no data of its own.
    freestyle->_lsdLevelSaveData.push_back(std::make_shared<LevelSaveDataItem>());
    in.LevelSaveManger->LevelSaveEntries[900] = freestyle;
    auto challenge = std::make_shared<LevelSaveEntry>();
    challenge->TargetLevelFactoryID = 901;
    auto timing = std::make_shared<LevelGeneralTimingStatistics>();
    timing->TimesPlayed = 2;
    timing->TimesAttempted = 2;
    timing->Top10BestScores = {400};
    timing->Top10BestTimes = {61.5f, 58.25f};
    challenge->_lsdLevelSaveData.push_back(timing);
    auto stars = std::make_shared<LevelStarUnlockSave>();
    stars->StarsEarned = 2;
    // Stars 1 and 3 without 2 agree with StarsEarned = 2, and would expose a flag stored under its
    // neighbour's name.
    stars->_bIsStar1Unlocked = true;
    stars->_bIsStar3Unlocked = true;
    challenge->_lsdLevelSaveData.push_back(stars);
    in.LevelSaveManger->LevelSaveEntries[901] = challenge;
    // The key must survive with its null value. Dictionaries differ here from lists, where the
    // JSON reader refuses a null entry.
    in.LevelSaveManger->LevelSaveEntries[902] = nullptr; // an entry whose value was lost

    in.FreestyleStatsTracker = std::make_shared<FreestyleStatTracker>();
    auto& history = *in.FreestyleStatsTracker->Internals;
    history.IsSetup = true;
    history.PlayerScoreHistory = {1000, 2000, 1500};
    history.PlayerWinLossHistory = {0.33f, 1.0f, 0.66f};
    // Index 2 is the last of the three history slots, and PlayerHistoryLength matches the size of
    // both lists.
    history.WriteHead = 2;
    history.PlayerHistoryLength = 3;

    p->LastRewardPointsInfo->prizeClaimTime = At(2024, 3, 1, 8, 15);
    p->LastRewardPointsInfo->numRewardPointsToday = 150;
    p->LastRewardPointsInfo->hasClickedSurveyButton = true;

    // Plates.
    auto& plates = *p->PlayerPlates;
    plates.PlateSlots = 2;
    plates.PlateSlotsBoughtWithCash = 1;
    // Plate 0 is the default one, with id 0 and no car (-1). Plates 1 and 2 get ids 1001 and 1002
    // and belong to cars 1 and 2. SkinColour is not set here although the equality test
    // dereferences it, so it has to come from the constructor.
    for (int32_t i = 0; i < 3; ++i) {
        auto plate = std::make_shared<CustomPlateInfo>();
        plate->ID = i == 0 ? 0 : 1000 + i;
        plate->AppliedCarID = i == 0 ? -1 : i;
        plate->BaseID = 3 + i;
        plate->IsDefault = i == 0;
        // Gives "VZR 0", "VZR 1" and an empty text for the last plate, which the equality test
        // later fills.
        plate->PrimaryText = i == 2 ? "" : "VZR " + std::to_string(i);
        plate->secondaryText = "Line " + std::to_string(i);
        plate->PrimaryTextColour = Colour(FinishType::Gloss, 0.0f, 0.0f, 0.0f, 1.0f);
        plate->TrimColour = Colour(FinishType::Chrome, 0.5f, 0.5f, 0.5f, 0.5f);
        plate->ShapeID = i;
        plates.m_plates.push_back(plate);
    }
    return p;
}

// Hands over to the profile's operator==, so the header gets by with a forward declaration of
// ProfileSave.
bool ProfilesEqual(const ProfileSave& a, const ProfileSave& b) { return a == b; }
