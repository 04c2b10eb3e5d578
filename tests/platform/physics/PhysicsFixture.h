/*
 * Gives physics tests an engine, helpers that build boxes and bodies, and a component that logs
 * contact and trigger calls. A test creates its objects, runs frames with Steps, then reads
 * transforms, queries or the recorder's lists.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/MathExpect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace PhysicsTest {

using namespace Platform;

inline constexpr float kDt = 0.02f;

// Writes each contact and trigger call it gets as "<Hook>:<other object>", and keeps the
// contacts' data.
class ContactRecorder : public Component {
public:
    PLATFORM_CLONEABLE(ContactRecorder)

    std::vector<std::string> calls;
    // Filled by the contact hooks alone, so its indices stop matching those of calls once a
    // trigger call is recorded.
    std::vector<Contact> contacts;

    void OnContactEnter(const Contact& c) override { Note("ContactEnter", c); }
    void OnContactStay(const Contact& c) override { Note("ContactStay", c); }
    void OnContactExit(const Contact& c) override { Note("ContactExit", c); }
    void OnTriggerEnter(Collider& other) override { calls.push_back("TriggerEnter:" + other.Object().Name()); }
    void OnTriggerStay(Collider& other) override { calls.push_back("TriggerStay:" + other.Object().Name()); }
    void OnTriggerExit(Collider& other) override { calls.push_back("TriggerExit:" + other.Object().Name()); }

    // Matches the whole text: "ContactEnter:Ground" counts, "ContactEnter" alone gives 0.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
    void Clear() {
        calls.clear();
        contacts.clear();
    }

private:
    // The name is copied at the time of the call; without an other object the entry reads like
    // "ContactExit:none".
    void Note(const char* hook, const Contact& c) {
        calls.push_back(std::string(hook) + ":" + (c.otherObject ? c.otherObject->Name() : "none"));
        contacts.push_back(c);
    }
};

// An engine of its own per test; a ground box whose top face is y = 0.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { Log::SetConsoleEnabled(false); }
    ~PhysicsFixture() override { Log::SetConsoleEnabled(true); }

    // The result may be dropped: the object stays in the scene.
    std::shared_ptr<SceneObject> Ground(const std::string& name = "Ground", const Vec3& size = {40, 1, 40}) {
        auto g = SceneObject::Create(name);
        // Half the height down: a height of 1 puts the centre at -0.5 and the box from -1 to 0.
        g->GetTransform().SetPosition({0, -size.y * 0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }

    // Has no Rigidbody, so it stays put. The position is the box's centre.
    std::shared_ptr<SceneObject> StaticBox(const std::string& name, const Vec3& position, const Vec3& size,
                                           int layer = 0) {
        auto o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }

    // A unit box body (or the given size), mass 1.
    std::shared_ptr<SceneObject> BoxBody(const std::string& name, const Vec3& position, const Vec3& size = {1, 1, 1}) {
        auto o = SceneObject::Create(name);
        o->GetTransform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        o->AddComponent<Rigidbody>();
        return o;
    }

    // The object must have a Rigidbody, as those from BoxBody do; the pointer is dereferenced
    // unchecked.
    static Rigidbody& Body(const std::shared_ptr<SceneObject>& o) { return *o->GetComponent<Rigidbody>(); }

    // Steps(60) runs 60 * 0.02 = 1.2 seconds.
    void Steps(int n) { engine.RunFrames(n, kDt); }

    // As a base class member it exists before a derived fixture's constructor runs, which can
    // therefore create objects.
    Engine engine;
};

} // namespace PhysicsTest
