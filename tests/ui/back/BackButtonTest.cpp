#include <map>
#include <string>
#include <vector>

#include "ui/transitions/UITestWorld.h"
#include "platform/engine/Application.h"
#include "ui/back/BackButtonComponents.h"
#include "ui/widgets/ClickHelpers.h"

namespace UITest {
namespace {

using Platform::Input;
using Platform::KeyCode;
using Platform::SceneObject;

class BackButton : public World {
protected:
    // Presses Escape this frame and releases it in the next: the press counts in that frame.
    void Press()
    {
        Input::PressKey(KeyCode::Escape);
        Frame(kStep);
        Input::ReleaseKey(KeyCode::Escape);
        Frame(kStep);
    }
    // A listener under its own name's key: listening twice under one name is one listener.
    void Listen(const std::string& name)
    {
        const void* key = &keys.emplace(name, 0).first->second;
        AndroidBackButtonTracker::Register(key, [this, name] { calls.push_back(name); });
    }
    void StopListening(const std::string& name) { AndroidBackButtonTracker::Unregister(&keys.at(name)); }

    static constexpr float kStep = 0.05f;
    std::map<std::string, int> keys;
    std::vector<std::string> calls;
};

struct GapCase {
    int framesBetween; // frames of 0.05 s from one release to the next
    int calls;
};

TEST_F(BackButton, PressesCloserThanThreeTenthsOfASecondCountOnce)
{
    const GapCase cases[] = {{4, 1}, {7, 2}};
    Listen("menu");
    for (const auto& c : cases) {
        calls.clear();
        Frames(10, kStep);
        Press();
        Frames(c.framesBetween - 2, kStep);
        Press();
        EXPECT_EQ(static_cast<int>(calls.size()), c.calls) << c.framesBetween * kStep << " s apart";
    }
}

TEST_F(BackButton, TheLastListenerTakesThePressAndStaysRegistered)
{
    Listen("garage");
    Listen("shop");
    Listen("shop"); // the same listener again: still one entry
    EXPECT_EQ(AndroidBackButtonTracker::ListenerCount(), 2);

    Press();
    Frames(8, kStep);
    Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"shop", "shop"}));

    StopListening("shop");
    Frames(8, kStep);
    Press();
    EXPECT_EQ(calls.back(), "garage");
}

TEST_F(BackButton, ABlockedPressDoesNothingAndDoesNotRestartTheDelay)
{
    Listen("menu");
    Press(); // handled
    AndroidBackButtonTracker::BlockInput();
    AndroidBackButtonTracker::BlockInput();
    Frames(5, kStep);
    Press(); // 0.35 s later, but blocked
    EXPECT_EQ(calls.size(), 1u);
    AndroidBackButtonTracker::UnblockInput();
    Press();
    EXPECT_EQ(calls.size(), 1u) << "still one block";
    AndroidBackButtonTracker::UnblockInput();
    AndroidBackButtonTracker::UnblockInput(); // never below 0
    EXPECT_EQ(AndroidBackButtonTracker::BlockCount(), 0);
    Press(); // 0.55 s after the handled press: the blocked ones did not restart the delay
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(BackButton, UnregisteringAndUnblockingCreateNoTracker)
{
    AndroidBackButtonTracker::Unregister(this);
    AndroidBackButtonTracker::UnblockInput();
    AndroidBackButtonTracker::ClearAll();
    EXPECT_EQ(SceneObject::Find("BackButtonTracker"), nullptr);

    AndroidBackButtonTracker::BlockInput();
    EXPECT_NE(SceneObject::Find("BackButtonTracker"), nullptr);
    EXPECT_EQ(AndroidBackButtonTracker::BlockCount(), 1);
}

// A screen that listens while enabled.
class Screen : public Platform::Component {
public:
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void OnEnable() override { AndroidBackButtonTracker::Register(this, &Screen::Back); }
    void OnDisable() override { AndroidBackButtonTracker::Unregister(this, &Screen::Back); }
    void Back() { calls->push_back(name); }
};

TEST_F(BackButton, AGoneListenerPassesThePressToTheOneBelow)
{
    Listen("menu");
    auto object = SceneObject::Create("Popup");
    Screen* popup = object->AddComponent<Screen>().get();
    popup->calls = &calls;
    popup->name = "popup";
    AndroidBackButtonTracker::Register(popup, &Screen::Back); // already registered by OnEnable
    EXPECT_EQ(AndroidBackButtonTracker::ListenerCount(), 2);

    Press();
    EXPECT_EQ(calls.back(), "popup");

    // Registered by someone else on its behalf and never unregistered: the component goes.
    object->SetActive(false);
    AndroidBackButtonTracker::Register(popup, &Screen::Back);
    SceneObject::DestroyImmediate(object.get());
    Frames(8, kStep);
    Press();
    EXPECT_EQ(calls.back(), "menu");
}

TEST_F(BackButton, ABlockerSwallowsPressesWhileEnabled)
{
    Listen("menu");
    auto object = SceneObject::Create("Blocker");
    object->AddComponent<AndroidBackButtonBlocker>();
    Press();
    EXPECT_TRUE(calls.empty());
    object->SetActive(false);
    Frames(8, kStep);
    Press();
    EXPECT_EQ(calls, std::vector<std::string>{"menu"});
}

TEST_F(BackButton, APanelTriggerHidesItsPanelOnceOnBack)
{
    Listen("menu");
    auto panel = MakePanel("Options");
    auto* hide = panel->AddComponent<HidePanelOnClick>().get();
    hide->objTargetObject = panel.get();
    panel->AddComponent<HidePanelOnClickBackButtonTrigger>();
    Press();
    EXPECT_TRUE(calls.empty()) << "the panel took the press";
    Frames(30, kStep);
    EXPECT_FALSE(panel->ActiveSelf());
    Press();
    EXPECT_EQ(calls, std::vector<std::string>{"menu"});
}

TEST_F(BackButton, AQuitButtonQuits)
{
    auto button = SceneObject::Create("Quit");
    button->AddComponent<UIQuitOnClick>()->OnClick();
    EXPECT_TRUE(Platform::Application::QuitRequested());
    EXPECT_TRUE(engine->IsQuitting());
    Platform::Application::Reset();
}

TEST_F(BackButton, TheControllerPauseCountsAsBack)
{
    bool pause = false;
    AndroidBackButtonTracker::SetControllerPauseSource([&pause] { return pause; });
    Listen("menu");
    Frame(kStep);
    pause = true;
    Frame(kStep);
    pause = false;
    EXPECT_EQ(calls.size(), 1u);
}

} // namespace
} // namespace UITest
