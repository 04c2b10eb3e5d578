/*
 * Plays one garage session against the game's real content: buy and equip a second car, fit a rim,
 * repaint, save, load and look at the day's test drives. Purchases go through catalogue items, the
 * work manager finishes them when the test's clock has moved far enough, and the garage then shows
 * the result on its displayed car. The steps build on each other, since the rim and paint need the
 * coupe to be active and the money check adds up all three purchases.
 */
#include <gtest/gtest.h>

#include "catalogue/CarFitting.h"
#include "catalogue/UnlockableItemTracker.h"
#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/store/StorePanels.h"
#include "catalogue/store/TestDriveManager.h"
#include "flow/GameLinks.h"
#include "flow/GameStartup.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"
#include "profile/ProfileServices.h"
#include "profile/WorkManager.h"
#include "profile/WorkReceipt.h"
#include "profile/save/SaveWorld.h"

namespace {

using Platform::SceneObject;
using Type = ActionDescription::ActionType;

// Stands in for the store's colour picker and ignores being set, opened or closed. Each call
// returns a new copy, so an item that alters what it was given cannot change the colour the test
// compares with at the end.
class SessionPicker : public StoreColorPicker {
public:
    ColorProfile colour{FinishType::Chrome, {0.6f, 0.4f, 0.9f, 1.0f}};
    std::shared_ptr<ColorProfile> CurrentProfile() const override { return std::make_shared<ColorProfile>(colour); }
    void SetProfile(const std::shared_ptr<ColorProfile>&) override {}
    void Activate() override {}
    void Deactivate() override {}
};

// Gives null when the entry is not of type T. The callers use the result at once, so the name has
// to exist and the type has to match.
template <class T>
std::shared_ptr<T> Item(const char* name) {
    return std::dynamic_pointer_cast<T>(UnlockableItemTracker::Active()->GetUnlock(name));
}

// The game started as app/ starts it, an engine made afterwards, the garage's shown car placed
// from its template, and the stores driven through their items on a clock the test moves.
TEST(GarageSession, AFreshProfileBuysACarARimAndPaintAndTheGarageShowsThemAfterASaveAndLoad) {
    SaveTest::SaveWorld world;
    StartGame();
    world.Restart(); // an engine made after start-up
    ASSERT_TRUE(world.Boot());
    int64_t now = DateTime::FromParts(2026, 12, 30, 9, 0, 0)->Ticks();
    // The hook reads the local by reference, so each call to advance moves the time for whoever
    // asks. Real time plays no part in finishing the work.
    ProfileServices::Hooks().trustedUtcNowTicks = [&now] { return now; };
    const auto advance = [&now](double minutes) { now += static_cast<int64_t>(minutes * TimeSpan::TicksPerMinute); };
    SessionPicker picker;
    auto& panels = StorePanels::Get();
    panels.picker = [&picker](GarageShop) -> StoreColorPicker* { return &picker; };
    panels.rimToggle = [] { return std::optional<StorePanels::WheelToggle>(StorePanels::WheelToggle{}); };

    ASSERT_TRUE(Platform::Resources::HasTemplate(kGarageDisplayTemplate));
    auto prototype = Platform::Resources::LoadTemplate(kGarageDisplayTemplate);
    ASSERT_NE(prototype, nullptr);
    auto garageObject = SceneObject::Instantiate(*prototype);
    garageObject->SetActive(true);
    auto* garage = GarageCarManager::Instance();
    ASSERT_NE(garage, nullptr);
    ASSERT_TRUE(WorkManager::IsSetUp()) << "the engine's work manager finishes due work";
    int receipts = 0;
    WorkManager::WorkReceiptEvent().Subscribe(&receipts, [&receipts](const std::shared_ptr<WorkReceipt>&) { ++receipts; });

    auto profile = VelkorSaveSystem::ActiveSaveFile();
    ASSERT_NE(profile, nullptr);
    profile->SetPlayerMoney(40000);
    world.Frames(2);
    ASSERT_NE(garage->GetPrimaryCarTracker(), nullptr);
    EXPECT_EQ(garage->GetPrimaryCarTracker()->_objTrackedCar->GetComponent<CarFitting>()->ChassisName, "03_Hatch");

    // A second car, timed.
    auto coupe = Item<CarGamePlayItem>("07_Coupe_Car");
    coupe->SetUnlocked(true);
    ASSERT_TRUE(coupe->PerformAction(ActionDescription(Type::BUY)));
    world.Frames(2);
    EXPECT_EQ(receipts, 0);
    // No receipt has come while the clock stood still. After 121 minutes the car is due, and the
    // frames that follow let the work manager deliver it.
    advance(121);
    world.Frames(2);
    EXPECT_EQ(receipts, 1);
    // Equipping makes the coupe the active car, so the rim and the paint ordered next go onto it.
    ASSERT_TRUE(coupe->PerformAction(ActionDescription(Type::EQUIP)));

    // A rim for it, and a paint job in the picker's colour.
    auto rim = Item<AlloyGamePlayItem>("Alloy_12_07_Coupe");
    rim->SetUnlocked(true);
    ASSERT_TRUE(rim->PerformAction(ActionDescription(Type::BUY)));
    auto paint = Item<SkinGamePlayItem>("07_Coupe_01_Stock");
    paint->_fItemPurchaseCost = 500;
    paint->_fItemPurchaseTime = 15;
    ASSERT_TRUE(paint->PerformAction(ActionDescription(Type::REPAINT)));
    // 40000 less 24000, 800 and 500 leaves 14700. The rim and the paint are paid for when ordered,
    // before the clock moves again.
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 40000 - 24000 - 800 - 500);
    // 26 minutes cover both the 15-minute paint job and the rim; one receipt each takes the count
    // from 1 to 3.
    advance(26);
    world.Frames(3);
    EXPECT_EQ(receipts, 3);

    // Index -1 gives the active car, here the coupe equipped above.
    auto car = profile->GetCar(-1);
    ASSERT_EQ(car->_strCarChassisName(), "07_Coupe");
    // Fetched again because the garage now displays another car than at the start.
    auto* fitting = garage->GetPrimaryCarTracker()->_objTrackedCar->GetComponent<CarFitting>();
    ASSERT_NE(fitting, nullptr);
    EXPECT_EQ(fitting->ChassisName, "07_Coupe");
    // The item is called Alloy_12_07_Coupe, but the fitting and the save hold just the rim's own
    // name, Alloy_12.
    EXPECT_EQ(fitting->FrontAlloyName, "Alloy_12");
    ASSERT_NE(fitting->SkinProfileRef, nullptr);
    EXPECT_EQ(*fitting->SkinProfileRef->GetColorProfile(), picker.colour);

    // The profile saves and loads back equal.
    ASSERT_TRUE(world.SaveNow());
    auto loaded = world.SavedLocally();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(*loaded == *profile);
    EXPECT_EQ(loaded->GetCar(-1)->_strCarAlloyMesh(), "Alloy_12");

    // The day's test drive is served from the local deals installed at start-up.
    auto* drives = TestDriveManager::Instance();
    ASSERT_NE(drives, nullptr);
    world.Frames(3);
    EXPECT_TRUE(drives->FetchDone());
    EXPECT_FALSE(drives->carForTestDrive.empty());

    // The receipt handler and the picker hook both refer to locals of this test, so they are
    // detached before those go out of scope.
    WorkManager::WorkReceiptEvent().Unsubscribe(&receipts);
    panels = StorePanels{};
    garageObject.reset();
    StopGame();
    EXPECT_FALSE(ProfileServices::Hooks().levelToLoad) << "the game's links are removed with it";
    EXPECT_EQ(TestDriveDealSource::Current(), nullptr);
}

} // namespace
