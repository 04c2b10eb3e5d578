/*
 * Checks the daily test-drive offer against an in-memory deal source that the manager reaches
 * through a static pointer. Typically a test arranges the stored key or the deals, calls Start(),
 * which runs enough frames for the fetch to finish, and then asks the manager whether the offer is
 * open. Destroying the manager's object and calling Start() again plays a restart, since the
 * stored key outlives the manager. The test on label texts at the end borrows the same fixture for
 * its engine.
 */
#include "StoreFixture.h"
#include "catalogue/store/TestDriveManager.h"
#include "platform/engine/SceneObject.h"

namespace {

// The day's deal from an in-memory backend; today is 2026-12-30 on the device's clock.
class TestDriveTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        TestDriveDeal deal{"Sable GT", "ShippingYard_Freestyle_01", *DateTime::FromParts(2026, 12, 30), 3};
        deals.deals.push_back(deal);
        TestDriveDealSource::SetCurrent(&deals);
    }
    // Clears the static source before the base teardown, because it points at a member of this
    // fixture and would dangle once the fixture is gone.
    void TearDown() override {
        TestDriveDealSource::SetCurrent(nullptr);
        StoreTest::TearDown();
    }
    // Returns a manager that has finished its fetch. The checks are EXPECT because gtest's ASSERT
    // macros need a function returning void.
    TestDriveManager& Start() {
        auto* manager = TestDriveManager::Instance();
        EXPECT_NE(manager, nullptr);
        engine->RunFrames(3, 0.02f);
        EXPECT_TRUE(manager->FetchDone());
        return *manager;
    }
    MemoryTestDriveDeals deals;
};

TEST_F(TestDriveTest, TheOfferFollowsTheStoredTries) {
    // The stored value holds car name, ISO day and tries used. The count carries over when both
    // car and day match the deal; otherwise it restarts at 0 and the key is rewritten, so "Scree
    // R,2026-12-30,3" becomes "Sable GT,2026-12-30,0".
    struct Case {
        const char* stored;
        int triesAfterFetch;
        bool open;
        const char* keyAfterFetch;
    } cases[] = {
        {"", 0, true, "Sable GT,2026-12-30,0"},
        {"Sable GT,2026-12-29,2", 0, true, "Sable GT,2026-12-30,0"},     // yesterday's: tries start again
        {"Sable GT,2026-12-30,2", 2, true, "Sable GT,2026-12-30,2"},     // 2 of 3 used: still open
        {"Sable GT,2026-12-30,3", 3, false, "Sable GT,2026-12-30,3"},    // all used
        {"Scree R,2026-12-30,3", 0, true, "Sable GT,2026-12-30,0"},      // another car's count
        {"Sable GT", 0, true, "Sable GT,2026-12-30,0"},                  // the car name alone
        {"Sable GT,12/30/2026 00:00:00,2", 0, true, "Sable GT,2026-12-30,0"}, // not an ISO day
    };
    for (const auto& c : cases) {
        // Each fetch leaves a key behind, so the settings are wiped before the next row; an empty
        // row then means no key at all.
        Platform::StoredSettings::DeleteAll();
        if (*c.stored) Platform::StoredSettings::SetString(TestDriveManager::kStoredKey, c.stored);
        auto& manager = Start();
        EXPECT_EQ(manager.retriesUsed, c.triesAfterFetch) << c.stored;
        EXPECT_EQ(manager.promoDriveAvaliable(), c.open) << c.stored;
        EXPECT_EQ(Platform::StoredSettings::GetString(TestDriveManager::kStoredKey), c.keyAfterFetch) << c.stored;
        // Without this the next row would get the same manager, whose fetch is already done.
        Platform::SceneObject::DestroyImmediate(&manager.Object());
    }
}

TEST_F(TestDriveTest, UsingTheLastTryClosesTheOfferAndTheCountSurvivesARestart) {
    // Starts one below the deal's limit of 3, so a single use reaches it.
    Platform::StoredSettings::SetString(TestDriveManager::kStoredKey, "Sable GT,2026-12-30,2");
    auto& manager = Start();
    EXPECT_EQ(manager.levelToTestOn, "ShippingYard_Freestyle_01");
    ASSERT_TRUE(manager.promoDriveAvaliable());
    manager.UseUpATestRun();
    EXPECT_FALSE(manager.promoDriveAvaliable());
    EXPECT_EQ(Platform::StoredSettings::GetString(TestDriveManager::kStoredKey), "Sable GT,2026-12-30,3");
    Platform::SceneObject::DestroyImmediate(&manager.Object());
    EXPECT_FALSE(Start().promoDriveAvaliable()) << "a restart on the same day keeps the count";
}

TEST_F(TestDriveTest, TheDayEndingOrBuyingTheCarClosesIt) {
    auto& manager = Start();
    ASSERT_TRUE(manager.promoDriveAvaliable());
    Advance(12 * 60 + 1); // past midnight
    EXPECT_FALSE(manager.promoDriveAvaliable());
    // Returns to the deal's day, so that the closed offer below is due to the purchase and not to
    // the date.
    Advance(-(12 * 60 + 1));
    auto coupe = Item<CarGamePlayItem>("07_Coupe_Car");
    ASSERT_TRUE(profile->AddCarToPlayer(coupe->GetSetupCarProfileForItem()));
    EXPECT_FALSE(manager.promoDriveAvaliable()) << "an owned car closes it";
}

TEST_F(TestDriveTest, TheTestDriveCarIsACatalogueCopy) {
    auto& manager = Start();
    auto car = manager.GetTestDriveCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->_strCarChassisName(), "07_Coupe");
    EXPECT_LT(car->UniqueID, 0);
    EXPECT_EQ(profile->GetCarByType("07_Coupe"), nullptr) << "the player's cars are untouched";
}

TEST_F(TestDriveTest, WithoutADealTheOfferStaysClosed) {
    // Start() also expects the fetch to be done, so an empty answer, a failing query and an
    // unknown car must each end it with a closed offer instead of leaving it pending.
    deals.deals.clear();
    auto& manager = Start();
    EXPECT_EQ(manager.carForTestDrive, "");
    EXPECT_FALSE(manager.promoDriveAvaliable());
    Platform::SceneObject::DestroyImmediate(&manager.Object());
    deals.failQueries = true;
    EXPECT_FALSE(Start().promoDriveAvaliable());
    // A deal of a car the catalogue lacks.
    Platform::SceneObject::DestroyImmediate(&TestDriveManager::Instance()->Object());
    deals.failQueries = false;
    deals.deals.push_back({"No Such Car", "ShippingYard_Freestyle_01", *DateTime::FromParts(2026, 12, 30), 3});
    EXPECT_FALSE(Start().promoDriveAvaliable());
}

TEST_F(TestDriveTest, TheFetchWaitsForTheBackendClient) {
    deals.initialized = false;
    // Start() can't be used here, as it expects a finished fetch.
    auto* manager = TestDriveManager::Instance();
    engine->RunFrames(3, 0.02f);
    EXPECT_FALSE(manager->FetchDone());
    deals.initialized = true;
    engine->RunFrames(2, 0.02f);
    EXPECT_TRUE(manager->promoDriveAvaliable());
}

TEST_F(TestDriveTest, IsoDaysAndTheLocalRotation) {
    EXPECT_EQ(TestDriveManager::IsoDay(*DateTime::FromParts(2027, 1, 5, 23, 59)), "2027-01-05");
    EXPECT_EQ(TestDriveManager::ParseIsoDay("2027-01-05")->Ticks(), DateTime::FromParts(2027, 1, 5)->Ticks());
    // "20270105xx" has the ten characters of a valid day and "2027-02-30" has its shape, so
    // neither length nor pattern alone is enough.
    for (const char* bad : {"", "2027-1-5", "2027-13-01", "2027/01/05", "20270105xx", "2027-02-30"})
        EXPECT_FALSE(TestDriveManager::ParseIsoDay(bad)) << bad;
    auto shipped = MemoryTestDriveDeals::FromDataAsset("Online/TestDriveDeals");
    ASSERT_NE(shipped, nullptr);
    ASSERT_FALSE(shipped->rotation.empty());
    std::string error;
    auto day = *DateTime::FromParts(2027, 3, 1);
    auto a = shipped->FindFirstOfDay(day, error);
    auto b = shipped->FindFirstOfDay(*day.AddDays(1), error);
    ASSERT_TRUE(a && a->deal && b && b->deal);
    EXPECT_EQ(a->deal->dateOfTestRun.Ticks(), day.Ticks());
    // Two neighbouring days can differ in car only if the rotation holds more than one deal.
    ASSERT_GT(shipped->rotation.size(), 1u);
    EXPECT_NE(a->deal->carName, b->deal->carName) << "a new car each day";
    for (const auto& deal : shipped->rotation)
        EXPECT_NE(UnlockableItemTracker::Active()->RetrieveCarUnlockByCarGivenName(deal.carName), nullptr) << deal.carName;
}

} // namespace

#include "catalogue/store/DriverCarLabels.h"
#include "platform/ui/Label.h"

namespace {

TEST_F(TestDriveTest, DriverCarLabels) {
    auto object = Platform::SceneObject::Create("Label");
    // Inactive while it is put together, so the label has its text before the censor becomes
    // active. Each "FUK" turns into "Kestrel Crew " with a trailing space, which explains the
    // double space before "Racing" in the expected text.
    object->SetActive(false);
    auto label = object->AddComponent<Platform::UI::Label>();
    label->SetText("FUK Racing FUK");
    object->AddComponent<DriverCarCensor>();
    object->SetActive(true);
    EXPECT_EQ(label->Text(), "Kestrel Crew  Racing Kestrel Crew ");

    auto offer = Platform::SceneObject::Create("Offer");
    auto offerLabel = offer->AddComponent<Platform::UI::Label>();
    offerLabel->SetText("Drive the 27_MarlinVK");
    offer->AddComponent<DriverCarCensorTestDrive>();
    EXPECT_EQ(offerLabel->Text(), "Drive the 27_MarlinVK");
    engine->RunFrames(2, 0.02f);
    EXPECT_EQ(offerLabel->Text(), "Test Drive This Car Now!") << "from the next frame on";
    const DriverCarInfo driver{"A", "27_MarlinVK", "", nullptr};
    EXPECT_EQ(driver.GetPicturePath(), "UI/Driver/27_MarlinVK");
}

} // namespace
