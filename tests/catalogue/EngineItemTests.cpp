/*
 * Checks what an engine item costs, how long its actions take, when they are offered and what they
 * do to the car and the player's money. The fixture puts known numbers on the item and plenty of
 * money in the profile; a test then changes an input such as the curve, stored level, blown state
 * or balance. An accepted action charges the player and leaves a work item on the car, whose
 * effect arrives when FinishDueWork is called after its end time.
 */
#include "StoreFixture.h"
#include "profile/WorkItems.h"

namespace {

using Type = ActionDescription::ActionType;

// An engine item of the starter car with flat curves, so each case sets the value it reads.
class EngineItemTest : public StoreTest {
protected:
    // The base runs first: item, profile and starter car all come from it. A failed assert here
    // makes gtest skip the test body, so no test meets a null engine.
    void SetUp() override {
        StoreTest::SetUp();
        engine = Item<EngineGamePlayItem>("03_Hatch_Engine_I4");
        ASSERT_TRUE(engine);
        engine->_iUpgradeLevels = 4;
        engine->_strUpgradeLevelDescription = {"Step1", "Step2", "Step3", "Step4"};
        engine->_fRepairCost = 300;
        engine->_fRepairImmediatelyCost = 500;
        engine->_fRepairTime = 10;
        engine->_fItemPurchaseCost = 1000;
        engine->_fItemPurchaseImmediatelyCost = 1600;
        engine->_fItemEquipCost = 40;
        engine->_fItemEquipImmediatelyCost = 90;
        engine->_fItemPurchaseTime = 30;
        Flat(1250, 2000, 12);
        profile->SetPlayerMoney(1e6f);
        profile->SetPlayerRewardPoints(1000);
    }
    // Equal ends make a curve give the same value at every upgrade level, so the level drops out
    // of the price.
    void Flat(float cost, float costNow, float minutes) {
        engine->_sacUpgradeCost = ScaledAnimationCurve(cost, cost);
        engine->_sacUpgradeImmediatelyCost = ScaledAnimationCurve(costNow, costNow);
        engine->_sacUpgradeTime = ScaledAnimationCurve(minutes, minutes);
    }
    // Writes the stored field directly, so a test can store a level outside 0 to 1 and see how it
    // is read back.
    void SetLevel(float level) { starter->GetEngineProfile("03_Hatch_Engine_I4")->_fUpgradeLevel = level; }
    void Blow(bool blown) { starter->SetEngineBlownState("03_Hatch_Engine_I4", blown); }
    // Hides the `engine` inherited from StoreTest, the one GarageTest runs frames with; here the
    // name means the item.
    std::shared_ptr<EngineGamePlayItem> engine;
};

TEST_F(EngineItemTest, UpgradeCostsRoundHalfToEvenToTheRoundingValue) {
    // Prices go to steps of 100 here: 1250 is 12.5 steps and goes to the even 12, 1350 is 13.5 and
    // goes to 14, and 50 becomes free. Adding 1000 adds ten steps, an even number, so the instant
    // price ties the same way.
    struct Case {
        float curve;
        float expected;
    } cases[] = {{1250, 1200}, {1350, 1400}, {1349, 1300}, {1351, 1400}, {50, 0}, {150, 200}};
    for (const auto& c : cases) {
        Flat(c.curve, c.curve + 1000, 1);
        EXPECT_EQ(engine->GetItemCost(Type::UPGRADE), c.expected) << c.curve;
        EXPECT_EQ(engine->GetItemCost(Type::UPGRADE_IMMEDIATELY), c.expected + 1000) << c.curve;
    }
    engine->_fItemPurchaseCost = 1249;
    EXPECT_EQ(engine->GetItemCost(Type::BUY), 1249) << "buy and equip prices are never rounded";
    engine->_fCostRoundingValue = 250;
    Flat(1375, 0, 1);
    EXPECT_EQ(engine->GetItemCost(Type::UPGRADE), 1500) << "5.5 steps of 250 round to 6";
}

TEST_F(EngineItemTest, CostsAndMinutesOfEachActionOnAWholeAndABlownEngine) {
    // The blown columns add the repair, 1000 + 300 for BUY and 1600 + 500 for BUY_IMMEDIATELY. For
    // UPGRADE the repair joins before rounding: 1250 + 500 = 1750 is 17.5 steps and gives 1800,
    // where rounding first would give 1700. Only timed actions gain the 10 repair minutes.
    struct Case {
        Type action;
        float cost, blownCost, minutes, blownMinutes;
    } cases[] = {
        {Type::BUY, 1000, 1300, 30, 40},
        {Type::BUY_IMMEDIATELY, 1600, 2100, 0, 0},
        {Type::EQUIP, 40, 340, 0, 10},
        {Type::EQUIP_IMMEDIATELY, 90, 590, 0, 0},
        // A blown engine's timed upgrade adds the instant repair price.
        {Type::UPGRADE, 1200, 1800, 12, 22},
        {Type::UPGRADE_IMMEDIATELY, 2000, 2500, 0, 0},
        {Type::REPAIR, 0, 300, 0, 10},
        {Type::REPAIR_IMMEDIATELY, 0, 500, 0, 0},
    };
    for (bool blown : {false, true}) {
        Blow(blown);
        for (const auto& c : cases) {
            const int action = static_cast<int>(c.action);
            EXPECT_EQ(engine->GetItemCost(c.action), blown ? c.blownCost : c.cost) << action << " blown " << blown;
            EXPECT_EQ(engine->GetActionTime(c.action), blown ? c.blownMinutes : c.minutes) << action << " blown " << blown;
        }
    }
}

TEST_F(EngineItemTest, MinutesRoundHalfToEven) {
    // A tie goes to the even minute, for the curve and the plain field alike: 2.5 becomes 2, 3.5
    // becomes 4, and 0.5 becomes no time at all.
    for (auto [minutes, expected] : {std::pair{2.5f, 2.0f}, {3.5f, 4.0f}, {2.49f, 2.0f}, {0.5f, 0.0f}}) {
        Flat(1000, 1000, minutes);
        EXPECT_EQ(engine->GetActionTime(Type::UPGRADE), expected) << minutes;
        engine->_fItemPurchaseTime = minutes;
        EXPECT_EQ(engine->GetActionTime(Type::BUY), expected) << minutes;
    }
}

TEST_F(EngineItemTest, UpgradeStepsNumbersAndClamps) {
    // Four levels make a step of 0.25, and the number is the level in steps: 0.75 is 3. The
    // description belongs to the step to come, so 0.75 reads Step4; at the top there is no next
    // step and a general text appears. Stored levels beyond the range read as 0 or 1.
    struct Case {
        float stored;
        float current, next;
        int number;
        const char* description;
        bool upgradable;
    } cases[] = {
        {0.0f, 0.0f, 0.25f, 0, "Step1", true},   {0.75f, 0.75f, 1.0f, 3, "Step4", true},
        {1.0f, 1.0f, 1.0f, 4, "UPGRADE", false}, {1.3f, 1.0f, 1.0f, 4, "UPGRADE", false},
        {-0.2f, 0.0f, 0.25f, 0, "Step1", true},
    };
    for (const auto& c : cases) {
        SetLevel(c.stored);
        EXPECT_FLOAT_EQ(engine->CurrentUpgradeLevel(-1, ""), c.current) << c.stored;
        EXPECT_FLOAT_EQ(engine->NextUpgradeLevel(-1, ""), c.next) << c.stored;
        EXPECT_EQ(engine->GetUpgradeNumber(), c.number) << c.stored;
        EXPECT_EQ(engine->GetWorkDescription(Type::UPGRADE), c.description) << c.stored;
        EXPECT_EQ(engine->HasHitMaxUpgradeLevel(-1, ""), !c.upgradable) << c.stored;
        EXPECT_EQ(engine->IsItemAvailable(Type::UPGRADE), c.upgradable) << c.stored;
        EXPECT_EQ(engine->IsItemAvailable(Type::UPGRADE_IMMEDIATELY), c.upgradable) << c.stored;
    }
    EXPECT_FLOAT_EQ(engine->CurrentUpgradeLevel(42, ""), 0.0f) << "no such car";
}

TEST_F(EngineItemTest, AvailabilityAsksOwnershipFirst) {
    EXPECT_FALSE(engine->IsItemAvailable(Type::BUY)) << "owned";
    EXPECT_TRUE(engine->IsItemAvailable(Type::EQUIP));
    EXPECT_TRUE(engine->IsItemAvailable(Type::REPAIR)) << "repair asks only for ownership";
    // The player does not own this engine: equip and repair are refused for that, while buying is
    // refused until it is unlocked.
    auto turbo = Item<EngineGamePlayItem>("03_Hatch_Engine_I4T");
    EXPECT_FALSE(turbo->IsItemAvailable(Type::EQUIP));
    EXPECT_FALSE(turbo->IsItemAvailable(Type::REPAIR_IMMEDIATELY));
    EXPECT_FALSE(turbo->IsItemAvailable(Type::BUY)) << "locked";
    turbo->SetUnlocked(true);
    EXPECT_TRUE(turbo->IsItemAvailable(Type::BUY));
}

TEST_F(EngineItemTest, TimedUpgradeBecomesWorkOnTheCarAndFinishesAtItsLevel) {
    SetLevel(0.5f);
    const float money = profile->GetPlayerMoney();
    ASSERT_TRUE(engine->PerformAction(ActionDescription(Type::UPGRADE)));
    auto work = std::dynamic_pointer_cast<EnginePurchaseWorkItem>(LastWork(*starter));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->_fWorkCost, 1200);
    EXPECT_EQ(work->_fMaxCostToExpedite, 2000);
    EXPECT_FLOAT_EQ(work->_fEngineUpgradeLevel, 0.75f);
    EXPECT_EQ(work->_strWorkItemName, "03_Hatch_Engine_I4");
    EXPECT_EQ(work->CarID, starter->UniqueID);
    EXPECT_EQ((work->_dtmTimeOfEnd - work->_dtmTimeOfStart).Ticks(), 12 * TimeSpan::TicksPerMinute);
    EXPECT_EQ(profile->GetPlayerMoney(), money - 1200);
    EXPECT_EQ(WorkManager::FinishDueWork(), 0) << "not due yet";
    // Just past the 12 minutes; finishing then raises the level, removes the work from the car and
    // leaves a receipt.
    Advance(12.01);
    EXPECT_EQ(WorkManager::FinishDueWork(), 1);
    EXPECT_FLOAT_EQ(starter->GetEngineUpgradeLevel("03_Hatch_Engine_I4"), 0.75f);
    EXPECT_TRUE(starter->_witWorkItems.empty());
    EXPECT_EQ(profile->_wrtWorkReceipts.size(), 1u);
}

TEST_F(EngineItemTest, AnUpgradeForAnotherCarCarriesThatCarsLevelPricedFromTheActiveCar) {
    auto other = starter->Clone();
    other->UniqueID = -1;
    ASSERT_TRUE(profile->AddCarToPlayer(other));
    other->GetEngineProfile("03_Hatch_Engine_I4")->_fUpgradeLevel = 0.25f;
    SetLevel(0.0f);
    Flat(1000, 1000, 1);
    engine->_sacUpgradeCost._MaxValue = 5000; // the price rises with the level
    // Read with the starter as the active car at level 0. The other car at 0.25 would give a
    // different price on the sloped curve, which is how the check below tells the two apart.
    const float priceAtActive = engine->GetItemCost(Type::UPGRADE);
    ASSERT_TRUE(engine->PerformAction(CarItemActionDescription(Type::UPGRADE, other->UniqueID)));
    auto work = std::dynamic_pointer_cast<EnginePurchaseWorkItem>(LastWork(*other));
    ASSERT_NE(work, nullptr);
    EXPECT_FLOAT_EQ(work->_fEngineUpgradeLevel, 0.5f);
    EXPECT_EQ(work->_fWorkCost, priceAtActive);
    EXPECT_TRUE(starter->_witWorkItems.empty());
}

TEST_F(EngineItemTest, WorkThePlayerCannotPayIsRefusedAndLeavesNothing) {
    SetLevel(0.5f);
    // One short of the rounded 1200, as 499 below is one short of the 500 for an instant repair.
    profile->SetPlayerMoney(1199);
    EXPECT_FALSE(engine->IsItemAvailable(Type::UPGRADE)) << "owned, but short of the price";
    EXPECT_FALSE(engine->PerformAction(ActionDescription(Type::UPGRADE)));
    // The store may call the action directly: the work itself refuses.
    EXPECT_FALSE(engine->ApplyAction(ActionDescription(Type::UPGRADE)));
    EXPECT_EQ(profile->GetPlayerMoney(), 1199);
    EXPECT_TRUE(starter->_witWorkItems.empty());
    // A whole engine's repair is free and would go through, so it must be blown for the refusal to
    // show.
    Blow(true);
    profile->SetPlayerMoney(499);
    EXPECT_FALSE(engine->ApplyAction(ActionDescription(Type::REPAIR_IMMEDIATELY)));
    EXPECT_EQ(profile->GetPlayerMoney(), 499);
    EXPECT_TRUE(starter->IsEngineBlown("03_Hatch_Engine_I4"));
}

TEST_F(EngineItemTest, RepairOfAWholeEngineIsFreeAndInstant) {
    const float money = profile->GetPlayerMoney();
    // Even a free repair becomes a work item, which is why FinishDueWork has one to finish without
    // the clock moving.
    ASSERT_TRUE(engine->PerformAction(ActionDescription(Type::REPAIR)));
    EXPECT_EQ(profile->GetPlayerMoney(), money);
    EXPECT_EQ(WorkManager::FinishDueWork(), 1) << "zero minutes: due at once";
}

TEST_F(EngineItemTest, BuyingAnEngineGivesItAtLevelZeroAndFitsIt) {
    auto turbo = Item<EngineGamePlayItem>("03_Hatch_Engine_I4T");
    turbo->SetUnlocked(true);
    ASSERT_TRUE(turbo->PerformAction(ActionDescription(Type::BUY_IMMEDIATELY)));
    EXPECT_EQ(WorkManager::FinishDueWork(), 1);
    EXPECT_TRUE(starter->DoesPlayerOwnEngine("03_Hatch_Engine_I4T"));
    EXPECT_EQ(starter->_strEngineName(), "03_Hatch_Engine_I4T");
    EXPECT_FLOAT_EQ(starter->GetEngineUpgradeLevel("03_Hatch_Engine_I4T"), 0.0f);
    EXPECT_TRUE(turbo->IsItemActive());
    EXPECT_FALSE(engine->IsItemActive());
}

TEST_F(EngineItemTest, WithoutAnActionOrAProfileNothingIsCharged) {
    ProfileSave::SetLive(nullptr);
    EXPECT_EQ(engine->GetItemCost(Type::BUY), 0.0f);
    EXPECT_EQ(engine->GetActionTime(Type::BUY), 0.0f);
    EXPECT_FALSE(engine->ApplyAction(ActionDescription(Type::UPGRADE)));
    // The profile is back before the next check, so SELL is refused for its kind and not for a
    // missing profile.
    ProfileSave::SetLive(profile);
    EXPECT_FALSE(engine->ApplyAction(ActionDescription(Type::SELL))) << "not an engine action";
}

} // namespace
