/*
 * Checks the garage's shown car: which profile it follows, when its object is kept or replaced,
 * where it parks and which alerts appear. A test changes something, such as a preview, the active
 * car or the saved profile, then calls Update, which lets the manager refresh its tracker and
 * parks the car; the fitted parts are read from the object's CarFitting. Previews go into a
 * modified profile held by the tracker, so the save stays as it was. Alerts for finished work and
 * the store's colour pickers are covered towards the end.
 */
#include "StoreFixture.h"
#include "catalogue/CarFitting.h"
#include "catalogue/garage/GarageAlertManager.h"
#include "catalogue/garage/GarageCarManager.h"
#include "platform/engine/SceneObject.h"
#include "ui/alerts/UIAlertManager.h"

namespace {

using Platform::SceneObject;
using Type = ActionDescription::ActionType;

// The garage's shown car on one parking spot, updated as each frame would.
class GarageTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        root = SceneObject::Create("Garage");
        spot = SceneObject::Create("Spot", root.get());
        // Away from the origin, so a car that was never parked fails the position check.
        spot->transform().SetPosition({3, 0, 4});
        garage = root->AddComponent<GarageCarManager>();
        garage->_trnParkingSpots.emplace_back(spot.get());
        Update();
    }
    void TearDown() override {
        // The garage is let go while the store and profile set up by the base still stand.
        root.reset();
        StoreTest::TearDown();
    }
    // One frame's work of the manager: follow the active car, park on spot 0.
    void Update() {
        garage->UpdateTrackedCars();
        auto car = garage->GetPrimaryCarTracker();
        // No tracker exists after the shown car is removed, and a car already on spot 0 is left
        // where it is. A newly tracked car does not have number 0 yet, so it gets parked here.
        if (car && car->_iParkNumber != 0) car->PlaceCar(garage->GetParkingSpot(0), 0);
    }
    // Needs a tracker, so it must not be called between RemoveTempCar and the next Update. The
    // object itself may be null, as right after TRY, and then Fitting() must wait too.
    SceneObject* Shown() const { return garage->GetPrimaryCarTracker()->_objTrackedCar.Get(); }
    CarFitting& Fitting() const { return *Shown()->GetComponent<CarFitting>(); }

    std::shared_ptr<SceneObject> root, spot;
    std::shared_ptr<GarageCarManager> garage;
};

TEST_F(GarageTest, TheActiveCarIsShownParkedOnTheFirstSpot) {
    ASSERT_NE(Shown(), nullptr);
    EXPECT_TRUE(Shown()->ActiveSelf());
    EXPECT_EQ(garage->GetPrimaryCarTracker()->_cprSourceCarProfile, starter) << "the save's own profile";
    EXPECT_EQ(Fitting().ChassisName, "03_Hatch");
    EXPECT_FLOAT_EQ(Shown()->transform().Position().x, 3.0f);
    EXPECT_EQ(garage->GetPrimaryCarTracker()->_iParkNumber, 0);
}

TEST_F(GarageTest, PreviewsUpdateTheCarInPlaceAndOnlyAChassisChangeRebuildsIt) {
    // The cases run in order on one car and nothing is cleared between them, so each preview is
    // laid over the earlier ones. The last one changes only the rear rim: the front must still be
    // Alloy_07.
    struct Case {
        const char* what;
        std::function<void()> preview;
        std::function<bool()> shown;
    } cases[] = {
        {"engine", [&] { garage->SetEngineMods("03_Hatch_Engine_I4T", 0.5f, -1); },
         [&] { return Fitting().EngineName == "03_Hatch_Engine_I4T" && Fitting()._fEngineUpgradePercent == 0.5f; }},
        {"skin", [&] { garage->SetSkinMods("03_Hatch_02_Stripes", -1, nullptr, false, false); },
         [&] { return Fitting().SkinName == "03_Hatch_02_Stripes"; }},
        {"tyre", [&] { garage->SetTireMods("04_Drag", -1, false, nullptr); },
         [&] { return Fitting().TireRubber == "04_Drag"; }},
        {"rear rim", [&] { garage->SetAlloyMods("Alloy_12", -1, nullptr, false, false, false, true); },
         [&] { return Fitting().RearAlloyName == "Alloy_12" && Fitting().FrontAlloyName == "Alloy_07"; }},
    };
    for (const auto& c : cases) {
        SceneObject* before = Shown();
        c.preview();
        Update();
        EXPECT_EQ(Shown(), before) << c.what << ": updated in place";
        EXPECT_TRUE(c.shown()) << c.what;
    }
    EXPECT_FALSE(starter->DoesPlayerOwnEngine("03_Hatch_Engine_I4T")) << "previews never reach the save";
    EXPECT_TRUE(garage->GetPrimaryCarTracker()->cprModifiedCarProfileCache->DoesPlayerOwnEngine("03_Hatch_Engine_I4T"));
    EXPECT_EQ(starter->_strActiveTire(), "02_Street");

    garage->ClearAllMods(-1);
    Update();
    EXPECT_EQ(Fitting().EngineName, "03_Hatch_Engine_I4");
    EXPECT_EQ(Fitting().RearAlloyName, "Alloy_07");
}

TEST_F(GarageTest, ShowingCatalogueCopiesAndDroppingThem) {
    bool inStore = true;
    // The callback reads the local by reference, so setting inStore to false below is what leaves
    // the store.
    StorePanels::Get().inCarStoreOrBuyConfirmation = [&inStore] { return inStore; };
    auto coupe = Item<CarGamePlayItem>("07_Coupe_Car");
    ASSERT_TRUE(coupe->ApplyAction(ActionDescription(Type::TRY)));
    // TRY drops the old object at once, but the copy's object is built by the next Update, so for
    // a moment there is a tracker with no car.
    EXPECT_EQ(garage->GetPrimaryCarTracker()->_objTrackedCar.Get(), nullptr) << "the active car's object is gone";
    Update();
    SceneObject* copy = Shown();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Fitting().ChassisName, "07_Coupe");
    EXPECT_TRUE(copy->ActiveSelf()) << "parked in the same frame";

    // Another copy of the same chassis keeps the car object.
    ASSERT_TRUE(coupe->ApplyAction(ActionDescription(Type::TRY)));
    Update();
    EXPECT_EQ(Shown(), copy);

    // Leaving the store drops the copy; the next update shows the active car again.
    inStore = false;
    garage->RemoveTempCar();
    EXPECT_EQ(garage->GetPrimaryCarTracker(), nullptr);
    Update();
    EXPECT_EQ(Fitting().ChassisName, "03_Hatch");
    EXPECT_EQ(garage->GetPrimaryCarTracker()->_cprSourceCarProfile, starter);
}

TEST_F(GarageTest, InACarStoreTheShownCarStaysWhenTheActiveCarChanges) {
    bool inStore = true;
    StorePanels::Get().inCarStoreOrBuyConfirmation = [&inStore] { return inStore; };
    // The active car is followed only outside the store: the taxi becomes active here but the
    // hatch stays, and the same Update brings the taxi once inStore is false.
    profile->SetActiveCarID(profile->_cprTaxiProfile()->UniqueID);
    Update();
    EXPECT_EQ(Fitting().ChassisName, "03_Hatch");
    inStore = false;
    Update();
    EXPECT_EQ(Fitting().ChassisName, "15_Taxi");
}

TEST_F(GarageTest, ChangesToTheShownProfileItselfReachTheCar) {
    // Finished work changes the save's profile, not a preview: the display follows it.
    auto tracker = garage->GetPrimaryCarTracker();
    EXPECT_FALSE(tracker->MayHaveChanged()) << "nothing changed since the last update";
    starter->AddAlloy(std::make_shared<AlloyProfile>("Alloy_12"));
    starter->Set_strCarAlloyMesh("Alloy_12");
    EXPECT_TRUE(tracker->MayHaveChanged());
    Update();
    EXPECT_EQ(Fitting().FrontAlloyName, "Alloy_12");
    starter->GetAlloyProfile("Alloy_12")->SetColorProfile(std::make_shared<ColorProfile>(FinishType::Chrome, HSBColor{}));
    EXPECT_TRUE(tracker->MayHaveChanged()) << "a rim colour";
    starter->SetEngineUpgradeLevel(0.75f);
    // Takes in both the rim colour and the engine level, so MayHaveChanged is false again
    // afterwards.
    Update();
    EXPECT_FLOAT_EQ(Fitting()._fEngineUpgradePercent, 0.75f);
    EXPECT_FALSE(tracker->MayHaveChanged());
    garage->SetActiveTyreColorPreview(std::make_shared<ColorProfile>());
    EXPECT_TRUE(tracker->MayHaveChanged()) << "a previewed tyre colour re-applies the wheels on every update";
}

TEST_F(GarageTest, ChangeTestsOnProfilePairs) {
    auto tracker = garage->GetPrimaryCarTracker();
    // Both start as equal copies of the starter, so a difference found below is one this test
    // made, and the starter itself is not touched.
    auto s = starter->Clone();
    auto m = starter->Clone();
    EXPECT_FALSE(tracker->CheckForChangeInCarSkin(m, s));
    EXPECT_FALSE(tracker->CheckForChangesInCarWheels(m, s));
    // The skin test fires on a front-rim preview colour, not the skin's own preview colour.
    tracker->_previewProfile = std::make_shared<ColorProfile>();
    EXPECT_FALSE(tracker->CheckForChangeInCarSkin(m, s));
    tracker->_previewProfileAlloys = std::make_shared<ColorProfile>();
    EXPECT_TRUE(tracker->CheckForChangeInCarSkin(m, s));
    EXPECT_TRUE(tracker->CheckForChangesInCarWheels(m, s));
    // Preview colours count as a change by themselves, so they must go before the profiles alone
    // can be compared.
    tracker->ClearAllMods();
    // An unset rear rim reads as the front rim, and is written so in both profiles.
    m->EquippedRearAlloyFactoryID = IntIDs::NULL_ID;
    // The check is not read-only: it fills m's empty rear rim with the front one, so the next line
    // reads a result of this call.
    EXPECT_FALSE(tracker->CheckForChangesInCarWheels(m, s));
    EXPECT_EQ(m->EquippedRearAlloyFactoryID, m->EquippedAlloyFactoryID);
    m->EngineProfiles.begin()->second->_bIsEngineBlown = true;
    EXPECT_TRUE(GarageCarTracker::CheckForChangeInCarEngeine(m, s));
    EXPECT_FALSE(GarageCarTracker::CheckForChangeInCarCarChassis(m, s));
    EXPECT_FALSE(GarageCarTracker::CheckForChangeInCarEngeine(m, nullptr));
    EXPECT_FALSE(tracker->CheckForChangesInCarWheels(nullptr, s));
}

TEST_F(GarageTest, ParkingKeepsOrMovesTheSpot) {
    auto tracker = garage->GetPrimaryCarTracker();
    auto other = SceneObject::Create("Other", root.get());
    other->transform().SetPosition({-5, 0, 0});
    // kKeepPark moves the car without changing its home: number and remembered spot stay, and only
    // the object goes to x = -5.
    EXPECT_TRUE(tracker->PlaceCar(other.get(), GarageCarTracker::kKeepPark));
    EXPECT_EQ(tracker->_iParkNumber, 0) << "the remembered spot stays";
    EXPECT_EQ(tracker->_trnParkPos.Get(), spot.get());
    EXPECT_FLOAT_EQ(Shown()->transform().Position().x, -5.0f);
    EXPECT_FALSE(tracker->PlaceCar(nullptr, 1));
    EXPECT_FLOAT_EQ(Shown()->transform().Position().x, -5.0f) << "no spot: the car stays";
    // Hiding gives up the spot and switches the object off, but keeps the object.
    tracker->HideCar();
    EXPECT_FALSE(tracker->DoesCarHavePark());
    EXPECT_FALSE(Shown()->ActiveSelf());
}

TEST_F(GarageTest, WorkCompleteAlertsWaitForTheBlownTyrePanelAndShowEachReceiptOnce) {
    auto alerts = SceneObject::Create("Alerts")->AddComponent<UIAlertManager>();
    auto panel = SceneObject::Create("BlownTyre");
    auto street = Item<CarTyreUnlock>("02_Street");
    // Zero is fully worn, which makes the manager swap the tyre and block alerts when it is
    // switched on.
    starter->SetTireWear(0.0f, "02_Street");
    auto skin = Item<SkinGamePlayItem>("03_Hatch_01_Stock");
    // Timed work, so each leaves a receipt.
    ASSERT_TRUE(skin->ApplyAction(ActionDescription(Type::EQUIP)));
    ASSERT_TRUE(skin->ApplyAction(ActionDescription(Type::EQUIP)));
    Advance(60);
    auto object = SceneObject::Create("GarageAlerts");
    // Inactive until the panel is wired, since activation is when the manager looks at the tyre
    // and decides to block.
    object->SetActive(false);
    auto manager = object->AddComponent<GarageAlertManager>();
    manager->_objTireBlownAlert = panel.get();
    const int before = alerts->alertCount;
    object->SetActive(true);
    EXPECT_EQ(starter->_strActiveTire(), "01_ReTread") << "the worn tyre is replaced at once";
    EXPECT_TRUE(manager->_bIsWorkFinishedAlertsBlocked);
    // Both jobs finish here and leave their receipts waiting; the alerts come only after the panel
    // closes and a few frames run. The receipts are gone once shown, so none can raise a second
    // alert.
    WorkManager::FinishDueWork();
    EXPECT_EQ(alerts->alertCount, before) << "blocked while the panel is open";
    panel->SetActive(false);
    engine->RunFrames(3, 0.02f);
    EXPECT_FALSE(manager->_bIsWorkFinishedAlertsBlocked);
    EXPECT_EQ(alerts->alertCount, before + 2);
    EXPECT_TRUE(profile->_wrtWorkReceipts.empty());
    (void)street;
}

} // namespace

namespace {

// TRY lays the part over the shown car and opens the store's picker unless running work of the
// part's kind blocks more.
TEST_F(GarageTest, TryingPartsPreviewsThemAndOpensThePicker) {
    auto stripes = Item<SkinGamePlayItem>("03_Hatch_02_Stripes");
    ASSERT_TRUE(stripes->PerformAction(ActionDescription(Type::TRY)));
    EXPECT_TRUE(paint.shown);
    ASSERT_NE(paint.loaded, nullptr);
    EXPECT_EQ(*paint.loaded, *stripes->DefaultColorProfile()) << "not owned: the skin's own colour";
    Update();
    EXPECT_EQ(Fitting().SkinName, "03_Hatch_02_Stripes");
    EXPECT_TRUE(garage->_realtimeColorPreviewActiveSKIN);

    // Running paint work (of any car, or the player's) blocks more: the picker closes.
    auto stock = Item<SkinGamePlayItem>("03_Hatch_01_Stock");
    // Thirty minutes, with no Advance in this test, keep the paint work running for all the checks
    // that follow.
    stock->_fItemPurchaseTime = 30;
    ASSERT_TRUE(stock->PerformAction(ActionDescription(Type::REPAINT)));
    EXPECT_FALSE(paint.shown);
    // TRY still succeeds while blocked; only the picker stays shut.
    ASSERT_TRUE(stripes->PerformAction(ActionDescription(Type::TRY)));
    EXPECT_FALSE(paint.shown);
    // Work of another kind does not.
    auto tyre = Item<CarTyreUnlock>("03_Semi");
    ASSERT_TRUE(tyre->PerformAction(ActionDescription(Type::TRY)));
    EXPECT_TRUE(tyres.shown);
    EXPECT_TRUE(WorkManager::IsWorkInCatagoryBlocked(WorkCategory::SKIN, -1, false, false));
    EXPECT_FALSE(WorkManager::IsWorkInCatagoryBlocked(WorkCategory::TIRE, -1, true, true));
    EXPECT_FALSE(WorkManager::IsWorkInCatagoryBlocked(WorkCategory::SKIN, 0, false, false)) << "the taxi has none";

    // A rim tried on the back only, in the rim store's picker colour, live.
    toggle = {false, true};
    auto rim = Item<AlloyGamePlayItem>("Alloy_12_03_Hatch");
    ASSERT_TRUE(rim->PerformAction(ActionDescription(Type::TRY)));
    EXPECT_TRUE(garage->_realtimeColorPreviewActiveALLOYS);
    rims.colour.ChannelA.h = 0.125f;
    garage->OnLateUpdate(); // no save system here: nothing happens
    // The picker's 0.125 was not taken over: the rear preview still has the h of the rim's default
    // colour.
    EXPECT_EQ(garage->GetPrimaryCarTracker()->_previewProfileRearAlloys->ChannelA.h, rim->DefaultColorProfile()->ChannelA.h);
}

} // namespace
