/*
 * Exercises work items from start to finish, with the voucher store that discounts them. Work is
 * built with a category, an action and a price, then driven by direct calls: starting charges the
 * live profile, finishing applies the result to a car or refunds it, cancelling returns part of
 * the money. Money and point changes arrive through profile events that write into one shared log,
 * so tests can check amounts as well as balances. Time is moved by hand on the test clock, and
 * hooks replace saving, analytics and the video offer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ProfileTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "profile/PlayerProfile.h"
#include "profile/WorkManager.h"

namespace {

using Type = ActionDescription::ActionType;

// A live default profile with a known amount of money and points, and a log of charge events,
// in an engine of the test's own (where a garage's work manager can be added).
class WorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = env.LiveDefault();
        // The balances are set before the subscriptions below, so these two changes stay out of
        // the log and its first entry comes from the test itself.
        profile->SetPlayerMoney(5000);
        profile->SetPlayerRewardPoints(100);
        ProfileSave::OnMoneyChange->Subscribe(this, [this](float o, float n) { events.push_back({'M', o, n}); });
        ProfileSave::OnRewardPointsChange->Subscribe(this, [this](float o, float n) { events.push_back({'P', o, n}); });
    }

    template <class T>
    std::shared_ptr<T> Make(WorkCategory category, Type type, float cost, float points, float minutes) {
        auto item = std::make_shared<T>();
        item->_wkcWorkCatagory = category;
        item->_adcWorkAction = std::make_shared<ActionDescription>(type);
        item->_fWorkCost = cost;
        item->_fWorkRewardPointsCost = points;
        // Both start and end are fixed here, so the countdown runs whether or not StartWork is
        // called: a 20 minute item reads a progress of 0.25 after 5 minutes in the timing test.
        item->SetWorkTimeFromNow(minutes);
        return item;
    }

    // The default discount turns a price of 1000 into 750, and the duration is in seconds. A shop
    // can hold one voucher, so adding a second for the same shop fails the assertion. That
    // assertion returns from this helper alone, and the calling test carries on.
    void AddVoucher(GarageShop shop, float discount = 0.25f, float seconds = 3600) {
        Voucher v;
        v.Shop = shop;
        v.DiscountPercentage = discount;
        v.Duration = seconds;
        ASSERT_TRUE(profile->Vouchers->AddVoucher(v));
    }

    // One balance change, 'M' for money and 'P' for points. The defaulted comparison lets whole
    // logs be compared with EXPECT_EQ; it is exact, which suits the whole-number amounts used
    // here.
    struct Charge {
        char what;
        float oldValue, newValue;
        bool operator==(const Charge&) const = default;
    };

    // The garage's work manager, found by the work it is told of.
    void AddWorkManager() {
        // Tests that listen to WorkStartEvent call this before they subscribe.
        workManager = Platform::SceneObject::Create("WorkManager");
        workManager->AddComponent<WorkManager>();
    }

    // Declared first, so it is built before the environment and destroyed last, after the work
    // manager object and the profile have been let go.
    Platform::Engine engine;
    ProfileTestEnvironment env;
    std::shared_ptr<ProfileSave> profile;
    std::vector<Charge> events;
    std::shared_ptr<Platform::SceneObject> workManager;
};

// Follows one purchase through its whole paid life and pins the order of side effects: the start
// event and analytics come before the charge, and the save comes after it, so that the saved
// profile already contains the payment.
TEST_F(WorkTest, StartChargesWithTheShopVoucherAndCancelRefundsEightyPercent) {
    AddVoucher(GarageShop::Engines);
    auto work = Make<EnginePurchaseWorkItem>(WorkCategory::ENGINE, Type::BUY, 1000, 20, 30);
    profile->_crpCarProfile[1]->AddWorkItem(work);
    // Besides collecting the steps, the address of this vector is the key under which the extra
    // handlers are subscribed and later removed.
    std::vector<std::string> order;
    AddWorkManager();
    WorkManager::WorkStartEvent().Subscribe(&order, [&](const std::shared_ptr<WorkItem>& item) {
        order.push_back(item == work ? "start event" : "wrong item");
    });
    auto& hooks = ProfileServices::Hooks();
    hooks.analyticsShopPurchase = [&](const std::string&) { order.push_back("analytics"); };
    hooks.quickSave = [&] { order.push_back("save"); };
    std::function<void(bool)> videoCallback;
    // The callback is kept instead of being answered at once, so the test can let ten minutes pass
    // before the video counts as watched.
    hooks.showExpediteByHalfPanel = [&](std::function<void(bool)> cb) {
        order.push_back("video");
        videoCallback = std::move(cb);
    };
    ProfileSave::OnMoneyChange->Subscribe(&order, [&](float, float) { order.push_back("charge"); });

    ASSERT_TRUE(work->StartWork());

    EXPECT_EQ(order, (std::vector<std::string>{"start event", "analytics", "charge", "save", "video"}));
    // The discounted price is written back into the item, and the refund on cancelling is worked
    // out from it. The discount touches money alone: the 20 points are charged in full.
    EXPECT_EQ(work->_fWorkCost, 750.0f);
    EXPECT_EQ(events, (std::vector<Charge>{{'M', 5000, 4250}, {'P', 100, 80}}));
    EXPECT_TRUE(profile->Vouchers->Vouchers.empty()) << "the voucher is used up";

    // Watching the offered video halves the remaining wait.
    env.AdvanceMinutes(10);
    ASSERT_TRUE(videoCallback);
    videoCallback(true);
    EXPECT_NEAR(work->TimeRemaining().TotalMinutes(), 10.0, 1e-9);

    // With the log cleared, the refund has to be its one entry: 0.8 times 750 is 600, and 4250 +
    // 600 = 4850. No 'P' entry appears, so the 20 points stay spent.
    events.clear();
    work->CancleWork();
    EXPECT_EQ(events, (std::vector<Charge>{{'M', 4250, 4850}})) << "80 % of the 750 charged";
    // Both handlers hold references to locals of this test, so they must be removed before those
    // locals are destroyed.
    ProfileSave::OnMoneyChange->Unsubscribe(&order);
    WorkManager::WorkStartEvent().Unsubscribe(&order);
}

// Checks which voucher a category may use. Each row starts a SkinPurchaseWorkItem whatever its
// category, so the match depends on the category and not on the class of the item. Expected money
// is 5000 less the discounted price: 400 at 25 % off costs 300 and leaves 4700.
TEST_F(WorkTest, VoucherUseByShopAndCost) {
    struct Case {
        const char* name;
        WorkCategory category;
        GarageShop voucherShop;
        float cost, points;
        float expectedMoney;
        bool voucherUsed;
    } cases[] = {
        {"engine work, paint voucher", WorkCategory::ENGINE, GarageShop::Paint, 1000, 0, 4000, false},
        {"car work, cars voucher", WorkCategory::CAR, GarageShop::Cars, 1000, 0, 4250, true},
        {"car store work, cars voucher", WorkCategory::CAR_STORE, GarageShop::Cars, 400, 0, 4700, true},
        {"points only still uses the voucher", WorkCategory::SKIN, GarageShop::Paint, 0, 10, 5000, true},
        {"free work uses nothing", WorkCategory::TIRE, GarageShop::Tires, 0, 0, 5000, false},
        {"tuning vouchers never apply", WorkCategory::MISC, GarageShop::Tuning, 1000, 0, 4000, false},
    };
    for (const auto& c : cases) {
        profile->SetPlayerMoney(5000);
        profile->SetPlayerRewardPoints(100);
        // A voucher that a row did not use is still held afterwards. Without this, the Paint
        // voucher left by the first row would make the fourth row's Paint voucher a duplicate, and
        // AddVoucher would fail.
        profile->Vouchers->Vouchers.clear();
        AddVoucher(c.voucherShop);
        auto work = Make<SkinPurchaseWorkItem>(c.category, Type::EQUIP, c.cost, c.points, 5);
        ASSERT_TRUE(work->StartWork()) << c.name;
        EXPECT_EQ(profile->GetPlayerMoney(), c.expectedMoney) << c.name;
        // Points are charged undiscounted even where the voucher is used up: 10 points leave 90.
        EXPECT_EQ(profile->GetPlayerRewardPoints(), 100 - c.points) << c.name;
        EXPECT_EQ(profile->Vouchers->Vouchers.empty(), c.voucherUsed) << c.name;
    }
}

// A refusal must have no effect: no start event, no new price in the item and no voucher spent.
// The purchase after the loop needs the voucher to have survived three refusals.
TEST_F(WorkTest, WorkThePlayerCannotPayIsRefusedUntouched) {
    AddVoucher(GarageShop::Cars);
    int started = 0;
    AddWorkManager();
    WorkManager::WorkStartEvent().Subscribe(&started, [&](const std::shared_ptr<WorkItem>&) { ++started; });
    // Each pair fails even with the voucher: 8000 becomes 6000 and 7000 becomes 5250, both above
    // 5000, and 101 points exceed the 100 held. Naming std::pair in the first entry gives the
    // braced list its element type.
    for (auto [cost, points] : {std::pair{8000.0f, 0.0f}, {0.0f, 101.0f}, {7000.0f, 5.0f}}) {
        auto work = Make<CarPurchaseWorkItem>(WorkCategory::CAR, Type::BUY, cost, points, 5);
        EXPECT_FALSE(work->StartWork());
        // The full price has to remain. If a refused start left the discounted price behind, a
        // second attempt would be discounted twice.
        EXPECT_EQ(work->_fWorkCost, cost);
    }
    // With the voucher's 25 % off, 6000 costs 4500 and fits.
    auto work = Make<CarPurchaseWorkItem>(WorkCategory::CAR, Type::BUY, 6000, 0, 5);
    EXPECT_TRUE(work->StartWork());
    EXPECT_EQ(profile->GetPlayerMoney(), 500.0f);
    EXPECT_EQ(started, 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(profile->GetPlayerRewardPoints(), 100.0f);
    WorkManager::WorkStartEvent().Unsubscribe(&started);
}

// Splits the action types by whether starting them saves the game and offers the video. The two go
// together: an action does both or neither.
TEST_F(WorkTest, ImmediateActionsAreNotSavedOrOfferedTheVideo) {
    int saves = 0, offers = 0;
    ProfileServices::Hooks().quickSave = [&] { ++saves; };
    ProfileServices::Hooks().showExpediteByHalfPanel = [&](std::function<void(bool)>) { ++offers; };
    const Type offered[] = {Type::BUY, Type::EQUIP, Type::UPGRADE, Type::REPAIR, Type::TRY,
                            Type::REPAINT, Type::VIEW, Type::COUNT};
    // Not just the instant forms are silent; selling, preloading and voucher gifts are too.
    const Type silent[] = {Type::BUY_IMMEDIATELY, Type::EQUIP_IMMEDIATELY, Type::UPGRADE_IMMEDIATELY,
                           Type::REPAIR_IMMEDIATELY, Type::REPAINT_IMMEDIATELY, Type::SELL, Type::PRELOAD,
                           Type::VOUCHER_GIFT};
    // A price of zero makes every start affordable, so the counts depend on the action alone:
    // eight types give eight saves and eight offers, and the silent types below must leave both at
    // 8.
    for (Type t : offered) Make<TireWorkItem>(WorkCategory::TIRE, t, 0, 0, 1)->StartWork();
    EXPECT_EQ(saves, 8);
    EXPECT_EQ(offers, 8);
    for (Type t : silent) Make<TireWorkItem>(WorkCategory::TIRE, t, 0, 0, 1)->StartWork();
    EXPECT_EQ(saves, 8);
    EXPECT_EQ(offers, 8);
}

TEST_F(WorkTest, TimingOnTheTrustedClock) {
    // With no duration there is no span to divide by, and progress reads 1. Finishing needs the
    // clock to be strictly past the end, hence the smallest step forward before the second check.
    auto zero = Make<EnginePurchaseWorkItem>(WorkCategory::ENGINE, Type::BUY, 0, 0, 0);
    EXPECT_EQ(zero->GetProgress(), 1.0f);
    EXPECT_FALSE(zero->IsWorkFinished()) << "not finished at the very instant of its end";
    Platform::Clock::Advance(1);
    EXPECT_TRUE(zero->IsWorkFinished());

    auto work = Make<EnginePurchaseWorkItem>(WorkCategory::ENGINE, Type::BUY, 0, 0, 20);
    EXPECT_EQ(work->GetProgress(), 0.0f);
    env.AdvanceMinutes(5);
    EXPECT_FLOAT_EQ(work->GetProgress(), 0.25f);
    EXPECT_NEAR(work->TimeRemaining().TotalMinutes(), 15.0, 1e-9);
    // False means that the video was not watched to its end, and the remaining time stays as it
    // was.
    work->ExpediteWorkByHalf(false);
    EXPECT_NEAR(work->TimeRemaining().TotalMinutes(), 15.0, 1e-9);
    const TimeSpan span = work->_dtmTimeOfEnd - work->_dtmTimeOfStart;
    // Half of the remaining 15 minutes is taken off by moving start and end back together by 7.5.
    // The span stays 20 minutes, so progress becomes 12.5 / 20 = 0.625.
    work->ExpediteWorkByHalf(true);
    EXPECT_NEAR(work->TimeRemaining().TotalMinutes(), 7.5, 1e-9);
    EXPECT_EQ(work->_dtmTimeOfEnd - work->_dtmTimeOfStart, span) << "the total span is kept";
    EXPECT_FLOAT_EQ(work->GetProgress(), 0.625f);
    // The clock is now 22.5 minutes past the end. TimeRemaining reports that distance without a
    // sign, so it cannot tell work that is due from work that is waiting; IsWorkFinished can.
    env.AdvanceMinutes(30);
    EXPECT_TRUE(work->IsWorkFinished());
    EXPECT_GT(work->GetProgress(), 1.0f) << "progress is not clamped";
    EXPECT_NEAR(work->TimeRemaining().TotalMinutes(), 22.5, 1e-9) << "the remaining time is an absolute value";

    const DateTime end = work->_dtmTimeOfEnd;
    // Neither an infinite time nor one of 6e12 minutes, over eleven million years, fits a date.
    // Both are refused through the return value, and the end set earlier is kept.
    EXPECT_FALSE(work->SetWorkTimeFromNow(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(work->SetWorkTimeFromNow(6e12f));
    EXPECT_EQ(work->_dtmTimeOfEnd, end);
}

// No time passes before either attempt, so the whole maximum is asked: 6000 is more than the 5000
// held and changes nothing, while 1200 leaves 3800. Expediting sets the end to the present
// instant, so the clock must still move one step before the work counts as finished.
TEST_F(WorkTest, ExpediteChargesOnlyWhatThePlayerHas) {
    auto work = Make<EnginePurchaseWorkItem>(WorkCategory::ENGINE, Type::BUY, 0, 0, 60);
    work->_fMaxCostToExpedite = 6000;
    EXPECT_FALSE(work->ExpediteWork());
    EXPECT_FALSE(work->IsWorkFinished());
    work->_fMaxCostToExpedite = 1200;
    EXPECT_TRUE(work->ExpediteWork());
    EXPECT_EQ(profile->GetPlayerMoney(), 3800.0f);
    Platform::Clock::Advance(1);
    EXPECT_TRUE(work->IsWorkFinished());
}

// Runs FinishWork without StartWork, so nothing was charged beforehand and a refund shows up as a
// gain: 5000 + 300 = 5300. Unlike cancelling, work that cannot be applied gives back the full
// price.
TEST_F(WorkTest, FinishingEngineWork) {
    auto& car = *profile->_crpCarProfile[1];
    struct Case {
        Type action;
        bool owned;
        float expectedMoney;
        const char* expectedEngine;
    } cases[] = {
        {Type::BUY, false, 5000, "03_Hatch_Turbo"},
        {Type::BUY, true, 5300, "03_Hatch_I4"},        // already owned: full refund
        {Type::UPGRADE, true, 5000, "03_Hatch_Turbo"},
        {Type::REPAIR_IMMEDIATELY, true, 5000, "03_Hatch_Turbo"},
        {Type::EQUIP, false, 5300, "03_Hatch_I4"},     // not owned: full refund
        {Type::SELL, true, 5000, "03_Hatch_I4"},       // nothing, no refund
    };
    for (const auto& c : cases) {
        profile->SetPlayerMoney(5000);
        // The rows share one car, so the fitted engine and the owned turbo are reset each time.
        // Otherwise the EQUIP row, which expects an engine not owned, would find the turbo from
        // the row before it.
        car.Set_strEngineName("03_Hatch_I4");
        car.EngineProfiles.erase(502);
        if (c.owned) car.AddEngineProfile("03_Hatch_Turbo", 0.25f, true);
        auto work = Make<EnginePurchaseWorkItem>(WorkCategory::ENGINE, c.action, 300, 0, 0);
        work->CarID = 1;
        work->_strEngineName = "03_Hatch_Turbo";
        work->_fEngineUpgradeLevel = 0.75f;
        work->FinishWork();
        EXPECT_EQ(profile->GetPlayerMoney(), c.expectedMoney) << int(c.action) << c.owned;
        EXPECT_EQ(car._strEngineName(), c.expectedEngine) << int(c.action) << c.owned;
        auto turbo = car.GetEngineProfile("03_Hatch_Turbo");
        if (c.action == Type::BUY && !c.owned) {
            ASSERT_TRUE(turbo);
            // The work carries an upgrade level of 0.75, but a purchase ignores it and the new
            // engine starts at 0. The UPGRADE row is where that level is applied.
            EXPECT_EQ(turbo->_fUpgradeLevel, 0.0f);
        }
        if (c.action == Type::UPGRADE) {
            EXPECT_EQ(turbo->_fUpgradeLevel, 0.75f);
        }
        if (c.action == Type::UPGRADE || c.action == Type::REPAIR_IMMEDIATELY) {
            EXPECT_FALSE(turbo->_bIsEngineBlown);
        }
    }
    // The default profile has two cars, so id 9 finds none. Finishing must then return the price
    // instead of failing: 0 + 300.
    auto lost = Make<EnginePurchaseWorkItem>(WorkCategory::ENGINE, Type::BUY, 300, 0, 0);
    lost->CarID = 9;
    profile->SetPlayerMoney(0);
    lost->FinishWork();
    EXPECT_EQ(profile->GetPlayerMoney(), 300.0f) << "no such car: refunded";
}

TEST_F(WorkTest, FinishingCarPurchases) {
    // The catalogue car is cut down to a single tyre, so the unlock checks below can tell that
    // tyre's item from another one that must stay locked.
    env.Catalogue().carItems["03_Hatch_Car_Unlock"]->TireProfiles.clear();
    auto sport = std::make_shared<TireProfile>();
    sport->TargetTireFactoryID = 2;
    env.Catalogue().carItems["03_Hatch_Car_Unlock"]->TireProfiles[2] = sport;

    auto instant = Make<CarPurchaseWorkItem>(WorkCategory::CAR_STORE, Type::BUY_IMMEDIATELY, 0, 0, 0);
    instant->_strWorkItemName = "03_Hatch_Car_Unlock";
    // The work's own profile is left empty; the item name is what leads to the catalogue car.
    instant->_cprCarProfile = std::make_shared<CarProfile>();
    instant->FinishWork();
    ASSERT_EQ(profile->GetNumberOfPlayerCars(), 3);
    // The default profile holds two cars, so the new one takes index 2.
    EXPECT_EQ(profile->GetActiveCarID(), 2) << "an instant purchase becomes the active car";
    EXPECT_TRUE(profile->_unlockedUnlocks.count(7002)) << "the owned tyre's item is unlocked";
    EXPECT_FALSE(profile->_unlockedUnlocks.count(7001));

    // A purchase with a waiting time adds its car too, but the player may be driving another by
    // then, so the active car stays at 2.
    auto waited = Make<CarPurchaseWorkItem>(WorkCategory::CAR_STORE, Type::BUY, 0, 0, 30);
    waited->_strWorkItemName = "03_Hatch_Car_Unlock";
    waited->_cprCarProfile = std::make_shared<CarProfile>();
    waited->FinishWork();
    EXPECT_EQ(profile->GetActiveCarID(), 2);

    // The hook supplies the reputation limit of a chassis, and a gifted car starts at that limit:
    // 4200 for this one.
    ProfileServices::Hooks().carMaxRep = [](std::string_view chassis) {
        return chassis == "03_Hatch" ? std::optional<float>(4200) : std::nullopt;
    };
    auto gift = Make<CarPurchaseWorkItem>(WorkCategory::CAR_STORE, Type::VOUCHER_GIFT, 0, 0, 0);
    gift->_strWorkItemName = "03_Hatch_Car_Unlock";
    gift->_cprCarProfile = std::make_shared<CarProfile>();
    gift->FinishWork();
    EXPECT_EQ(profile->GetActiveCarID(), 2) << "a gift does not become the active car";
    EXPECT_EQ(profile->_crpCarProfile.back()->GetCarRep(), 4200.0f);
    // The player must get a car object separate from the catalogue's, or changes to the owned car
    // would alter the catalogue entry.
    EXPECT_NE(profile->_crpCarProfile.back(), env.Catalogue().carItems["03_Hatch_Car_Unlock"]);

    // Without the hook there is no limit to look up, and the gift falls back to 1e8.
    ProfileServices::Hooks().carMaxRep = nullptr;
    gift->FinishWork();
    EXPECT_EQ(profile->_crpCarProfile.back()->GetCarRep(), 1e8f);

    // A name missing from the catalogue adds no car and pays back the full 900.
    auto unknown = Make<CarPurchaseWorkItem>(WorkCategory::CAR_STORE, Type::BUY, 900, 0, 0);
    unknown->_strWorkItemName = "99_Nothing_Car_Unlock";
    unknown->_cprCarProfile = std::make_shared<CarProfile>();
    profile->SetPlayerMoney(0);
    const int cars = profile->GetNumberOfPlayerCars();
    unknown->FinishWork();
    EXPECT_EQ(profile->GetNumberOfPlayerCars(), cars);
    EXPECT_EQ(profile->GetPlayerMoney(), 900.0f);
}

TEST_F(WorkTest, FinishingPaintRimAndTyreWork) {
    auto& car = *profile->_crpCarProfile[1];
    // One colour object serves all three items. The checks compare pointers, so the work must hand
    // over this same object and not a copy.
    auto colour = std::make_shared<ColorProfile>(FinishType::Chrome, HSBColor{0.5f, 1, 1, 1});

    auto skin = Make<SkinPurchaseWorkItem>(WorkCategory::SKIN, Type::BUY, 0, 0, 0);
    skin->CarID = 1;
    skin->_strSkinName = "03_Hatch_Flame";
    skin->SelectedProfile = colour;
    skin->FinishWork();
    EXPECT_EQ(car._strCarChassisSkin(), "03_Hatch_Flame");
    ASSERT_TRUE(car.GetSkinProfile("03_Hatch_Flame"));
    EXPECT_EQ(car.GetSkinProfile("03_Hatch_Flame")->Internals->ColorProfile, colour);

    auto rim = Make<AlloyPurchaseWorkItem>(WorkCategory::ALLOY, Type::BUY, 0, 0, 0);
    rim->CarID = 1;
    rim->_strAlloyMeshName = "Alloy_41";
    // With the back flag alone the front axle keeps its old rim. The paint belongs to the bought
    // rim, so Alloy_07 stays unpainted.
    rim->ApplyBack = true;
    rim->SelectedProfile = colour;
    rim->FinishWork();
    EXPECT_EQ(car._strCarAlloyMesh(), "Alloy_07") << "only the rear axle";
    EXPECT_EQ(car._strCarRearAlloyMesh(), "Alloy_41");
    ASSERT_TRUE(car.GetAlloyProfile("Alloy_41"));
    EXPECT_EQ(car.GetAlloyProfile("Alloy_41")->Internals->ColorProfile, colour);
    EXPECT_FALSE(car.GetAlloyProfile("Alloy_07")->Internals->ColorProfile);

    auto tyre = Make<TireWorkItem>(WorkCategory::TIRE, Type::BUY, 0, 0, 0);
    tyre->CarID = 1;
    tyre->_tprTireProfile = std::make_shared<TireProfile>();
    tyre->_tprTireProfile->Set_strTireName("01_ReTread");
    // A worn tyre shows that the car takes over the state of the bought profile and does not start
    // a fresh one.
    tyre->_tprTireProfile->_fTireWear = 0.9f;
    tyre->SelectedProfile = colour;
    tyre->FinishWork();
    EXPECT_EQ(car._strActiveTire(), "01_ReTread");
    EXPECT_EQ(car.GetActiveTireProfile()->_fTireWear, 0.9f);
    EXPECT_FALSE(car.GetActiveTireProfile()->Internals->ColorProfile) << "retreads cannot be painted";

    Platform::LogCapture log;
    // CarID is not set on this item or the rim below. Finishing must survive that and report it in
    // the log.
    auto noCar = Make<TireWorkItem>(WorkCategory::TIRE, Type::BUY, 0, 0, 0);
    noCar->_tprTireProfile = tyre->_tprTireProfile;
    noCar->FinishWork();
    EXPECT_TRUE(log.Contains("Target work item car id is null unable to apply tire purchase 01_ReTread"));
    auto rimNoCar = Make<AlloyPurchaseWorkItem>(WorkCategory::ALLOY, Type::BUY, 0, 0, 0);
    rimNoCar->_strAlloyMeshName = "Alloy_41";
    rimNoCar->FinishWork();
    EXPECT_TRUE(log.Contains("passed car id string is empty unable to apply purchase"));
}

// Receipts take their pictures from the catalogue entry named by the item; for an engine, the car
// picture comes from the car that entry is meant for.
TEST_F(WorkTest, ReceiptsFromTheCatalogue) {
    auto engine = Make<EnginePurchaseWorkItem>(WorkCategory::ENGINE, Type::UPGRADE, 0, 0, 0);
    engine->_strWorkItemName = "03_Hatch_Turbo";
    auto receipt = engine->BuildWorkReceipt();
    EXPECT_EQ(receipt->_actActionThatWasPerformed, Type::UPGRADE);
    EXPECT_EQ(receipt->_wktWorkCatagory, WorkCategory::ENGINE);
    EXPECT_EQ(receipt->_strItemSprite, "Turbo_Icon");
    EXPECT_EQ(receipt->_strCarSprite, "Hatch_Icon") << "the car sprite of the item's target car";

    auto car = Make<CarPurchaseWorkItem>(WorkCategory::CAR_STORE, Type::BUY, 0, 0, 0);
    car->_strWorkItemName = "03_Hatch_Car_Unlock";
    EXPECT_EQ(car->BuildWorkReceipt()->_strCarSprite, "Hatch_Icon");

    env.Catalogue().tracker = false;
    // A receipt is still returned when the catalogue is unavailable, but it is wholly default:
    // even the UPGRADE action and ENGINE category, which the item itself knows, are not carried
    // over.
    auto bare = engine->BuildWorkReceipt();
    EXPECT_EQ(*bare, WorkReceipt{}) << "without the catalogue: BUY, ALL and no sprites";
}

// A clone is a new item whose pointers lead to the same action, tyre and colour objects, so a
// change made through either item's profile shows in both. Plain fields such as the cost are
// separate, and equality compares them: 11 against 10 differs.
TEST_F(WorkTest, CloneSharesActionAndProfiles) {
    auto tyre = Make<TireWorkItem>(WorkCategory::TIRE, Type::BUY, 10, 0, 5);
    tyre->_tprTireProfile = std::make_shared<TireProfile>();
    tyre->SelectedProfile = std::make_shared<ColorProfile>();
    auto copy = std::dynamic_pointer_cast<TireWorkItem>(tyre->Clone());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, tyre);
    EXPECT_EQ(copy->_adcWorkAction, tyre->_adcWorkAction);
    EXPECT_EQ(copy->_tprTireProfile, tyre->_tprTireProfile);
    EXPECT_EQ(copy->SelectedProfile, tyre->SelectedProfile);
    EXPECT_TRUE(*copy == *tyre);
    copy->_fWorkCost = 11;
    EXPECT_FALSE(*copy == *tyre);
}

TEST_F(WorkTest, VoucherManager) {
    Voucher paint;
    paint.Shop = GarageShop::Paint;
    paint.Duration = 600;
    ASSERT_TRUE(profile->Vouchers->AddVoucher(paint));
    EXPECT_EQ(paint.TimeCreated, DateTime()) << "the template is never changed";
    // The store holds its own copy, stamped with the current time when it is added, so one
    // template can be used again.
    auto held = profile->Vouchers->Vouchers[0];
    EXPECT_EQ(held->TimeCreated, ProfileTestEnvironment::kStart);
    EXPECT_FLOAT_EQ(held->TimeRemainingPercentage(), 1.0f);

    Platform::LogCapture log;
    EXPECT_FALSE(profile->Vouchers->AddVoucher(paint));
    EXPECT_TRUE(log.Contains("DUPLICATE VOUCHERS FOR Paint SHOP - DISCARDING. TODO: Handle this."));

    env.AdvanceMinutes(5);
    EXPECT_FLOAT_EQ(held->TimeRemainingPercentage(), 0.5f);
    EXPECT_EQ(profile->Vouchers->GetVoucherForShop(GarageShop::Paint), held);
    EXPECT_EQ(profile->Vouchers->GetVoucherForShop(GarageShop::Tires), nullptr);

    // Ten minutes is exactly the duration of 600 seconds, and the voucher already counts as
    // expired. Work items differ: at the very instant of their end they are not yet finished.
    env.AdvanceMinutes(5);
    EXPECT_TRUE(held->IsExpired());
    // The order of these checks matters. Adding and consuming both leave the expired voucher in
    // the store, while GetVoucherForShop drops it; a lookup made earlier would free the shop and
    // the refusals would not be seen.
    EXPECT_FALSE(profile->Vouchers->AddVoucher(paint)) << "an expired voucher still keeps the shop";
    EXPECT_FALSE(profile->Vouchers->ConsumeVoucher(held));
    EXPECT_TRUE(log.Contains("Attempted to consume an expired voucher."));
    EXPECT_EQ(profile->Vouchers->Vouchers.size(), 1u);
    EXPECT_EQ(profile->Vouchers->GetVoucherForShop(GarageShop::Paint), nullptr);
    EXPECT_TRUE(profile->Vouchers->Vouchers.empty()) << "the lookup removed it";

    // CreateNew yields a voucher the store has not been given, so it cannot be consumed even
    // though it is fresh.
    auto stranger = paint.CreateNew();
    EXPECT_FALSE(profile->Vouchers->ConsumeVoucher(stranger));
    EXPECT_TRUE(log.Contains("Attempted to consume a voucher that was not managed by the voucher manager."));

    Voucher timeless;
    EXPECT_EQ(timeless.TimeRemainingPercentage(), 0.0f) << "no lifetime divides by nothing";
}

} // namespace
