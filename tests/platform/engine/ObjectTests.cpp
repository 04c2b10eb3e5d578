/*
 * Covers the identity of objects and components, weak references, searches, layers, type names and
 * copying of object trees. The component types declared first each serve one need, such as
 * references to remap or a type that cannot be copied. Tests build small trees under the fixture's
 * engine and then destroy, search or instantiate them. Destruction is separate from freeing
 * memory: a destroyed object stays readable while a shared pointer holds it, though refs to it
 * read as empty.
 */
#include <gtest/gtest.h>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "HookRecorder.h"

using namespace Platform;
using namespace EngineTest;

namespace Garage::Parts {
// Placed in a nested named namespace so that the full type name has something to show:
// "Garage.Parts.Wheel".
struct Wheel : Component {
    PLATFORM_CLONEABLE(Wheel)
    float radius = 0.3f;
};
} // namespace Garage::Parts

namespace {

using Garage::Parts::Wheel;

// A component with references into and out of its tree.
struct Axle : Component {
    PLATFORM_CLONEABLE(Axle)
    Ref<Wheel> left;
    Ref<SceneObject> body;
    Ref<SceneObject> outside;
    // A plain pointer is remapped like a Ref, but unlike a Ref it does not turn empty when its
    // target is destroyed.
    SceneObject* raw = nullptr;
    std::vector<int> settings;
    // Filled in during Create, to show whether the parent is already set when a copy's hooks run.
    SceneObject* parentAtCreation = nullptr;

    void OnCreate() override { parentAtCreation = Object().ParentObject(); }
    // Called for a copy. A reference to something inside the copied tree is exchanged for its
    // counterpart, and `outside` comes back unchanged. A field left out here would go on pointing
    // into the original.
    void RemapReferences(const CloneMap& map) override
    {
        left = map.Remap(left);
        body = map.Remap(body);
        outside = map.Remap(outside);
        raw = map.Remap(raw);
    }
};

// Lacks the cloneable macro, so instantiating its object leaves it out with a warning.
struct NotCopyable : Component {};

// A header may hold and read a Ref to a class it only forward-declares.
struct DeclaredLater;
struct HoldsDeclaredLater {
    Ref<DeclaredLater> ref;
    // Compiled while DeclaredLater is still incomplete, so reading a Ref must not need the class's
    // definition.
    DeclaredLater* Get() const { return ref.Get(); }
};
struct DeclaredLater : Component {};

class Objects : public ::testing::Test {
protected:
    // Declared before the engine so that recorders can still write to it during teardown.
    HookLog log;
    Engine engine;
};

TEST_F(Objects, InstanceIdsAreUniqueAndIncreasing)
{
    auto a = SceneObject::Create("A");
    auto b = SceneObject::Create("B");
    auto w = b->AddComponent<Wheel>();
    EXPECT_LT(a->InstanceId(), b->InstanceId());
    // Components draw their ids from the same rising sequence as objects.
    EXPECT_LT(b->InstanceId(), w->InstanceId());
}

TEST_F(Objects, RefReadsPresentUntilDestructionTakesEffect)
{
    auto o = SceneObject::Create("O");
    auto wheel = o->AddComponent<Wheel>();
    Ref<SceneObject> object(o);
    Ref<Wheel> wheelRef(wheel.get());
    // A Ref to a derived type converts to one of its base and goes empty together with it.
    Ref<Component> asBase(wheelRef);
    EXPECT_TRUE(object);
    EXPECT_EQ(asBase.Get(), wheel.get());

    SceneObject::Destroy(o.get());
    EXPECT_TRUE(object) << "deferred: present until the end of the frame";
    EXPECT_TRUE(wheelRef);
    engine.RunFrame(0.02f);
    EXPECT_FALSE(object);
    EXPECT_FALSE(wheelRef);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(wheelRef == nullptr);
    EXPECT_TRUE(wheelRef == Ref<Wheel>()) << "a destroyed target compares equal to none";

    // The held objects stay addressable and report themselves destroyed.
    EXPECT_TRUE(o->IsDestroyed());
    EXPECT_TRUE(wheel->IsDestroyed());
    // The component can still reach its owner, although the owner no longer lists it.
    EXPECT_EQ(wheel->Object().Name(), "O");
    EXPECT_EQ(o->GetComponent<Wheel>(), nullptr);

    auto now = SceneObject::Create("Now");
    Ref<SceneObject> nowRef(now.get());
    SceneObject::DestroyImmediate(now.get());
    EXPECT_FALSE(nowRef);

    // Declared outside the block, so it outlives the last shared pointer and has to read as empty
    // after the memory is released.
    Ref<SceneObject> freed;
    {
        auto temp = SceneObject::Create("Temp");
        freed = temp;
        SceneObject::DestroyImmediate(temp.get());
    }
    EXPECT_FALSE(freed) << "the target is gone from memory";
    EXPECT_EQ(freed.Lock(), nullptr);
}

TEST_F(Objects, RefToAForwardDeclaredClass)
{
    auto o = SceneObject::Create("O");
    HoldsDeclaredLater holder{o->AddComponent<DeclaredLater>()};
    EXPECT_EQ(holder.Get(), o->GetComponent<DeclaredLater>());
    SceneObject::DestroyImmediate(o.get());
    EXPECT_EQ(holder.Get(), nullptr);
}

TEST_F(Objects, LookUpsFollowComponentAndTreeOrder)
{
    auto root = SceneObject::Create("Root");
    auto a = SceneObject::Create("A", root.get());
    auto a1 = SceneObject::Create("A1", a.get());
    auto b = SceneObject::Create("B", root.get());
    // The wheels are added in an order that differs from the tree, so the results show which of
    // the two decides.
    auto w1 = a1->AddComponent<Wheel>();
    auto w2 = b->AddComponent<Wheel>();
    auto w3 = a->AddComponent<Wheel>();
    a->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Wheel>(), w2.get()) << "inactive A and A1 skipped";
    EXPECT_EQ(root->GetComponentInChildren<Wheel>(true), w3.get());
    // Tree order is A, A1, B, which gives w3, w1, w2 and not the order of creation.
    EXPECT_EQ(root->GetComponentsInChildren<Wheel>(true), (std::vector<Wheel*>{w3.get(), w1.get(), w2.get()}));
    EXPECT_EQ(a1->GetComponentInParent<Wheel>(true), w1.get());
    // A1 is itself switched on but sits below the inactive A, so neither of them counts, and Root
    // has no wheel.
    EXPECT_EQ(a1->GetComponentInParent<Wheel>(), nullptr);
    a->SetActive(true);
    a1->SetActive(false);
    EXPECT_EQ(a1->GetComponentInParent<Wheel>(), w3.get()) << "an inactive self is passed over";
    a1->SetActive(true);
    SceneObject::DestroyImmediate(w1.get());
    // A1 is active again but has lost its wheel, so the search moves up to A.
    EXPECT_EQ(a1->GetComponentInParent<Wheel>(), w3.get());
    EXPECT_EQ(a->GetComponent<Component>(), w3.get());
}

TEST_F(Objects, LayersAndTags)
{
    auto o = SceneObject::Create("O");
    EXPECT_EQ(o->Tag(), "Untagged");
    o->SetTag("Player");
    EXPECT_TRUE(o->CompareTag("Player"));
    EXPECT_EQ(SceneObject::FindWithTag("Player"), o.get());
    LogCapture capture;
    // The layer is out of range: the call logs one error and leaves the layer at 0.
    o->SetLayer(32);
    EXPECT_EQ(o->Layer(), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    Layers::SetLayerName(8, "Car");
    o->SetLayer(Layers::NameToLayer("Car"));
    EXPECT_EQ(o->Layer(), 8);
    EXPECT_EQ(Layers::LayerToName(5), "UI");
    // An unknown name gives -1 rather than a usable layer.
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
}

TEST_F(Objects, TypeNamesAreShortAndDotted)
{
    auto o = SceneObject::Create("O");
    auto w = o->AddComponent<Wheel>();
    auto r = o->AddComponent<Recorder>(log);
    EXPECT_EQ(w->TypeName(), "Wheel");
    EXPECT_EQ(w->FullTypeName(), "Garage.Parts.Wheel");
    EXPECT_EQ(r->FullTypeName(), "EngineTest.Recorder");
    auto n = o->AddComponent<NotCopyable>();
    EXPECT_EQ(n->FullTypeName(), "NotCopyable") << "an anonymous namespace is left out";
}

TEST_F(Objects, InstantiateCopiesTheTreeAndRemapsInnerReferences)
{
    auto outsider = SceneObject::Create("Outsider");
    auto car = SceneObject::Create("Car");
    car->SetTag("Vehicle");
    car->SetLayer(8);
    // A position other than zero, to show that the copy takes over the local values as they are.
    car->GetTransform().SetLocalPosition({1, 2, 3});
    auto wheelObject = SceneObject::Create("WheelL", car.get());
    wheelObject->GetTransform().SetLocalPosition({-1, 0, 0});
    auto wheel = wheelObject->AddComponent<Wheel>();
    wheel->radius = 0.45f;
    auto spare = SceneObject::Create("Spare", car.get());
    spare->SetActive(false);
    auto axle = car->AddComponent<Axle>();
    axle->left = wheel.get();
    axle->body = car.get();
    axle->outside = outsider.get();
    axle->raw = wheelObject.get();
    axle->settings = {4, 5};
    // Disabled, to check that the flag is copied. Create still runs on a disabled component, so
    // the copy records its parent all the same.
    axle->SetEnabled(false);

    auto holder = SceneObject::Create("Holder");
    auto copy = SceneObject::Instantiate(*car, holder.get());
    ASSERT_TRUE(copy);
    // Only the root of the copy gets the suffix; the child below is still called "WheelL".
    EXPECT_EQ(copy->Name(), "Car(Clone)");
    EXPECT_EQ(copy->Tag(), "Vehicle");
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(1, 2, 3)) << "local values kept under the parent";
    ASSERT_EQ(copy->GetTransform().ChildCount(), 2);
    // Children keep their order, so index 0 is the wheel's copy and index 1 the inactive spare.
    SceneObject& wheelCopy = copy->GetTransform().Child(0)->Object();
    EXPECT_EQ(wheelCopy.Name(), "WheelL");
    EXPECT_FALSE(copy->GetTransform().Child(1)->Object().ActiveSelf());

    auto* axleCopy = copy->GetComponent<Axle>();
    ASSERT_NE(axleCopy, nullptr);
    EXPECT_NE(axleCopy, axle.get());
    EXPECT_FALSE(axleCopy->Enabled());
    EXPECT_EQ(axleCopy->settings, (std::vector<int>{4, 5}));
    // The remapped ref leads to the wheel inside the copy. Without remapping, the new axle would
    // still steer the original's wheel.
    EXPECT_EQ(axleCopy->left.Get(), wheelCopy.GetComponent<Wheel>());
    EXPECT_EQ(wheelCopy.GetComponent<Wheel>()->radius, 0.45f);
    EXPECT_EQ(axleCopy->body.Get(), copy.get());
    EXPECT_EQ(axleCopy->raw, &wheelCopy);
    EXPECT_EQ(axleCopy->outside.Get(), outsider.get()) << "references out of the tree stay";
    EXPECT_EQ(axleCopy->parentAtCreation, holder.get()) << "the parent is set before the hooks";
    EXPECT_EQ(axle->left.Get(), wheel.get()) << "the original is untouched";

    auto* wheelCopyComponent = wheelCopy.GetComponent<Wheel>();
    // Given a component, Instantiate copies the whole object that carries it and returns the
    // matching component of the copy. With no parent passed, the copy lands at the top level,
    // although the original sits under Car.
    auto second = SceneObject::Instantiate(*wheel);
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), wheelCopyComponent);
    EXPECT_EQ(second->Object().Name(), "WheelL(Clone)");
    EXPECT_EQ(second->Object().ParentObject(), nullptr);
}

TEST_F(Objects, InstantiateRunsHooksOnlyForAnActiveCopyAndSkipsUncopyableComponents)
{
    auto original = SceneObject::Create("Panel");
    original->AddComponent<Recorder>(log);
    original->AddComponent<NotCopyable>();
    auto child = MakeRecorded(log, "Label", original.get());
    log.Take();

    LogCapture capture;
    auto copy = SceneObject::Instantiate(*original);
    // The recorders have no label, so the lines carry the names of the copies. The hooks run
    // inside Instantiate, parent before child.
    EXPECT_EQ(log.Take(), (Lines{"Panel(Clone):Create", "Panel(Clone):Enable", "Label:Create", "Label:Enable"}));
    EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NotCopyable"));

    // The copy takes over the inactive state, so its Create and Enable wait for its own first
    // activation.
    original->SetActive(false);
    log.Take();
    auto sleeping = SceneObject::Instantiate(*original);
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_TRUE(log.Take().empty());
    sleeping->SetActive(true);
    EXPECT_EQ(log.Take(), (Lines{"Panel(Clone):Create", "Panel(Clone):Enable", "Label:Create", "Label:Enable"}));
}

TEST_F(Objects, InstantiateAtAWorldPose)
{
    auto parent = SceneObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    auto o = SceneObject::Create("O");
    // The pose is given in world space, so the local position is worked out from the parent: 1 -
    // 10 = -9 on x.
    auto copy = SceneObject::Instantiate(*o, Vec3(1, 2, 3), Quat::Euler(0, 90, 0), parent.get());
    EXPECT_EQ(copy->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(-9, 2, 3));
    EXPECT_EQ(copy->GetTransform().Rotation(), Quat::Euler(0, 90, 0));
}

TEST_F(Objects, SceneWideSearchesGoInTreeOrderAndFindByName)
{
    auto first = SceneObject::Create("First");
    // Two objects share the name "Twin". The one under First comes earlier in the tree, so a
    // search by name returns it.
    auto firstChild = SceneObject::Create("Twin", first.get());
    auto second = SceneObject::Create("Twin");
    auto a = firstChild->AddComponent<Wheel>();
    auto b = second->AddComponent<Wheel>();
    EXPECT_EQ(SceneObject::Find("Twin"), firstChild.get());
    EXPECT_EQ(SceneObject::FindObjectOfType<Wheel>(), a.get());
    first->SetActive(false);
    // Switching off First hides its child as well, which leaves the wheel on the second Twin.
    EXPECT_EQ(SceneObject::FindObjectOfType<Wheel>(), b.get());
    EXPECT_EQ(SceneObject::FindObjectOfType<Wheel>(true), a.get());
    EXPECT_EQ(SceneObject::FindObjectsOfType<Wheel>(true), (std::vector<Wheel*>{a.get(), b.get()}));
    EXPECT_EQ(SceneObject::Find("Twin"), firstChild.get()) << "by name, inactive included";
    // Passing false leaves out inactive objects, so the top-level Twin is found instead.
    EXPECT_EQ(SceneObject::Find("Twin", false), second.get());
    EXPECT_EQ(SceneObject::Find("Nobody"), nullptr);
}

TEST_F(Objects, AddingToADestroyedObjectIsRefused)
{
    auto o = SceneObject::Create("O");
    SceneObject::DestroyImmediate(o.get());
    LogCapture capture;
    // The shared pointer keeps the object readable, but adding to it returns null and logs one
    // error.
    EXPECT_EQ(o->AddComponent<Wheel>(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

} // namespace
