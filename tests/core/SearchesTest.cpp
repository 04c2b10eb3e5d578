/*
 * Runs the searches through a hierarchy, the lookups that include inactive objects, the component
 * and interface queries, and the reading of a table header. The search tests share one small tree,
 * built anew for each test, in which several objects have the same name and one branch is switched
 * off. Lists of results are compared as pointers in order, so a change in traversal fails as
 * surely as a missing hit.
 */
#include "core/ClassExtensions.h"
#include "core/Extensions.h"
#include "core/FindInactiveObjects.h"
#include "core/TSVToDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CoreTests {

using Platform::SceneObject;

// Has no interface among its bases, so it also serves as the wrong type argument for the interface
// queries.
class Marker : public Platform::Component {};
class Sound : public Platform::Component {};

class IFlashable {
public:
    virtual ~IFlashable() = default;
    virtual void Flash() = 0;
};
// Reachable both as a component and as an IFlashable; comparing a Lamp pointer with a query result
// converts it to the interface first.
class Lamp : public Platform::Component, public IFlashable {
public:
    void Flash() override {}
};

// root
//   a
//     target (inactive)
//       deep "x"
//   "x"
//     "x"
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root is itself named "x", which lets the tests see that the start of a search is a
        // candidate too.
        root = SceneObject::Create("x");
        a = SceneObject::Create("a", root.get());
        target = SceneObject::Create("target", a.get());
        deep = SceneObject::Create("x", target.get());
        second = SceneObject::Create("x", root.get());
        third = SceneObject::Create("x", second.get());
        // Only target is switched off by name; deep becomes inactive through its parent.
        target->SetActive(false);
    }
    // Declared before the object handles, so it is constructed before them and destroyed after
    // them.
    Platform::Engine engine;
    std::shared_ptr<SceneObject> root, a, target, deep, second, third;
};

TEST_F(SearchTest, SearchChildrenIsPreOrderWithTheTargetFirst)
{
    EXPECT_EQ(Extensions::SearchChildren(root->GetTransform(), "x"), &root->GetTransform());
    EXPECT_EQ(Extensions::SearchChildren(a->GetTransform(), "x"), &deep->GetTransform()); // inactive included
    EXPECT_EQ(Extensions::SearchChildren(a->GetTransform(), "missing"), nullptr);
    const std::vector<Platform::Transform*> all = Extensions::MultiSearchChildren(root->GetTransform(), "x");
    // The branch under a is finished before the root's next child is visited, which puts deep
    // ahead of second.
    const std::vector<Platform::Transform*> expected = {&root->GetTransform(), &deep->GetTransform(),
                                                        &second->GetTransform(), &third->GetTransform()};
    EXPECT_EQ(all, expected);
}

TEST_F(SearchTest, SearchChildrenOfTypeMatchesObjectNames)
{
    deep->AddComponent<Sound>();
    Sound* onSecond = second->AddComponent<Sound>().get();
    Sound* onThird = third->AddComponent<Sound>().get();
    third->SetName("Nitro");
    EXPECT_EQ(Extensions::SearchChildren<Sound>(root->GetTransform(), "Nitro"), onThird);
    // The root has the right name but no Sound, so the search passes over it and goes on to deep.
    EXPECT_EQ(Extensions::SearchChildren<Sound>(root->GetTransform(), "x"), deep->GetComponent<Sound>());
    EXPECT_EQ(Extensions::SearchChildren<Sound>(second->GetTransform(), "x"), onSecond);
    EXPECT_EQ(Extensions::SearchChildren<Marker>(root->GetTransform(), "x"), nullptr);
}

TEST_F(SearchTest, FindInactiveObjectsIncludesInactive)
{
    EXPECT_EQ(FindInactiveObjects::Find("target"), target.get());
    // With false as the second argument the ordinary lookup leaves inactive objects out.
    EXPECT_EQ(SceneObject::Find("target", false), nullptr);
    EXPECT_EQ(FindInactiveObjects::FindAll("x"), (std::vector<SceneObject*>{root.get(), deep.get(), second.get(), third.get()}));
    EXPECT_TRUE(FindInactiveObjects::FindAll("none").empty());
    Marker* hidden = deep->AddComponent<Marker>().get();
    EXPECT_EQ(FindInactiveObjects::FindComponent<Marker>(), hidden);
    Marker* shown = second->AddComponent<Marker>().get();
    EXPECT_EQ(FindInactiveObjects::FindAllComponents<Marker>(), (std::vector<Marker*>{hidden, shown}));
}

TEST_F(SearchTest, ComponentsInChildrenExcludingTheGivenOne)
{
    Marker* first = root->AddComponent<Marker>().get();
    Marker* sibling = root->AddComponent<Marker>().get();
    Marker* child = second->AddComponent<Marker>().get();
    deep->AddComponent<Marker>(); // under an inactive object: left out
    using Tavik::ExtensionMethods::ClassExtensions;
    // Only the component passed in is left out, not its object: sibling sits on the same object
    // and stays in the list.
    EXPECT_EQ(ClassExtensions::GetComponentsInChildrenExcludingParent<Marker>(*first),
              (std::vector<Marker*>{sibling, child}));
}

TEST_F(SearchTest, InterfacesOfAnObject)
{
    using Tavik::ExtensionMethods::ClassExtensions;
    second->AddComponent<Marker>();
    Lamp* lamp1 = second->AddComponent<Lamp>().get();
    Lamp* lamp2 = second->AddComponent<Lamp>().get();
    EXPECT_EQ(ClassExtensions::GetInterface<IFlashable>(*second), lamp1);
    EXPECT_EQ(ClassExtensions::GetInterfaces<IFlashable>(*second), (std::vector<IFlashable*>{lamp1, lamp2}));
    EXPECT_EQ(ClassExtensions::GetInterface<IFlashable>(*root), nullptr);

    Platform::LogCapture log;
    EXPECT_EQ(ClassExtensions::GetInterface<Marker>(*second), nullptr);
    EXPECT_TRUE(ClassExtensions::GetInterfaces<Marker>(*second).empty());
    // One error from each of the two calls above, which still return an empty result instead of
    // failing.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("CoreTests.Marker: is not an actual interface!"));
}

TEST(TSVToDatabase, HeaderCellsToColumns)
{
    const std::vector<std::string> header = {" Id ", "Name", "", "  ", "Reward\t", "Name"};
    Platform::LogCapture log;
    auto ids = Tavik::Database::TSVToDatabase::RetrieveDatabaseIdList(header);
    // Cells are trimmed. Blank ones are skipped but still count as columns, which puts Reward at
    // 4. The second Name, at 5, does not displace index 1, and the one warning fits that single
    // repeat, not the two blanks.
    EXPECT_EQ(ids, (std::map<std::string, int>{{"Id", 0}, {"Name", 1}, {"Reward", 4}}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
}

} // namespace CoreTests
