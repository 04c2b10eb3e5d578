/*
 * Checks how paint, rims and tyres from the catalogue are priced, bought, repainted and equipped
 * on the player's cars. PerformAction or ApplyAction takes an action type and, if the action is
 * allowed, charges the profile and puts a work item on a car. Advance moves the clock in minutes,
 * and WorkManager::FinishDueWork then applies the work that is due. The store screens are played
 * by fixture members: the colours in paint, rims and tyres, the front and rear toggle, and the
 * flags pickersLoaded and inTyreStore. Tests change prices, money and flags in place.
 */
#include "StoreFixture.h"
#include "profile/Voucher.h"
#include "profile/WorkItems.h"

namespace {

using Type = ActionDescription::ActionType;

class PartItemTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // High enough that money decides a result only where a test sets its own amount.
        profile->SetPlayerMoney(100000);
        stripes = Item<SkinGamePlayItem>("03_Hatch_02_Stripes");
        mesh = Item<AlloyGamePlayItem>("Alloy_12_03_Hatch");
        fiveSpoke = Item<AlloyGamePlayItem>("Alloy_07_03_Hatch");
        semi = Item<CarTyreUnlock>("03_Semi");
        ASSERT_TRUE(stripes && mesh && fiveSpoke && semi);
        // fiveSpoke is left out: as a free level 0 rim made for this car, it counts as owned
        // without being unlocked here.
        for (auto* item : std::initializer_list<UnlockablePurchaseableItem*>{stripes.get(), mesh.get(), semi.get()})
            item->SetUnlocked(true);
    }
    std::shared_ptr<SkinGamePlayItem> stripes;   // 700 / 1100, 20 minutes
    std::shared_ptr<AlloyGamePlayItem> mesh;     // 600 / 900, 25 minutes
    std::shared_ptr<AlloyGamePlayItem> fiveSpoke; // free, level 0: the hatch's own
    std::shared_ptr<CarTyreUnlock> semi;         // 1800 / 2600, 45 minutes
};

// ---- Skins ----

TEST_F(PartItemTest, PaintWorkCarriesThePickersColourAndLandsOnTheChosenCar) {
    ASSERT_TRUE(stripes->PerformAction(ActionDescription(Type::BUY)));
    auto work = std::dynamic_pointer_cast<SkinPurchaseWorkItem>(LastWork(*starter));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(*work->SelectedProfile, paint.colour);
    EXPECT_EQ(work->PreviousProfile, nullptr) << "no target car: no previous colour";
    EXPECT_EQ(work->_fWorkCost, 700);
    // A skin's work carries the full instant price as its expedite limit, whereas a rim's carries
    // a price difference, as the rim test shows.
    EXPECT_EQ(work->_fMaxCostToExpedite, 1100);
    // The work takes 20 minutes, so after 21 it is due.
    Advance(21);
    WorkManager::FinishDueWork();
    EXPECT_TRUE(stripes->IsItemOwned());
    EXPECT_TRUE(stripes->IsItemActive());
    // A car id of -1 means the active car, here the starter.
    EXPECT_EQ(*stripes->GetColorProfile(-1), paint.colour);

    // An equip without the paint store's panel carries a new default colour.
    pickersLoaded = false;
    auto stock = Item<SkinGamePlayItem>("03_Hatch_01_Stock");
    ASSERT_TRUE(stock->PerformAction(ActionDescription(Type::EQUIP_IMMEDIATELY)));
    auto equip = std::dynamic_pointer_cast<SkinPurchaseWorkItem>(LastWork(*starter));
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(*equip->SelectedProfile, ColorProfile());

    // A repaint for another car records that car's colour first.
    pickersLoaded = true;
    // The picker's colour has to differ from the one on the car, or the previous and the new
    // colour could not be told apart.
    paint.colour.ChannelA.h = 0.9f;
    // Copied by value, so that the comparison below does not depend on what the repaint does to
    // the stored profile.
    const auto before = *stripes->GetColorProfile(starter->UniqueID);
    ASSERT_TRUE(stripes->ApplyAction(CarItemActionDescription(Type::REPAINT_IMMEDIATELY, starter->UniqueID)));
    auto repaint = std::dynamic_pointer_cast<SkinPurchaseWorkItem>(LastWork(*starter));
    ASSERT_NE(repaint->PreviousProfile, nullptr);
    EXPECT_EQ(*repaint->PreviousProfile, before);
    EXPECT_EQ(repaint->_fWorkCost, 1100) << "an instant repaint costs the instant price";
}

TEST_F(PartItemTest, NewPaintCoversBurns) {
    // At a price of zero the money check cannot interfere. The burn is gone as soon as the action
    // is applied, without finishing any work.
    stripes->_fItemPurchaseImmediatelyCost = 0;
    starter->SetSkinBurnValue(0.6f);
    ASSERT_TRUE(stripes->ApplyAction(ActionDescription(Type::BUY_IMMEDIATELY)));
    EXPECT_EQ(starter->GetBurnValue(), 0.0f);
    profile->SetPlayerMoney(0);
    // With no money, a price of 1 is enough for a refusal, and the burn value set above must
    // survive it.
    stripes->_fItemPurchaseImmediatelyCost = 1;
    starter->SetSkinBurnValue(0.6f);
    EXPECT_FALSE(stripes->ApplyAction(ActionDescription(Type::BUY_IMMEDIATELY)));
    EXPECT_EQ(starter->GetBurnValue(), 0.6f) << "refused work changes nothing";
}

// ---- Rims ----

TEST_F(PartItemTest, RimRepaintPricesAndExpediteCosts) {
    // An override of 0 means none, so the item's own prices of 600 and 900 apply. Expedite is the
    // instant price less the timed one: 900 - 600 = 300, and 900 - 250 = 650. In the third row it
    // stays at 900 - 600 = 300, so an override of the instant price changes what an instant
    // repaint costs but not the expedite limit.
    struct Case {
        float overrideTimed, overrideNow;
        float timed, now, expedite;
    } cases[] = {{0, 0, 600, 900, 300}, {250, 0, 250, 900, 650}, {0, 400, 600, 400, 300}};
    // The car must have the rim already, so that each repaint finds a previous colour to record.
    starter->AddAlloy(std::make_shared<AlloyProfile>("Alloy_12"));
    for (const auto& c : cases) {
        mesh->RepaintCostOverride = c.overrideTimed;
        mesh->RepaintCostImmediateOverride = c.overrideNow;
        EXPECT_EQ(mesh->GetItemCost(Type::REPAINT), c.timed);
        EXPECT_EQ(mesh->GetItemCost(Type::REPAINT_IMMEDIATELY), c.now);
        EXPECT_EQ(mesh->GetItemCost(Type::BUY), 600) << "the buy price stays";
        ASSERT_TRUE(mesh->ApplyAction(ActionDescription(Type::REPAINT)));
        auto work = std::dynamic_pointer_cast<AlloyPurchaseWorkItem>(LastWork(*starter));
        EXPECT_EQ(work->_fWorkCost, c.timed);
        EXPECT_EQ(work->_fMaxCostToExpedite, c.expedite) << "the instant price less the timed one";
        ASSERT_NE(work->PreviousProfile, nullptr);
    }
}

TEST_F(PartItemTest, RimWorkGoesToTheActiveCarWithTheTogglesAsTheyStand) {
    mesh->_fItemPurchaseTime = 2.5f;
    toggle = {false, true};
    // The description names car 0, yet the work is expected on the active car: for rims the car id
    // in the description does not choose the target.
    ASSERT_TRUE(mesh->PerformAction(CarItemActionDescription(Type::BUY, 0)));
    EXPECT_TRUE(profile->_cprTaxiProfile()->_witWorkItems.empty()) << "rim work always lands on the active car";
    auto work = std::dynamic_pointer_cast<AlloyPurchaseWorkItem>(LastWork(*starter));
    ASSERT_NE(work, nullptr);
    EXPECT_FALSE(work->ApplyFront);
    EXPECT_TRUE(work->ApplyBack);
    EXPECT_EQ(*work->SelectedProfile, rims.colour);
    // Two and a half minutes in whole ticks. The multiplication has to come first, since 5 / 2
    // alone would be 2 in integer arithmetic.
    EXPECT_EQ((work->_dtmTimeOfEnd - work->_dtmTimeOfStart).Ticks(), TimeSpan::TicksPerMinute * 5 / 2)
        << "rim minutes are not rounded";
    // Changed after the work was queued: the work keeps the toggles it was made with, so only the
    // rear rim is replaced and the front stays Alloy_07.
    toggle = {true, true};
    Advance(3);
    WorkManager::FinishDueWork();
    EXPECT_EQ(starter->_strCarRearAlloyMesh(), "Alloy_12");
    EXPECT_EQ(starter->_strCarAlloyMesh(), "Alloy_07");
    EXPECT_EQ(*starter->GetAlloyProfile("Alloy_12")->GetColorProfile(), rims.colour);
}

TEST_F(PartItemTest, WithoutTheRimStoreRimWorkIsNotMade) {
    // Skins fall back to a default colour when their picker is missing; rims do not, so the
    // purchase is refused before money or work is touched.
    pickersLoaded = false;
    const float money = profile->GetPlayerMoney();
    EXPECT_FALSE(mesh->PerformAction(ActionDescription(Type::BUY)));
    EXPECT_EQ(profile->GetPlayerMoney(), money);
    EXPECT_TRUE(starter->_witWorkItems.empty());
}

TEST_F(PartItemTest, AFreeRimOfTheCarCountsAsOwnedAndActiveRewritesAnUnsetRearRim) {
    // With no stored rims on the car, ownership can only come from the rule on price, level and
    // car. Raising the level to 1 breaks that rule, and the mesh rim fails it by its price.
    starter->AlloyProfiles.clear();
    EXPECT_TRUE(fiveSpoke->IsItemOwned()) << "costs nothing, needs no level, the hatch's own";
    fiveSpoke->_iUnlockRepLevel = 1;
    EXPECT_FALSE(fiveSpoke->IsItemOwned());
    EXPECT_FALSE(mesh->IsItemOwned());
    // IsItemActive is a query that writes: it finds the rear rim unset and sets it to the front
    // one. Code that calls it may therefore change the car.
    starter->EquippedRearAlloyFactoryID = IntIDs::NULL_ID;
    EXPECT_TRUE(fiveSpoke->IsItemActive());
    EXPECT_EQ(starter->EquippedRearAlloyFactoryID, starter->EquippedAlloyFactoryID);
    EXPECT_FALSE(mesh->IsItemActive());
}

// ---- Tyres ----

TEST_F(PartItemTest, TyreOwnershipAndEquipThresholds) {
    // Wear counts down from 1 for a fresh tyre to 0 for a used up one. Owned and active need more
    // than 0.01, so 0.011 passes and 0.01 does not; equipping only needs more than 0. A tyre at
    // 0.005 can thus still be fitted while the store already sells it again.
    struct Case {
        float wear;
        bool owned, equipAvailable;
    } cases[] = {{1.0f, true, true}, {0.011f, true, true}, {0.01f, false, true}, {0.005f, false, true}, {0.0f, false, false}};
    auto street = Item<CarTyreUnlock>("02_Street");
    street->SetUnlocked(true);
    for (const auto& c : cases) {
        starter->SetTireWear(c.wear, "02_Street");
        EXPECT_EQ(street->IsItemOwned(), c.owned) << c.wear;
        EXPECT_EQ(street->IsItemActive(), c.owned) << c.wear;
        EXPECT_EQ(street->IsItemAvailableForEqup(), c.equipAvailable) << c.wear;
        EXPECT_TRUE(street->IsItemAvailableForPurchase() == !c.owned) << "free and unlocked: " << c.wear;
        EXPECT_FLOAT_EQ(street->GetTireWear(), c.wear);
    }
}

TEST_F(PartItemTest, EachTyreFormNeedsItsOwnPrice) {
    // One unit below each price and the price itself: 1800 for the timed purchase, 2600 for the
    // instant one. Having exactly the price is enough.
    struct Case {
        float money;
        bool buy, buyNow;
    } cases[] = {{1799, false, false}, {1800, true, false}, {2599, true, false}, {2600, true, true}};
    for (const auto& c : cases) {
        profile->SetPlayerMoney(c.money);
        EXPECT_EQ(semi->IsItemAvailable(Type::BUY), c.buy) << c.money;
        EXPECT_EQ(semi->IsItemAvailable(Type::BUY_IMMEDIATELY), c.buyNow) << c.money;
    }
    // The tyre store's voucher is the player's: with a quarter off, 1350 buys the 1800 tyre
    // and the voucher pays the rest.
    Voucher voucher;
    voucher.Shop = GarageShop::Tires;
    // 1800 less a quarter is 1350, precisely the money set below, so the purchase leaves 0.
    voucher.DiscountPercentage = 0.25f;
    voucher.Duration = 3600.0f;
    ASSERT_TRUE(profile->Vouchers->AddVoucher(voucher));
    profile->SetPlayerMoney(1350);
    EXPECT_TRUE(semi->IsItemAvailable(Type::BUY));
    EXPECT_FALSE(semi->IsItemAvailable(Type::BUY_IMMEDIATELY)) << "a quarter off 2600 is 1950";
    ASSERT_TRUE(semi->PerformAction(ActionDescription(Type::BUY)));
    EXPECT_EQ(profile->GetPlayerMoney(), 0);
    EXPECT_TRUE(profile->Vouchers->Vouchers.empty()) << "used up";
    // Empties the queue of the purchase just made, so that the last check sees only what the
    // refused actions might have added.
    starter->_witWorkItems.clear();
    // This would cover the discounted 1950, but the voucher is spent and the full 2600 applies
    // again. Both entry points must refuse.
    profile->SetPlayerMoney(2000);
    EXPECT_FALSE(semi->PerformAction(ActionDescription(Type::BUY_IMMEDIATELY)));
    EXPECT_FALSE(semi->ApplyAction(ActionDescription(Type::BUY_IMMEDIATELY)));
    EXPECT_EQ(profile->GetPlayerMoney(), 2000);
    EXPECT_TRUE(starter->_witWorkItems.empty());
}

TEST_F(PartItemTest, AnInstantTyreBuyInTheTyreStoreKeepsItsColourPerCar) {
    ASSERT_TRUE(semi->PerformAction(ActionDescription(Type::BUY_IMMEDIATELY)));
    // The key is the car's name followed directly by the tyre's, so the same tyre has a separate
    // stored colour on each kind of car.
    const std::string key = semi->GetColorProfileStringIdentifier(-1);
    EXPECT_EQ(key, "03_Hatch03_Semi");
    ASSERT_TRUE(Platform::StoredSettings::HasKey(key));
    EXPECT_EQ(*semi->DefaultColorProfile(-1), tyres.colour);
    // An instant purchase is queued as work too; the tyre only counts as active once that work has
    // been finished.
    WorkManager::FinishDueWork();
    EXPECT_TRUE(semi->IsItemActive());
    EXPECT_EQ(*semi->GetColorProfile(-1), tyres.colour) << "the selected colour is the smoke's";

    // Outside the tyre store, or for a tyre that cannot be painted, no key is written.
    auto winter = Item<CarTyreUnlock>("05_Winter");
    winter->SetUnlocked(true);
    inTyreStore = false;
    ASSERT_TRUE(winter->PerformAction(ActionDescription(Type::BUY_IMMEDIATELY)));
    EXPECT_FALSE(Platform::StoredSettings::HasKey(winter->GetColorProfileStringIdentifier(-1)));
    auto retread = Item<CarTyreUnlock>("01_ReTread");
    inTyreStore = true;
    ASSERT_TRUE(retread->ApplyAction(ActionDescription(Type::BUY_IMMEDIATELY)));
    EXPECT_FALSE(Platform::StoredSettings::HasKey(retread->GetColorProfileStringIdentifier(-1)));
}

TEST_F(PartItemTest, StoredTyreColoursReadBackAndBadOnesFallBack) {
    // The channel values are exact binary fractions, so the comparison after the trip through text
    // can be exact.
    ColorProfile colour(FinishType::Chrome, {0.125f, 0.25f, 0.5f, 0.75f});
    auto back = CarTyreUnlock::ColourFromJson(CarTyreUnlock::ColourToJson(colour));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, colour);
    // In turn: no text, an object without fields, an array instead of an object, a finish number
    // that is not accepted, and a string where a number belongs. Each gives null, not a partly
    // filled colour.
    for (const char* bad : {"", "{}", "[1]", R"({"Finish":7,"ChannelA":{"h":0,"s":0,"b":0,"a":1}})",
                            R"({"Finish":0,"ChannelA":{"h":"x","s":0,"b":0,"a":1}})"})
        EXPECT_EQ(CarTyreUnlock::ColourFromJson(bad), nullptr) << bad;
    // A stored value that cannot be read must not reach the car; the lookup passes over it and
    // uses the rubber's default.
    Platform::StoredSettings::SetString(semi->GetColorProfileStringIdentifier(-1), "not json");
    const auto* rubber = ProfileServices::Catalogue().Rubber("03_Semi");
    EXPECT_EQ(*semi->DefaultColorProfile(-1), *rubber->DefaultColorProfile) << "the rubber's default";
}

TEST_F(PartItemTest, OnTheTaxiOnlyTaxiTyresAreRelevant) {
    auto retread = Item<CarTyreUnlock>("01_ReTread");
    EXPECT_TRUE(retread->IsItemRelevant("15_Taxi"));
    EXPECT_FALSE(semi->IsItemRelevant("15_Taxi"));
    EXPECT_TRUE(semi->IsItemRelevant("03_Hatch"));
    EXPECT_TRUE(retread->IsItemRelevant("03_Hatch")) << "a taxi tyre is offered on other cars";
    // Visibility is checked on top of the car match, so a hidden tyre is irrelevant even on a car
    // it was offered for a moment ago.
    semi->_bIsVisibleInAStore = false;
    EXPECT_FALSE(semi->IsItemRelevant("03_Hatch"));
}

TEST_F(PartItemTest, TyrePurchaseAndEquipByCar) {
    // Fits the tyre directly on the active car, without an action, a charge to check or work to
    // finish.
    EXPECT_TRUE(semi->ApplyPurchase(-1));
    EXPECT_EQ(starter->_strActiveTire(), "03_Semi");
    EXPECT_TRUE(Item<CarTyreUnlock>("02_Street")->EquipPurchase(starter->UniqueID));
    EXPECT_EQ(starter->_strActiveTire(), "02_Street");
    EXPECT_FALSE(Item<CarTyreUnlock>("04_Drag")->EquipPurchase(-1)) << "not owned";
    // No car has the id 77, so nothing can be fitted and the call reports false.
    EXPECT_FALSE(semi->ApplyPurchase(77));
    // Tyres refuse an upgrade, but accept the description used for loading.
    EXPECT_FALSE(semi->ApplyAction(ActionDescription(Type::UPGRADE)));
    EXPECT_TRUE(semi->ApplyAction(LoadActionDescription()));
}

// Every owned part offers a repaint, whether or not it takes a colour: for a tyre that takes
// none it is how the player gets a fresh tyre at the buy price. Cars and engines have no paint.
TEST_F(PartItemTest, EveryOwnedPartOffersARepaint) {
    auto retread = Item<CarTyreUnlock>("01_ReTread");
    auto stock = Item<SkinGamePlayItem>("03_Hatch_01_Stock");
    auto engine = Item<UnlockablePurchaseableItem>("03_Hatch_Engine_I4");
    auto hatch = Item<UnlockablePurchaseableItem>("03_Hatch_Car");
    ASSERT_TRUE(retread && stock && engine && hatch);
    ASSERT_FALSE(retread->IsPaintable());
    // Both tyres go on the same car in turn. Fitting the second does not end ownership of the
    // first, which the loop below asserts before it looks at the repaint.
    ASSERT_TRUE(semi->ApplyPurchase(-1));
    ASSERT_TRUE(retread->ApplyPurchase(-1));
    struct Case {
        UnlockablePurchaseableItem* item;
        bool repaint;
    } cases[] = {{retread.get(), true}, {semi.get(), true}, {stock.get(), true}, {fiveSpoke.get(), true},
                 {engine.get(), false}, {hatch.get(), false}};
    // Ownership is asserted first, because a part that is not owned offers no repaint and a false
    // result would then prove nothing about its kind.
    for (const auto& c : cases) {
        ASSERT_TRUE(c.item->IsItemOwned()) << c.item->UnlockName;
        EXPECT_EQ(c.item->IsActionUnlocked(Type::REPAINT), c.repaint) << c.item->UnlockName;
        EXPECT_EQ(c.item->IsActionUnlocked(Type::REPAINT_IMMEDIATELY), c.repaint) << c.item->UnlockName;
    }
    EXPECT_FALSE(mesh->IsActionUnlocked(Type::REPAINT)) << "not owned";

    // A worn retread repainted: charged the buy price, a fresh tyre when the work is done.
    starter->SetTireWear(0.3f, "01_ReTread");
    // Price and time are set here so that the sums are known: 1000 - 150 leaves 850, and 5 minutes
    // of work are over after 6.
    retread->_fItemPurchaseCost = 150;
    retread->_fItemPurchaseTime = 5;
    profile->SetPlayerMoney(1000);
    ASSERT_TRUE(retread->PerformAction(ActionDescription(Type::REPAINT)));
    EXPECT_EQ(profile->GetPlayerMoney(), 850);
    Advance(6);
    // Exactly one piece of work is finished, so the ApplyPurchase calls above left none in the
    // queue.
    EXPECT_EQ(WorkManager::FinishDueWork(), 1);
    EXPECT_EQ(starter->_strActiveTire(), "01_ReTread");
    EXPECT_FLOAT_EQ(retread->GetTireWear(), 1.0f);
}

} // namespace
