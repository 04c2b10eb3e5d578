/*
 * Takes alerts from request to destruction and checks each stop on the way. A request through the
 * manager parks an inactive alert in Waiting on a named anchor; each later frame lets the anchor
 * show alerts and lets their clips carry them through Entering, Presenting and Holding to Exiting.
 * The parameterized suite runs this path for the alert kinds built in Kinds(), while the
 * AlertMachine tests look at single rules on a plain anchor: state changes, queueing, speed,
 * sound, close button, dimmer and press-to-dismiss. State is read between frames, so the number of
 * frames run before a check is part of the test.
 */
#include "AlertScene.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/TransformTweens.h"
#include "ui/alerts/UIAlertDismissOnPress.h"

#include "ui/alerts/SocialProfile.h"
#include "ui/alerts/UIAlertLevelUp.h"
#include "ui/alerts/UIAlertNumber.h"
#include "ui/alerts/UIAlertRewardInfo.h"
#include "ui/alerts/UIAlertUnlock.h"
#include "ui/alerts/UIAlertWorkComplete.h"

#include <typeinfo>

using namespace Platform;

namespace {

using S = UIAlertState;

// One row of the parameterized suite. The kind string is used twice: as the tail of the expected
// object name and as the test name suffix, so it has to be unique and hold only letters, digits or
// underscores.
struct KindCase {
    std::string kind;
    std::function<UIAlert*(UIAlertManager&, const std::string&, UIAlertBehaviour)> request;
    std::function<bool(UIAlert*)> isKind;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// KindCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.kind; }

template <class T>
std::function<bool(UIAlert*)> Is()
{
    // Comparing typeid demands the exact class, where a dynamic_cast would also accept a subclass.
    // The null test comes first because typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    return [](UIAlert* a) { return a && typeid(*a) == typeid(T); };
}

// The argument types after the anchor name pick the Alert overload, and with it the kind of alert
// that is made. The explicit std::string matters here: a bare literal is a const char*, which C++
// converts to bool in preference to a std::string.
std::vector<KindCase> Kinds()
{
    return {
        {"UIAlertBasic", [](UIAlertManager& m, const std::string& a, UIAlertBehaviour b) { return m.Alert(a, b, std::string("COMBO!")); },
         Is<UIAlert>()},
        {"UIAlertMoveReward",
         [](UIAlertManager& m, const std::string& a, UIAlertBehaviour b) {
             // No behaviour argument goes to the manager here; the reward carries a hold flag
             // instead. Hold gives true and Flash gives false, so any other behaviour would be
             // treated as not holding.
             return m.Alert(a, MakeReward(RewardType::Drift, b == UIAlertBehaviour::Hold));
         },
         Is<TestMoveAlert>()},
        {"UIAlertRewardInfo",
         [](UIAlertManager& m, const std::string& a, UIAlertBehaviour b) {
             return m.Alert(a, b, RewardInfoComplex(RewardType::Drift, "Drift", 5, 120.0f, 2, 3.0f, 41.26f), false);
         },
         Is<UIAlertRewardInfo>()},
        {"UIAlertNumber", [](UIAlertManager& m, const std::string& a, UIAlertBehaviour b) { return m.Alert(a, b, 2500.0f, false); },
         Is<UIAlertNumber>()},
        {"UIAlertNumberSocial",
         [](UIAlertManager& m, const std::string& a, UIAlertBehaviour b) {
             return m.Alert(a, b, 1800.0f, std::make_shared<SocialProfile>(), 0, false);
         },
         Is<UIAlertNumberSocial>()},
        {"UIAlertUnlock",
         [](UIAlertManager& m, const std::string& a, UIAlertBehaviour b) {
             return m.Alert(a, b, std::string("New car"), std::vector<std::string>{});
         },
         Is<UIAlertUnlock>()},
        {"UIAlertWorkComplete",
         [](UIAlertManager& m, const std::string& a, UIAlertBehaviour b) {
             return m.Alert(a, b, AlertWorkReceipt{AlertWorkReceipt::REPAIR, AlertWorkReceipt::ENGINE, "Car_01", ""});
         },
         Is<UIAlertWorkComplete>()},
        {"UIAlertLevelUp", [](UIAlertManager& m, const std::string& a, UIAlertBehaviour b) { return m.Alert(a, b, LevelUpType::Car, 4); },
         Is<UIAlertLevelUp>()},
    };
}

class EachKind : public AlertScene, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EachKind, HeldAlertEntersPresentsHoldsAndIsDestroyedOnItsAnchor)
{
    const KindCase& c = GetParam();
    UIAlertAnchor* anchor = AddAnchor("Alerts");
    // The pointer is raw, so it may only be read until the alert is destroyed. All checks on its
    // name, parent and anchor links are therefore made before Follow runs it to its end.
    UIAlert* alert = c.request(*manager, "Alerts", UIAlertBehaviour::Hold);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(c.isKind(alert));
    EXPECT_EQ(alert->Object().Name(), "001_" + c.kind);
    EXPECT_EQ(alert->GetTransform().Parent(), &anchor->GetTransform());
    EXPECT_FALSE(alert->Object().ActiveSelf()) << "queued alerts wait inactive";
    ASSERT_EQ(anchor->alerts.size(), 1u);
    EXPECT_EQ(anchor->alerts[0].Get(), alert);
    EXPECT_EQ(alert->uIAlertAnchor.Get(), anchor);

    int heldFrames = 0;
    Run run = Follow(alert, 60, [&](int, UIAlert& a) {
        // The && keeps the counter from rising outside Holding, so the close press falls on the
        // fifth holding frame. The count checked below stays at 5 only if that press moves the
        // alert on at once; one more frame in Holding would make it 6.
        if (a.alertState == S::Holding && ++heldFrames == 5) anchor->OnPressCloseAlert(true);
    });
    EXPECT_EQ(run.states, (std::vector<S>{S::Waiting, S::Entering, S::Presenting, S::Holding, S::Exiting}));
    EXPECT_TRUE(run.destroyed);
    EXPECT_EQ(heldFrames, 5) << "a Hold alert stays until sent on";
    EXPECT_TRUE(anchor->alerts.empty());
    Frame();
    // The list of alerts is already empty before the extra frame, but currentAlert and alertCount
    // are read only after it.
    EXPECT_FALSE(anchor->currentAlert);
    EXPECT_EQ(anchor->alertCount, 0.0f);
}

TEST_P(EachKind, FlashAlertLeavesByItselfFromAListAnchor)
{
    const KindCase& c = GetParam();
    auto* list = AddAnchor<UIAlertAnchorList>("List");
    UIAlert* alert = c.request(*manager, "List", UIAlertBehaviour::Flash);
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(list->alertsDisplayOrder.size(), 1u);
    Run run = Follow(alert, 60);
    // Holding is missing from the expected run because a Flash alert passes from Holding to
    // Exiting inside one call, so a look between frames does not see it.
    EXPECT_EQ(run.states, (std::vector<S>{S::Waiting, S::Entering, S::Presenting, S::Exiting}));
    EXPECT_TRUE(run.destroyed);
    EXPECT_TRUE(list->alerts.empty());
    // A list anchor keeps a second, visual order beside its alerts, and both must let go of the
    // alert when it is destroyed.
    EXPECT_TRUE(list->alertsDisplayOrder.empty());
    EXPECT_EQ(list->holdingAlertCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachKind, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return info.param.kind; });

class AlertMachine : public AlertScene {
protected:
    // The initializer runs while the fixture is being constructed, after the AlertScene base but
    // before SetUp(). AddAnchor must therefore already work once the base constructor is done.
    // Each test gets a new fixture and so a new anchor.
    UIAlertAnchor* anchor = AddAnchor("Alerts");

    UIAlert* Basic(UIAlertBehaviour behaviour, const std::string& text = "Hi")
    {
        return manager->Alert("Alerts", behaviour, text);
    }
    // A one-second sound the alert can play as its sound 0.
    AudioSource* AddSound(UIAlert& alert)
    {
        // The source lives on the alert's own object. With playOnAwake off, it stays silent until
        // a PlayAlertSound message asks for it, and it gets index 0 only if the alert had no
        // sounds before.
        auto* sound = alert.Object().AddComponent<AudioSource>().get();
        sound->playOnAwake = false;
        sound->clip = AudioClip::Create("Ding", 1.0f);
        alert.alertSounds.emplace_back(sound);
        return sound;
    }
};

TEST_F(AlertMachine, FlashAlertGoesFromHoldingToExitingInTheSameCall)
{
    UIAlert* alert = Basic(UIAlertBehaviour::Flash);
    Frame();
    ASSERT_EQ(alert->alertState, S::Entering);
    // The messages are sent by hand, so the states change without waiting for a clip to play. The
    // second one asks for Holding, yet the alert is found in Exiting when the call returns.
    alert->OnMessage("SetStatePresenting", "");
    alert->OnMessage("SetStateHolding", "");
    EXPECT_EQ(alert->alertState, S::Exiting);
    EXPECT_TRUE(alert->animation->IsPlaying("AlertExit"));
}

TEST_F(AlertMachine, SettingTheCurrentStateWarnsAndReplaysNothing)
{
    UIAlert* alert = Basic(UIAlertBehaviour::Hold);
    Frame(10);
    ASSERT_EQ(alert->alertState, S::Holding);
    // Stopping the animation first makes a replay visible: if the repeated SetState started a clip
    // again, IsPlaying() would turn true.
    alert->animation->Stop();
    LogCapture log;
    alert->SetState(S::Holding);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Alert '001_UIAlertBasic' is already Holding."));
    EXPECT_FALSE(alert->animation->IsPlaying());
    EXPECT_EQ(alert->alertState, S::Holding);
}

TEST_F(AlertMachine, InstantFormsSkipTheEnterClipAtFullOpacity)
{
    UIAlert* instant = Basic(UIAlertBehaviour::Instant);
    UIAlert* held = Basic(UIAlertBehaviour::InstantHold);
    // Both widgets start transparent, so an opacity of 1 afterwards can only come from showing the
    // alert and not from its template.
    instant->uIWidget->SetAlpha(0.0f);
    held->uIWidget->SetAlpha(0.0f);
    // Both alerts must be shown in the single frame that follows, which the one-per-frame limit
    // would prevent.
    anchor->processOneAlertPerFrame = false;
    Frame();
    EXPECT_EQ(instant->alertState, S::Exiting);
    EXPECT_TRUE(instant->animation->IsPlaying("AlertExit"));
    EXPECT_FLOAT_EQ(instant->uIWidget->Alpha(), 1.0f);
    EXPECT_EQ(held->alertState, S::Holding);
    EXPECT_FALSE(held->animation->IsPlaying());
    EXPECT_FLOAT_EQ(held->uIWidget->Alpha(), 1.0f);
}

TEST_F(AlertMachine, ThreeQueuedAlertsShowInConsecutiveFramesAtRisingSpeeds)
{
    // The clip speed is 1 + (max - 1) * (speed - 1) / 19. With a maximum of 20 the two factors of
    // 19 cancel, so speed 3 gives 1 + 19 * 2 / 19 = 3 and the expected values can be read straight
    // from the frame number.
    std::vector<UIAlert*> alerts;
    for (int i = 0; i < 3; ++i) {
        alerts.push_back(Basic(UIAlertBehaviour::Hold));
        // Speed n then gives an animation speed of n.
        alerts.back()->animationSpeedMax = 20.0f;
    }
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        // After frame 1, for example, alerts 0 and 1 have left Waiting and alert 2 has not. The
        // alerts are Hold alerts that nobody sends on, so this also shows that the next one does
        // not wait for the previous one to go.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(alerts[i]->alertState != S::Waiting, i <= frame) << "frame " << frame << ", alert " << i;
        EXPECT_FLOAT_EQ(alerts[frame]->animationSpeed, static_cast<float>(frame + 1));
        EXPECT_FLOAT_EQ(alerts[frame]->animation->State("AlertEnter")->speed, static_cast<float>(frame + 1));
    }
    EXPECT_EQ(anchor->currentAlert.Get(), alerts[2]);
}

TEST_F(AlertMachine, QueueShowsInArrivalOrderOnceTheCurrentAlertHasGone)
{
    // Makes the anchor hold back the next alert until the current one has reached Destroy, in
    // contrast to the overlapping alerts of the test above.
    anchor->showNextAlertAtState = S::Destroy;
    // These alerts are destroyed while the loop still looks at them. A Ref then tests false, where
    // a raw pointer would dangle.
    std::vector<Ref<UIAlert>> alerts;
    for (const char* text : {"one", "two", "three"}) alerts.emplace_back(Basic(UIAlertBehaviour::Flash, text));
    std::vector<std::string> shown;
    std::vector<int> shownAt;
    // The limit of 100 frames turns a stuck queue into a failed comparison instead of an endless
    // loop.
    for (int f = 0; f < 100 && shown.size() < 3; ++f) {
        Frame();
        UIAlert* current = anchor->currentAlert.Get();
        // A new alert is recognised by its label text, so the three texts must differ. Testing for
        // an empty list first keeps back() from being called on it.
        if (current && (shown.empty() || shown.back() != current->label->Text())) {
            shown.push_back(current->label->Text());
            shownAt.push_back(f);
            int live = 0;
            for (auto& a : alerts)
                if (a && a->alertState != S::Waiting) ++live;
            EXPECT_EQ(live, 1) << "only one alert shows at a time";
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"one", "two", "three"}));
    ASSERT_EQ(shownAt.size(), 3u);
    EXPECT_GT(shownAt[1] - shownAt[0], 5) << "the next waits for the whole run of the previous";
    Frame(30);
    EXPECT_TRUE(anchor->alerts.empty());
    for (auto& a : alerts) EXPECT_FALSE(a);
}

TEST_F(AlertMachine, DestroyWaitsForTheLastSoundToStop)
{
    UIAlert* alert = Basic(UIAlertBehaviour::Hold);
    AudioSource* sound = AddSound(*alert);
    Frame(10);
    alert->OnMessage("PlayAlertSound", "0");
    ASSERT_TRUE(sound->IsPlaying());
    Ref<UIAlert> ref(alert);
    // The alert is put into Destroy while its one-second clip plays. It has to stay on its object
    // and in the anchor's list for that time; five frames fall within the clip and twenty more
    // pass its end.
    alert->SetState(S::Destroy);
    Frame(5);
    EXPECT_TRUE(ref) << "still sounding";
    EXPECT_EQ(anchor->alerts.size(), 1u);
    Frame(20);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(anchor->alerts.empty());
}

TEST_F(AlertMachine, TheCloseButtonLeavesAnAlertAlreadyOnItsWayOut)
{
    UIAlert* alert = Basic(UIAlertBehaviour::Hold);
    AudioSource* sound = AddSound(*alert);
    Frame(10);
    ASSERT_EQ(anchor->currentAlert.Get(), alert);
    // The order matters, since the same alert is used for both rounds and its state moves from
    // Exiting on to Destroy.
    for (S leaving : {S::Exiting, S::Destroy}) {
        if (leaving == S::Destroy) {
            alert->OnMessage("PlayAlertSound", "0"); // keeps the alert while it sounds
            ASSERT_TRUE(sound->IsPlaying());
        }
        alert->SetState(leaving);
        // Capturing starts after SetState, so only messages caused by the press count. An empty
        // log shows that the press left the alert alone and did not set its state again, which
        // would warn.
        LogCapture log;
        anchor->OnPressCloseAlert(true);
        EXPECT_EQ(alert->alertState, leaving) << "pressed while " << static_cast<int>(leaving);
        EXPECT_TRUE(log.Entries().empty()) << "pressed while " << static_cast<int>(leaving);
    }
}

TEST_F(AlertMachine, MissingSoundWarnsAndPlaysNothing)
{
    UIAlert* alert = Basic(UIAlertBehaviour::Hold);
    Frame();
    LogCapture log;
    alert->OnMessage("PlayAlertSound", "3");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Alert sound '3' not found!"));
    // A failed lookup leaves the index of the last played sound as it was.
    EXPECT_EQ(alert->alertSoundLastPlayed, 0);
}

TEST_F(AlertMachine, SpeedRaisesPitchAndClipSpeedByTheirRemaps)
{
    UIAlert* alert = Basic(UIAlertBehaviour::Hold);
    auto* sound = alert->Object().AddComponent<AudioSource>().get();
    sound->playOnAwake = false;
    alert->alertSounds.emplace_back(sound);
    alert->audioPitchMax = 2.0f;      // reached at 30
    alert->animationSpeedMax = 3.0f;  // reached at 20
    alert->Initialize();
    // Both remaps start with value 1 at speed 1. For the pitch, 15.5 gives 1 + 1 * 14.5 / 29 =
    // 1.5; for the clips it gives 1 + 2 * 14.5 / 19, about 2.53. Speed 40 lies beyond both ends
    // and takes the pitch to 1 + 39 / 29, about 2.34.
    alert->SetAlertSpeed(15.5f);
    EXPECT_FLOAT_EQ(alert->audioPitch, 1.5f);
    EXPECT_FLOAT_EQ(sound->pitch, 1.5f);
    EXPECT_FLOAT_EQ(alert->animationSpeed, 1.0f + 2.0f * 14.5f / 19.0f);
    EXPECT_FLOAT_EQ(alert->animation->State("AlertExit")->speed, alert->animationSpeed);
    alert->SetAlertSpeed(40.0f);
    EXPECT_GT(alert->audioPitch, 2.0f) << "the remap is not clamped";
}

TEST_F(AlertMachine, PulseEventReplaysThePulseTweenWithItsTiming)
{
    UIAlert* alert = Basic(UIAlertBehaviour::Hold);
    auto* pulse = alert->Object().AddComponent<UI::ScaleTween>().get();
    pulse->from = Vec3::One();
    pulse->to = Vec3(1.5f, 1.5f, 1.0f);
    pulse->SetEnabled(false);
    alert->alertPusleTween = Ref<UI::ScaleTween>(pulse);
    Frame(10);
    alert->OnMessage("PulseAlert", "");
    EXPECT_TRUE(pulse->Enabled());
    EXPECT_EQ(pulse->Direction(), UI::TweenDirection::Forward);
    // Switched off again so that the next check proves a second start. The message carries no
    // timing, while the direct call writes its delay and duration into the tween.
    pulse->SetEnabled(false);
    alert->PulseAlert(0.3f, 0.6f);
    EXPECT_TRUE(pulse->Enabled());
    EXPECT_FLOAT_EQ(pulse->delay, 0.3f);
    EXPECT_FLOAT_EQ(pulse->duration, 0.6f);
}

TEST_F(AlertMachine, AlertShownDirectlyWithoutAnchorRunsAtSpeedOne)
{
    auto prototype = Resources::LoadTemplate("UI/UIAlert/UIAlertBasic");
    auto copy = SceneObject::Instantiate(*prototype, root.get());
    UIAlert* alert = copy->GetComponent<UIAlert>();
    alert->animationSpeedMax = 20.0f;
    // A value other than 1 is set beforehand, so that the 1 found after ShowAlert() must have been
    // written by it.
    alert->animationSpeed = 7.0f;
    alert->ShowAlert();
    EXPECT_EQ(alert->alertState, S::Entering);
    EXPECT_FLOAT_EQ(alert->animationSpeed, 1.0f);
    Ref<UIAlert> ref(alert);
    Frame(40);
    EXPECT_FALSE(ref) << "a Flash alert without anchor still runs to its end";
}

TEST_F(AlertMachine, CloseButtonSendsTheCurrentAlertOnAndFadesOut)
{
    auto button = SceneObject::Create("Close", root.get());
    auto* widget = button->AddComponent<UI::Widget>().get();
    auto* report = button->AddComponent<UI::PointerEvents>().get();
    button->SetActive(false);
    // The anchor is switched off while the button is assigned and then on again, because it picks
    // up the button's PointerEvents when it becomes active. The assertion on inputReport guards
    // this step, as the press below would otherwise reach nobody.
    anchor->Object().SetActive(false);
    anchor->closeButtonUIWidget = Ref<UI::Widget>(widget);
    anchor->closeButtonFadeInDuration = 0.0f;
    anchor->Object().SetActive(true);
    ASSERT_EQ(anchor->inputReport.Get(), report);

    UIAlert* alert = Basic(UIAlertBehaviour::Hold);
    Frame(10);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(anchor->closeButtonIsVisible);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.5f);
    ASSERT_EQ(alert->alertState, S::Holding);
    // Raises the event on the button itself, so the press travels through the anchor's own
    // subscription rather than a direct call to OnPressCloseAlert.
    report->onPress.Raise(true);
    EXPECT_EQ(alert->alertState, S::Exiting);
    Frame(20);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
}

TEST_F(AlertMachine, DimmerShowsWhileAlertsRunAndFadesAfterTheLast)
{
    auto dimmer = SceneObject::Create("Dimmer", root.get());
    auto* widget = dimmer->AddComponent<UI::Widget>().get();
    widget->SetAlpha(0.0f);
    dimmer->SetActive(false);
    anchor->blackoutUIWidget = Ref<UI::Widget>(widget);
    anchor->blackoutFadeDuration = 0.1f;
    Ref<UIAlert> alert(Basic(UIAlertBehaviour::Flash));
    Frame(4);
    EXPECT_TRUE(anchor->blackoutIsVisible);
    EXPECT_TRUE(dimmer->ActiveSelf());
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
    // Runs until the alert has gone, with a limit of 60 frames. The dimmer's fade-out is checked
    // only after that, with a few more frames for the 0.1 second fade.
    for (int f = 0; f < 60 && alert; ++f) Frame();
    ASSERT_FALSE(alert);
    Frame(5);
    EXPECT_FALSE(anchor->blackoutIsVisible);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
}

TEST_F(AlertMachine, DismissOnPressSendsOnButNeverBack)
{
    // A UI camera whose world units are the pixels of an 800 x 600 screen.
    Application::Reset();
    Application::SetScreenSize(800, 600);
    Input::Reset();
    auto cameraObject = SceneObject::Create("UICamera");
    auto* camera = cameraObject->AddComponent<Camera>().get();
    camera->orthographic = true;
    // The orthographic size is half the visible height: 300 gives 600 units from top to bottom
    // and, at 800 x 600, 800 units across. With the camera centred on (400, 300), a world position
    // equals its pixel, so an anchor placed there lies under the touch.
    camera->orthographicSize = 300.0f;
    camera->nearClipPlane = 0.3f;
    cameraObject->GetTransform().SetPosition(Vec3(400.0f, 300.0f, -10.0f));
    cameraObject->AddComponent<UI::EventCamera>();
    anchor->GetTransform().SetPosition(Vec3(400.0f, 300.0f, 0.0f));

    // Hangs a pressable child on the alert and taps it. Press and release each need a frame of
    // their own to be delivered, and the child is destroyed at once so that the next call does not
    // find two colliders on the same spot.
    auto pressOn = [&](UIAlert* alert, UIAlertState target) {
        auto part = SceneObject::Create("Dismiss", &alert->Object());
        part->AddComponent<UI::BoxCollider2D>()->size = Vec2(100.0f, 40.0f);
        auto* dismiss = part->AddComponent<UIAlertDismissOnPress>().get();
        EXPECT_EQ(dismiss->uIAlert.Get(), alert) << "found among the parents";
        dismiss->uIAlertState = target;
        Input::BeginTouch(0, Vec2(400.0f, 300.0f));
        Frame();
        Input::EndTouch(0);
        Frame();
        SceneObject::DestroyImmediate(part.get());
    };

    UIAlert* first = Basic(UIAlertBehaviour::Hold);
    Frame(10);
    ASSERT_EQ(first->alertState, S::Holding);
    pressOn(first, S::Presenting);
    EXPECT_EQ(first->alertState, S::Holding) << "never moved backwards";
    pressOn(first, S::Exiting);
    EXPECT_EQ(first->alertState, S::Exiting);
    // Input and the event camera keep their state outside the fixture, so it has to be cleared
    // here or it would carry over into later tests.
    Input::Reset();
    UI::EventCamera::ResetState();
}

TEST_F(AlertMachine, DismissWithoutAlertWarnsAndDisablesItself)
{
    auto loose = SceneObject::Create("LooseDismiss", root.get());
    // Must exist before the component is added, because the warning is logged during AddComponent.
    LogCapture log;
    auto* dismiss = loose->AddComponent<UIAlertDismissOnPress>().get();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LooseDismiss"));
    EXPECT_FALSE(dismiss->Enabled());
}

TEST_F(AlertMachine, ClearingAnAnchorDestroysItsAlertsWithoutRunningThem)
{
    Ref<UIAlert> shown(Basic(UIAlertBehaviour::Hold));
    Ref<UIAlert> queued(Basic(UIAlertBehaviour::Hold));
    Frame(3);
    manager->ClearAnchor("Alerts");
    EXPECT_TRUE(anchor->alerts.empty());
    // Clearing switches the alert off at once but destroys it only with the next frame, so the Ref
    // can still be followed here.
    EXPECT_FALSE(shown->Object().ActiveSelf());
    Frame();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(queued);
    EXPECT_EQ(anchor->GetTransform().ChildCount(), 0);
}

TEST_F(AlertMachine, PlainAnchorRefusesInsertsAndLayouts)
{
    LogCapture log;
    // The extra 2 is a position and selects the inserting overload. The caller still gets a valid
    // alert when the anchor refuses it, but the alert is in no list, so no frame ever takes it out
    // of Waiting.
    UIAlert* alert = manager->Alert("Alerts", UIAlertBehaviour::Flash, 5.0f, 2, false);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UIAlertAnchor does not support the insert method!"));
    EXPECT_TRUE(anchor->alerts.empty());
    Frame(20);
    EXPECT_EQ(alert->alertState, S::Waiting) << "an alert the anchor refused is never shown";
    anchor->PositionAlerts();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UIAlertAnchor does not need its alert positions updated!"));
}

} // namespace
