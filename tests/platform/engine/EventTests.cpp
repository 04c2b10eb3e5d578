/*
 * Checks how Event keeps its subscribers: one entry per key, called in order, with handlers of
 * freed components passed over. A key is either a target with a member function or a bare pointer
 * given with a callable. Handlers write to a list or a counter, so both the order and the number
 * of calls can be compared.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

namespace {

struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void OnValue(int v) { out->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { out->push_back(name + " other:" + std::to_string(v)); }
};

TEST(Events, SameTargetAndMemberKeepOneEntryInSubscriptionOrder)
{
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    Event<int> e;
    e.Raise(0); // nobody listens
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    // A repeat is ignored and a keeps its first place. The other member below is a separate entry,
    // which makes three.
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnOther);
    EXPECT_EQ(e.Count(), 3u);
    e.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a:1", "b:1", "a other:1"}));

    out.clear();
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Unsubscribe(&a, &Listener::OnValue); // absent: nothing
    e.Subscribe(&a, &Listener::OnValue);   // remove then add moves it last
    e.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"b:2", "a other:2", "a:2"}));

    int keyed = 0;
    e.Subscribe(&keyed, [&](int v) { keyed += v; });
    // Had this replaced or joined the first handler, the raise of 3 would give 300 or 303.
    e.Subscribe(&keyed, [&](int v) { keyed += 100 * v; });
    out.clear();
    e.Raise(3);
    EXPECT_EQ(keyed, 3) << "the second subscription under one key does nothing";
    e.Unsubscribe(&keyed);
    EXPECT_FALSE(e.IsSubscribed(&keyed));
}

TEST(Events, ARaiseWalksTheListAsItStoodWhenItBegan)
{
    Event<> e;
    std::vector<std::string> out;
    int late = 0;
    e.Subscribe(&out, [&] {
        out.push_back("first");
        // Removes the next handler in line while the raise is under way: it still runs this time,
        // and the new one waits for the next raise.
        e.Unsubscribe(&late);
        e.Subscribe(&e, [&] { out.push_back("added"); });
    });
    e.Subscribe(&late, [&] { out.push_back("removed during the raise"); });
    e.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "removed during the raise"}));
    out.clear();
    e.Raise();
    // The first handler subscribes under the same key again here, which changes nothing, so
    // "added" appears once.
    EXPECT_EQ(out, (std::vector<std::string>{"first", "added"}));
}

TEST(Events, HandlersOfFreedComponentsAreSkippedAndCopiesStartEmpty)
{
    struct Counter : Component {
        int count = 0;
        void Hit() { ++count; }
    };
    Engine engine;
    Event<> e;
    {
        auto o = SceneObject::Create("O");
        auto c = o->AddComponent<Counter>();
        e.Subscribe(c.get(), &Counter::Hit);
        e.Raise();
        EXPECT_EQ(c->count, 1);
        SceneObject::DestroyImmediate(o.get());
    }
    e.Raise(); // the component is freed; its handler is passed over
    Event<> copy = e;
    EXPECT_EQ(copy.Count(), 0u);
    // Being skipped does not remove the entry. It stays counted until the list next changes.
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, HandlersKeyedByAFreedComponentAreSkippedAndDroppedAtTheNextChange)
{
    struct Counter : Component {
        int count = 0;
    };
    Engine engine;
    Event<> e;
    int calls = 0;
    // Watches the component without keeping it alive, so the test can prove it is gone before
    // raising again.
    std::weak_ptr<Component> freed;
    {
        auto o = SceneObject::Create("O");
        auto c = o->AddComponent<Counter>();
        freed = c;
        // The handler reads its component, as handlers keyed by `this` do.
        e.Subscribe(c.get(), [target = c.get(), &calls] { calls += ++target->count; });
        e.Raise();
        EXPECT_EQ(calls, 1);
        SceneObject::DestroyImmediate(o.get());
    }
    engine.RunFrame(0.02f); // the start queue lets go of it
    ASSERT_TRUE(freed.expired());
    e.Raise();
    EXPECT_EQ(calls, 1) << "the freed component's handler is not called";

    int other = 0;
    // Subscribing clears out the dead entry, so the count is 1 and not 2.
    e.Subscribe(&other, [&] { ++other; });
    EXPECT_EQ(e.Count(), 1u) << "the freed component's entry went with the change";
    e.Raise();
    EXPECT_EQ(other, 1);
    e.Unsubscribe(&other);
    EXPECT_TRUE(e.Empty());
}

} // namespace
