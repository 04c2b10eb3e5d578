#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ui/transitions/UITestWorld.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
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
    float gap;       // real seconds from one counted release to the next
    float timeScale; // the game's, which the delay ignores
    int calls;
};

// Presses in frames of 0.01 s, so the gap lands on either side of the 0.3 s delay.
TEST_F(BackButton, PressesCloserThanThreeTenthsOfARealSecondCountOnce)
{
    const GapCase cases[] = {{0.20f, 1, 1}, {0.29f, 1, 1}, {0.31f, 1, 2}, {0.50f, 1, 2},
                             {0.31f, 0, 2}, {0.29f, 4, 1}, {0.10f, 0.25f, 1}};
    constexpr float kFine = 0.01f;
    auto press = [this] {
        Input::PressKey(KeyCode::Escape);
        Frame(kFine);
        Input::ReleaseKey(KeyCode::Escape);
        Frame(kFine);
    };
    Listen("menu");
    for (const auto& c : cases) {
        calls.clear();
        Platform::Time::SetTimeScale(c.timeScale);
        Frames(40, kFine);
        press();
        // The release frames are gap apart: the second press takes two frames of it.
        Frames(static_cast<int>(std::lround(c.gap / kFine)) - 2, kFine);
        press();
        EXPECT_EQ(static_cast<int>(calls.size()), c.calls) << c.gap << " s apart at time scale " << c.timeScale;
    }
    Platform::Time::SetTimeScale(1.0f);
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
