/*
 * Covers the in-race panels: driving info, race clock, intro, pause menu, touch controls, steering
 * wheel and tilt indicator. The fixtures build bare widgets and link them by hand into a manager's
 * fields. A test then sets the game mode in the scene's one GameplayData object, or a callback in
 * HudLinks, calls the manager's set-up method or runs frames, and reads back active flags, texts
 * and alphas. Mode changes are followed by another set-up call, since that is where the panels are
 * chosen. Most tables walk one manager through several states in a row, so what the previous row
 * left behind matters.
 */
#include "../CarTestScene.h"

#include <cstdio>
#include <string>

#include "car/hud/HudLinks.h"
#include "car/hud/UICarControlManager.h"
#include "car/hud/UIDrivingInfoPanelManager.h"
#include "car/hud/UIGyroIndicator.h"
#include "car/hud/UIInGamePauseManager.h"
#include "car/hud/UIIntro.h"
#include "car/hud/UIPerformanceTargetIntro.h"
#include "car/hud/UISteerSprite.h"
#include "car/hud/UITimer.h"
#include "catalogue/LevelFactory.h"
#include "core/gameplay/GameplayData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"

namespace {

using Platform::Ref;
using Platform::SceneObject;
namespace UI = Platform::UI;

class PanelScene : public CarTestScene {
protected:
    // Made in the base constructor, so the gameplay data exists before a derived fixture or a test
    // builds a panel that looks for it.
    PanelScene() { data = SceneObject::Create("GameplayData")->AddComponent<GameplayData>().get(); }
    // Many callbacks refer to locals of the test body, which no longer exist here. They go before
    // the base class takes the scene down.
    ~PanelScene() override { HudLinks::Reset(); }

    template <class T>
    Ref<T> Make(const std::string& name, SceneObject* parent = nullptr)
    {
        return Ref<T>(SceneObject::Create(name, parent)->AddComponent<T>().get());
    }
    // Reads the widget's own switch, whatever the state of its parents.
    static bool Active(const Ref<UI::Widget>& widget) { return widget.Get()->Object().ActiveSelf(); }

    GameplayData* data = nullptr;
};

TEST_F(PanelScene, TheDrivingInfoShowsAndHidesByGameModeAndPlacesTheMoveAlerts)
{
    UIDrivingInfoPanelManager* manager = SceneObject::Create("DrivingInfo")->AddComponent<UIDrivingInfoPanelManager>().get();
    // Widget() returns a reference to the field for that DrivingInfo value, so assigning to it
    // links the widget under its named member too, such as timer or score.
    for (int i = 0; i < UIDrivingInfoPanelManager::kCount; ++i)
        manager->Widget(static_cast<DrivingInfo>(i)) = Make<UI::Widget>("Info" + std::to_string(i), &manager->Object());
    manager->rewards.Get()->topAnchor.absolute = 17;
    // timer, reputation, score, challenge instructions, camera button; 1 shown, 0 hidden, 2 left
    struct Case {
        GameMode mode;
        int timer, reputation, score, instructions, cameraButton, offset;
    } cases[] = {
        {GameMode::TESTDRIVE, 0, 0, 0, 2, 2, 0},     {GameMode::FREESTYLE, 1, 1, 1, 2, 2, -64},
        {GameMode::CHALLENGE, 1, 1, 1, 1, 2, -64},   {GameMode::TOURNAMENT, 1, 1, 1, 2, 2, -64},
        {GameMode::TUTORIAL, 0, 1, 1, 2, 0, -64},    {GameMode::REPLAY, 1, 0, 1, 2, 2, -64},
        {GameMode::MULTIPLAYER, 0, 0, 1, 2, 1, -64}, {GameMode::DEMONSTRATIONDRIVE, 2, 2, 2, 2, 2, 17},
    };
    for (const Case& c : cases) {
        // Start from a mix, so "left alone" shows as the mix kept.
        for (int i = 0; i < UIDrivingInfoPanelManager::kCount; ++i) manager->Widget(static_cast<DrivingInfo>(i)).Get()->Object().SetActive(i % 2 == 0);
        // Put back for each row, because the row before usually leaves -64 and would hide an
        // offset that was not touched. The 17 expected for DEMONSTRATIONDRIVE means just that:
        // left alone.
        manager->rewards.Get()->topAnchor.absolute = 17;
        data->gameMode = c.mode;
        manager->Initilize();
        // For a 2 the widget must still be in the state of the starting mix, passed as before.
        // That flag follows from the widget's place in DrivingInfo: even positions start shown,
        // odd ones hidden. Reordering the enum therefore means changing the flags in the calls
        // below.
        const auto expect = [&](const Ref<UI::Widget>& widget, int shown, bool before, const char* what) {
            EXPECT_EQ(Active(widget), shown == 2 ? before : shown == 1) << ToString(c.mode) << " " << what;
        };
        expect(manager->timer, c.timer, false, "timer");
        expect(manager->reputation, c.reputation, true, "reputation");
        expect(manager->score, c.score, false, "score");
        expect(manager->challengeInstructions, c.instructions, true, "instructions");
        expect(manager->drivingCameraButton, c.cameraButton, false, "camera button");
        EXPECT_EQ(manager->rewards.Get()->topAnchor.absolute, c.offset) << ToString(c.mode);
    }
}

TEST_F(PanelScene, AFadeOfNoDurationSetsTheAlphaAtOnceAndOtherwiseTweens)
{
    UIDrivingInfoPanelManager* manager = SceneObject::Create("DrivingInfo")->AddComponent<UIDrivingInfoPanelManager>().get();
    for (int i = 0; i < UIDrivingInfoPanelManager::kCount; ++i)
        manager->Widget(static_cast<DrivingInfo>(i)) = Make<UI::Widget>("Info" + std::to_string(i));
    // The second number is the duration and the last the target alpha. With a duration of 0 the
    // value is there without a frame being run.
    manager->SetDrivingInfoVisibility(0.0f, 0.0f, 0.25f);
    for (int i = 0; i < UIDrivingInfoPanelManager::kCount; ++i)
        EXPECT_FLOAT_EQ(manager->Widget(static_cast<DrivingInfo>(i)).Get()->Alpha(), 0.25f);
    // This overload fades a single widget. With a duration of 0.5 s the alpha read straight after
    // the call is still the old 0.25.
    manager->SetDrivingInfoVisibility(DrivingInfo::Score, 0.0f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(manager->score.Get()->Alpha(), 0.25f) << "a tween, not a jump";
    // 30 frames of 0.02 s make 0.6 s, just past the fade. The timer, which was not named in the
    // call, keeps its 0.25.
    Frame(30);
    EXPECT_FLOAT_EQ(manager->score.Get()->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(manager->timer.Get()->Alpha(), 0.25f);
}

TEST_F(PanelScene, TheRaceClockShowsMinutesSecondsAndHundredthsAndSkipsUnchangedTimes)
{
    // 75.456 s is 1 minute and 15.456 s, and the hundredths are rounded: 15.46.
    float timerTime = 75.456f;
    // Both links are set, and the label added, before the timer component, because the timer looks
    // for them as it starts and switches itself off if they are missing.
    HudLinks::raceTimerExists = [] { return true; };
    HudLinks::raceTimerTime = [&timerTime] { return timerTime; };
    auto object = SceneObject::Create("Clock");
    UI::Label* label = object->AddComponent<UI::Label>().get();
    UITimer* timer = object->AddComponent<UITimer>().get();
    ASSERT_TRUE(timer->enable);
    Frame(10);
    EXPECT_EQ(label->Text(), "01:15.46");
    // The text would look the same after a needless redraw, so the label's change counter is
    // compared instead.
    const int changes = label->ChangeCount();
    Frame(20);
    EXPECT_EQ(label->ChangeCount(), changes) << "an unchanged time is not redrawn";
    timerTime = 3.0f;
    Frame(10);
    EXPECT_EQ(label->Text(), "00:03.00");
    // An unchanged time does not restart the interval: a change after a quiet spell shows at once.
    timer->updateInterval = 0.5f;
    // Starts an interval of 0.5 s at a known moment, so the frames below can be counted against
    // it.
    timer->lastUpdateTime = static_cast<float>(Platform::Time::Time());
    Frame(28); // 0.56 s, past one interval
    // The interval ran out at 0.5 s with the time still at 3.0. Had that check started a new
    // interval, the next one would be due at about 1.0 s and the 4.0 would not show by 0.6 s.
    timerTime = 4.0f;
    Frame(2);
    EXPECT_EQ(label->Text(), "00:04.00");
}

TEST_F(PanelScene, AClockWithoutLabelOrRaceTimerSwitchesItselfOff)
{
    // Set up before the component is added, because the messages are logged while it starts.
    Platform::LogCapture log;
    UITimer* noTimer = SceneObject::Create("Clock")->AddComponent<UITimer>().get();
    EXPECT_FALSE(noTimer->Enabled());
    // The message carries the name of the scene object, so the text depends on the name given
    // above.
    EXPECT_TRUE(log.Contains("No UILabel selected in Clock."));
    EXPECT_TRUE(log.Contains("No time manager found."));
}

// The intro's target rows, each with its four labels.
class IntroScene : public PanelScene {
protected:
    IntroScene()
    {
        auto object = SceneObject::Create("Intro");
        intro = object->AddComponent<UIIntro>().get();
        // The loop runs over pointers to the intro's own fields, so the assignment links the
        // panels into it. They start switched off, which makes an active panel proof that
        // Initilize() chose it.
        for (auto* panel : {&intro->TutorialUIPanel, &intro->TestDriveUIPanel, &intro->FreestylseUIPanel, &intro->ChallengeUIPanel,
                            &intro->TournamentQualififerPanel, &intro->TournamentBracketPanel}) {
            *panel = Make<UI::Panel>("Panel", object.get());
            panel->Get()->Object().SetActive(false);
        }
        // Three rows for either mode, matching the three targets the tests put into the gameplay
        // data.
        for (auto* rows : {&intro->FreestyleUITargets, &intro->ChallengeUITargets})
            for (int i = 0; i < 3; ++i) {
                Ref<UIPerformanceTargetIntro> row = Make<UIPerformanceTargetIntro>("Row", object.get());
                SceneObject& o = row.Get()->Object();
                row.Get()->TargetUISprite = Make<UI::Sprite>("Sprite", &o);
                row.Get()->targetUILabel = Make<UI::Label>("Target", &o);
                row.Get()->moneyUILabel = Make<UI::Label>("Money", &o);
                row.Get()->reputationUILabel = Make<UI::Label>("Rep", &o);
                row.Get()->opponentUILabel = Make<UI::Label>("Opponent", &o);
                rows->push_back(row);
            }
        intro->ChallengeHeadingLabel = Make<UI::Label>("Heading", object.get());
    }
    static std::string Text(const Ref<UI::Label>& label) { return label.Get()->Text(); }
    static bool On(const Ref<UI::Panel>& panel) { return panel.Get()->Object().ActiveSelf(); }

    UIIntro* intro = nullptr;
};

TEST_F(IntroScene, FreestyleRowsAddUpTheirRewardsAndChallengeRowsShowTheirOwn)
{
    data->gameMode = GameMode::FREESTYLE;
    for (int i = 0; i < 3; ++i) {
        PerformanceTargetScore target;
        target.Target = 1500.0f * static_cast<float>(i + 1);
        target.MoneyReward = 100.0f * static_cast<float>(i + 1);
        target.ReputationReward = 10.0f * static_cast<float>(i + 1);
        target.targetName = "Opponent " + std::to_string(i);
        target.targetSpriteName = "Face" + std::to_string(i);
        data->ScorePerformanceTargets.push_back(target);
    }
    intro->Initilize();
    EXPECT_TRUE(On(intro->FreestylseUIPanel));
    EXPECT_FALSE(On(intro->ChallengeUIPanel));
    // Freestyle rewards are running totals: 100, 100 + 200 = 300, 300 + 300 = 600. The reputation
    // adds up in the same way, 10 + 20 + 30 = 60 in the last row.
    const char* money[] = {"100", "300", "600"};
    for (int i = 0; i < 3; ++i) {
        UIPerformanceTargetIntro& row = *intro->FreestyleUITargets[static_cast<std::size_t>(i)].Get();
        // Text() returns the raw string, so the bracketed codes around the currency sign are part
        // of what is compared.
        EXPECT_EQ(Text(row.moneyUILabel), std::string("[808080]¢[-]") + money[i]);
        EXPECT_EQ(Text(row.opponentUILabel), "Opponent " + std::to_string(i));
        EXPECT_EQ(row.TargetUISprite.Get()->SpriteName(), "Face" + std::to_string(i));
    }
    EXPECT_EQ(Text(intro->FreestyleUITargets[0].Get()->targetUILabel), "1500");
    EXPECT_EQ(Text(intro->FreestyleUITargets[2].Get()->reputationUILabel), "[808080]RP[-]60");

    // The same intro is used again without a reset, so the freestyle panel from the first half is
    // still on when the challenge panel joins it.
    data->gameMode = GameMode::CHALLENGE;
    for (int i = 0; i < 3; ++i) {
        PerformanceTargetTime target;
        target.Target = 65.5f;
        // The same rewards as in freestyle, but here a row shows its own figure without the
        // earlier ones: 100, 200, 300.
        target.MoneyReward = 100.0f * static_cast<float>(i + 1);
        data->TimePerformanceTargets.push_back(target);
    }
    // The heading numbers the level set to load, from the level list (the shipped content's, or
    // one of the test's own where none is loaded).
    LevelFactory levels;
    // True if the test's own list was taken as the level list. It has to be kept, because just in
    // that case the list must be taken out again below.
    const bool ownList = LevelFactory::Register(&levels);
    LevelMetaData* level = nullptr;
    // There is no break, so the last level with a number above 0 is used.
    for (LevelMetaData* known : LevelFactory::GetAllLevels())
        if (known->Icon && known->Icon->LevelDisplayNumber > 0) level = known;
    if (!level) {
        levels.Levels.emplace_back().Name = "Yard_Challenge_05";
        // Points into the Levels container, so nothing may be added to it while level is in use.
        level = &levels.Levels.back();
        level->Icon.emplace().LevelDisplayNumber = 5;
    }
    char number[8];
    // Three digits with leading zeros: level 5 becomes "005".
    std::snprintf(number, sizeof number, "%03d", level->Icon->LevelDisplayNumber);
    LevelFactory::s_strLevelToLoad = level->Name;
    intro->Initilize();
    // The list is a local, so it is unregistered before it goes out of scope. The heading has been
    // written by then and no longer needs it.
    if (ownList) LevelFactory::Unregister(&levels);
    EXPECT_TRUE(On(intro->FreestylseUIPanel)) << "panels are only switched on";
    EXPECT_TRUE(On(intro->ChallengeUIPanel));
    const char* own[] = {"100", "200", "300"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Text(intro->ChallengeUITargets[static_cast<std::size_t>(i)].Get()->moneyUILabel), std::string("[808080]¢[-]") + own[i]);
    EXPECT_EQ(Text(intro->ChallengeUITargets[0].Get()->targetUILabel), "01:05.50");
    // Just the end of the heading is compared, so the wording in front of the number may differ.
    EXPECT_TRUE(Text(intro->ChallengeHeadingLabel).ends_with("  " + std::string(number) + " / 024")) << Text(intro->ChallengeHeadingLabel);
}

TEST_F(IntroScene, ARowWithNoMoneyShowsTheTargetsOwnRewardAndSomeModesShowNoPanel)
{
    PerformanceTargetScore target;
    target.MoneyReward = 250.0f;
    target.ReputationReward = 1234.0f;
    UIPerformanceTargetIntro& row = *intro->FreestyleUITargets[0].Get();
    // Totals of 0 make the row fall back on the rewards in the target itself. Reputation is
    // written with a thousands separator, so 1234 reads "1,234".
    row.Setup(target, 0.0f, 0.0f);
    EXPECT_EQ(Text(row.moneyUILabel), "[808080]¢[-]250");
    EXPECT_EQ(Text(row.reputationUILabel), "[808080]RP[-]1,234");

    for (GameMode mode : {GameMode::DEMONSTRATIONDRIVE, GameMode::MULTIPLAYER}) {
        data->gameMode = mode;
        intro->Initilize();
        for (auto* panel : {&intro->TutorialUIPanel, &intro->TestDriveUIPanel, &intro->FreestylseUIPanel, &intro->ChallengeUIPanel})
            EXPECT_FALSE(On(*panel)) << ToString(mode);
    }
    // The mode is still MULTIPLAYER from the loop, which by itself opened none of the panels
    // checked there. The tournament link is what brings up the qualifier panel, and the flags
    // true, false select it over the bracket.
    HudLinks::tournament = [] { return std::optional<HudLinks::Tournament>(HudLinks::Tournament{true, false}); };
    intro->Initilize();
    EXPECT_TRUE(On(intro->TournamentQualififerPanel));
    EXPECT_FALSE(On(intro->TournamentBracketPanel));
}

TEST_F(PanelScene, PauseOffersTheModesButtonAndNoneOnceTheCarHasBlown)
{
    UIInGamePauseManager* pause = SceneObject::Create("Pause")->AddComponent<UIInGamePauseManager>().get();
    // Holds pointers to the manager's fields, so filling the array's targets links the buttons
    // into the manager.
    std::array<Ref<SceneObject>*, 5> buttons{&pause->RestartTestDrive, &pause->RetryChallenge, &pause->NextFreestyle, &pause->TournamentRetry,
                                             &pause->TournamentOpen};
    for (Ref<SceneObject>* button : buttons) *button = Ref<SceneObject>(SceneObject::Create("Button", &pause->Object()).get());
    CarCondition car;
    bool tournament = false, tournamentReplay = false;
    // The three links read locals by reference, so the rows and the checks below need only change
    // those variables.
    HudLinks::localCarCondition = [&car] { return std::optional<CarCondition>(car); };
    HudLinks::tournament = [&tournament] { return tournament ? std::optional<HudLinks::Tournament>(HudLinks::Tournament{}) : std::nullopt; };
    HudLinks::isTournamentReplay = [&tournamentReplay] { return tournamentReplay; };
    // Sets the menu up afresh and returns the one visible button, or null if there is none. A
    // second visible button fails the check inside the loop.
    const auto shown = [&]() -> SceneObject* {
        pause->Initialize();
        SceneObject* on = nullptr;
        for (Ref<SceneObject>* button : buttons)
            if (button->Get()->ActiveSelf()) {
                EXPECT_EQ(on, nullptr) << "at most one button";
                on = button->Get();
            }
        return on;
    };
    // A replay offers TournamentOpen in two cases: when it was started from a tournament, or when
    // a tournament is running. With neither it has no button.
    struct Case {
        GameMode mode;
        bool tournament, replayFromTournament;
        Ref<SceneObject>* button;
    } cases[] = {
        {GameMode::TESTDRIVE, false, false, &pause->RestartTestDrive}, {GameMode::FREESTYLE, false, false, &pause->NextFreestyle},
        {GameMode::CHALLENGE, false, false, &pause->RetryChallenge},   {GameMode::REPLAY, false, true, &pause->TournamentOpen},
        {GameMode::REPLAY, false, false, nullptr},                     {GameMode::TOURNAMENT, true, false, &pause->TournamentRetry},
        {GameMode::REPLAY, true, false, &pause->TournamentOpen},       {GameMode::TUTORIAL, false, false, nullptr},
    };
    for (const Case& c : cases) {
        data->gameMode = c.mode;
        tournament = c.tournament;
        tournamentReplay = c.replayFromTournament;
        EXPECT_EQ(shown(), c.button ? c.button->Get() : nullptr) << ToString(c.mode) << " tournament " << c.tournament;
    }
    // With a sound car this pair gave TournamentRetry in the table, so the null results below come
    // from the car's condition.
    data->gameMode = GameMode::TOURNAMENT;
    tournament = true;
    car.engineBlown = true;
    EXPECT_EQ(shown(), nullptr) << "a blown engine offers no tournament button";
    // Clears the blown engine, so that the tyres are tested on their own.
    car = {};
    car.tyresBlown = true;
    EXPECT_EQ(shown(), nullptr);
    // Empties the link itself, which is a different case from a link that returns no condition.
    HudLinks::localCarCondition = nullptr;
    EXPECT_EQ(shown(), nullptr) << "no car monitor, no button";
}

// Touch controls of every kind on one race screen, and the local player's car.
class ControlsScene : public PanelScene {
protected:
    ControlsScene()
    {
        SpawnContentCar();
        // Done before the manager is created, so there is a local car for the chosen control
        // methods to reach. The tests read them back from that car's control.
        PlayerManager::SetLocalPlayer(*car);
        auto object = SceneObject::Create("Controls");
        manager = object->AddComponent<UICarControlManager>().get();
        for (int i = 0; i < UICarControlManager::kCount; ++i)
            manager->Widget(static_cast<ControlInput>(i)) = Ref<SceneObject>(&Make<UI::Widget>("Control" + std::to_string(i), object.get()).Get()->Object());
    }
    // Takes the active flags in ControlInput order as one array, so a whole layout is compared in
    // a single step.
    std::array<bool, UICarControlManager::kCount> Shown()
    {
        std::array<bool, UICarControlManager::kCount> shown{};
        for (int i = 0; i < UICarControlManager::kCount; ++i) shown[static_cast<std::size_t>(i)] = manager->Widget(static_cast<ControlInput>(i)).Get()->ActiveSelf();
        return shown;
    }
    UICarControlManager* manager = nullptr;
};

TEST_F(ControlsScene, EachMethodPairShowsItsControlsAndTiltSteeringTiltsTheCamera)
{
    // Stays empty until the link is called, which separates "switched off" from "not touched".
    std::optional<bool> tilt;
    HudLinks::enableCameraTilt = [&tilt](bool on) { tilt = on; };
    using S = SteerControlMethod;
    using A = AccelControlMethod;
    // In ControlInput order: digital low/high, analogue low/high, brakes L/R, handbrakes L/R,
    // analogue steering, digital steering, tilt indicator.
    struct Case {
        S steer;
        A accel;
        std::array<bool, UICarControlManager::kCount> shown;
    } cases[] = {
        {S::Analogue, A::Digital, {0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0}}, {S::Analogue, A::Analogue, {0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        {S::Digital, A::Digital, {0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0}},  {S::Digital, A::Analogue, {0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0}},
        {S::Gyro, A::Digital, {1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1}},     {S::Gyro, A::Analogue, {0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        manager->SetControlState(c.steer, c.accel);
        EXPECT_EQ(Shown(), c.shown) << static_cast<int>(c.steer) << "/" << static_cast<int>(c.accel);
        // An empty optional equals neither true nor false, so this also fails if the link was not
        // called.
        EXPECT_EQ(tilt, c.steer == S::Gyro);
        EXPECT_EQ(control->steerControlMethod, c.steer);
        EXPECT_EQ(control->accelControlMethod, c.accel);
    }
    // The last row left gyro steering with analogue acceleration on screen, and that is the layout
    // that has to survive.
    const auto before = Shown();
    tilt.reset();
    manager->SetControlState(S::ThreeDTouch, A::Analogue);
    EXPECT_EQ(Shown(), before) << "3D touch changes no widget";
    EXPECT_FALSE(tilt.has_value()) << "nor the camera tilt";
    EXPECT_EQ(control->steerControlMethod, S::ThreeDTouch) << "but the methods still reach the car";
    EXPECT_EQ(manager->currentSteerControlMethod, S::ThreeDTouch);
}

TEST_F(ControlsScene, NoReverseMarkersShowOnlyWhileACarThatMayNotReverseWaits)
{
    auto marker = SceneObject::Create("NoReverse");
    manager->noReverseSprites.push_back(Ref<SceneObject>(marker.get()));
    marker->SetActive(false);
    // Checked first with reversing allowed, so the marker turning on afterwards is down to
    // canReverse alone.
    control->canReverse = true;
    Frame();
    EXPECT_FALSE(marker->ActiveSelf()) << "a car that may reverse never shows them";
    control->canReverse = false;
    Frame();
    // The first check ties the marker to the car's own idea of standing still. The second rules
    // out a pass in which both are false.
    EXPECT_EQ(marker->ActiveSelf(), control->IsStationary());
    EXPECT_TRUE(marker->ActiveSelf()) << "stopped with no throttle in a forward gear";
}

TEST_F(PanelScene, TheSteeringWheelEasesTowardTheSlidersAngleAndBackToStraight)
{
    auto object = SceneObject::Create("SteerSlider");
    UISteerSprite* steer = object->AddComponent<UISteerSprite>().get();
    steer->uISlider = Ref<UI::Slider>(object->AddComponent<UI::Slider>().get());
    steer->uISprite = Make<UI::Widget>("Wheel");
    steer->uISlider.Get()->SetValue(0.75f);
    steer->OnPress(true);
    Frame(60);
    // A slider value of 0.75 stands for -45 degrees. The wheel eases toward it, so it gets 60
    // frames and a tolerance.
    EXPECT_NEAR(steer->rotation.z, -45.0f, 0.01f);
    // The test does not move the slider back, so it is letting go that brings the wheel to 0.
    steer->OnPress(false);
    Frame(200);
    EXPECT_NEAR(steer->rotation.z, 0.0f, 1e-3f) << "eases back once let go";
}

TEST_F(ControlsScene, TheTiltIndicatorFollowsTheRawSteering)
{
    auto object = SceneObject::Create("Tilt");
    UIGyroIndicator* indicator = object->AddComponent<UIGyroIndicator>().get();
    indicator->uISlider = Ref<UI::Slider>(object->AddComponent<UI::Slider>().get());
    indicator->uISlider.Get()->foreground = Make<UI::Widget>("Bar", object.get());
    control->SetEnabled(false); // the raw steering stays as set here
    // The sign is turned round between the two: steering runs from -1 at full left, which the
    // slider shows as its upper end, 1.
    control->steerRaw = -1.0f;
    // The slider approaches the value over several frames, hence the long run and the tolerance of
    // 0.01.
    Frame(100);
    EXPECT_NEAR(indicator->uISlider.Get()->Value(), 1.0f, 0.01f) << "full left shows 1";
}

} // namespace
