/*
 * Checks small components that turn a click, a back press, a timer, a login or a game state into a
 * visible effect, such as showing a panel or opening a link. Most tests take an inactive widget
 * from Clickable, add the component, fill in its fields and activate it, because several
 * components register or read their settings on activation. Input and Frame calls then drive the
 * scene. Some links to the rest of the game are static callbacks, which the tests replace with
 * lambdas over local variables.
 */
#include "FakeUIProfile.h"
#include "UiTestScene.h"

#include "core/states/BaseState.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/widgets/ClickHelpers.h"
#include "ui/widgets/UIGameLinks.h"

using namespace Platform;

namespace {

// Start state for the small state trees below, found under its class name "WidgetsHome" by the
// visibility test.
class WidgetsHome : public BaseState {
    VEVOZER_STATE(WidgetsHome)
public:
    WidgetsHome() = default;
    WidgetsHome(const WidgetsHome&) = default;
};
class WidgetsLogin : public BaseState {
    VEVOZER_STATE(WidgetsLogin)
public:
    WidgetsLogin() = default;
    WidgetsLogin(const WidgetsLogin&) = default;
    std::string GetStateName() const override { return "NativePlatformLoginState"; }
};

// Fixture with builders for clickable widgets and for panels.
class ClickHelpers : public UiTestScene {
protected:
    // Reset runs on both sides of each test because the UIGameLinks callbacks are static and the
    // tests give them lambdas that refer to their own locals. Left in place, those would outlive
    // the variables.
    ClickHelpers() { UIGameLinks::Reset(); }
    ~ClickHelpers() override { UIGameLinks::Reset(); }

    // An inactive clickable widget: add the component, set its data, then activate.
    SceneObject* Clickable(const std::string& name, float x = 400, float y = 300)
    {
        UI::Widget* w = AddWidget(name, x, y);
        w->Object().SetActive(false);
        return &w->Object();
    }
    // Unlike Clickable, this returns an object that is already active, and the caller shares its
    // ownership.
    std::shared_ptr<SceneObject> PanelObject(const std::string& name)
    {
        auto object = SceneObject::Create(name, root.get());
        object->AddComponent<UI::Panel>();
        return object;
    }
};

// Covers the two plain relays: one callback for a click, and separate events for press and
// release.
TEST_F(ClickHelpers, RelaysClicksAndPresses)
{
    SceneObject* a = Clickable("Generic", 200, 300);
    auto* generic = a->AddComponent<UIGenericCollider>().get();
    a->SetActive(true);
    int clicks = 0;
    // A tap without a callback must do nothing. The count of 1 below comes from the second tap
    // alone.
    Tap(*a); // nothing set yet
    generic->Override([&] { ++clicks; });
    Tap(*a);
    EXPECT_EQ(clicks, 1);

    SceneObject* b = Clickable("Hold", 600, 300);
    auto* hold = b->AddComponent<HoldUIButton>().get();
    b->SetActive(true);
    std::vector<std::string> events;
    // Only the addresses of these two are used, as separate subscription keys. Their values don't
    // matter.
    int downKey = 0, upKey = 0;
    hold->OnPressed.Subscribe(&downKey, [&] { events.push_back("down"); });
    hold->OnReleased.Subscribe(&upKey, [&] { events.push_back("up"); });
    Swipe({600, 300}, {100, 100}, 2); // released off the button: still a release
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

// One tap must raise the event exactly once and also send the panel into its fade-out.
TEST_F(ClickHelpers, EventButtonHidesItsPanelFirst)
{
    auto panel = PanelObject("Info");
    SceneObject* object = Clickable("Ok");
    auto* fire = object->AddComponent<FireEventOnPress>().get();
    fire->objPanelToHide = Ref<SceneObject>(panel.get());
    object->SetActive(true);
    std::vector<bool> panelActiveAtEvent;
    fire->evtOnButtonPress.Subscribe(&panelActiveAtEvent, [&] { panelActiveAtEvent.push_back(panel->ActiveSelf()); });
    Tap(*object);
    ASSERT_EQ(panelActiveAtEvent.size(), 1u);
    Frame(15);
    EXPECT_FALSE(panel->ActiveSelf()) << "faded out (eased over about 0.2 s) and switched off";
    // Clearing removes the subscription made above, so the event ends up with no listeners.
    fire->ClearAllEvents();
    EXPECT_TRUE(fire->evtOnButtonPress.Empty());
}

// Back listeners behave like a stack: the newest gets the press and is removed by it, so the next
// press reaches the one below.
TEST_F(ClickHelpers, BackButtonListenersGoWithTheirFirstUse)
{
    auto target = SceneObject::Create("Menu", root.get());
    SceneObject* lowerObject = Clickable("Lower", 200, 300);
    auto* lower = lowerObject->AddComponent<TriggerCallbackOnClick>().get();
    lower->TriggerableWithBackButton = true;
    // Registration happens on activation, so the order of the two SetActive(true) calls decides
    // the priority. This one comes first and is therefore served last.
    lowerObject->SetActive(true);
    SceneObject* upperObject = Clickable("Upper", 600, 300);
    auto* upper = upperObject->AddComponent<EnableObjectOnClick>().get();
    upper->TriggerableWithBackButton = true;
    upper->objTargetObject = Ref<SceneObject>(target.get());
    // False makes the click switch the target off, which gives the back press a visible result.
    upper->bTargetEnabledState = false;
    upperObject->SetActive(true);
    int lowerCalls = 0;
    lower->OnClick.Subscribe(&lowerCalls, [&] { ++lowerCalls; });

    BackPress();
    EXPECT_FALSE(target->ActiveSelf()) << "the last one registered goes first";
    EXPECT_EQ(lowerCalls, 0);
    Frame(4); // past the back button's repeat delay
    BackPress();
    EXPECT_EQ(lowerCalls, 1) << "the second press reaches the next listener";
    Frame(4);
    // Both listeners are used up by now, so a third press must change nothing.
    BackPress();
    EXPECT_EQ(lowerCalls, 1);

    // A click works without the back button and also drops the listener.
    target->SetActive(true);
    // Switching the object off and on registers its listener again. The tap then does the work and
    // removes the listener, leaving a count of 0, as Lower was never registered again.
    upperObject->SetActive(false);
    upperObject->SetActive(true);
    Tap(*upperObject);
    EXPECT_FALSE(target->ActiveSelf());
    EXPECT_EQ(AndroidBackButtonTracker::ListenerCount(), 0);
}

// The same components take one of two routes: with a player and a clip they wait for the clip,
// without a clip they show at once or fade out.
TEST_F(ClickHelpers, PanelsShowAndHideByClipOrByFade)
{
    auto panel = PanelObject("Garage");
    panel->SetActive(false);
    SceneObject* showObject = Clickable("Show", 200, 300);
    auto* show = showObject->AddComponent<EnablePannelOnClick>().get();
    show->objTargetObject = Ref<SceneObject>(panel.get());
    showObject->SetActive(true);
    Tap(*showObject);
    EXPECT_TRUE(panel->ActiveSelf()) << "without a clip: simply shown";

    // With a player and a clip, the panel's clip transition blocks input until the clip ends.
    auto* player = panel->AddComponent<ClipPlayer>().get();
    // Keeps the player from starting by itself, so the clip runs only when the test or the
    // component plays it.
    player->playAutomatically = false;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Out";
    clip->length = 0.5f;
    player->AddClip(clip);
    SceneObject* hideObject = Clickable("Hide", 600, 300);
    auto* hide = hideObject->AddComponent<HidePanelOnClick>().get();
    hide->objTargetObject = Ref<SceneObject>(panel.get());
    hide->anmAnimationPlayer = Ref<ClipPlayer>(player);
    hide->amcDisableAnimationClip = clip;
    hideObject->SetActive(true);
    player->Play("Out");
    Tap(*hideObject);
    // Blocking is done by disabling the event camera, which affects clicks on the whole UI and not
    // just on this panel.
    EXPECT_FALSE(eventCamera->Enabled()) << "clicks are blocked while the clip runs";
    // Six frames outlast the 0.5 s clip. The camera must be back on by then, or the second tap on
    // Hide could not land.
    Frame(6);
    EXPECT_TRUE(eventCamera->Enabled());

    // Without a clip the panel fades out.
    hide->amcDisableAnimationClip.reset();
    Tap(*hideObject);
    Frame(15);
    EXPECT_FALSE(panel->ActiveSelf());
}

// Covers delays in seconds, in frames and in game time, started by a click or by activation.
TEST_F(ClickHelpers, TimedSwitches)
{
    auto a = SceneObject::Create("A", root.get());
    auto b = SceneObject::Create("B", root.get());
    SceneObject* object = Clickable("Later");
    auto* later = object->AddComponent<EnableObjectAfterTime>().get();
    later->fTime = 0.35f;
    later->bEnableState = false;
    // The empty reference in the middle must be skipped: B comes after it and still has to be
    // switched off.
    later->comTargetComponents = {Ref<SceneObject>(a.get()), Ref<SceneObject>(), Ref<SceneObject>(b.get())};
    object->SetActive(true);
    // These frames pass before the tap and must not count towards the 0.35 s, since the delay
    // starts with the click.
    Frame(5);
    EXPECT_TRUE(a->ActiveSelf()) << "waits for a click";
    Tap(*object);
    Frame(2);
    EXPECT_TRUE(a->ActiveSelf());
    Frame(2);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());

    auto onEnableObject = SceneObject::Create("OnEnable", root.get());
    onEnableObject->SetActive(false);
    auto* onEnable = onEnableObject->AddComponent<EnableObjectAfterTime>().get();
    // With the click turned off, the delay starts on activation. bEnableState keeps its default
    // here, which switches A back on.
    onEnable->bOnCLick = false;
    onEnable->fTime = 0.15f;
    onEnable->comTargetComponents = {Ref<SceneObject>(a.get())};
    onEnableObject->SetActive(true);
    Frame(3);
    EXPECT_TRUE(a->ActiveSelf());

    auto framesObject = SceneObject::Create("Frames", root.get());
    framesObject->SetActive(false);
    auto* target = framesObject->AddComponent<UI::Widget>().get();
    auto* frames = framesObject->AddComponent<EnableComponentAfterFrames>().get();
    // The target is still enabled after three frames and changes on the fourth, so the component
    // waits three full frames before it acts.
    frames->iFrames = 3;
    frames->bEnableState = false;
    frames->comTargetComponents = {Ref<Component>(target)};
    framesObject->SetActive(true);
    Frame(3);
    EXPECT_TRUE(target->Enabled());
    Frame();
    EXPECT_FALSE(target->Enabled());

    auto doomed = SceneObject::Create("Doomed", root.get());
    doomed->AddComponent<DestroyAfterTimePeriod>()->fTimeToWait = 0.25f;
    Frame(2);
    EXPECT_NE(SceneObject::Find("Doomed"), nullptr);
    // Two frames have already counted towards the 0.25 s. The ten at time scale 0 add nothing, and
    // three more at normal speed finish the wait.
    Time::SetTimeScale(0.0f);
    Frame(10);
    EXPECT_NE(SceneObject::Find("Doomed"), nullptr) << "game time";
    // The time scale is global, so it has to go back to 1 for the wait to finish and for whatever
    // runs afterwards.
    Time::SetTimeScale(1.0f);
    Frame(3);
    EXPECT_EQ(SceneObject::Find("Doomed"), nullptr);
}

// Covers a button that waits for login and a trophy button that offers either achievements or the
// login.
TEST_F(ClickHelpers, LoginAndGameServiceButtons)
{
    bool loggedIn = false;
    // The lambda reads loggedIn by reference, so changing the variable changes the answer. The
    // button still needs the LoginChanged event to ask again.
    UIServiceHooks::isLoggedIn = [&] { return loggedIn; };
    SceneObject* object = Clickable("Leaderboard");
    auto* button = object->AddComponent<UI::Button>().get();
    object->AddComponent<EnableOnLogin>();
    object->SetActive(true);
    Frame();
    EXPECT_FALSE(button->IsEnabled());
    loggedIn = true;
    // Raising the event updates the button during the call, so no frame is needed before the
    // check.
    UIGameLinks::LoginChanged->Raise();
    EXPECT_TRUE(button->IsEnabled());

    LogCapture log;
    // There is no button on this object for the component to control, so it warns with the
    // object's name and disables itself.
    auto bare = SceneObject::Create("BareLogin", root.get());
    auto* lonely = bare->AddComponent<EnableOnLogin>().get();
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BareLogin"));
    EXPECT_FALSE(lonely->Enabled());

    // Achievements, or the platform login when not signed in.
    auto treeObject = SceneObject::Create("Tree");
    treeObject->SetActive(false);
    treeObject->AddComponent<RootState>()->m_initState =
        Ref<BaseState>(SceneObject::Create("Home", treeObject.get())->AddComponent<WidgetsHome>().get());
    SceneObject::Create("Login", treeObject.get())->AddComponent<WidgetsLogin>();
    treeObject->SetActive(true);
    auto achievements = SceneObject::Create("AchievementsButton", root.get());
    auto login = SceneObject::Create("LoginButton", root.get());
    bool signedIn = true;
    int shown = 0;
    UIGameLinks::isSocialSignedIn = [&] { return signedIn; };
    UIGameLinks::showAchievements = [&] { ++shown; };
    SceneObject* trophy = Clickable("Trophy", 100, 100);
    auto* ach = trophy->AddComponent<AchievementUIOnClick>().get();
    ach->AchievementButtonRoot = Ref<SceneObject>(achievements.get());
    ach->LoginButtonRoot = Ref<SceneObject>(login.get());
    trophy->SetActive(true);
    EXPECT_TRUE(achievements->ActiveSelf());
    EXPECT_FALSE(login->ActiveSelf());
    Tap(*trophy);
    EXPECT_EQ(shown, 1);
    signedIn = false;
    // Which of the two roots is shown is decided on activation, so the object is switched off and
    // on to pick up the new sign-in answer.
    trophy->SetActive(false);
    trophy->SetActive(true);
    EXPECT_FALSE(achievements->ActiveSelf());
    EXPECT_TRUE(login->ActiveSelf());
    // Signed out, the same tap changes the current state to the login instead of calling
    // showAchievements.
    Tap(*trophy);
    EXPECT_EQ(States::current()->GetStateName(), "NativePlatformLoginState");
}

// Covers visibility that depends on the current state's name, then on whether the scene is a race.
TEST_F(ClickHelpers, StateAndSceneDrivenVisibility)
{
    auto treeObject = SceneObject::Create("Tree");
    treeObject->SetActive(false);
    // The trailing underscore keeps the fixture's root reachable, which the objects below still
    // use as their parent.
    auto* root_ = treeObject->AddComponent<RootState>().get();
    root_->m_initState = Ref<BaseState>(SceneObject::Create("Home", treeObject.get())->AddComponent<WidgetsHome>().get());
    treeObject->SetActive(true);
    struct Case {
        const char* name;
        bool inverse, enabled;
    };
    // The label is enabled when exactly one of "name matches" and "inverse" is true. The current
    // state is WidgetsHome, so that name with inverse gives false, and "Other" with inverse gives
    // true.
    for (const Case& c : {Case{"WidgetsHome", false, true}, Case{"Other", false, false}, Case{"WidgetsHome", true, false},
                          Case{"Other", true, true}}) {
        auto object = SceneObject::Create("Hint", root.get());
        object->SetActive(false);
        auto* label = object->AddComponent<UI::Label>().get();
        auto* onState = object->AddComponent<EnableOnState>().get();
        onState->StateName = c.name;
        onState->Inverse = c.inverse;
        object->SetActive(true);
        EXPECT_EQ(label->Enabled(), c.enabled) << c.name << " " << c.inverse;
        // Removes the object at once, so no earlier "Hint" is left when the next case creates its
        // own.
        SceneObject::DestroyImmediate(object.get());
    }

    auto raceUi = SceneObject::Create("RaceUI", root.get());
    raceUi->AddComponent<UI::Widget>()->SetAlpha(0.0f);
    auto* tween = raceUi->AddComponent<UI::AlphaTween>().get();
    tween->from = 0.0f;
    tween->to = 1.0f;
    tween->duration = 0.2f;
    // The tween waits disabled at alpha 0. The rise to 1 therefore has to come from the holder's
    // activation and not from the tween starting by itself.
    tween->SetEnabled(false);
    auto holderObject = SceneObject::Create("Holder", root.get());
    holderObject->SetActive(false);
    auto* holder = holderObject->AddComponent<UIDisableIfNotRacing>().get();
    holder->Root = Ref<SceneObject>(raceUi.get());
    holderObject->SetActive(true);
    Frame(3);
    EXPECT_TRUE(raceUi->ActiveSelf());
    EXPECT_FLOAT_EQ(raceUi->GetComponent<UI::Widget>()->Alpha(), 1.0f);
    // Switching the holder off sends the alpha back to 0, which takes frames just like the way in.
    holderObject->SetActive(false);
    Frame(3);
    EXPECT_FLOAT_EQ(raceUi->GetComponent<UI::Widget>()->Alpha(), 0.0f);

    Scenes::Register("Garage", [] {});
    // The garage scene is not a race, so there the same component must switch its Root off on
    // activation. The new objects are created without a parent after the load.
    Scenes::Load("Garage");
    Frame();
    auto garageRace = SceneObject::Create("GarageRaceUI");
    auto garageHolder = SceneObject::Create("GarageHolder");
    garageHolder->SetActive(false);
    garageHolder->AddComponent<UIDisableIfNotRacing>()->Root = Ref<SceneObject>(garageRace.get());
    garageHolder->SetActive(true);
    EXPECT_FALSE(garageRace->ActiveSelf());
}

// The flag is static and shared by all users of photo mode, so it has to drop while the strip is
// held and return on release.
TEST_F(ClickHelpers, PhotoModeInputPausesWhileHeld)
{
    SceneObject* object = Clickable("PhotoStrip");
    object->AddComponent<UIDisablePhotoModeInput>();
    object->SetActive(true);
    EXPECT_TRUE(UIDisablePhotoModeInput::EnablePhotoModeInput);
    Input::BeginTouch(0, {400, 300});
    // The touch is handled during the frame, so the flag is read only after it. The same goes for
    // the release below.
    Frame();
    EXPECT_FALSE(UIDisablePhotoModeInput::EnablePhotoModeInput);
    Input::EndTouch(0);
    Frame();
    EXPECT_TRUE(UIDisablePhotoModeInput::EnablePhotoModeInput);
}

// Link decides what a tap opens: left unset it means the default page, and an address that is not
// for the web is refused.
TEST_F(ClickHelpers, LinksOpenOnlyWebAddresses)
{
    SceneObject* object = Clickable("Help");
    auto* link = object->AddComponent<UIOpenLinkOnClick>().get();
    object->SetActive(true);
    LogCapture log;
    Tap(*object);
    ASSERT_EQ(Application::OpenedURLs().size(), 1u);
    EXPECT_EQ(Application::OpenedURLs()[0], UIOpenLinkOnClick::kDefaultLink);
    EXPECT_TRUE(log.Contains("Link opening..."));
    link->Link = "file:///etc/passwd";
    // Separates this tap from the previous one on the same button.
    Pause();
    Tap(*object);
    // The count stays at 1, so the file address was never passed on, and the refusal leaves a
    // warning in the log.
    EXPECT_EQ(Application::OpenedURLs().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a web address"));
}

} // namespace
