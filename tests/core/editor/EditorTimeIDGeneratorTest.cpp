/*
 * Exercises the pass that gives ids to catalogue items below a generator. Scripted draws replace
 * the random source, so the tests can trace which number goes to which item; one test uses the
 * built-in source and checks only range and uniqueness. The pass is started directly through
 * GenerateIDs or by the disable hook, which depends on a static authoring flag.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/editor/EditorTimeIDGenerator.h"
#include "core/editor/IUniqueIDGenerator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

namespace {

// A catalogue item as the authoring tools see it.
class Item : public Component, public IUniqueIDGenerator {
public:
    PLATFORM_CLONEABLE(Item)
    Item() = default;
    Item(const Item&) = default;

    // An id of -1 means that none has been given yet; the pass fills only such items.
    int id = -1;
    int validations = 0;
    std::string nameAtAssignment;

    bool ValidateID() override
    {
        // Counts the visits, so a test can show that a pass validates each item exactly once.
        ++validations;
        return false;
    }
    void SetNewID(int newId) override
    {
        id = newId;
        // Records the object's name at the moment of the call, so a test can check that it still
        // reads as before during the assignment.
        nameAtAssignment = Object().Name();
    }
    int CurrentID() const override { return id; }
};

class IdGeneration : public ::testing::Test {
protected:
    IdGeneration()
    {
        catalogue = SceneObject::Create("Catalogue");
        generator = catalogue->AddComponent<EditorTimeIDGenerator>().get();
    }
    // The body runs before the members are destroyed, so authoring is already off when the scene
    // objects are torn down.
    ~IdGeneration() override { EditorTimeIDGenerator::s_bAuthoring = false; }

    // Without a parent the item goes directly under the catalogue, so the order of the calls sets
    // the order of the visits. The local pointer ends with the call; the hierarchy keeps the
    // object alive behind the returned raw pointer.
    Item* AddItem(const std::string& name, int id, SceneObject* parent = nullptr)
    {
        auto object = SceneObject::Create(name, parent != nullptr ? parent : catalogue.get());
        Item* item = object->AddComponent<Item>().get();
        item->id = id;
        return item;
    }
    // Hands out the queued numbers in turn.
    EditorTimeIDGenerator::IdDraw Scripted(std::deque<int> values)
    {
        // The queue is shared, so copies of the returned function draw from the same numbers
        // instead of starting over. A test must supply at least as many values as the pass draws,
        // since front() on an empty deque is undefined.
        auto queue = std::make_shared<std::deque<int>>(std::move(values));
        return [queue] {
            const int v = queue->front();
            queue->pop_front();
            return v;
        };
    }

    Engine engine;
    std::shared_ptr<SceneObject> catalogue;
    EditorTimeIDGenerator* generator = nullptr;
};

TEST_F(IdGeneration, ItemsWithoutAnIdGetUnusedOnesInHierarchyOrderAndOthersKeepTheirs)
{
    Item* car = AddItem("Car", 17);
    Item* engineItem = AddItem("Engine", -1);
    Item* rim = AddItem("Rim", -1, &engineItem->Object()); // below an item: visited right after it
    Item* skin = AddItem("Skin", 40);
    Item* tyre = AddItem("Tyre", -1);
    tyre->Object().SetActive(false);

    // The draws repeat used ids (17, 40) and a fresh one (5) before giving new ones.
    const auto result = generator->GenerateIDs(Scripted({17, 5, 40, 5, 99, 3}));

    // Traced through the draws: 17 is Car's, so Engine gets 5; 40 is Skin's and 5 is now taken, so
    // Rim gets 99; Tyre gets 3. Six draws give three ids.
    EXPECT_FALSE(result.conflict);
    EXPECT_EQ(result.validated, 5);
    EXPECT_EQ(result.assigned, 3);
    EXPECT_EQ(car->id, 17);
    EXPECT_EQ(skin->id, 40);
    EXPECT_EQ(engineItem->id, 5);
    EXPECT_EQ(rim->id, 99) << "an id handed out in the pass counts as used";
    EXPECT_EQ(tyre->id, 3) << "inactive items get ids too";
    EXPECT_EQ(engineItem->nameAtAssignment, "Engine");
    for (Item* item : {car, engineItem, rim, skin, tyre})
        EXPECT_EQ(item->validations, 1);
}

TEST_F(IdGeneration, AConflictIsLoggedWithBothItemsAndNothingChanges)
{
    AddItem("Kestrel", 8);
    // Fresh stands between the two items that share id 8. That it keeps -1 shows that no id is
    // handed out before the whole catalogue is checked.
    Item* fresh = AddItem("Fresh", -1);
    AddItem("Talon", 8);
    AddItem("Later", -1);
    LogCapture log;

    const auto result = generator->GenerateIDs(Scripted({1, 2, 3}));

    EXPECT_TRUE(result.conflict);
    EXPECT_EQ(result.assigned, 0);
    EXPECT_EQ(fresh->id, -1);
    // The count also protects the call to back() below, which needs at least one entry.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Entries().back().text;
    EXPECT_NE(line.find("Kestrel"), std::string::npos) << line;
    EXPECT_NE(line.find("Talon"), std::string::npos) << line;
    EXPECT_NE(line.find("conflict"), std::string::npos) << line;
    EXPECT_NE(line.find("release"), std::string::npos) << line;
}

TEST_F(IdGeneration, DrawsOutsideTheRangeAreNeverHandedOut)
{
    Item* item = AddItem("Item", -1);
    // The negative draws are passed over, while kMaxID itself is accepted, so the upper end
    // belongs to the range.
    generator->GenerateIDs(Scripted({-1, -7, 2147483647, EditorTimeIDGenerator::kMaxID}));
    EXPECT_EQ(item->id, EditorTimeIDGenerator::kMaxID);
}

TEST_F(IdGeneration, TheSystemSourceGivesDistinctIdsInRange)
{
    std::vector<Item*> items;
    for (int i = 0; i < 200; ++i)
        items.push_back(AddItem("Item" + std::to_string(i), -1));
    const auto result = generator->GenerateIDs();
    EXPECT_EQ(result.assigned, 200);
    std::set<int> ids;
    for (Item* item : items) {
        EXPECT_GE(item->id, 0);
        EXPECT_LE(item->id, EditorTimeIDGenerator::kMaxID);
        ids.insert(item->id);
    }
    // A set drops duplicates, so equal sizes mean that all 200 ids differ.
    EXPECT_EQ(ids.size(), items.size());
}

TEST_F(IdGeneration, TheHooksHandOutIdsOnlyWhileScenesAreAuthored)
{
    Item* item = AddItem("Item", -1);
    // Switching off and on runs both hooks with the authoring flag down, and the id must stay -1.
    catalogue->SetActive(false);
    catalogue->SetActive(true);
    EXPECT_EQ(item->id, -1) << "in play the generator leaves ids alone";

    EditorTimeIDGenerator::s_bAuthoring = true;
    catalogue->SetActive(false); // the disable hook runs the pass
    EXPECT_NE(item->id, -1);
    const int first = item->id;
    // Enabling again while authoring must not renumber: the item now has an id and is treated like
    // any other that has one.
    catalogue->SetActive(true);
    EXPECT_EQ(item->id, first) << "an item that has an id keeps it";
}

} // namespace
