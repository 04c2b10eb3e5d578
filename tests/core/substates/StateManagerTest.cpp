/*
 * Drives a small state machine by hand and checks the order of its calls and the way states reach
 * the shared context through their manager. The test states append a line to one global list when
 * they are entered, updated or left, and the tests compare that list. A state gets its manager and
 * its name when it is first activated, so before that it has an empty name and no context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/substates/StateManager.h"

namespace {

// Shared by all states of the process, so the fixture clears it before each test.
std::vector<std::string> g_calls;

// States are named by their class here, so a line such as "First.OnExit(SecondStep)" joins the tag
// of the writer with the class of the other state.
std::string NameOr(const AbstractState* s) { return s != nullptr ? s->Name() : "none"; }

class MenuContext : public AbstractContext {
public:
    int value = 7;
};
class ShopContext : public MenuContext {};
class OtherContext : public AbstractContext {};

class Step : public AbstractState {
public:
    explicit Step(std::string tag) : m_tag(std::move(tag)) {}
    void Update() override { g_calls.push_back(m_tag + ".Update"); }
    // Also writes down which state the manager holds during the call. This shows that the old
    // state is still the active one while the new one is being entered.
    void OnEnter(AbstractState* last) override
    {
        g_calls.push_back(m_tag + ".OnEnter(" + NameOr(last) + ") active=" +
                          (Manager() != nullptr ? NameOr(Manager()->GetState()) : "no manager"));
    }
    void OnExit(AbstractState* next) override { g_calls.push_back(m_tag + ".OnExit(" + NameOr(next) + ")"); }

private:
    std::string m_tag;
};

class FirstStep : public Step {
public:
    FirstStep() : Step("First") {}
};
class SecondStep : public Step {
public:
    SecondStep() : Step("Second") {}
};

// Agrees to any context, whatever its class.
class TrustingStep : public AbstractState {
protected:
    bool CheckContextFor(const ContextQuery&) const override { return true; }
};

class SubStateMachine : public ::testing::Test {
protected:
    SubStateMachine() { g_calls.clear(); }
    StateManager manager;
    FirstStep first;
    SecondStep second;
};

// First.OnExit can already print "SecondStep", although a state has an empty name before its
// activation, so the manager names the new state before it calls the old one's exit. After the
// change to null, the last Update reaches no state and adds no line.
TEST_F(SubStateMachine, ChangesExitTheOldStateAndEnterTheNewOneBeforeItBecomesActive)
{
    manager.ChangeState(&first);
    manager.ChangeState(&second);
    manager.Update();
    manager.ChangeState(nullptr);
    manager.Update();

    EXPECT_EQ(g_calls, (std::vector<std::string>{
                           "First.OnEnter(none) active=none",
                           "First.OnExit(SecondStep)",
                           "Second.OnEnter(FirstStep) active=FirstStep",
                           "Second.Update",
                           "Second.OnExit(none)",
                       }));
    EXPECT_EQ(manager.GetState(), nullptr);
}

// Changing to the active state is not skipped: it is left and entered again, with itself as both
// the next and the last state.
TEST_F(SubStateMachine, ReenteringTheActiveStatePassesItselfBothWays)
{
    manager.ChangeState(&first);
    g_calls.clear();
    manager.ChangeState(&first);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"First.OnExit(FirstStep)", "First.OnEnter(FirstStep) active=FirstStep"}));
    EXPECT_EQ(manager.GetState(), &first);
}

TEST_F(SubStateMachine, AnEmptyManagerDoesNothing)
{
    manager.Update();
    manager.ChangeState(nullptr);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(manager.GetState(), nullptr);
}

TEST_F(SubStateMachine, ActivationRecordsTheManagerAndTheFullClassName)
{
    EXPECT_EQ(first.Manager(), nullptr);
    EXPECT_EQ(first.Name(), "");
    manager.ChangeState(&first);
    EXPECT_EQ(first.Manager(), &manager);
    EXPECT_EQ(first.Name(), "FirstStep");

    // States stay with the last manager that activated them.
    StateManager other;
    // The second manager takes the state over while the first still holds it. When the first lets
    // go afterwards, the state's link to the second is not cleared.
    other.ChangeState(&first);
    manager.ChangeState(nullptr);
    EXPECT_EQ(first.Manager(), &other);
}

// An answer needs a manager, a context set on it and a fitting class, and the steps below add
// these one by one. Changing the manager's context takes effect at the next query, without
// activating the state again.
TEST_F(SubStateMachine, ContextQueriesFollowTheContextClass)
{
    ShopContext shop;
    OtherContext otherContext;

    // Never activated.
    EXPECT_FALSE(first.CheckContext<MenuContext>());
    EXPECT_EQ(first.GetContext<MenuContext>(), nullptr);

    // Activated, but the manager has no context.
    manager.ChangeState(&first);
    EXPECT_FALSE(first.CheckContext<AbstractContext>());
    EXPECT_EQ(first.GetContext<AbstractContext>(), nullptr);

    manager.SetContext(&shop);
    EXPECT_TRUE(first.CheckContext<MenuContext>()) << "a derived context counts";
    EXPECT_TRUE(first.CheckContext<ShopContext>());
    EXPECT_FALSE(first.CheckContext<OtherContext>());
    ASSERT_NE(first.GetContext<MenuContext>(), nullptr);
    EXPECT_EQ(first.GetContext<MenuContext>()->value, 7);
    EXPECT_EQ(first.GetContext<OtherContext>(), nullptr);

    manager.SetContext(&otherContext);
    EXPECT_EQ(first.GetContext<MenuContext>(), nullptr);
}

// The override answers yes even without a manager. GetContext still tests the class of the real
// context, so asking for a MenuContext while an OtherContext is set gives null and not a wrongly
// typed pointer.
TEST_F(SubStateMachine, AnOverridingCheckDecidesButNeverHandsOutTheWrongClass)
{
    TrustingStep trusting;
    OtherContext otherContext;
    EXPECT_TRUE(trusting.CheckContext<MenuContext>());
    EXPECT_EQ(trusting.GetContext<MenuContext>(), nullptr) << "no manager, no context";

    manager.SetContext(&otherContext);
    manager.ChangeState(&trusting);
    EXPECT_EQ(trusting.GetContext<OtherContext>(), &otherContext);
    EXPECT_EQ(trusting.GetContext<MenuContext>(), nullptr);
}

} // namespace
