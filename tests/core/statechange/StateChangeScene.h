/*
 * Builds the stage for the state change tests: a small state tree, an engine stepped by hand in
 * frames of 0.1 s and a UI camera set up so that a button's world position is also its touch
 * position. A test makes an inactive button, adds the component under test, activates it and
 * drives it with touches that are handled as frames run. FakeBackStack plays the back button by
 * installing itself in StateChangeLinks. Those links, the input and the time scale are global, so
 * the fixture resets them before and after each test.
 */
#pragma once

#include "../states/StateTestSupport.h"
#include "core/statechange/StateChangeLinks.h"
#include "core/states/BaseState.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace StateChangeTest {

// Current() reports these states by class name, so SCMain reads as "SCMain" although its object in
// the tree is called Main. The macro is undefined again below so that it does not leak into the
// files that include this one.
#define STATE_CHANGE_TEST_STATE(Name)                                                               \
    class Name : public BaseState {                                                                 \
        VEVOZER_STATE(Name)                                                                         \
    public:                                                                                         \
        Name() = default;                                                                           \
        Name(const Name&) = default;                                                                \
    };
STATE_CHANGE_TEST_STATE(SCMain)
STATE_CHANGE_TEST_STATE(SCShop)
STATE_CHANGE_TEST_STATE(SCPaint)
#undef STATE_CHANGE_TEST_STATE

// A state whose scene data gives it another name.
class SCNamed : public BaseState {
    VEVOZER_STATE(SCNamed)
public:
    SCNamed() = default;
    SCNamed(const SCNamed&) = default;
    std::string GetStateName() const override { return "GarageIntroScreen"; }
};
// Stands in for the game flow's main menu, by its name.
class SCMainMenu : public BaseState {
    VEVOZER_STATE(SCMainMenu)
public:
    SCMainMenu() = default;
    SCMainMenu(const SCMainMenu&) = default;
    std::string GetStateName() const override { return "MainMenuState"; }
};

// The back-button stack as the UI layer keeps it: the last listener registered gets the press.
struct FakeBackStack {
    // Keyed by the address of the listening component; the order of registration is the order of
    // the stack.
    std::vector<std::pair<const void*, StateChangeLinks::Action>> listeners;

    // The links capture this, so the object must stay in place while they may be called. Create it
    // after the fixture has reset the links and before the button is activated.
    FakeBackStack()
    {
        StateChangeLinks::registerBackListener = [this](const void* key, StateChangeLinks::Action a) {
            // A key already in the list keeps its entry and its place, and the new action is
            // dropped.
            for (auto& l : listeners)
                if (l.first == key)
                    return;
            listeners.emplace_back(key, std::move(a));
        };
        StateChangeLinks::unregisterBackListener = [this](const void* key) {
            std::erase_if(listeners, [key](const auto& l) { return l.first == key; });
        };
    }
    bool Has(const void* key) const
    {
        for (const auto& l : listeners)
            if (l.first == key)
                return true;
        return false;
    }
    void Press()
    {
        if (listeners.empty())
            return;
        // Copied before the call, because the action may unregister its own listener. That erases
        // the entry and would destroy the function while it runs.
        auto action = listeners.back().second;
        action();
    }
};

// A state tree  Root ─ SCMain, SCShop ─ SCPaint, SCNamed, SCMainMenu  starting in SCMain,
// and a UI camera whose world units are screen pixels for buttons to be tapped.
class StateChangeScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    StateChangeScene()
    {
        // Clears what another test in the same process may have left in these globals before the
        // scene is built on them.
        StateChangeLinks::Reset();
        Platform::Application::Reset();
        Platform::Application::SetScreenSize(800, 600);
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
        Platform::Time::SetTimeScale(1.0f);
        main = tree.Add<SCMain>("Main");
        shop = tree.Add<SCShop>("Shop");
        paint = tree.Add<SCPaint>("Paint", tree.Object("Shop"));
        named = tree.Add<SCNamed>("Named");
        mainMenu = tree.Add<SCMainMenu>("MainMenu");
        // Started once the tree is complete, since a change looks its target up among the states
        // added above.
        rootState = tree.Start(main);

        auto cameraObject = Platform::SceneObject::Create("UICamera");
        auto* camera = cameraObject->AddComponent<Platform::Camera>().get();
        camera->orthographic = true;
        // The orthographic size is half the visible height: 2 * 300 = 600 units for 600 pixels.
        // Centred on (400, 300), the view runs from (0, 0) to (800, 600), so these values have to
        // follow the screen size.
        camera->orthographicSize = 300.0f;
        camera->nearClipPlane = 0.3f;
        cameraObject->GetTransform().SetPosition(Platform::Vec3(400.0f, 300.0f, -10.0f));
        cameraObject->AddComponent<Platform::UI::EventCamera>();
        uiRoot = Platform::SceneObject::Create("UIRoot");
        uiRoot->AddComponent<Platform::UI::Panel>();
    }
    ~StateChangeScene() override
    {
        // This body runs before the members are destroyed, so components that go down with the
        // scene meet the reset links and not lambdas whose captures are gone.
        StateChangeLinks::Reset();
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
        Platform::Time::SetTimeScale(1.0f);
    }

    std::string Current() const
    {
        BaseState* s = States::current();
        return s ? s->GetStateName() : "";
    }

    // An inactive button object at (x, y) with a widget and a click box; add the component,
    // set its scene data, then activate it.
    Platform::SceneObject* Button(const std::string& name, float x = 400, float y = 300)
    {
        auto object = Platform::SceneObject::Create(name, uiRoot.get());
        // Switched off before the components are added, so they are not enabled until the test
        // activates the object.
        object->SetActive(false);
        object->GetTransform().SetLocalPosition(Platform::Vec3(x, y, 0));
        object->AddComponent<Platform::UI::Widget>()->SetDimensions(100, 40);
        object->AddComponent<Platform::UI::BoxCollider2D>()->size = Platform::Vec2(100, 40);
        // The pointer does not own the object, which stays under uiRoot. Tests that need it gone
        // early call DestroyImmediate().
        return object.get();
    }

    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }
    void Tap(const Platform::Vec2& at)
    {
        // Press and release get a frame each, so a change without a delay is done when this
        // returns.
        Platform::Input::BeginTouch(0, at);
        Frame();
        Platform::Input::EndTouch(0);
        Frame();
    }
    void Tap(const Platform::SceneObject& o)
    {
        const Platform::Vec3 p = o.GetTransform().Position();
        Tap(Platform::Vec2(p.x, p.y));
    }
    // Pressed on the object, released elsewhere.
    void TapAndSlideOff(const Platform::SceneObject& o)
    {
        const Platform::Vec3 p = o.GetTransform().Position();
        Platform::Input::BeginTouch(0, Platform::Vec2(p.x, p.y));
        Frame();
        // Well outside the click box, which reaches 50 units sideways and 20 up from its centre.
        Platform::Input::MoveTouch(0, Platform::Vec2(p.x + 300, p.y + 200));
        Frame();
        Platform::Input::EndTouch(0);
        Frame();
    }
    // Two taps 0.2 s apart, inside the double-click time.
    void DoubleTap(const Platform::SceneObject& o)
    {
        Tap(o);
        Tap(o);
    }
    // Enough frames apart that taps are separate presses.
    void Pause() { Frame(3); }

    // Declared first, so it is built before the tree and the UI objects and destroyed after them.
    Platform::Engine engine;
    StateTest::TreeBuilder tree{"Root"};
    RootState* rootState = nullptr;
    SCMain* main = nullptr;
    SCShop* shop = nullptr;
    SCPaint* paint = nullptr;
    SCNamed* named = nullptr;
    SCMainMenu* mainMenu = nullptr;
    std::shared_ptr<Platform::SceneObject> uiRoot;
};

} // namespace StateChangeTest
