/*
 * Follows an unlock from the catalogue to the screens that show it: lookup by name through
 * UnlockList, the queue that a listener fills from broadcasts, and the sprites picked for each
 * kind of entry. The queue test stands alone, while the others run on loaded content whose
 * catalogue acts as the active tracker. Several tests change catalogue entries in place, so their
 * expected values are worked out from the entries themselves or from a count taken just before the
 * change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "catalogue/UnlockList.h"
#include "catalogue/UnlockableItemTracker.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"
#include "profile/WorkItems.h"

namespace {

using Type = ActionDescription::ActionType;

// A bare entry outside any catalogue, which is enough for the queue as it hands back the pointers
// it was given.
std::shared_ptr<UnlockableItemBase> Entry(const std::string& name) {
    auto item = std::make_shared<LevelUnlockBase>();
    item->UnlockName = name;
    return item;
}

TEST(UnlockQueue, HandsEachUnlockOnceInOrder) {
    ItemUnlockListener listener;
    EXPECT_FALSE(listener.AreItemsQued());
    EXPECT_EQ(listener.HandelItem(), nullptr) << "no queue yet";
    auto a = Entry("A"), b = Entry("B");
    listener.AddUnlockToHandelingQue(nullptr);
    EXPECT_FALSE(listener.AreItemsQued()) << "a missing entry is ignored";
    listener.AddUnlockToHandelingQue(a);
    listener.AddUnlockToHandelingQue(b);
    EXPECT_TRUE(listener.AreItemsQued());
    EXPECT_EQ(listener.HandelItem(), a);
    EXPECT_EQ(listener.HandelItem(), b);
    EXPECT_FALSE(listener.AreItemsQued());
    EXPECT_EQ(listener.HandelItem(), nullptr);
}

TEST_F(ContentTest, UnlockListResolvesCachesAndLooksAgainWhenTheEntryIsGone) {
    const auto& levels = content->Catalogue.LevelUnlocks();
    ASSERT_FALSE(levels.empty());
    UnlockList list;
    EXPECT_EQ(list.GetUnlock(), nullptr) << "no name";
    list.SetUnlock(std::string());
    EXPECT_TRUE(list._strUnlockName.empty());
    list.SetUnlock(std::shared_ptr<UnlockableItemBase>(levels.front()));
    EXPECT_EQ(list.GetUnlock(), levels.front());
    // A name that resolves to nothing has to replace the entry found before, so the cached one
    // must not answer here.
    list.SetUnlock("NoSuchEntry");
    EXPECT_EQ(list.GetUnlock(), nullptr);

    // The cache answers while its entry lives; a replaced entry is found anew.
    auto own = std::make_shared<LevelUnlockBase>();
    own->UnlockName = "Extra";
    own->PersistantID = 999999;
    content->Catalogue.AddItem(own);
    content->Catalogue.GetUnlockableItems();
    list.SetUnlock("Extra");
    EXPECT_EQ(list.GetUnlock(), own);
    EXPECT_EQ(list.GetUnlock(), own);

    PurchasableUnlockList priced;
    EXPECT_EQ(priced.GetPurchaseUnlock(), nullptr);
    // The name does exist in the catalogue, so the null comes from the entry's type and not from a
    // failed lookup.
    priced.SetUnlock("Extra");
    EXPECT_EQ(priced.GetPurchaseUnlock(), nullptr) << "a level entry is not a priced one";
    const auto& cars = content->Catalogue.CarUnlocks();
    ASSERT_FALSE(cars.empty());
    priced.SetUnlock(cars.front()->UnlockName);
    EXPECT_EQ(priced.GetPurchaseUnlock(), cars.front());
}

TEST_F(ContentTest, UnlockListSetsUpTheTrackerFromTheContent) {
    // With no tracker registered, the lookup itself has to set one up, and it must be this same
    // catalogue, not a second one.
    UnlockableItemTracker::Unregister(&content->Catalogue);
    ASSERT_FALSE(UnlockableItemTracker::IsUnlockableItemTrackerSetup());
    UnlockList list;
    list.SetUnlock(content->Catalogue.CarUnlocks().front()->UnlockName);
    EXPECT_EQ(list.GetUnlock(), content->Catalogue.CarUnlocks().front());
    EXPECT_EQ(UnlockableItemTracker::Active(), &content->Catalogue);
}

// A listener that queues what it hears.
class QueueingListener : public ItemUnlockListener {
public:
    void OnItemUnlock(const std::shared_ptr<UnlockableItemBase>& item) override { AddUnlockToHandelingQue(item); }
};

TEST_F(ContentTest, ListenerHearsEachBroadcastOnceAfterItsFirstFrame) {
    auto object = Platform::SceneObject::Create("Listener");
    auto listener = object->AddComponent<QueueingListener>();
    auto entry = content->Catalogue.CarUnlocks().front();
    // Sent before the listener has run a frame, so it is lost; it isn't delivered later either, as
    // the single item taken below shows.
    content->Catalogue.BroadcastUnlock(entry);
    EXPECT_FALSE(listener->AreItemsQued()) << "not subscribed before its first frame";
    engine->RunFrame(0.02f);
    listener->RegisterListener(); // again: still one subscription
    content->Catalogue.BroadcastUnlock(entry);
    // One item and then an empty queue: a second subscription would have queued the entry twice.
    EXPECT_EQ(listener->HandelItem(), entry);
    EXPECT_FALSE(listener->AreItemsQued());
    // The subscription must go with the object, or the last broadcast would call a destroyed
    // component.
    Platform::SceneObject::DestroyImmediate(object.get());
    content->Catalogue.BroadcastUnlock(entry); // nobody left to hear it
}

TEST_F(ContentTest, TheGameMakesOneListenerAnEngine) {
    ItemUnlockListener* first = ItemUnlockListener::EnsureForEngine();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ItemUnlockListener::EnsureForEngine(), first);
}

TEST_F(ContentTest, NewUnlockSpritesByKind) {
    EXPECT_TRUE(NewUnlockUIHelper::GetNewUnlockResourcesOutOfUnlock(nullptr).empty());
    auto car = content->Catalogue.CarUnlocks().front();
    EXPECT_EQ(NewUnlockUIHelper::GetNewUnlockResourcesOutOfUnlock(car), std::vector<std::string>{car->_strUnlockSpriteName});
    auto skin = content->Catalogue.SkinUnlocks().front();
    skin->_strUnlockSpriteName = "Skin_Icon";
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(NewUnlockUIHelper::GetNewUnlockResourcesOutOfUnlock(skin), (std::vector<std::string>{"Skin_Icon", "Skin_Icon"}));
    // A level: its unlock sprite, then its modifiers.
    for (const auto& level : content->Catalogue.LevelUnlocks()) {
        LevelMetaData* meta = level->TargetLevelMetaData();
        ASSERT_NE(meta, nullptr) << level->UnlockName;
        EXPECT_EQ(level->TargetLevelMetaDataObject(), content->Levels.SearchForResource(level->_lvlLevelList));
        std::vector<std::string> expected;
        // Without an icon the level is expected to yield no sprites; with one, its own sprite
        // comes first and the modifiers follow in their order.
        if (meta->Icon) {
            expected.push_back(meta->Icon->_strDisplayUnlockSceneSpriteName);
            for (const auto& modifier : meta->Icon->_modModifiers) expected.push_back(modifier._strSpriteName);
        }
        EXPECT_EQ(NewUnlockUIHelper::GetNewUnlockResourcesOutOfUnlock(level), expected);
    }
    auto lost = std::make_shared<LevelUnlockBase>();
    lost->_lvlLevelList = "NoSuchLevel";
    EXPECT_TRUE(NewUnlockUIHelper::GetNewUnlockResourcesOutOfUnlock(lost).empty());
    EXPECT_EQ(lost->TargetLevelMetaDataObject(), nullptr);
}

TEST_F(ContentTest, TrackerCountsAndKindsSkipInactiveEntries) {
    auto& catalogue = content->Catalogue;
    auto skins = catalogue.FindAllUnlocksOfType<SkinGamePlayItem>();
    ASSERT_GE(skins.size(), 2u);
    EXPECT_EQ(skins.size(), catalogue.SkinUnlocks().size());
    skins[0]->ActiveInTree = false;
    EXPECT_EQ(catalogue.FindAllUnlocksOfType<SkinGamePlayItem>().size(), skins.size() - 1);
    // Taken after the first skin is switched off and before the flags are set, so the difference
    // is what the two flags add: 1, not 2.
    const int before = catalogue.GetAllTheUnlocksYetToBeSelected();
    skins[0]->SetNewUnlock(true);
    skins[1]->SetNewUnlock(true);
    EXPECT_EQ(catalogue.GetAllTheUnlocksYetToBeSelected(), before + 1) << "the inactive entry is not counted";
    EXPECT_EQ(catalogue.UnlockDictionary().at(skins[1]->UnlockName), skins[1]);
}

TEST_F(ContentTest, PricedEntryWorkOnACar) {
    auto skin = content->Catalogue.SkinUnlocks().front();
    // Of the two BUY texts the first in the list is the one returned, and an action without a text
    // gives an empty string.
    skin->_iadStoreActionDescription = {{Type::EQUIP, "Fit it"}, {Type::BUY, "Buy it"}, {Type::BUY, "Second"}};
    EXPECT_EQ(skin->GetWorkDescription(Type::BUY), "Buy it");
    EXPECT_EQ(skin->GetWorkDescription(Type::REPAINT), "");
    EXPECT_EQ(skin->GetWorkItem(123456, Type::BUY), nullptr) << "no such car";
    EXPECT_FALSE(skin->IsWorkInAction(123456, Type::BUY));
    EXPECT_EQ(skin->WorkProgress(-1, Type::BUY), 0.0f);
    // The profile has a car with id -1, so the zero progress above is about work that isn't there
    // and not about a missing car.
    auto car = profile->GetCar(-1);
    ASSERT_TRUE(car);
    auto work = std::make_shared<SkinPurchaseWorkItem>();
    // The name ties the work to the skin: GetWorkItem finds it on the car because it equals the
    // skin's name for the BUY action.
    work->_strWorkItemName = skin->GetWorkName(Type::BUY);
    car->_witWorkItems.push_back(work);
    EXPECT_EQ(skin->GetWorkItem(-1, Type::BUY), std::shared_ptr<WorkItem>(work));
    EXPECT_EQ(skin->IsWorkInAction(-1, Type::BUY), work->IsWorkFinished());
    EXPECT_EQ(skin->GetItemReceiptName(), skin->UnlockName);
    UnlockablePurchaseableItem& base = *skin;
    EXPECT_TRUE(base.ApplyPurchase(0));
    EXPECT_FALSE(base.TestPurchase(0));
}

} // namespace
