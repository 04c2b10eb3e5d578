/*
 * Follows store purchases from the item to the finished work. PerformAction charges the player and
 * makes a work item, and FinishDueWork applies the result once its time has come; only work that
 * took time leaves a receipt. The tests use StoreTest's profile, starter car and hand-moved clock,
 * and set the balances and the unlocked state themselves, because a purchase depends on both.
 */
#include "StoreFixture.h"
#include "profile/WorkItems.h"
#include "profile/WorkReceipt.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Type = ActionDescription::ActionType;

// Work the player waited for leaves a receipt for the garage to show; instant work, seen done
// in the store, leaves none, though it is applied all the same.
TEST_F(StoreTest, OnlyTimedWorkLeavesAReceipt) {
    struct Case {
        const char* item;
        Type action;
        double minutes;  // moved on the clock before the work is finished
        bool receipt;
        std::function<bool()> applied;
    };
    // The rows run in order on one profile. The sixth upgrades the engine that the fifth has just
    // bought, and the coupe comes last because GetCar(-1) answers with it from then on and no
    // longer with starter, which the other rows read.
    const Case cases[] = {
        {"03_Hatch_02_Stripes", Type::BUY, 21, true, [&] { return starter->_strCarChassisSkin() == "03_Hatch_02_Stripes"; }},
        {"03_Semi", Type::BUY, 46, true, [&] { return starter->_strActiveTire() == "03_Semi"; }},
        {"04_Drag", Type::BUY_IMMEDIATELY, 0, false, [&] { return starter->_strActiveTire() == "04_Drag"; }},
        {"Alloy_12_03_Hatch", Type::BUY_IMMEDIATELY, 0, false, [&] { return starter->_strCarAlloyMesh() == "Alloy_12"; }},
        {"03_Hatch_Engine_I4T", Type::BUY_IMMEDIATELY, 0, false,
         [&] { return starter->_strEngineName() == "03_Hatch_Engine_I4T"; }},
        {"03_Hatch_Engine_I4T", Type::UPGRADE_IMMEDIATELY, 0, false,
         [&] { return starter->GetEngineUpgradeLevel("03_Hatch_Engine_I4T") > 0.0f; }},
        {"07_Coupe_Car", Type::BUY_IMMEDIATELY, 0, false, [&] { return profile->GetCar(-1)->_strCarChassisName() == "07_Coupe"; }},
    };
    std::vector<std::shared_ptr<WorkReceipt>> raised;
    // The vector's address serves as the subscriber's key, and Unsubscribe below needs the same
    // address.
    WorkManager::WorkReceiptEvent().Subscribe(&raised, [&raised](const std::shared_ptr<WorkReceipt>& r) { raised.push_back(r); });
    profile->SetPlayerMoney(1e7f);
    profile->SetPlayerRewardPoints(10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(static_cast<int>(c.action)));
        auto item = Item<UnlockablePurchaseableItem>(c.item);
        ASSERT_NE(item, nullptr);
        item->SetUnlocked(true);
        // Both lists are emptied for each row, since a receipt from an earlier one would upset the
        // counts.
        raised.clear();
        profile->_wrtWorkReceipts.clear();
        ASSERT_TRUE(item->PerformAction(ActionDescription(c.action)));
        Advance(c.minutes);
        // Instant work goes through FinishDueWork as well: with zero minutes passed it is already
        // due, and the count is 1 as for timed work.
        EXPECT_EQ(WorkManager::FinishDueWork(), 1);
        EXPECT_TRUE(c.applied());
        ASSERT_EQ(raised.size(), c.receipt ? 1u : 0u);
        ASSERT_EQ(profile->_wrtWorkReceipts.size(), c.receipt ? 1u : 0u);
        if (c.receipt) {
            // The event and the profile must share one receipt object, not two equal ones.
            EXPECT_EQ(raised[0], profile->_wrtWorkReceipts[0]);
            EXPECT_EQ(raised[0]->_actActionThatWasPerformed, c.action);
        }
    }
    WorkManager::WorkReceiptEvent().Unsubscribe(&raised);
}

// A locked entry is sold neither timed nor at once, whatever the player can pay: nothing is
// charged and no work is made. Unlocked, the same entries sell.
TEST_F(StoreTest, ALockedEntryIsNotSoldEvenForItsInstantPrice) {
    profile->SetPlayerMoney(1e7f);
    profile->SetPlayerRewardPoints(10000);
    for (const char* name : {"07_Coupe_Car", "03_Hatch_Engine_I4T", "03_Hatch_02_Stripes", "Alloy_12_03_Hatch", "03_Semi"}) {
        SCOPED_TRACE(name);
        auto item = Item<UnlockablePurchaseableItem>(name);
        ASSERT_NE(item, nullptr);
        item->SetUnlocked(false);
        // Makes sure that the refusals below come from the lock and not from the item being owned
        // already.
        ASSERT_FALSE(item->IsItemOwned());
        for (Type action : {Type::BUY, Type::BUY_IMMEDIATELY}) {
            EXPECT_FALSE(item->IsActionUnlocked(action));
            EXPECT_FALSE(item->IsItemAvailable(action));
            Platform::LogCapture quiet;
            EXPECT_FALSE(item->PerformAction(ActionDescription(action)));
        }
        // An exact comparison works because a float holds the whole number 10000000 without
        // rounding.
        EXPECT_EQ(profile->GetPlayerMoney(), 1e7f);
        EXPECT_EQ(profile->GetPlayerRewardPoints(), 10000);
        // Work is kept either on the profile, as for a new car, or on the car it concerns, so both
        // lists have to be empty.
        EXPECT_TRUE(profile->_witWorkItems.empty());
        EXPECT_TRUE(starter->_witWorkItems.empty());
        item->SetUnlocked(true);
        EXPECT_TRUE(item->IsItemAvailable(Type::BUY_IMMEDIATELY));
        EXPECT_TRUE(item->IsActionUnlocked(Type::BUY_IMMEDIATELY));
    }
}

// Both forms of a purchase charge the entry's reward points as well as its price in money.
TEST_F(StoreTest, BothFormsOfAPurchaseChargeRewardPoints) {
    struct Case {
        const char* item;
        Type action;
        // The instant form costs 7000 more: from 50000, the timed row leaves 26000 and the instant
        // row 19000. Each takes 30 of the 100 points and leaves 70.
        float money;
    } cases[] = {{"07_Coupe_Car", Type::BUY, 24000}, {"07_Coupe_Car", Type::BUY_IMMEDIATELY, 31000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(static_cast<int>(c.action)));
        auto item = Item<UnlockablePurchaseableItem>(c.item);
        item->SetUnlocked(true);
        // Set by hand so that the expected 70 does not depend on the shipped entry's own cost.
        item->_fItemRewardPointsCost = 30;
        profile->SetPlayerMoney(50000);
        profile->SetPlayerRewardPoints(100);
        ASSERT_TRUE(item->PerformAction(ActionDescription(c.action)));
        EXPECT_EQ(profile->GetPlayerMoney(), 50000 - c.money);
        EXPECT_EQ(profile->GetPlayerRewardPoints(), 70);
        // Drops the unfinished purchase, so that the second row can buy the same car from the same
        // starting point.
        profile->_witWorkItems.clear();
    }
}

} // namespace
