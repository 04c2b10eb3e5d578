/*
 * Builds small object trees under a live engine, removes them in different ways and checks through
 * weak pointers that their memory is really released. The helper tree holds weak links alone, so
 * once it is built the test adds nothing to the lifetime of the objects. The usual path is to
 * build, drop the test's own strong pointers, destroy, run a frame and then look for expired
 * links. What routine frames and wait predicates hold is followed through the use count of a
 * shared integer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace Platform;

namespace {

// Components hold their object; these checks make sure that link never keeps a finished
// object, its components or its routines' frames alive.
struct Part : Component {
    PLATFORM_CLONEABLE(Part)
};

// Holds a routine whose frame owns the component itself.
struct SelfHolder : Component {
    void OnStart() override
    {
        // The frame stores this pointer as its parameter, which closes a ring from component to
        // routine to frame and back. Stopping the routine when the object is destroyed is what
        // opens the ring.
        auto self = std::static_pointer_cast<SelfHolder>(shared_from_this());
        StartRoutine([](std::shared_ptr<SelfHolder> me) -> Routine {
            (void)me;
            // The loop has no end, so the frame cannot let go of the component by finishing.
            for (;;)
                co_await Wait::NextFrame();
        }(self));
    }
};

// Makes a new object from its destroy hook, as teardown code sometimes does.
struct SpawnsOnDestroy : Component {
    // Must be set before the object is destroyed, since the hook writes through it without a
    // check, and must point to something that outlives the engine.
    std::weak_ptr<SceneObject>* spawned = nullptr;
    void OnDestroy() override
    {
        auto o = SceneObject::Create("Spawned late");
        o->AddComponent<Part>();
        *spawned = o;
    }
};

struct Tree {
    std::weak_ptr<SceneObject> root, child;
    std::weak_ptr<Component> rootPart, childPart;
};

// Needs a live engine, as Create gives null without one. The local strong pointers end on return.
Tree MakeTree(const std::string& name)
{
    auto root = SceneObject::Create(name);
    auto child = SceneObject::Create(name + " child", root.get());
    return {root, child, root->AddComponent<Part>(), child->AddComponent<Part>()};
}

// A default tree passes as well, so callers have to fill it before the check means anything.
bool AllGone(const Tree& t)
{
    return t.root.expired() && t.child.expired() && t.rootPart.expired() && t.childPart.expired();
}

TEST(Ownership, DestroyedObjectsAndTheirComponentsAreFreed)
{
    Engine engine;
    Tree deferred = MakeTree("Deferred");
    Tree immediate = MakeTree("Immediate");
    Tree delayed = MakeTree("Delayed");

    // The pointer from lock() is a temporary that ends with this statement, so the test does not
    // keep the object alive itself.
    SceneObject::Destroy(deferred.root.lock().get());
    SceneObject::DestroyImmediate(immediate.root.lock().get());
    // After the first 0.02 s frame the delay is still open; ten more frames bring the clock to
    // 0.22 s, well past 0.1 s.
    SceneObject::Destroy(delayed.root.lock().get(), 0.1);
    // Immediate destruction marks the object at once, but its memory is still there to be asked;
    // the next frame releases it.
    EXPECT_TRUE(immediate.root.lock()->IsDestroyed());
    EXPECT_FALSE(deferred.root.lock()->IsDestroyed()) << "present until the end of the frame";
    engine.RunFrame(0.02f);
    EXPECT_TRUE(AllGone(immediate));
    EXPECT_TRUE(AllGone(deferred));
    EXPECT_FALSE(delayed.root.expired());
    engine.RunFrames(10, 0.02f);
    EXPECT_TRUE(AllGone(delayed));
}

TEST(Ownership, ADestroyedChildOrComponentIsFreedWhileItsParentLives)
{
    Engine engine;
    Tree t = MakeTree("Parent");
    auto extra = t.root.lock()->AddComponent<Part>();
    std::weak_ptr<Component> extraWeak = extra;
    // Without this reset the test's own strong pointer would keep the component from expiring.
    extra.reset();

    SceneObject::Destroy(t.child.lock().get());
    SceneObject::Destroy(extraWeak.lock().get());
    engine.RunFrame(0.02f);
    EXPECT_TRUE(t.child.expired());
    EXPECT_TRUE(t.childPart.expired());
    EXPECT_TRUE(extraWeak.expired());
    EXPECT_FALSE(t.root.expired());
    EXPECT_FALSE(t.rootPart.expired());
}

TEST(Ownership, EngineTeardownFreesScenesKeptObjectsTemplatesAndCopies)
{
    // The weak links stand outside the block so they can be read after the engine is gone. The
    // late object's destroy hook also writes one of them during teardown.
    Tree plain, kept, copy, late;
    std::weak_ptr<SceneObject> prototype, spawned;
    {
        Engine engine;
        plain = MakeTree("Plain");
        kept = MakeTree("Kept");
        SceneObject::KeepAcrossLoads(kept.root.lock().get());
        Resources::RegisterTemplate("Tests/Ownership", [](SceneObject& root) {
            root.AddComponent<Part>();
            SceneObject::Create("Inside", &root)->AddComponent<Part>();
        });
        auto proto = Resources::LoadTemplate("Tests/Ownership");
        prototype = proto;
        // The strong pointers to clone and prototype are declared after the engine, so they are
        // released before its destructor runs.
        auto clone = SceneObject::Instantiate(*proto);
        copy = {clone, clone->GetTransform().Child(0)->Object().shared_from_this(),
                clone->GetComponent<Part>()->shared_from_this(),
                clone->GetTransform().Child(0)->Object().GetComponent<Part>()->shared_from_this()};
        late = MakeTree("Late");
        late.root.lock()->AddComponent<SpawnsOnDestroy>()->spawned = &spawned;
        engine.RunFrames(2, 0.02f);
    }
    EXPECT_TRUE(AllGone(plain));
    EXPECT_TRUE(AllGone(kept));
    EXPECT_TRUE(AllGone(copy));
    EXPECT_TRUE(AllGone(late));
    EXPECT_TRUE(prototype.expired());
    EXPECT_TRUE(spawned.expired()) << "an object made during teardown goes too";
}

TEST(Ownership, ASingleSceneLoadFreesTheObjectsOfTheSceneItReplaces)
{
    Engine engine;
    Tree before;
    Scenes::Register("First", [&] { before = MakeTree("In first"); });
    Scenes::Register("Second", [] { MakeTree("In second"); });
    Scenes::Load("First");
    engine.RunFrame(0.02f);
    // Proves the scene was built and its tree filled; otherwise the final check would pass on
    // empty links.
    ASSERT_FALSE(before.root.expired());
    Scenes::Load("Second");
    engine.RunFrame(0.02f);
    EXPECT_TRUE(AllGone(before));
}

TEST(Ownership, ARoutineFrameThatOwnsItsComponentDoesNotKeepItAlive)
{
    Engine engine;
    auto object = SceneObject::Create("Holder");
    std::weak_ptr<Component> holder = object->AddComponent<SelfHolder>();
    std::weak_ptr<SceneObject> weakObject = object;
    // From here the engine and the routine's frame are the possible owners.
    object.reset();
    engine.RunFrames(3, 0.02f);
    ASSERT_FALSE(holder.expired());
    SceneObject::Destroy(weakObject.lock().get());
    engine.RunFrame(0.02f);
    EXPECT_TRUE(holder.expired());
    EXPECT_TRUE(weakObject.expired());
}

TEST(Ownership, DeactivationFreesTheFramesOfWaitingRoutinesAndWhatTheyHold)
{
    Engine engine;
    auto object = SceneObject::Create("Runner");
    auto part = object->AddComponent<Part>();
    auto held = std::make_shared<int>(7);
    auto waitOn = [](std::shared_ptr<int> value) -> Routine {
        (void)value;
        for (;;)
            co_await Wait::Seconds(60);
    };
    RoutineHandle inner = part->StartRoutine(waitOn(held));
    part->StartRoutine([](RoutineHandle other, std::shared_ptr<int> value) -> Routine {
        (void)value;
        co_await other;
    }(inner, held));
    {
        // The predicate holds a counted copy. The value stays 7, so the wait never ends by itself,
        // and the inner block drops the local copy so that a final count of 1 is possible.
        auto zero = [held] { return *held == 0; };
        part->StartRoutine([](detail::WaitAwaiter wait) -> Routine { co_await wait; }(Wait::Until(zero)));
    }
    engine.RunFrames(2, 0.02f);
    EXPECT_GT(held.use_count(), 1);
    object->SetActive(false);
    EXPECT_EQ(held.use_count(), 1) << "stopped frames and their waits let go at once";
}

TEST(Ownership, RemovedBodiesAndCollidersLeaveNoTrace)
{
    std::weak_ptr<Component> body, box;
    {
        Engine engine;
        auto object = SceneObject::Create("Crate");
        body = object->AddComponent<Rigidbody>();
        box = object->AddComponent<BoxCollider>();
        engine.RunFrames(3, 0.02f);
        SceneObject::DestroyImmediate(box.lock().get());
        EXPECT_TRUE(box.expired());
        engine.RunFrames(2, 0.02f);
        SceneObject::Destroy(object.get());
        // The local pointer has to go before the frame, or the object and its body would survive
        // it.
        object.reset();
        engine.RunFrame(0.02f);
        EXPECT_TRUE(body.expired());
    }
}

} // namespace
