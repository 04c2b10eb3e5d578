// Destroying at once from inside a routine step, a contact or trigger callback or a render hook:
// the code that called it goes on running, so what it runs on must still be there, and the
// calls due to other components still come.
#include <gtest/gtest.h>

#include "../physics/PhysicsFixture.h"
#include "platform/engine/Routine.h"
#include "platform/render/Camera.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

// Whether a destroyer was freed while its own call was still running.
struct Probe {
    bool inCall = false;
    bool freedInCall = false;
    bool freed = false;
};

enum class Target { Itself, ItsObject, Other };

const char* Name(Target t)
{
    switch (t) {
    case Target::Itself: return "itself";
    case Target::ItsObject: return "its object";
    case Target::Other: return "another object";
    }
    return "?";
}

// Destroys its target at once from whichever call reaches it first, then goes on using itself
// as game code does.
class Destroyer : public Component, public CameraHook {
public:
    Destroyer(Probe& probe, Target target, SceneObject* other = nullptr)
        : m_probe(&probe), m_target(target), m_other(other)
    {
    }
    ~Destroyer() override
    {
        m_probe->freed = true;
        m_probe->freedInCall = m_probe->freedInCall || m_probe->inCall;
    }

    Routine DestroyNextFrame()
    {
        co_await Wait::NextFrame();
        Act();
        co_await Wait::NextFrame();
        ++acts; // never: the destroy stopped the routine
    }
    void OnContactEnter(const Contact&) override { Act(); }
    void OnTriggerEnter(Collider&) override { Act(); }
    void OnPreRender() override { Act(); }

    int acts = 0;

private:
    void Act()
    {
        if (acts > 0)
            return;
        Probe* probe = m_probe;
        probe->inCall = true;
        switch (m_target) {
        case Target::Itself: SceneObject::DestroyImmediate(this); break;
        case Target::ItsObject: SceneObject::DestroyImmediate(&Object()); break;
        case Target::Other: SceneObject::DestroyImmediate(m_other); break;
        }
        ++acts;
        (void)Name(); // reads its object after the destroy
        probe->inCall = false;
    }

    Probe* m_probe;
    Target m_target;
    SceneObject* m_other;
};

// Counts the render hooks it gets.
class HookCounter : public Component, public CameraHook {
public:
    explicit HookCounter(int& renders) : m_renders(&renders) {}
    void OnPreRender() override { ++*m_renders; }

private:
    int* m_renders;
};

// Each case runs in an engine of its own, made after the fixture's.
class DestroyInsideCalls : public PhysicsFixture {};

TEST_F(DestroyInsideCalls, FromARoutineStep)
{
    for (Target target : {Target::Itself, Target::ItsObject}) {
        Engine run;
        Probe probe;
        auto object = SceneObject::Create("Walker");
        {
            auto d = object->AddComponent<Destroyer>(probe, target);
            d->StartRoutine(d->DestroyNextFrame());
        }
        SceneObject* raw = object.get();
        object.reset();
        run.RunFrames(3, kDt);
        EXPECT_TRUE(probe.freed) << Name(target);
        EXPECT_FALSE(probe.freedInCall) << Name(target) << ": freed while the routine step ran";
        if (target == Target::ItsObject)
            EXPECT_EQ(SceneObject::Find("Walker"), nullptr);
        else
            EXPECT_EQ(SceneObject::Find("Walker"), raw);
    }
}

TEST_F(DestroyInsideCalls, FromContactAndTriggerCallbacks)
{
    for (bool trigger : {false, true}) {
        for (Target target : {Target::Itself, Target::ItsObject}) {
            Engine run;
            Probe probe;
            if (trigger) {
                auto zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4});
                zone->GetComponent<BoxCollider>()->SetTrigger(true);
            } else {
                Ground("Zone");
            }
            auto box = BoxBody("Box", {0, trigger ? 0.0f : 0.5f, 0});
            box->AddComponent<Destroyer>(probe, target);
            auto after = box->AddComponent<ContactRecorder>();
            box.reset();
            run.RunFrames(3, kDt);
            const std::string what = std::string(trigger ? "trigger, " : "contact, ") + Name(target);
            EXPECT_TRUE(probe.freed) << what;
            EXPECT_FALSE(probe.freedInCall) << what << ": freed while its callback ran";
            const std::string enter = trigger ? "TriggerEnter:Zone" : "ContactEnter:Zone";
            if (target == Target::Itself)
                EXPECT_EQ(after->Count(enter), 1) << what << ": the next component's call was skipped";
            else // its collider's exit comes as the object goes, before its other components are off
                EXPECT_EQ(after->calls, (std::vector<std::string>{trigger ? "TriggerExit:Zone" : "ContactExit:Zone"}))
                    << what;
        }
    }
}

TEST_F(DestroyInsideCalls, FromARenderHook)
{
    for (Target target : {Target::Itself, Target::ItsObject, Target::Other}) {
        Engine run;
        Probe probe;
        int nextHookCalls = 0;
        int otherRenders = 0;
        auto first = SceneObject::Create("First");
        first->AddComponent<Camera>()->depth = 0.0f;
        auto later = SceneObject::Create("Later");
        std::shared_ptr<Camera> laterCamera = later->AddComponent<Camera>();
        laterCamera->depth = 1.0f;
        later->AddComponent<HookCounter>(otherRenders);
        SceneObject* laterRaw = later.get();
        later.reset();
        first->AddComponent<Destroyer>(probe, target, laterRaw);
        first->AddComponent<HookCounter>(nextHookCalls);
        first.reset();
        run.RunFrame(kDt);
        EXPECT_EQ(probe.freed, target != Target::Other) << Name(target);
        EXPECT_FALSE(probe.freedInCall) << Name(target) << ": freed while its render hook ran";
        EXPECT_EQ(nextHookCalls, target == Target::ItsObject ? 0 : 1) << Name(target);
        EXPECT_EQ(otherRenders, target == Target::Other ? 0 : 1) << Name(target);
        EXPECT_EQ(laterCamera->RenderCount(), target == Target::Other ? 0 : 1)
            << Name(target) << ": a camera destroyed earlier in the pass renders no more";
        run.RunFrame(kDt);
        EXPECT_EQ(Camera::AllCameras().size(), target == Target::Itself ? 2u : 1u) << Name(target);
    }
}

} // namespace
