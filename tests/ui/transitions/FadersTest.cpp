/*
 * Checks the pieces that move or fade single UI objects: widget and panel fades, a position lerp,
 * the loading bar and a warning window that closes itself. Most tests start a movement, run a
 * fixed number of frames and compare the value with one worked out by hand. Fades stand still when
 * the time scale is 0, while the lerp goes on in real time. The warning tests follow a click or
 * back press through to the hidden window.
 */
#include <cmath>

#include "core/states/RootState.h"
#include "core/states/States.h"
#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "ui/transitions/UIFaders.h"
#include "ui/transitions/UILoadingProgressBar.h"
#include "ui/transitions/UITestWorld.h"
#include "ui/transitions/WarningCloseAndTransittion.h"

namespace UITest {
namespace {

using Platform::SceneObject;
using Platform::Vec3;

class Faders : public World {};

struct EaseCase {
    int frames; // of 1/32 s into a 0.25 s fade
    float alpha;
};

TEST_F(Faders, AWidgetFadeEasesInGameTime)
{
    // The values fit the curve 3t^2 - 2t^3. Two frames are 1/16 s, so t is 0.25 and the alpha
    // 0.1875 - 0.03125 = 0.15625; four frames give t = 0.5 and 0.5; eight end the fade.
    const EaseCase cases[] = {{2, 0.15625f}, {4, 0.5f}, {8, 1.0f}};
    for (const auto& c : cases) {
        auto object = SceneObject::Create("Badge");
        auto* widget = object->AddComponent<Platform::UI::Widget>().get();
        auto* fader = object->AddComponent<UIFadeWidget>().get();
        EXPECT_EQ(widget->Alpha(), 0.0f) << "snapped hidden at creation";
        fader->FadeIn();
        Frames(c.frames, 1.0f / 32.0f);
        EXPECT_NEAR(widget->Alpha(), c.alpha, 1e-4f) << c.frames << " frames";
        EXPECT_EQ(fader->InProgress(), c.frames < 8);
        SceneObject::DestroyImmediate(object.get());
    }
}

TEST_F(Faders, APanelFadeTogglesBackAndSnaps)
{
    auto panel = MakePanel("Badge");
    auto* fader = panel->AddComponent<UIFadePanel>().get();
    fader->FadeIn();
    Frames(20);
    EXPECT_FLOAT_EQ(panel->GetComponent<Platform::UI::Panel>()->Alpha(), 1.0f);
    fader->FadeOut();
    Frames(4, 1.0f / 32.0f);
    EXPECT_NEAR(panel->GetComponent<Platform::UI::Panel>()->Alpha(), 0.5f, 1e-4f);
    // Jumps to the end of the fade under way. The last call was FadeOut(), so the half-faded panel
    // goes to 0.
    fader->Snap();
    EXPECT_EQ(panel->GetComponent<Platform::UI::Panel>()->Alpha(), 0.0f);

    Platform::Time::SetTimeScale(0.0f);
    fader->FadeIn();
    Frames(20);
    EXPECT_EQ(panel->GetComponent<Platform::UI::Panel>()->Alpha(), 0.0f) << "game time stands still";
}

TEST_F(Faders, ALerperMovesInRealTimeRaisedByTheSafeAreaThenRests)
{
    Platform::Application::SetScreenSize(1000, 600);
    // Leaves 600 - 30 - 540 = 30 free at the top and 30 at the bottom. The finish is raised from
    // 100 to 130, so half the way is 65.
    Platform::Application::SetSafeArea(Platform::Rect(0, 30, 1000, 540));
    auto object = SceneObject::Create("Drawer");
    auto* lerper = object->AddComponent<UILerper>().get();
    lerper->m_start = Vec3(0, 0, 0);
    lerper->m_finish = Vec3(0, 100, 0);
    lerper->AdjustFinishForIphoneX = true;
    Frame();
    EXPECT_FALSE(lerper->Enabled()) << "snapped to the start and resting";
    EXPECT_EQ(object->GetTransform().LocalPosition().y, 0.0f);

    Platform::Time::SetTimeScale(0.0f);
    lerper->Activate(true);
    Frames(10); // half of 0.4 s
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 65.0f, 0.01f);
    // With the first 10 frames this makes 0.5 s, past the 0.4 s of the movement, so the value must
    // stop at 130 and not run on.
    Frames(15);
    EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().y, 130.0f);
    EXPECT_FALSE(lerper->Enabled());
    EXPECT_FALSE(lerper->InProgress());
    // Screen size and safe area are global and would change the layout for later tests.
    Platform::Application::Reset();
}

TEST_F(Faders, TheLoadingBarShowsProgressOnlyWhenThere)
{
    EXPECT_EQ(UILoadingProgressBar::s_fProgress(), 0.0f);
    // Called while no bar exists, which must pass without harm; the value is read back once a bar
    // is there.
    UILoadingProgressBar::Set_s_fProgress(0.5f);

    auto object = SceneObject::Create("Bar", uiRoot.get());
    auto* fill = object->AddComponent<Platform::UI::Sprite>().get();
    auto* bar = object->AddComponent<UILoadingProgressBar>().get();
    bar->sprite = fill;
    UILoadingProgressBar::Set_s_fProgress(0.25f);
    EXPECT_EQ(UILoadingProgressBar::s_fProgress(), 0.25f);
    EXPECT_EQ(fill->FillAmount(), 0.25f);
}

class Warning : public World {
protected:
    Warning()
    {
        window = MakePanel("Warning");
        auto object = SceneObject::Create("Close", window.get());
        closer = object->AddComponent<WarningCloseAndTransittion>().get();
        closer->_uipWarningWindow = window.get();
        closer->OnButtonClick.Subscribe(this, [this] { ++clicked; });
    }
    std::shared_ptr<SceneObject> window;
    WarningCloseAndTransittion* closer = nullptr;
    int clicked = 0;
};

TEST_F(Warning, ClickingFadesTheWindowOutAndTellsListeners)
{
    // Listeners are told within the click, before the fade has run, while input stays blocked
    // until the window is hidden.
    closer->OnClick();
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(InputOn());
    Frames(40);
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(AndroidBackButtonTracker::BlockCount(), 0);

    closer->_uipWarningWindow = nullptr;
    closer->OnClick();
    EXPECT_EQ(clicked, 1) << "nothing without a window";
}

TEST_F(Warning, TheBackButtonClosesItOnce)
{
    closer->TriggerableWithBackButton = true;
    // The component was enabled before the flag was set. Switching its object off and on runs the
    // enable step again, which now registers the back button.
    closer->Object().SetActive(false);
    closer->Object().SetActive(true);
    EXPECT_TRUE(AndroidBackButtonTracker::IsRegistered(closer, &WarningCloseAndTransittion::ProcessBack));
    // Closing by the back button reaches the same listeners as a click, and it gives up the
    // registration, so a second press does not arrive here.
    closer->ProcessBack();
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(AndroidBackButtonTracker::IsRegistered(closer, &WarningCloseAndTransittion::ProcessBack));
}

} // namespace
} // namespace UITest
