/*
 * Checks how the work manager finds due work in the live profile, finishes it and tells the rest
 * of the game. Probe items are placed straight on a car's or the player's list, the test clock is
 * advanced, and a pass is run either directly or through an engine frame. Each finished probe
 * writes its name to a shared log, which shows both order and repeats. Receipts, finish events,
 * listeners and saves are counted beside it. Later tests cover the cached earliest end of the
 * frame pass and the queries over the lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "ProfileTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"
#include "profile/WorkItems.h"
#include "profile/WorkManager.h"
#include "profile/WorkReceipt.h"

namespace {

using Type = ActionDescription::ActionType;

// Work that records its finish and can run a step of the test inside it.
class ProbeWork : public WorkItem {
public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onFinish;

    WorkItemKind Kind() const override { return WorkItemKind::Tire; }
    void FinishWork() override {
        if (log) log->push_back(name);
        if (onFinish) onFinish();
    }
    // The copy keeps the pointer to the same log, so a cloned probe reports to the same test.
    std::shared_ptr<WorkItem> Clone() const override { return std::make_shared<ProbeWork>(*this); }
};

class Listener : public IWorkItemListener {
public:
    std::vector<std::shared_ptr<WorkItem>> heard;
    std::function<void()> then;
    void OnWorkComplete(const std::shared_ptr<WorkItem>& item) override {
        // The item is recorded before the callback runs, so a callback that re-enters the manager
        // finds the record already up to date.
        heard.push_back(item);
        if (then) then();
    }
};

class WorkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = env.LiveDefault();
        profile->SetPlayerMoney(5000);
        profile->SetPlayerRewardPoints(100);
        ProfileServices::Hooks().quickSave = [this] { ++saves; };
        WorkManager::WorkReceiptEvent().Subscribe(this, [this](const std::shared_ptr<WorkReceipt>&) { ++receiptEvents; });
        WorkManager::WorkFinishEvent().Subscribe(this, [this](const std::shared_ptr<WorkItem>& w) { finished.push_back(w); });
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the handlers, which capture
        // this, are gone before the counters they write to.
        WorkManager::WorkReceiptEvent().Unsubscribe(this);
        WorkManager::WorkFinishEvent().Unsubscribe(this);
    }

    // Work of `minutes` on the car (negative: the player), started now.
    std::shared_ptr<ProbeWork> Add(int car, Type type, double minutes, std::string name = "w") {
        // The item goes onto its list without StartWork, so nothing is charged and no start event
        // or save occurs. Money and save counts in the tests therefore come from finishing or
        // cancelling alone.
        auto item = std::make_shared<ProbeWork>();
        item->name = std::move(name);
        item->log = &order;
        item->_adcWorkAction = std::make_shared<ActionDescription>(type);
        item->_dtmTimeOfStart = ProfileServices::TrustedNow();
        item->_dtmTimeOfEnd = *item->_dtmTimeOfStart.AddMinutes(minutes);
        if (car < 0) profile->AddWorkItemToPlayer(item);
        else profile->_crpCarProfile[car]->AddWorkItem(item);
        return item;
    }

    ProfileTestEnvironment env;
    // First, so that the events subscribed below are this engine's.
    Platform::Engine engine;
    std::shared_ptr<ProfileSave> profile;
    int saves = 0;
    int receiptEvents = 0;
    std::vector<std::shared_ptr<WorkItem>> finished;
    std::vector<std::string> order;
};

struct FinishCase {
    Type type;
    bool receipt;
    bool saved;
};

// Two independent rules are checked for each action. The instant forms leave no receipt but are
// saved, while a voucher gift leaves a receipt but triggers no save. The finish event and the
// removal from the car's list happen in every row.
TEST_F(WorkManagerTest, FinishingKeepsAReceiptExceptForInstantFormsAndSavesExceptGifts) {
    const FinishCase cases[] = {
        {Type::BUY, true, true},
        {Type::EQUIP, true, true},
        {Type::REPAINT, true, true},
        {Type::BUY_IMMEDIATELY, false, true},
        {Type::EQUIP_IMMEDIATELY, false, true},
        {Type::UPGRADE_IMMEDIATELY, false, true},
        {Type::REPAIR_IMMEDIATELY, false, true},
        {Type::REPAINT_IMMEDIATELY, false, true},
        {Type::VOUCHER_GIFT, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The profile and the counters are shared by the rows, so receipts and logs of the
        // previous row must go first.
        profile->_wrtWorkReceipts.clear();
        saves = receiptEvents = 0;
        finished.clear();
        order.clear();
        auto work = Add(1, c.type, 5);
        ProfileTestEnvironment::AdvanceMinutes(6);
        EXPECT_EQ(WorkManager::FinishDueWork(), 1);
        EXPECT_EQ(order, std::vector<std::string>{"w"}) << "applied once";
        EXPECT_TRUE(profile->_crpCarProfile[1]->_witWorkItems.empty());
        EXPECT_EQ(profile->_wrtWorkReceipts.size(), c.receipt ? 1u : 0u);
        EXPECT_EQ(receiptEvents, c.receipt ? 1 : 0);
        EXPECT_EQ(finished, std::vector<std::shared_ptr<WorkItem>>{work}) << "the finish event always";
        EXPECT_EQ(saves, c.saved ? 1 : 0);
    }
}

TEST_F(WorkManagerTest, AnEndEqualToNowIsNotFinishedUntilTheClockPassesIt) {
    // The comparison with the end is strict: at exactly five minutes nothing is due, and the
    // smallest clock step makes it so.
    Add(1, Type::BUY, 5);
    ProfileTestEnvironment::AdvanceMinutes(5);
    EXPECT_EQ(WorkManager::FinishDueWork(), 0);
    Platform::Clock::Advance(1);
    EXPECT_EQ(WorkManager::FinishDueWork(), 1);
}

TEST_F(WorkManagerTest, PlayerWorkFinishesFirstThenCarByCarEachWithItsOwnSave) {
    // The order of finishing follows the lists and not the end times. The player's item ends last
    // of the four due, at 4 minutes, yet finishes first, and car1-a at 3 minutes comes before
    // car1-b at 2 because it was added earlier.
    Add(1, Type::BUY, 3, "car1-a");
    Add(0, Type::BUY, 1, "car0");
    Add(-1, Type::BUY, 4, "player");
    Add(1, Type::BUY, 2, "car1-b");
    Add(1, Type::BUY, 60, "later");
    ProfileTestEnvironment::AdvanceMinutes(10);
    EXPECT_EQ(WorkManager::FinishDueWork(), 4);
    EXPECT_EQ(order, (std::vector<std::string>{"player", "car0", "car1-a", "car1-b"}))
        << "adjacent due items on one list are all reached";
    EXPECT_EQ(profile->_wrtWorkReceipts.size(), 4u);
    EXPECT_EQ(saves, 4);
    EXPECT_EQ(profile->_crpCarProfile[1]->_witWorkItems.size(), 1u);
}

TEST_F(WorkManagerTest, CancelGivesBackEightyPercentOfTheMoneyChargedKeepsPointsAndTellsListeners) {
    auto work = Add(1, Type::BUY, 30);
    // The refund is 0.8 times 1000, so 5000 becomes 5800. The points start at 80, as if 20 had
    // been paid, and must not return to 100.
    work->_fWorkCost = 1000; // after the voucher
    work->_fWorkRewardPointsCost = 20;
    profile->SetPlayerRewardPoints(80);
    // The test adds no manager itself; asking for the active one is enough to have it.
    auto* manager = WorkManager::ActiveWorkManager();
    ASSERT_NE(manager, nullptr);
    Listener listener;
    // A null listener must be harmless, both when added and when listeners are called.
    manager->AddWorkItemListeners(nullptr);
    manager->AddWorkItemListeners(&listener);
    WorkManager::CancelWork(work);
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 5800);
    EXPECT_FLOAT_EQ(profile->GetPlayerRewardPoints(), 80) << "points stay spent";
    EXPECT_TRUE(order.empty()) << "nothing of the work applied";
    EXPECT_TRUE(profile->_wrtWorkReceipts.empty());
    EXPECT_EQ(receiptEvents, 0);
    EXPECT_EQ(finished, std::vector<std::shared_ptr<WorkItem>>{work});
    EXPECT_EQ(listener.heard, std::vector<std::shared_ptr<WorkItem>>{work});
    EXPECT_EQ(saves, 1);

    // The item is on no list any more, so a second cancel stops before the refund, the listeners
    // and the save.
    WorkManager::CancelWork(work);
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 5800) << "work no longer held is not refunded twice";
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(saves, 1);
}

TEST_F(WorkManagerTest, ListenersMayCancelOtherWorkAndChangeTheListWhileBeingCalled) {
    auto* manager = WorkManager::ActiveWorkManager();
    auto first = Add(1, Type::BUY, 1, "first");
    auto second = Add(1, Type::BUY, 2, "second");
    auto third = Add(-1, Type::BUY, 3, "third");
    Listener late;
    Listener canceller;
    // Cancelling inside the callback notifies this same listener again before CancelWork returns.
    // The flag stops that inner call from cancelling and adding a second time.
    bool once = false;
    canceller.then = [&] {
        // Inside the pass: cancel work that is also due, and add a listener behind this one.
        if (std::exchange(once, true)) return;
        WorkManager::CancelWork(second);
        manager->AddWorkItemListeners(&late);
    };
    manager->AddWorkItemListeners(&canceller);
    ProfileTestEnvironment::AdvanceMinutes(10);
    // The pass finishes third, from the player's list. During that notification second is
    // cancelled and late is added behind the canceller, so late still hears third. Then first
    // finishes and late hears it too, which makes two; second is skipped although it was due.
    EXPECT_EQ(WorkManager::FinishDueWork(), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"third", "first"})) << "the cancelled work is never finished";
    EXPECT_EQ(late.heard.size(), 2u) << "a listener added mid-walk hears the rest";
    EXPECT_TRUE(manager->RemoveWorkItemListener(&late));
    // Removing a listener that is no longer registered reports false.
    EXPECT_FALSE(manager->RemoveWorkItemListener(&late));
}

TEST_F(WorkManagerTest, AReceiptHandlerThatAsksForFinishedWorkDoesNotFinishAnythingTwice) {
    Add(1, Type::BUY, 1, "a");
    Add(1, Type::BUY, 2, "b");
    size_t seen = 0;
    WorkManager::WorkReceiptEvent().Subscribe(&seen, [&seen](const std::shared_ptr<WorkReceipt>&) {
        // This calls back into the manager in the middle of a pass, while other work may still be
        // due. Since the handler also empties the receipts each time, a total of 2 means neither
        // receipt was counted twice.
        seen += WorkManager::GetListOfAllFinishedWork().size();
        WorkManager::ClearWorkReceipts();
    });
    ProfileTestEnvironment::AdvanceMinutes(10);
    WorkManager::FinishDueWork();
    WorkManager::WorkReceiptEvent().Unsubscribe(&seen);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(seen, 2u);
    EXPECT_TRUE(profile->_wrtWorkReceipts.empty());
}

TEST_F(WorkManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsRunning) {
    // With false the question is a plain query and finds no manager; with true it sets one up.
    EXPECT_FALSE(WorkManager::IsSetUp(false));
    EXPECT_TRUE(WorkManager::IsSetUp(true));
    auto* first = WorkManager::ActiveWorkManager();
    auto other = Platform::SceneObject::Create("Another");
    other->AddComponent<WorkManager>();
    // The surplus manager's object is gone once a frame has run, and the active manager is still
    // the first.
    engine.RunFrame(0.02f);
    EXPECT_EQ(WorkManager::ActiveWorkManager(), first);
    EXPECT_EQ(Platform::SceneObject::Find("Another"), nullptr);
    Add(1, Type::BUY, 1);
    ProfileTestEnvironment::AdvanceMinutes(2);
    engine.RunFrame(0.02f);
    EXPECT_EQ(order.size(), 1u) << "finished once by the first manager";
}

// The per-frame pass keeps the earliest end; work added, ended early or replaced behind it
// must still finish on time.
TEST_F(WorkManagerTest, TheFramePassSeesNewWorkExpeditedWorkAndANewProfile) {
    // Called for its effect: without a manager in the engine, the frames below would finish
    // nothing.
    WorkManager::ActiveWorkManager();
    auto slow = Add(1, Type::BUY, 60, "slow");
    engine.RunFrame(0.02f);
    // The first frame has seen slow as the earliest end, 60 minutes away. This item ends after
    // one, so a pass that trusted the old value would miss it.
    auto quick = Add(1, Type::BUY, 1, "quick");
    ProfileTestEnvironment::AdvanceMinutes(2);
    engine.RunFrame(0.02f);
    EXPECT_EQ(order, std::vector<std::string>{"quick"});
    // Expediting moves the end of an item already on the list to the present, with no addition or
    // removal to give the change away. One clock step then makes it due.
    ASSERT_TRUE(slow->ExpediteWork());
    Platform::Clock::Advance(1);
    engine.RunFrame(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow"}));
    // The same list storage and size, different work: removal and addition are both seen.
    auto a = Add(1, Type::BUY, 60, "a");
    engine.RunFrame(0.02f);
    // The list has one entry before and after, so a pass that watched just the list's size would
    // go on waiting for the end of a.
    profile->RemoveWorkItem(a);
    Add(1, Type::BUY, 0.5, "b");
    ProfileTestEnvironment::AdvanceMinutes(1);
    engine.RunFrame(0.02f);
    EXPECT_EQ(order.back(), "b");
    auto next = ProfileSave::CreateDefault();
    ProfileSave::SetLive(next);
    // Add still uses the fixture's old profile, so x lands there and its copy goes into the new
    // one. The push_back bypasses AddWorkItem, so the pass must notice the due item through the
    // change of live profile.
    auto moved = std::make_shared<ProbeWork>(*std::dynamic_pointer_cast<ProbeWork>(Add(1, Type::BUY, 60, "x")));
    moved->name = "loaded";
    moved->_dtmTimeOfEnd = *ProfileServices::TrustedNow().AddMinutes(-1);
    next->_crpCarProfile[1]->_witWorkItems.push_back(moved);
    engine.RunFrame(0.02f);
    EXPECT_EQ(order.back(), "loaded") << "a loaded profile's due work";
}

TEST_F(WorkManagerTest, TheFramePassOverAThousandItemsNotDueAllocatesNothing) {
    for (int c = 0; c < 8; ++c) profile->AddCarToPlayer(CarProfile::CreateDefault());
    ASSERT_EQ(profile->_crpCarProfile.size(), 10u);
    // The items are dealt to ten cars and the player in turn, ending 30, 31, 32 and so on minutes
    // from now.
    for (int i = 0; i < 1000; ++i) Add(i % 11 == 10 ? -1 : i % 11, Type::BUY, 30 + i);
    WorkManager::ActiveWorkManager();
    engine.RunFrame(0.02f); // builds the cache
    // The manager is fetched before counting begins, and OnUpdate is called directly, so neither
    // the lookup nor the rest of an engine frame enters the count.
    auto* manager = WorkManager::ActiveWorkManager();
    AllocationCounter::Scope scope;
    for (int i = 0; i < 100; ++i) manager->OnUpdate();
    EXPECT_EQ(scope.Calls(), 0u);
    EXPECT_TRUE(order.empty());
    // After 31 minutes the item ending at 30 is due. The next ends at exactly 31 and is not, so
    // precisely one finishes.
    ProfileTestEnvironment::AdvanceMinutes(31);
    manager->OnUpdate();
    EXPECT_EQ(order.size(), 1u) << "the earliest end is still watched";
}

TEST_F(WorkManagerTest, NextAndLastQueriesKeepTheFirstOfEqualsAndCategoryQueriesFollowTheirFlags) {
    auto a = Add(1, Type::BUY, 10, "a");
    auto b = Add(1, Type::BUY, 10, "b");
    auto c = Add(0, Type::BUY, 30, "c");
    auto d = Add(1, Type::BUY, 30, "d");
    // Items a and b tie at 10 minutes and c and d at 30; in each tie the one met first while
    // walking the lists wins.
    EXPECT_EQ(WorkManager::NextFinishingWorkItemOnCar(1), a);
    EXPECT_EQ(WorkManager::LastFinishingWorkItemOnCar(1), d);
    EXPECT_EQ(WorkManager::LastFinishingWorkItem(), c) << "the taxi comes first in the car list";
    EXPECT_EQ(WorkManager::NextFinishingWorkItem(), a);
    EXPECT_EQ(WorkManager::NextFinishingWorkItemOnCar(nullptr), nullptr);

    a->_wkcWorkCatagory = WorkCategory::SKIN;
    c->_wkcWorkCatagory = d->_wkcWorkCatagory = WorkCategory::ENGINE;
    // An item of category ALL joins a query for another category when the last flag is true. The
    // flag before it adds the player's own work.
    b->_wkcWorkCatagory = WorkCategory::ALL;
    b->_bStopsAdditionalWork = false;
    auto player = Add(-1, Type::BUY, 5, "p");
    player->_wkcWorkCatagory = WorkCategory::SKIN;
    auto items = WorkManager::WorkItemsInCatagory(WorkCategory::SKIN, -1, true, true);
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, (std::vector<std::shared_ptr<WorkItem>>{a, b, player})) << "the car's first, then the player's";
    // With both flags off, a is the one match. The car id -1 stands for the active car, here car
    // 1.
    EXPECT_EQ(WorkManager::WorkItemsInCatagory(WorkCategory::SKIN, -1, false, false)->size(), 1u);
    // A car not owned gives no list at all, which differs from an empty one, and counts as not
    // blocked.
    EXPECT_FALSE(WorkManager::WorkItemsInCatagory(WorkCategory::SKIN, 999, true, true)) << "not owned";
    EXPECT_FALSE(WorkManager::IsWorkInCatagoryBlocked(WorkCategory::SKIN, 999, true, true));
    EXPECT_TRUE(WorkManager::IsWorkInCatagoryBlocked(WorkCategory::SKIN, -1, false, false));
    a->_bStopsAdditionalWork = false;
    EXPECT_FALSE(WorkManager::IsWorkInCatagoryBlocked(WorkCategory::SKIN, -1, false, true)) << "b stops nothing";
    EXPECT_TRUE(WorkManager::IsWorkInCatagoryBlocked(WorkCategory::SKIN, -1, true, false)) << "the player's work";
    auto car = profile->GetCar(-1);
    // This overload puts the player's work before the car's, the reverse of the one above, and
    // leaves out b, which is marked ALL.
    EXPECT_EQ(WorkManager::WorkItemsInCatagory(WorkCategory::SKIN, car),
              (std::vector<std::shared_ptr<WorkItem>>{player, a}));
    // Here ALL means no filter: the player's item and the three on the car.
    EXPECT_EQ(WorkManager::WorkItemsInCatagory(WorkCategory::ALL, car).size(), 4u);
    EXPECT_EQ(WorkManager::WorkItemsInCatagory(WorkCategory::CAR, car), car->_witWorkItems) << "the car's own list";
    // A null car is accepted here, unlike in NextFinishingWorkItemOnCar, which returns null for
    // it.
    EXPECT_EQ(WorkManager::LastWorkItemInCatagory(WorkCategory::ALL, nullptr), d);
    EXPECT_EQ(WorkManager::WorkItemInCatagory(WorkCategory::CAR, -1), a) << "CAR takes the first whatever it is";
    // In this query ALL is matched literally, so it skips a and finds b, the item marked ALL.
    EXPECT_EQ(WorkManager::WorkItemInCatagory(WorkCategory::ALL, -1), b);

    EXPECT_TRUE(WorkManager::IsActiveCarAvailable());
    // Four waiting items, three on the car, do not make it unavailable by themselves; one with
    // this flag does.
    d->_bStopsCarUse = true;
    EXPECT_FALSE(WorkManager::IsActiveCarAvailable());
    ProfileSave::SetLive(nullptr);
    EXPECT_TRUE(WorkManager::IsActiveCarAvailable()) << "no save: available";
}

TEST_F(WorkManagerTest, TheCarStoreQueryFindsThePlayerPurchaseOfTheSameChassis) {
    auto purchase = std::make_shared<CarPurchaseWorkItem>();
    // The car being bought is a separate object from the one asked about, so the match rests on
    // the chassis and not on the pointer.
    purchase->_cprCarProfile = CarProfile::CreateDefault();
    profile->AddWorkItemToPlayer(purchase);
    EXPECT_EQ(WorkManager::GetCarStoreWorkItem(profile->GetCar(1)), purchase);
    EXPECT_EQ(WorkManager::GetCarStoreWorkItem(profile->GetCar(0)), nullptr) << "the taxi is another chassis";
}

} // namespace
