/*
 * Checks how a car item in the store is bought, equipped and turned into a set-up profile. A
 * purchase takes money and reward points at once and leaves a work item on the profile; the car
 * arrives when WorkManager finishes that work. The fixture gives the player enough for either kind
 * of purchase, and tests lower the balances where a refusal is wanted.
 */
#include "StoreFixture.h"
#include "profile/WorkItems.h"

namespace {

using Type = ActionDescription::ActionType;

class CarItemTest : public StoreTest {
protected:
    // The item has to be unlocked and given a price in points here, because the tests count on a
    // charge in both currencies.
    void SetUp() override {
        StoreTest::SetUp();
        coupe = Item<CarGamePlayItem>("07_Coupe_Car");
        ASSERT_TRUE(coupe);
        coupe->SetUnlocked(true);
        coupe->_fItemRewardPointsCost = 30;
        profile->SetPlayerMoney(50000);
        profile->SetPlayerRewardPoints(100);
    }
    std::shared_ptr<CarGamePlayItem> coupe; // 24000 timed over 120 minutes, 31000 at once
};

TEST_F(CarItemTest, ABuyIsPlayerWorkChargedInMoneyAndRewardPointsThatAddsTheCar) {
    // The timed price applies: 50000 - 24000 = 26000 money and 100 - 30 = 70 points.
    ASSERT_TRUE(coupe->PerformAction(ActionDescription(Type::BUY)));
    EXPECT_EQ(profile->GetPlayerMoney(), 26000);
    EXPECT_EQ(profile->GetPlayerRewardPoints(), 70);
    ASSERT_EQ(profile->_witWorkItems.size(), 1u);
    auto work = std::dynamic_pointer_cast<CarPurchaseWorkItem>(profile->_witWorkItems[0]);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->_fMaxCostToExpedite, 31000);
    EXPECT_EQ(work->_strWorkItemName, "07_Coupe_Car");
    // The purchase counts for any car and action, also past its end until it is finished.
    EXPECT_TRUE(coupe->IsWorkInAction(-1, Type::EQUIP));
    EXPECT_TRUE(coupe->IsWorkInAction(99, Type::BUY));
    // One minute past the 120 the work is due but still listed. Ownership changes when
    // FinishDueWork runs, not when the time is up.
    Advance(121);
    EXPECT_TRUE(coupe->IsWorkInAction(3, Type::REPAIR));
    EXPECT_EQ(coupe->GetWorkItem(0, Type::BUY), work);
    EXPECT_FALSE(coupe->DoesPlayerOwnCar());
    EXPECT_EQ(WorkManager::FinishDueWork(), 1);
    EXPECT_TRUE(coupe->DoesPlayerOwnCar());
    EXPECT_FALSE(coupe->IsWorkInAction(-1, Type::BUY));
    EXPECT_FALSE(coupe->IsCarEquiped()) << "a timed purchase does not change the active car";
    EXPECT_FALSE(coupe->IsItemAvailable(Type::BUY) && !coupe->IsItemOwned());
}

TEST_F(CarItemTest, AnInstantBuyBecomesTheActiveCar) {
    // Paying 31000 leaves 19000. The purchase still goes through a work item, but it is due
    // without any time passing, and finishing it also makes the car active.
    ASSERT_TRUE(coupe->PerformAction(ActionDescription(Type::BUY_IMMEDIATELY)));
    EXPECT_EQ(profile->GetPlayerMoney(), 19000);
    EXPECT_EQ(WorkManager::FinishDueWork(), 1);
    EXPECT_TRUE(coupe->IsCarEquiped());
}

TEST_F(CarItemTest, APurchaseShortOfMoneyOrRewardPointsChargesNothing) {
    // Each case is short by exactly one unit: of the timed price, of the reward points, or of the
    // instant price.
    struct Case {
        float money, points;
        Type action;
    } cases[] = {{23999, 100, Type::BUY}, {50000, 29, Type::BUY}, {30999, 100, Type::BUY_IMMEDIATELY}};
    for (const auto& c : cases) {
        profile->SetPlayerMoney(c.money);
        profile->SetPlayerRewardPoints(c.points);
        EXPECT_FALSE(coupe->PerformAction(ActionDescription(c.action))) << c.money << " " << c.points;
        // Both entry points have to check the two balances before taking from either.
        EXPECT_FALSE(coupe->ApplyAction(ActionDescription(c.action))) << c.money << " " << c.points;
        EXPECT_EQ(profile->GetPlayerMoney(), c.money);
        EXPECT_EQ(profile->GetPlayerRewardPoints(), c.points);
        EXPECT_TRUE(profile->_witWorkItems.empty());
    }
}

TEST_F(CarItemTest, EquipNeedsAnOwnedCarAndKeepsTheActiveOneOtherwise) {
    const int32_t active = profile->GetActiveCarID();
    EXPECT_FALSE(coupe->EquipCar());
    EXPECT_EQ(profile->GetActiveCarID(), active);
    auto taxi = Item<CarGamePlayItem>("15_Taxi_Car");
    EXPECT_TRUE(taxi->PerformAction(ActionDescription(Type::EQUIP)));
    EXPECT_EQ(profile->GetActiveCarID(), profile->_cprTaxiProfile()->UniqueID);
    EXPECT_TRUE(taxi->IsItemActive());
}

TEST_F(CarItemTest, StoreOrderAndSetUpProfile) {
    coupe->IsDriverCar = true;
    EXPECT_EQ(coupe->StoreOrder(), 2);
    coupe->IsDriverCar = false;
    EXPECT_EQ(coupe->StoreOrder(), 0);
    auto rim = std::make_shared<AlloyProfile>("Alloy_12");
    rim->SetColorProfile(std::make_shared<ColorProfile>(FinishType::Chrome, HSBColor{0.1f, 0.2f, 0.3f, 1.0f}));
    // The item's own rim is expected in the built profile as a copy with the same finish.
    coupe->StartingAlloys = {rim};
    auto a = coupe->GetSetupCarProfileForItem();
    auto b = coupe->GetSetupCarProfileForItem();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "a new copy each time";
    EXPECT_LT(a->UniqueID, 0) << "a catalogue copy";
    auto given = a->GetAlloyProfile("Alloy_12");
    ASSERT_NE(given, nullptr);
    EXPECT_NE(given, rim) << "the car never shares a part profile with the item";
    EXPECT_EQ(given->GetColorProfile()->Finish, FinishType::Chrome);
}

TEST_F(CarItemTest, NothingToBuyWithoutAProfileOrADescriptionKind) {
    // A null profile yields no work item, and an action that is not a purchase is refused, so
    // nothing is queued.
    EXPECT_FALSE(coupe->CreateCarBuyWorkItem(1, 0, 0, 1, ActionDescription(Type::BUY), nullptr));
    EXPECT_FALSE(coupe->ApplyAction(ActionDescription(Type::REPAIR)));
    EXPECT_TRUE(profile->_witWorkItems.empty());
}

} // namespace
