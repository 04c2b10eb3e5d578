/*
 * Exercises the click components that change the level, the state or both: each sits on a button,
 * is tapped with simulated touches and is judged by the current state and by what it passed to
 * StateChangeLinks. The tests fill those links with lambdas that record calls, so level loads,
 * fades and the back button are played by the test itself. Several buttons are expected to act
 * once and then stay quiet until they are enabled again, which is why objects are switched off and
 * on between steps.
 */
#include "StateChangeScene.h"

#include "core/statechange/UIStateChangeButtons.h"
#include "core/states/LoadlevelBase.h"
#include "platform/math/Random.h"

using namespace Platform;
using namespace StateChangeTest;

namespace {

class StateChangeButtons : public StateChangeScene {
protected:
    StateChangeButtons()
    {
        // The target level is static and outlives a test, so it is cleared at both ends. The link
        // can be set here because the base constructor, which resets the links, has already run.
        DynamicLoadLevelState::s_strTargetLevel->clear();
        StateChangeLinks::setLevelToLoad = [this](const std::string& level) { levelToLoad = level; };
    }
    ~StateChangeButtons() override { DynamicLoadLevelState::s_strTargetLevel->clear(); }

    std::string levelToLoad;
};

TEST_F(StateChangeButtons, LevelAndStateButtonNamesTheLevelThenChanges)
{
    SceneObject* object = Button("Race");
    auto* button = object->AddComponent<UIChangeLevelAndStateOnClick>().get();
    // Two names travel two ways: this one goes to the setLevelToLoad link, while the scene name in
    // _scnTargetLevel ends up in s_strTargetLevel.
    button->_strGamePLayLevelToLoad = "Docks_Freestyle_02";
    button->_scnTargetLevel.SceneName = "DocksArena";
    button->_stlTargetState.StateName = "SCShop";
    object->SetActive(true);
    StateChangeLinks::setLevelToLoad = [this](const std::string& level) {
        levelToLoad = level;
        EXPECT_EQ(Current(), "SCMain") << "the level is named before the change";
    };
    DoubleTap(*object);
    EXPECT_EQ(levelToLoad, "Docks_Freestyle_02");
    EXPECT_EQ(DynamicLoadLevelState::s_strTargetLevel, "DocksArena");
    EXPECT_EQ(Current(), "SCShop");

    // A double tap loads once; the button acts again once enabled again.
    States::ChangeState("SCMain");
    // Keeps the next tap apart from the double tap, so it is ignored because the button is used up
    // and not because it looks like a second click.
    Pause();
    Tap(*object);
    EXPECT_EQ(Current(), "SCMain");
    object->SetActive(false);
    object->SetActive(true);
    Tap(*object);
    EXPECT_EQ(Current(), "SCShop");
}

TEST_F(StateChangeButtons, LevelAndStateButtonWaitsItsDelayInGameTime)
{
    SceneObject* object = Button("Race");
    auto* button = object->AddComponent<UIChangeLevelAndStateOnClickRandomLevel>().get();
    button->_fDelay = 0.5f;
    // Both choices are the same, so the random pick cannot affect the result.
    button->_scnTargetLevel1.SceneName = "Harbour";
    button->_scnTargetLevel2.SceneName = "Harbour";
    button->_stlTargetState.StateName = "SCPaint";
    object->SetActive(true);
    Tap(*object);
    // The button counts as used from the tap on, while the level and the state wait for the delay.
    EXPECT_TRUE(button->HasActed());
    EXPECT_EQ(DynamicLoadLevelState::s_strTargetLevel, "");
    // This is 0.3 s of the 0.5 s delay; the three frames after the check make it 0.6 s.
    Frame(3);
    EXPECT_EQ(Current(), "SCMain");
    Frame(3);
    EXPECT_EQ(DynamicLoadLevelState::s_strTargetLevel, "Harbour");
    EXPECT_EQ(Current(), "SCPaint");
}

TEST_F(StateChangeButtons, RandomLevelPicksEachSceneHalfTheTime)
{
    auto* button = Button("Random")->AddComponent<UIChangeLevelAndStateOnClickRandomLevel>().get();
    button->_scnTargetLevel1.SceneName = "North";
    button->_scnTargetLevel2.SceneName = "South";
    // A fixed seed makes the draws the same on each run.
    Random::Engine().Seed(7);
    int north = 0;
    // For 4000 fair draws the standard deviation is sqrt(4000 * 0.5 * 0.5), about 31.6. The
    // tolerance of 130 accepts counts from 1870 to 2130.
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
        north += button->GetLevelToLoad() == "North" ? 1 : 0;
    // Within about four standard deviations of one half.
    EXPECT_NEAR(north, draws / 2, 130);
    EXPECT_GT(north, 0);
    EXPECT_LT(north, draws);
}

TEST_F(StateChangeButtons, LevelButtonLoadsThroughTheFactoryOnce)
{
    std::vector<std::string> loads;
    SceneObject* object = Button("Level");
    auto* button = object->AddComponent<UIChangeLevelOnClick>().get();
    button->_strLevelName = "Quarry_Challenge_01";
    button->_bSwitchStates = false;
    object->SetActive(true);

    // Without a level factory nothing happens, and a later press may try again.
    Tap(*object);
    EXPECT_FALSE(button->HasActed());

    bool factory = true;
    // These lambdas refer to locals of the test. The fixture destructor resets the links before
    // the button is destroyed, and no frame runs in between, so they are not called after the
    // locals are gone.
    StateChangeLinks::levelFactoryExists = [&] { return factory; };
    StateChangeLinks::loadLevel = [&](const std::string& level, bool switchStates, GameMode mode) {
        loads.push_back(level + (switchStates ? " switch " : " stay ") + ToString(mode));
    };
    Pause();
    DoubleTap(*object);
    EXPECT_EQ(loads, (std::vector<std::string>{"Quarry_Challenge_01 stay DEFAULT"}));
    // The button is still used up from the double tap, so this press adds no load.
    TapAndSlideOff(*object);
    EXPECT_EQ(loads.size(), 1u);

    object->SetActive(false);
    object->SetActive(true);
    button->fLevelChangeDelay = 0.3f;
    button->_bSwitchStates = true;
    Tap(*object);
    EXPECT_EQ(loads.size(), 1u);
    // Four frames make 0.4 s, past the delay of 0.3 s.
    Frame(4);
    EXPECT_EQ(loads.back(), "Quarry_Challenge_01 switch DEFAULT");
}

TEST_F(StateChangeButtons, StateButtonWaitsRealTimeEvenWhilePaused)
{
    SceneObject* object = Button("Resume");
    auto* button = object->AddComponent<UIChangeStateOnClick>().get();
    button->_strTargetState = "SCShop";
    button->delay = 1.0f;
    object->SetActive(true);
    // At scale 0 game time stands still, so only a wait on real time can end.
    Time::SetTimeScale(0.0f);
    Tap(*object);
    EXPECT_TRUE(button->waiting);
    Pause();
    Tap(*object); // ignored while it waits
    Frame(2);     // 0.7 s of real time since the release
    EXPECT_EQ(Current(), "SCMain");
    // Makes 1.1 s since the first release. Had the second tap restarted the wait, only 0.6 s would
    // have passed and the state would still be SCMain.
    Frame(4);
    EXPECT_EQ(Current(), "SCShop");
    EXPECT_FALSE(button->waiting);
}

TEST_F(StateChangeButtons, StateButtonThroughAFadeAndGreyedOut)
{
    std::vector<StateChangeLinks::Action> fades;
    StateChangeLinks::fadeToBlack = [&](StateChangeLinks::Action done, bool restarting) {
        EXPECT_FALSE(restarting);
        // The callback is kept instead of run, which holds the fade open until the test calls it.
        fades.push_back(std::move(done));
    };
    SceneObject* object = Button("Garage");
    auto* button = object->AddComponent<UIChangeStateOnClick>().get();
    button->_strTargetState = "SCPaint";
    button->DoFadeToBlack = true;
    object->SetActive(true);
    Tap(*object);
    Pause();
    Tap(*object); // the fade is still running
    // An assertion and not an expectation, because fades[0] is called below and must exist.
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(Current(), "SCMain");
    fades[0]();
    EXPECT_EQ(Current(), "SCPaint");

    States::ChangeState("SCMain");
    button->DoFadeToBlack = false;
    button->SetEnabled(false);
    // Disabling the component dims the widget to half alpha as well as making it ignore taps.
    EXPECT_FLOAT_EQ(object->GetComponent<UI::Widget>()->Alpha(), 0.5f);
    Pause();
    Tap(*object);
    EXPECT_EQ(Current(), "SCMain");
    button->SetEnabled(true);
    EXPECT_FLOAT_EQ(object->GetComponent<UI::Widget>()->Alpha(), 1.0f);
    DoubleTap(*object);
    EXPECT_EQ(Current(), "SCPaint");
}

TEST_F(StateChangeButtons, ParentButtonReactsOncePerEnabling)
{
    FakeBackStack back;
    // SCPaint is a child of SCShop in the fixture's tree, so going to the parent leads to SCShop.
    States::ChangeState("SCPaint");
    SceneObject* object = Button("Up");
    auto* button = object->AddComponent<UIChangeStateToParentOnClick>().get();
    object->SetActive(true);
    EXPECT_TRUE(back.Has(button));
    Tap(*object);
    EXPECT_EQ(Current(), "SCShop");
    EXPECT_FALSE(back.Has(button));
    Pause();
    // A second reaction would move on from SCShop to its own parent.
    Tap(*object);
    EXPECT_EQ(Current(), "SCShop");

    States::ChangeState("SCPaint");
    object->SetActive(false);
    object->SetActive(true);
    back.Press();
    EXPECT_EQ(Current(), "SCShop");
    EXPECT_FALSE(back.Has(button));
    object->SetActive(false);
    EXPECT_TRUE(back.listeners.empty());
}

TEST_F(StateChangeButtons, PreviousButtonGoesBackAndListensForTheBackButtonWhenAsked)
{
    FakeBackStack back;
    States::ChangeState("SCShop");
    SceneObject* object = Button("Back");
    auto* button = object->AddComponent<UIChangeStateToPreviousOnClick>().get();
    object->SetActive(true);
    EXPECT_FALSE(back.Has(button));
    DoubleTap(*object);
    EXPECT_EQ(Current(), "SCMain");

    button->TriggerableWithAndroidBackButton = true;
    // Switched off and on after the flag is set, so that enabling registers the button.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(back.Has(button));
    States::ChangeState("SCPaint");
    back.Press();
    EXPECT_EQ(Current(), "SCMain");
    EXPECT_FALSE(back.Has(button));

    // A switched-off button unregisters but does not go back.
    States::ChangeState("SCShop");
    button->SetEnabled(false);
    // Calls the click handler directly, which shows that the handler itself respects the disabled
    // component and not just the touch path.
    button->ProcessClick();
    EXPECT_EQ(Current(), "SCShop");
}

TEST_F(StateChangeButtons, ExitRaceSelectOnlyFromRaceSelection)
{
    SceneObject* object = Button("Exit");
    object->AddComponent<UIExitRaceSelectStateOnClick>();
    object->SetActive(true);
    Tap(*object);
    EXPECT_EQ(Current(), "SCMain");
    // Until this link answers true, the button does nothing. Afterwards it goes to the state named
    // MainMenuState, which SCMainMenu provides.
    StateChangeLinks::raceSelectStateExists = [] { return true; };
    Pause();
    Tap(*object);
    EXPECT_EQ(Current(), "MainMenuState");
}

} // namespace
