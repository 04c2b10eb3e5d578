/*
 * Builds small UI scenes in code and checks how button, confirmation, hint and anchor components
 * react to taps, swipes and passing frames. A test creates its widgets, wires the components, then
 * moves the scene on with Frame and input calls and reads the public fields back. Components that
 * need references or settings at start-up go on an inactive object, which is activated once they
 * are complete. Some effects are checked straight after the call and others only after several
 * frames, so the place of each Frame call is part of what is tested.
 */
#include "UiTestScene.h"

#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Root.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/transitions/UIFaders.h"
#include "ui/widgets/AnchorHelpers.h"
#include "ui/widgets/ButtonHelpers.h"

using namespace Platform;
using VisualState = UIOverridableButton::VisualState;

namespace {

// Fixture for the widget tests here and base of ConfirmationTest, which builds its confirm button
// through the same helper.
class ButtonHelpers : public UiTestScene {
protected:
    // A swappable button: a label, a fade widget and two lerpers, as the scene builds it.
    UIOverridableButton* SwapButton(const std::string& name, bool isStatic = false)
    {
        // The label's object carries the whole button. It stays off until the fade, both lerpers
        // and the label reference are in place, because a UIOverridableButton added to an active
        // object does its set-up checks at once.
        UI::Label* label = AddWidget<UI::Label>(name, 400, 300, 200, 60);
        SceneObject& o = label->Object();
        o.SetActive(false);
        o.AddComponent<UIFadeWidget>()->m_widget = Ref<UI::Widget>(label);
        // Both lerpers describe the same move, from y 300 to y 320 in 0.2 s. The tests must let
        // that time pass in frames before they expect IN or OUT.
        for (int i = 0; i < 2; ++i) {
            auto* lerp = o.AddComponent<UILerper>().get();
            lerp->m_start = Vec3(400, 300, 0);
            lerp->m_finish = Vec3(400, 320, 0);
            lerp->m_time = 0.2f;
        }
        auto* button = o.AddComponent<UIOverridableButton>().get();
        // Has to be set before activation: the static test reads STATIC right after this helper
        // returns, with no frame in between.
        button->m_static = isStatic;
        button->m_label = Ref<UI::Label>(label);
        o.SetActive(true);
        return button;
    }
};

// Follows one override through its whole life, OUT to FADING_IN to IN, then back to OUT after the
// release.
TEST_F(ButtonHelpers, OverrideOnAnOutButtonFadesItInWithTheNewLabel)
{
    UIOverridableButton* button = SwapButton("Buy");
    EXPECT_EQ(button->m_state, VisualState::OUT);
    int bought = 0;
    button->OverrideButton([&] { ++bought; }, "Race_Entry_Free");
    // IsActive follows the override immediately, while m_state needs a frame to leave OUT. Code
    // that asks whether the button is in use should not wait for the fade.
    EXPECT_TRUE(button->IsActive());
    Frame();
    EXPECT_EQ(button->m_state, VisualState::FADING_IN);
    EXPECT_EQ(button->m_label->Text(), "Free") << "the label is a localisation key";
    Frame(5);
    EXPECT_EQ(button->m_state, VisualState::IN);
    Tap(button->Object());
    EXPECT_EQ(bought, 1);

    // The release works the same way round: IsActive is false at once, and OUT is checked only
    // after the pause and the tap have passed.
    button->ReleaseOverride();
    EXPECT_FALSE(button->IsActive());
    Pause();
    Tap(button->Object());
    EXPECT_EQ(bought, 1) << "a released button does nothing";
    EXPECT_EQ(button->m_state, VisualState::OUT);
}

// An override on a visible button must first fade the old label out. A further override during
// that fade replaces the waiting one instead of queueing behind it.
TEST_F(ButtonHelpers, TwoOverridesWhileFadingOutLastOneWins)
{
    UIOverridableButton* button = SwapButton("Action");
    std::vector<std::string> acted;
    button->OverrideButton([&] { acted.push_back("first"); }, "First");
    Frame(6);
    ASSERT_EQ(button->m_state, VisualState::IN);
    button->OverrideButton([&] { acted.push_back("second"); }, "Second");
    // No frame has run since the override, so the switch from IN to FADING_OUT happens inside
    // OverrideButton itself.
    EXPECT_EQ(button->m_state, VisualState::FADING_OUT);
    button->OverrideButton([&] { acted.push_back("third"); }, "Third");
    Tap(button->Object()); // no action while fading out
    EXPECT_TRUE(acted.empty());
    // Counts entries into FADING_IN, not frames spent there: FADING_OUT, FADING_IN, FADING_IN, IN
    // gives 1. A queue that showed "Second" before "Third" would give 2.
    int fadeIns = 0;
    VisualState last = button->m_state;
    // Twelve frames leave room for the fade-out and the fade-in that follows it.
    for (int i = 0; i < 12; ++i) {
        Frame();
        if (button->m_state == VisualState::FADING_IN && last != VisualState::FADING_IN)
            ++fadeIns;
        last = button->m_state;
    }
    EXPECT_EQ(fadeIns, 1);
    EXPECT_EQ(button->m_state, VisualState::IN);
    // "Third" comes back unchanged, unlike "Race_Entry_Free" above, so plain text can be passed
    // where no translated text exists.
    EXPECT_EQ(button->m_label->Text(), "Third");
    Tap(button->Object());
    // Neither the first action nor the replaced second one may run, now or during the fades.
    EXPECT_EQ(acted, (std::vector<std::string>{"third"}));
}

// A static button has no fade cycle: the label is replaced inside OverrideButton, and the state
// stays STATIC through later frames and the tap.
TEST_F(ButtonHelpers, StaticButtonSwapsAtOnce)
{
    UIOverridableButton* button = SwapButton("Fixed", true);
    EXPECT_EQ(button->m_state, VisualState::STATIC);
    int n = 0;
    button->OverrideButton([&] { ++n; }, "Now");
    EXPECT_EQ(button->m_label->Text(), "Now");
    Frame(3);
    EXPECT_EQ(button->m_state, VisualState::STATIC);
    Tap(button->Object());
    EXPECT_EQ(n, 1);
}

// This label has neither a fade widget nor lerpers. The button reports that by object name and
// disables itself.
TEST_F(ButtonHelpers, SwapButtonWithoutItsFadeWarnsAndStaysOff)
{
    // The capture must exist before the component is added, since the object is already active and
    // the warning comes during AddComponent.
    LogCapture log;
    UI::Label* label = AddWidget<UI::Label>("Plain", 400, 300);
    auto* button = label->Object().AddComponent<UIOverridableButton>().get();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Plain"));
    EXPECT_FALSE(button->Enabled());
}

// Adds a confirmation panel around the swappable button, with a text label, a price label and a
// back button, all wired before the panel is activated.
class ConfirmationTest : public ButtonHelpers {
protected:
    ConfirmationTest()
    {
        auto object = SceneObject::Create("Confirm", root.get());
        object->SetActive(false);
        object->AddComponent<UI::Widget>();
        object->AddComponent<UIFadeWidget>();
        // SwapButton switches the button's own object on before returning, and only then does the
        // button move under the panel, which is still inactive.
        confirm = SwapButton("ConfirmButton");
        confirm->Object().GetTransform().SetParent(&object->GetTransform());
        text = AddWidget<UI::Label>("Text", 400, 450, 300, 40, object.get(), false);
        price = AddWidget<UI::Label>("Price", 400, 400, 300, 40, object.get(), false);
        // Centred on (100, 100), which is where BackCloses starts its swipe.
        UI::Widget* backWidget = AddWidget("Back", 100, 100, 100, 40, object.get());
        back = backWidget->Object().AddComponent<UIConfirmationBack>().get();
        widget = object->AddComponent<UIConfirmationWidget>().get();
        // The widget gets its four references while the panel is off. The back button's m_parent
        // is not set here; the widget fills it in, as the first check of the price test shows.
        widget->m_button = Ref<UIOverridableButton>(confirm);
        widget->m_confirmationText = Ref<UI::Label>(text);
        widget->m_priceLabel = Ref<UI::Label>(price);
        widget->m_backButton = Ref<UIConfirmationBack>(back);
        object->SetActive(true);
        panelObject = object;
    }

    // Shares ownership of the panel for the length of the test. The raw pointers below own
    // nothing.
    std::shared_ptr<SceneObject> panelObject;
    UIOverridableButton* confirm = nullptr;
    UI::Label* text = nullptr;
    UI::Label* price = nullptr;
    UIConfirmationBack* back = nullptr;
    UIConfirmationWidget* widget = nullptr;
};

TEST_F(ConfirmationTest, PriceTextAndAPurchaseThatHappensOnce)
{
    EXPECT_EQ(back->m_parent.Get(), widget);
    struct Case {
        float cost;
        const char* shown;
    };
    // Zero and negative costs both read "Free". Other prices are rounded before the thousands are
    // grouped, so 999.6 becomes 1000 and then "¢1,000". The empty callback is harmless as nothing
    // taps the button in this loop.
    for (const Case& c : {Case{0.0f, "Free"}, Case{-5.0f, "Free"}, Case{12500.0f, "¢12,500"}, Case{999.6f, "¢1,000"}}) {
        widget->Activate({}, "Buy", "Buy the engine?", c.cost);
        EXPECT_EQ(price->Text(), c.shown) << c.cost;
    }
    EXPECT_EQ(text->Text(), "Buy the engine?");
    EXPECT_TRUE(widget->m_active);

    int purchases = 0;
    // The panel is still open from the loop, so this call also shows that activating again
    // replaces the earlier empty callback.
    widget->Activate([&] { ++purchases; }, "Buy", "Buy the engine?", 12500.0f);
    // The button acts only once it has faded in, so the taps wait for IN.
    Frame(8);
    ASSERT_EQ(confirm->m_state, VisualState::IN);
    // The first tap runs the purchase and closes the panel, so the second one must find no action
    // left.
    DoubleTap(confirm->Object());
    EXPECT_EQ(purchases, 1) << "a double tap buys once";
    EXPECT_FALSE(widget->m_active);
    Frame(6);
    EXPECT_EQ(confirm->m_state, VisualState::OUT);
}

TEST_F(ConfirmationTest, BackCloses)
{
    int purchases = 0;
    widget->Activate([&] { ++purchases; }, "Buy", "Sure?", 10.0f);
    Frame(8);
    Swipe({100, 100}, {500, 500}, 2); // any release on the back button, wherever it ends
    EXPECT_FALSE(widget->m_active);
    // Closing releases the confirm button at once. The later tap, after the fade, checks that the
    // purchase callback went with it.
    EXPECT_FALSE(confirm->IsActive());
    Frame(6);
    Tap(confirm->Object());
    EXPECT_EQ(purchases, 0);
}

// Disabling must do two things: fade the child sprite to 0.7 and keep taps from reaching onClick.
// Enabling must undo both.
TEST_F(ButtonHelpers, BaseButtonDimsAndStopsClicks)
{
    UI::Widget* w = AddWidget("Garage", 400, 300);
    auto* uiButton = w->Object().AddComponent<UI::Button>().get();
    auto* sprite = AddWidget<UI::Sprite>("Face", 0, 0, 100, 40, &w->Object(), false);
    auto* base = w->Object().AddComponent<UIBaseButton>().get();
    int clicks = 0;
    // The address of clicks serves as the subscription key, and the lambda counts through the same
    // variable.
    uiButton->onClick.Subscribe(&clicks, [&] { ++clicks; });
    base->SetEnabled(false);
    Frame(6);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.7f);
    Tap(w->Object());
    EXPECT_EQ(clicks, 0);
    base->SetEnabled(true);
    Frame(6);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);
    Tap(w->Object());
    EXPECT_EQ(clicks, 1);
}

// Covers how UIButtonEnable treats its listed tweens: disabling the button leaves a running tween
// enabled, and enabling the button starts a stopped one.
TEST_F(ButtonHelpers, EnablerNeverStopsARunningTween)
{
    UI::Widget* w = AddWidget("Upgrade", 400, 300);
    auto pulseObject = SceneObject::Create("Pulse", &w->Object());
    pulseObject->AddComponent<UI::Widget>();
    auto* pulse = pulseObject->AddComponent<UI::ScaleTween>().get();
    auto* enabler = w->Object().AddComponent<UIButtonEnable>().get();
    // With no duration the alpha is applied inside SetEnabled, so the checks below need no frame.
    enabler->fadeDuration = 0.0f;
    enabler->Tweens = {Ref<UI::Tween>(pulse)};
    enabler->SetEnabled(false);
    EXPECT_FLOAT_EQ(w->Alpha(), 0.5f);
    EXPECT_FALSE(w->Object().GetComponent<UI::BoxCollider2D>()->Enabled());
    EXPECT_TRUE(pulse->Enabled()) << "a running tween keeps running";
    EXPECT_EQ(pulse->style, UI::TweenStyle::Loop);
    pulse->SetEnabled(false);
    enabler->SetEnabled(true);
    EXPECT_TRUE(pulse->Enabled());
    EXPECT_FLOAT_EQ(w->Alpha(), 1.0f);
    // The qualified call skips UIButtonEnable's own SetEnabled and changes only the component's
    // enabled flag. With that flag off, the next disable sets the tween style to Once; with it on,
    // the style was Loop.
    enabler->Platform::Component::SetEnabled(false);
    enabler->fadeDuration = 0.2f;
    enabler->SetEnabled(false);
    EXPECT_EQ(pulse->style, UI::TweenStyle::Once) << "by the component's own enabled flag";
    // The duration is now 0.2 s, so the drop to 0.5 needs frames.
    Frame(3);
    EXPECT_FLOAT_EQ(w->Alpha(), 0.5f);
}

// Walks through the stored "dismissed" flag: shown, dismissed, kept hidden, reset, then shown and
// dismissed again.
TEST_F(ButtonHelpers, HintPanelShowsUntilFirstDismissed)
{
    UI::Widget* ok = AddWidget("GotIt", 400, 100);
    auto* okButton = ok->Object().AddComponent<UI::Button>().get();
    auto hintObject = SceneObject::Create("Hint", root.get());
    auto* hintPanel = hintObject->AddComponent<UI::Panel>().get();
    hintPanel->SetAlpha(0.0f);
    hintObject->SetActive(false);
    // The control sits on its own object, so it stays active while the hint's object is off.
    auto* hint = SceneObject::Create("HintControl", root.get())->AddComponent<UIHidePanelOnClick>().get();
    hint->PlayerPrefKeyName = "Hint_TuningShop";
    hint->Button = Ref<UI::Button>(okButton);
    hint->Panel = Ref<UI::Panel>(hintPanel);
    EXPECT_EQ(UIHidePanelOnClick::Instance(), hint);

    hint->ShowIfNeeded();
    Frame(3);
    EXPECT_TRUE(hintObject->ActiveSelf());
    EXPECT_FLOAT_EQ(hintPanel->Alpha(), 1.0f);
    Tap(ok->Object());
    Frame(3);
    EXPECT_FLOAT_EQ(hintPanel->Alpha(), 0.0f);
    EXPECT_TRUE(hintObject->ActiveSelf()) << "kept active at alpha 0";
    EXPECT_EQ(StoredSettings::GetInt("Hint_TuningShop"), 1);
    // Alpha is raised by hand so that a second dismissal would be visible as a drop to 0. Below it
    // is lowered by hand so that an unwanted show would be visible as a rise to 1.
    hintPanel->SetAlpha(1.0f);
    Pause();
    Tap(ok->Object());
    Frame(3);
    EXPECT_FLOAT_EQ(hintPanel->Alpha(), 1.0f) << "later clicks are ignored";
    hintPanel->SetAlpha(0.0f);
    hint->ShowIfNeeded();
    Frame(3);
    EXPECT_FLOAT_EQ(hintPanel->Alpha(), 0.0f) << "already dismissed";

    LogCapture log;
    // The first reset deletes the stored key and the second finds nothing to delete. The reset
    // also makes the button listen again, as the last dismissal shows.
    hint->ResetPlayerPref();
    EXPECT_TRUE(log.Contains("Key deleted."));
    hint->ResetPlayerPref();
    EXPECT_TRUE(log.Contains("No key found."));
    hint->ShowIfNeeded();
    Frame(3);
    EXPECT_FLOAT_EQ(hintPanel->Alpha(), 1.0f) << "shown again after the reset";
    Pause();
    Tap(ok->Object());
    Frame(3);
    EXPECT_FLOAT_EQ(hintPanel->Alpha(), 0.0f) << "and dismissed again";
}

// Three ways to drop an anchor: on activation, after the first update, and on press.
TEST_F(ButtonHelpers, AnchorsLetGoAfterSetUp)
{
    auto target = SceneObject::Create("Frame", root.get());
    target->AddComponent<UI::Widget>()->SetDimensions(400, 200);

    // Placed once from its anchors, then free, then switched off.
    auto loaded = SceneObject::Create("Loaded", root.get());
    loaded->SetActive(false);
    auto* panel = loaded->AddComponent<UI::Panel>().get();
    panel->SetAnchor(target.get());
    panel->updateAnchors = UI::AnchorUpdate::OnStart;
    loaded->AddComponent<AnchorOnSceneLoad>();
    // All of it happens during this call: the panel is placed, its anchors are cleared, the update
    // mode changes from OnStart to OnEnable, and the object switches itself off.
    loaded->SetActive(true);
    EXPECT_FALSE(loaded->ActiveSelf());
    EXPECT_FALSE(panel->IsAnchored());
    EXPECT_EQ(panel->updateAnchors, UI::AnchorUpdate::OnEnable);
    EXPECT_GE(panel->AnchorUpdates(), 1);

    auto later = SceneObject::Create("Later", root.get());
    auto* laterWidget = later->AddComponent<UI::Widget>().get();
    laterWidget->SetAnchor(target.get());
    later->AddComponent<DisableAnchorAfterFirstUpdate>();
    // The anchor must survive the first frame so that the widget is placed by it, and is gone
    // after the second.
    Frame();
    EXPECT_TRUE(laterWidget->IsAnchored());
    Frame();
    EXPECT_FALSE(laterWidget->IsAnchored());

    UI::Widget* dragged = AddWidget("Card", 600, 300);
    dragged->SetAnchor(target.get());
    dragged->Object().AddComponent<DisableAnchorOnPress>();
    Input::BeginTouch(0, {600, 300});
    Frame();
    EXPECT_FALSE(dragged->IsAnchored()) << "its own widget, as none was set";
    // Lifts the finger so that the test does not end with a touch held down.
    Input::EndTouch(0);
    Frame();
}

// Both components find the root without being given a target. One anchors all sides, the other
// only those it is told to.
TEST_F(ButtonHelpers, AnchoredToTheUIRoot)
{
    auto uiRoot = SceneObject::Create("Root2D", root.get());
    uiRoot->SetActive(false);
    uiRoot->AddComponent<UI::Root>()->adjustScale = false; // world units stay screen pixels
    uiRoot->SetActive(true);
    uiRoot->AddComponent<UI::Widget>()->SetDimensions(1000, 600);

    auto bar = SceneObject::Create("TopBar", root.get());
    bar->SetActive(false);
    auto* barWidget = bar->AddComponent<UI::Widget>().get();
    auto* dyn = bar->AddComponent<DynamicUIRootAnchor>().get();
    // Relative 1 is the root's top edge, and -80 puts the bar's bottom edge 80 below it, hence the
    // height of 80. The sides are inset by 10 each, so the width is 1000 - 10 - 10 = 980.
    dyn->bottomAnchorRelative = 1.0f;
    dyn->bottomAnchorAbsolute = -80;
    dyn->leftAnchorAbsolute = 10;
    dyn->rightAnchorAbsolute = -10;
    LogCapture log;
    bar->SetActive(true);
    Frame();
    EXPECT_TRUE(log.Contains("refreshing dynamic roots"));
    EXPECT_EQ(barWidget->leftAnchor.target.Get(), uiRoot.get());
    EXPECT_EQ(barWidget->Width(), 980);
    EXPECT_EQ(barWidget->Height(), 80);

    auto side = SceneObject::Create("Side", root.get());
    side->SetActive(false);
    auto* sideWidget = side->AddComponent<UI::Widget>().get();
    auto* set = side->AddComponent<SetAnchorToUIRoot>().get();
    // Only right and top are requested, so the left anchor must stay unset. A negative offset
    // moves inwards: -20 is 20 units left of the root's right edge.
    set->anchorToRight = true;
    set->rightAnchor = -20;
    set->anchorToTop = true;
    set->topAnchor = -5;
    side->SetActive(true);
    Frame();
    EXPECT_EQ(sideWidget->rightAnchor.target.Get(), uiRoot.get());
    EXPECT_FLOAT_EQ(sideWidget->rightAnchor.relative, 1.0f);
    EXPECT_EQ(sideWidget->rightAnchor.absolute, -20);
    EXPECT_FLOAT_EQ(sideWidget->topAnchor.relative, 1.0f);
    EXPECT_FALSE(sideWidget->leftAnchor.IsSet());
    EXPECT_EQ(sideWidget->updateAnchors, UI::AnchorUpdate::OnUpdate);
}

} // namespace
