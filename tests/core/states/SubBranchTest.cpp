/*
 * Checks how a state change reaches a branch of states that hangs elsewhere in the tree, by way of
 * portals that attach the branch below themselves on the way. A manager sits on the top object of
 * a branch and decides whether the branch itself moves, a copy is made or the attachment is
 * refused; a portal holds a list of managers and searches it for the wanted state. Giving a branch
 * back takes effect in the next frame, so the tests run one before they look at parents or
 * children again.
 */
#include <gtest/gtest.h>

#include "core/states/SubBranchManager.h"
#include "core/states/SubBranchPortal.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "StateTestSupport.h"

using namespace Platform;
using namespace StateTest;

namespace {

// Makes a recorded state class. The class name is also the state name, so these are the names
// passed to ChangeState and to the portals below.
#define BRANCH_TEST_STATE(Name)                                                                     \
    class Name : public Recorded {                                                                  \
        VEVOZER_STATE(Name)                                                                         \
    public:                                                                                         \
        Name() = default;                                                                           \
        Name(const Name&) = default;                                                                \
    };
BRANCH_TEST_STATE(Dock1)
BRANCH_TEST_STATE(Dock2)
BRANCH_TEST_STATE(Dock3)
BRANCH_TEST_STATE(Crane)
BRANCH_TEST_STATE(Hook)
BRANCH_TEST_STATE(Kit)
BRANCH_TEST_STATE(Tool)
BRANCH_TEST_STATE(Locked)
BRANCH_TEST_STATE(Latch)
#undef BRANCH_TEST_STATE

// R ─ Start, Dock1 and Dock2 (portals to Crane and Kit), Dock3 (portal to Locked)
//   └ Crane ─ Hook      (plain branch)
//   └ Kit ─ Tool        (clone branch)
//   └ Locked ─ Latch    (branch not available)
class Branches : public ::testing::Test {
protected:
    // The order matters: states come first because managers and portals are put on their objects,
    // managers come before the portals that list them, and the start comes last, when the tree is
    // complete. The hook lines of the start are dropped.
    Branches()
    {
        start = tree.Add<Start>("Start");
        tree.Add<Dock1>("Dock1");
        tree.Add<Dock2>("Dock2");
        tree.Add<Dock3>("Dock3");
        tree.Add<Crane>("Crane");
        hook = tree.Add<Hook>("Hook", tree.Object("Crane"));
        tree.Add<Kit>("Kit");
        tree.Add<Tool>("Tool", tree.Object("Kit"));
        tree.Add<Locked>("Locked");
        latch = tree.Add<Latch>("Latch", tree.Object("Locked"));

        crane = Manager("Crane", false, true);
        kit = Manager("Kit", true, true);
        locked = Manager("Locked", false, false);
        portal1 = Portal("Dock1", {crane, kit});
        portal2 = Portal("Dock2", {crane, kit});
        portal3 = Portal("Dock3", {locked});
        tree.Start(start);
        hooks.log.Take();
    }

    // Belongs on the top object of a branch, which must already be in the tree. The two flags are
    // set before the tree starts.
    SubBranchManager* Manager(const std::string& object, bool clone, bool available)
    {
        auto* m = tree.Object(object)->AddComponent<SubBranchManager>().get();
        m->_bCloneBranch = clone;
        m->_bIsAvailable = available;
        return m;
    }
    // Keeps the managers in the order given. Dock1 and Dock2 list the same two, so both can ask
    // for the same branch.
    SubBranchPortal* Portal(const std::string& object, std::vector<SubBranchManager*> managers)
    {
        auto* p = tree.Object(object)->AddComponent<SubBranchPortal>().get();
        for (SubBranchManager* m : managers)
            p->_sbmBranchManagers.emplace_back(m);
        return p;
    }
    // Looks the object up by the name it was added under. For the clone branch this gives the
    // parent of the original Kit, not that of a copy.
    SceneObject* ParentOf(const std::string& object) const { return tree.Object(object)->ParentObject(); }

    ScopedHookLog hooks;
    Engine engine;
    TreeBuilder tree;
    Start* start = nullptr;
    Hook* hook = nullptr;
    Latch* latch = nullptr;
    SubBranchManager* crane = nullptr;
    SubBranchManager* kit = nullptr;
    SubBranchManager* locked = nullptr;
    SubBranchPortal* portal1 = nullptr;
    SubBranchPortal* portal2 = nullptr;
    SubBranchPortal* portal3 = nullptr;
};

// Dock1 and Dock2 both lead to Hook, and Dock1 comes first in the tree. Crane is moved below it,
// so the path becomes Dock1, Crane, Hook: the portal and the branch top are entered and paused
// like ordinary parents, and Hook is enabled as the target.
TEST_F(Branches, PlainBranchIsAttachedByTheFirstPortalTheChangeReaches)
{
    States::ChangeState("Hook");
    EXPECT_EQ(hooks.log.Take(), (Lines{"Start.OnExit", "Start:Disable", "Dock1.OnEnter", "Dock1.OnPaused",
                                       "Crane.OnEnter", "Crane.OnPaused", "Hook:Enable", "Hook.OnEnter"}));
    EXPECT_EQ(States::current(), hook);
    EXPECT_EQ(ParentOf("Crane"), tree.Object("Dock1"));
    EXPECT_TRUE(crane->_bIsAlreadyEntered);
    EXPECT_EQ(crane->GetStatesInBranch(), (std::vector<std::string>{"Crane", "Hook"}));
}

// The use flag and the place in the tree change at different times. Leaving for Dock2 clears the
// flag at once, but Crane stays below Dock1 until a frame has run; then it is back under the root
// with Crane and Hook switched off, and Dock2 can take it.
TEST_F(Branches, PlainBranchServesOnePortalUntilItIsGivenBack)
{
    States::ChangeState("Hook");
    LogCapture capture;
    EXPECT_FALSE(portal2->AttachBranchWithState("Hook"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "sub Branch already in use unable to attach to this state portal "));
    EXPECT_EQ(ParentOf("Crane"), tree.Object("Dock1"));

    // Leaving the branch disables its top: the branch disconnects and returns a frame later.
    States::ChangeState("Dock2");
    EXPECT_FALSE(crane->_bIsAlreadyEntered);
    EXPECT_EQ(ParentOf("Crane"), tree.Object("Dock1"));
    engine.RunFrame(0.02f);
    EXPECT_EQ(ParentOf("Crane"), &tree.RootObject());
    EXPECT_FALSE(tree.Object("Crane")->ActiveSelf());
    EXPECT_FALSE(tree.Object("Hook")->ActiveSelf());

    States::ChangeState("Hook");
    EXPECT_EQ(States::current(), hook);
    EXPECT_EQ(ParentOf("Crane"), tree.Object("Dock2")) << "the other portal may have it now";
}

TEST_F(Branches, CloneBranchGivesEachPortalItsOwnCopy)
{
    States::ChangeState("Tool");
    // The current state is the Tool inside the copy, so it has to be reached through current() and
    // its parent object; a lookup by name in the tree would give the original.
    BaseState* tool = States::current();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetStateName(), "Tool");
    SceneObject* firstCopy = tool->Object().ParentObject();
    EXPECT_EQ(firstCopy->ParentObject(), tree.Object("Dock1"));
    EXPECT_NE(firstCopy, tree.Object("Kit")) << "a copy, not the branch itself";
    EXPECT_EQ(firstCopy->Name(), "Kit <Current Parent>");
    EXPECT_EQ(ParentOf("Kit"), &tree.RootObject());
    EXPECT_FALSE(kit->_bIsAlreadyEntered);

    EXPECT_TRUE(portal2->AttachBranchWithState("Tool")) << "while the first copy is in use";
    // Checked before Child(0) is taken, since there would be no child to refer to if the
    // attachment had failed.
    ASSERT_EQ(tree.Object("Dock2")->GetTransform().ChildCount(), 1);
    SceneObject& secondCopy = tree.Object("Dock2")->GetTransform().Child(0)->Object();
    EXPECT_EQ(secondCopy.Name(), "Kit");
    // The copy carries a manager of its own with its own use flag. The original's flag stays
    // false, which is why a second portal can be served while the first copy is in use.
    EXPECT_TRUE(secondCopy.GetComponent<SubBranchManager>()->_bIsAlreadyEntered);

    // Given back, a copy destroys itself.
    secondCopy.GetComponent<SubBranchManager>()->DisconnectBranch();
    // The copy is removed during this frame, so the reference to it must not be used afterwards.
    engine.RunFrame(0.02f);
    EXPECT_EQ(tree.Object("Dock2")->GetTransform().ChildCount(), 0);
}

TEST_F(Branches, UnavailableBranchIsRefusedAndTheSearchGoesOn)
{
    LogCapture capture;
    EXPECT_FALSE(portal3->AttachBranchWithState("Latch"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Branch not available"));
    EXPECT_FALSE(portal3->AttachBranchWithState("Hook")) << "not one of its branches";
    EXPECT_FALSE(SubBranchPortal().DoesLinkedBranchesContainState("Hook")) << "no branches at all";

    // The portal refuses the branch, but Locked also hangs directly under the root, so the change
    // still reaches Latch by that path and Locked keeps its parent.
    States::ChangeState("Latch");
    EXPECT_EQ(States::current(), latch);
    EXPECT_EQ(ParentOf("Locked"), &tree.RootObject());
}

// The remembered manager changes with each match: Tool selects Kit, then Crane selects the crane
// manager. The search for Latch matches neither branch and leaves the last match in place instead
// of clearing it.
TEST_F(Branches, PortalRemembersTheBranchThatLastMatched)
{
    EXPECT_TRUE(portal1->DoesLinkedBranchesContainState("Tool"));
    EXPECT_EQ(portal1->_sbmCachBranchManager.Get(), kit);
    EXPECT_TRUE(portal1->DoesLinkedBranchesContainState("Crane"));
    EXPECT_EQ(portal1->_sbmCachBranchManager.Get(), crane);
    EXPECT_FALSE(portal1->DoesLinkedBranchesContainState("Latch"));
    EXPECT_EQ(portal1->_sbmCachBranchManager.Get(), crane);
}

} // namespace
