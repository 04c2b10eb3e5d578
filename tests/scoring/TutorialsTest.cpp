/*
 * Plays the in-race tutorial step by step and the garage tutorial page by page, with prompts,
 * moves and input supplied by the test. A step opens its prompt, and once that is closed the
 * tutorial watches the rewards given to the manager; a passed step waits 3 s before the next
 * prompt. The fixture's helpers follow that order, so a test calls Start or PassUpTo before it
 * makes moves of its own. Players, hooks, stored settings and input are global, which is why the
 * fixtures reset them on both sides of a test.
 */
#include "ScoringTestSupport.h"

#include "catalogue/PlayerManager.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/Input.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/race/InGameTutorials.h"
#include "scoring/race/InGarageTutorial.h"
#include "scoring/race/TutorialPrompt.h"
#include "ui/back/AndroidBackButtonTracker.h"

namespace {

using Platform::Ref;
using Platform::SceneObject;
namespace UI = Platform::UI;
using Step = InGameTutorials::TutorialState;

// Stands in for the game flow's prompt state: the test closes prompts by hand.
class PromptStandIn : public BaseState {
    VEVOZER_STATE(PromptStandIn)
public:
    PromptStandIn() = default;
    PromptStandIn(const PromptStandIn&) = default;
    // Reports the prompt state's name instead of its own, so that opening a prompt enters this
    // state.
    std::string GetStateName() const override { return "TutorialPromptState"; }
    void OnEnter() override
    {
        BaseState::OnEnter();
        ++entered;
        // Taken on entry and kept after the prompt closes, so tests can still ask which panel came
        // last.
        shown = TutorialPrompt::ActiveTutorialPanel().Get();
    }
    int entered = 0;
    UI::Panel* shown = nullptr;
};

// The local player's car with its monitors and reward manager, and a tutorial whose steps
// each have a prompt panel.
class Tutorials : public ScoringScene {
protected:
    Tutorials()
    {
        PlayerManager::Reset();
        // Registered before the player is added: the fixture builds no reward manager itself but
        // reads it from the player below.
        RegisterRewardManagerTemplate();
        prompt = tree.Add<PromptStandIn>("Prompt", &play->Object());
        carObject = SceneObject::Create("Car");
        {
            Platform::LogCapture quiet;
            car = carObject->AddComponent<Ruvex::RUVEXCar>().get();
        }
        monitor = carObject->AddComponent<CarMonitor>().get();
        moves = carObject->AddComponent<CarMoveMonitor>().get();
        player = PlayerManager::AddPlayer(carObject.get());
        PlayerManager::SetLocalPlayer(carObject.get());
        manager = player->Get<RewardManager>(PlayerRole::RewardManager);
        ScoringHooks::crowdExists = [] { return true; };
        // Adds up all the excitement the scoring hands out, so a test compares the total before
        // and after a step.
        ScoringHooks::addCrowdExcitement = [this](float amount) { crowd += amount; };
        auto object = SceneObject::Create("Tutorials");
        tutorials = object->AddComponent<InGameTutorials>().get();
        for (int s = 1; s <= 7; ++s) {
            TutorialData data;
            // Steps are numbered from 1 and the list from 0, so Tutorials[0] belongs to HowToDrive
            // and Tutorials[1] to DoAVevozer.
            data.TargetState = s;
            data.Panel = Ref<UI::Panel>(SceneObject::Create("Prompt" + std::to_string(s))->AddComponent<UI::Panel>().get());
            tutorials->Tutorials.push_back(data);
        }
    }
    ~Tutorials() override { PlayerManager::Reset(); }

    // The prompt closes as the prompt state closes it.
    void ClosePrompt()
    {
        // The state goes back to play first and a frame runs, and only then does the exit event
        // tell the tutorial that the prompt is gone.
        States::BackState();
        Frame();
        TutorialPrompt::OnTutorialExit().Raise();
    }
    // Passes the current step's wait (3 s of game time) and the next prompt.
    void AfterPass()
    {
        EXPECT_TRUE(tutorials->WaitingToShowNextPrompt());
        // 2.9 s and then 0.2 s put the two checks on either side of the 3 s wait, with room for
        // the 1/60 s frames.
        RunFor(2.9f);
        EXPECT_TRUE(tutorials->WaitingToShowNextPrompt()) << "the next prompt waits 3 s";
        EXPECT_FALSE(tutorials->PromptActive());
        RunFor(0.2f);
        EXPECT_FALSE(tutorials->WaitingToShowNextPrompt());
        EXPECT_TRUE(tutorials->PromptActive());
        ClosePrompt();
    }
    // Passes every lesson before `target` on its own move.
    void PassUpTo(Step target)
    {
        Start();
        // Each round makes the move that passes the current step, runs a frame so the tutorial
        // notices it, and lets AfterPass open and close the next prompt. BlowATire has no case, so
        // the helper can reach that step but not go beyond it.
        while (tutorials->ActiveTutorial() < target) {
            switch (tutorials->ActiveTutorial()) {
            case Step::HowToDrive:
                carObject->GetTransform().SetPosition({6, 0, 0});
                carObject->GetTransform().SetRotation(Platform::Quat::Euler({0, 120, 0}));
                break;
            // More than enough: 4 s does not pass this step and 6 s does. The reward may be left
            // running, as the tutorial completes it.
            case Step::DoAVevozer: Ongoing(RewardType::Vevozer)->duration = 6.0f; break;
            case Step::DoAHandbrake: manager->AddReward(Single(RewardType::HandbrakeTurn, 100.0f)); break;
            case Step::DoADonut: manager->AddReward(Single(RewardType::Donut, 100.0f)); break;
            case Step::Do3Tricks:
                for (RewardType type : {RewardType::CloseCall, RewardType::JTurn, RewardType::OneEightyTurn}) manager->AddReward(Single(type, 50.0f));
                break;
            case Step::TriggerAPowerup: Ongoing(RewardType::SlowMo)->SetRewardState(RewardState::Completed); break;
            default: return;
            }
            Frame();
            AfterPass();
        }
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on from the wrong step.
        ASSERT_EQ(tutorials->ActiveTutorial(), target);
    }
    void Start()
    {
        tutorials->EnableTutorials();
        Frame(); // None moves on to the first step and its prompt
        ASSERT_EQ(tutorials->ActiveTutorial(), Step::HowToDrive);
        ClosePrompt();
    }
    std::shared_ptr<RewardOngoing> Ongoing(RewardType type)
    {
        auto reward = std::make_shared<RewardOngoing>(type, ToString(type), manager);
        // Goes through the manager, because that is how the tutorial gets to watch the reward. The
        // caller keeps the pointer to set its duration or end it.
        manager->AddReward(reward);
        return reward;
    }

    std::shared_ptr<SceneObject> carObject;
    Ruvex::RUVEXCar* car = nullptr;
    CarMonitor* monitor = nullptr;
    CarMoveMonitor* moves = nullptr;
    std::shared_ptr<PlayerManager::Player> player;
    RewardManager* manager = nullptr;
    InGameTutorials* tutorials = nullptr;
    PromptStandIn* prompt = nullptr;
    float crowd = 0.0f;
};

TEST_F(Tutorials, DrivingOffPassesOnDistanceAndTurnAndOpensTheNextPrompt)
{
    Start();
    EXPECT_EQ(prompt->entered, 1);
    Frame();
    // The first step takes the pressure off: tyres do not wear and moves do not fill the power-up.
    // The frame before is needed for these values to be applied.
    EXPECT_FLOAT_EQ(monitor->tyreWearRate, 0.0f);
    EXPECT_FLOAT_EQ(monitor->engineHeatDissipationMultiplier, 0.3f);
    EXPECT_FLOAT_EQ(manager->powerUpIncrement, 0.0f);
    carObject->GetTransform().SetPosition({6, 0, 0});
    Frame(10);
    EXPECT_EQ(tutorials->ActiveTutorial(), Step::HowToDrive) << "far enough, but not turned";
    // Both conditions must hold. With the distance already covered, 80 degrees is still too little
    // and 120 is enough.
    carObject->GetTransform().SetRotation(Platform::Quat::Euler({0, 80, 0}));
    Frame(10);
    EXPECT_FALSE(tutorials->WaitingToShowNextPrompt()) << "turned, but not by more than 90 degrees";
    carObject->GetTransform().SetRotation(Platform::Quat::Euler({0, 120, 0}));
    Frame();
    AfterPass();
    EXPECT_EQ(tutorials->ActiveTutorial(), Step::DoAVevozer);
    EXPECT_EQ(prompt->shown, tutorials->Tutorials[1].Panel.Get());
    // The step's choice of watched moves takes effect on the frame after its prompt closes.
    Frame();
    EXPECT_TRUE(moves->monitorVevozers);
    EXPECT_FALSE(moves->monitorDrifts);
}

TEST_F(Tutorials, ALongVevozerPassesWhileStillRunningAndIsBankedThen)
{
    Start();
    tutorials->PromptClosed();
    carObject->GetTransform().SetPosition({6, 0, 0});
    carObject->GetTransform().SetRotation(Platform::Quat::Euler({0, 120, 0}));
    Frame();
    AfterPass();
    ASSERT_EQ(tutorials->ActiveTutorial(), Step::DoAVevozer);
    auto vevozer = Ongoing(RewardType::Vevozer);
    auto second = Ongoing(RewardType::Vevozer);
    // Rewards are watched by type, and a running one keeps its place, so the second cannot reset
    // the progress of the first.
    EXPECT_EQ(tutorials->WatchedRewards().at(RewardType::Vevozer), vevozer) << "a second one while the first runs is ignored";
    vevozer->duration = 4.0f;
    Frame();
    EXPECT_EQ(vevozer->GetRewardState(), RewardState::Ongoing);
    // Nothing here ends the reward; the tutorial does so itself once the duration is long enough.
    vevozer->duration = 6.0f;
    Frame();
    EXPECT_EQ(vevozer->GetRewardState(), RewardState::Completed) << "completed at once, so its alert banks it";
    EXPECT_TRUE(tutorials->WaitingToShowNextPrompt());
    AfterPass();
    EXPECT_EQ(tutorials->ActiveTutorial(), Step::DoAHandbrake);
}

TEST_F(Tutorials, ThreeTricksNeedThreeCompletedMovesAndThenFeedTheCrowdAndThePowerUp)
{
    Start();
    // Straight to the tricks: the earlier steps pass on their own moves.
    carObject->GetTransform().SetPosition({6, 0, 0});
    carObject->GetTransform().SetRotation(Platform::Quat::Euler({0, 120, 0}));
    Frame();
    AfterPass();
    auto vevozer = Ongoing(RewardType::Vevozer);
    vevozer->duration = 6.0f;
    Frame();
    AfterPass();
    manager->AddReward(Single(RewardType::HandbrakeTurn, 100.0f));
    Frame();
    AfterPass();
    manager->AddReward(Single(RewardType::Donut, 100.0f));
    Frame();
    AfterPass();
    ASSERT_EQ(tutorials->ActiveTutorial(), Step::Do3Tricks);
    Frame();
    EXPECT_TRUE(moves->monitorDrifts && moves->monitorCloseCalls);
    EXPECT_FALSE(moves->CollisionResetsPowerUp);
    EXPECT_FLOAT_EQ(manager->powerUpIncrement, 0.25f);

    // With the failed drift there are three rewards but only two completed moves, so the step
    // stays open until the third trick.
    auto failed = Ongoing(RewardType::Drift);
    failed->SetRewardState(RewardState::Failed);
    manager->AddReward(Single(RewardType::CloseCall, 50.0f));
    manager->AddReward(Single(RewardType::JTurn, 50.0f));
    Frame();
    EXPECT_FALSE(tutorials->WaitingToShowNextPrompt()) << "a failed move does not count";
    manager->AddReward(Single(RewardType::OneEightyTurn, 50.0f));
    // Half full, so that the rise to 1 can be seen to come from passing the step.
    manager->powerUpLevel = 0.5f;
    // Read after the last trick is added and before the frame that passes the step, which leaves
    // out what earlier moves gave the crowd.
    const float crowdBefore = crowd;
    Frame();
    EXPECT_TRUE(tutorials->WaitingToShowNextPrompt());
    EXPECT_NEAR(crowd - crowdBefore, 100.0f, 1.0f) << "every crowd group gets 100 (banked moves add a little)";
    EXPECT_FLOAT_EQ(manager->powerUpLevel, 1.0f);
}

TEST_F(Tutorials, MovesMadeWhileAPromptIsOpenAreNotWatched)
{
    tutorials->EnableTutorials();
    Frame();
    ASSERT_TRUE(tutorials->PromptActive());
    // Given while the prompt is still open, so it is dropped for good; the same move after closing
    // is what fills the watch list.
    manager->AddReward(Single(RewardType::Donut, 100.0f));
    EXPECT_TRUE(tutorials->WatchedRewards().empty());
    ClosePrompt();
    manager->AddReward(Single(RewardType::Donut, 100.0f));
    EXPECT_EQ(tutorials->WatchedRewards().size(), 1u);
}

TEST_F(Tutorials, ThePowerUpLessonWaitsOnTheNitroBeforeSlowMotion)
{
    PassUpTo(Step::TriggerAPowerup);
    auto slow = Ongoing(RewardType::SlowMo);
    auto nitro = Ongoing(RewardType::Nitro);
    // A finished slow motion is enough by itself, as PassUpTo uses it, but a nitro that is being
    // watched has to end as well.
    slow->SetRewardState(RewardState::Completed);
    Frame();
    EXPECT_FALSE(tutorials->WaitingToShowNextPrompt()) << "the nitro still runs";
    nitro->SetRewardState(RewardState::Completed);
    Frame();
    EXPECT_TRUE(tutorials->WaitingToShowNextPrompt());
}

TEST_F(Tutorials, TheLastLessonWearsTheTyresFastAndItsPassEndsTheRace)
{
    PassUpTo(Step::BlowATire);
    Frame();
    EXPECT_FLOAT_EQ(monitor->tyreWearRate, 2.5f);
    // Switched off during the three tricks and back on for this step.
    EXPECT_TRUE(moves->CollisionResetsPowerUp);
    EXPECT_TRUE(moves->monitorVevozers && moves->monitorHandbrakeTurns);
    manager->AddReward(Single(RewardType::TyreBlowout, 100.0f));
    Frame();
    // AfterPass cannot be used here, since it expects another prompt after the wait and the last
    // step has none.
    RunFor(3.1f);
    EXPECT_EQ(tutorials->ActiveTutorial(), Step::Complete);
    EXPECT_FALSE(tutorials->PromptActive()) << "the end has no prompt of its own";
    Frame(3);
    EXPECT_FALSE(tutorials->IsActive());
    EXPECT_EQ(States::current(), cooldown) << "the race ends";
}

TEST_F(Tutorials, TheLastHintComesBackAfterEachPromptOnTheDoubledStepClock)
{
    // A reference into the list, valid as long as no step is added or removed during the test.
    TutorialData& drive = tutorials->Tutorials[0];
    for (int i = 0; i < 2; ++i) {
        TutorialData::TutorialHelper hint;
        hint.Time = 2.0f;
        hint.Panel = Ref<UI::Panel>(SceneObject::Create("Hint")->AddComponent<UI::Panel>().get());
        drive.Helpers.push_back(hint);
    }
    drive.RepeatLastTutorialHelper = true;
    // Fetched before the tutorial starts, because shown hints leave the list and index 1 will no
    // longer exist by the end.
    UI::Panel* last = drive.Helpers[1].Panel.Get();
    Start();
    // The step clock runs double: a 2 s hint shows after 1 s of game time.
    RunFor(0.9f);
    EXPECT_FALSE(tutorials->PromptActive());
    RunFor(0.2f);
    EXPECT_TRUE(tutorials->PromptActive());
    ClosePrompt();
    // The clock starts again after each prompt: 1.1 s of game time counts as 2.2 s, past the 2 s
    // of the second hint.
    RunFor(1.1f);
    EXPECT_TRUE(tutorials->PromptActive());
    EXPECT_EQ(prompt->shown, last);
    ClosePrompt();
    RunFor(1.1f);
    EXPECT_TRUE(tutorials->PromptActive()) << "the kept last hint shows again";
    EXPECT_EQ(prompt->shown, last);
    // The first hint is gone after showing, while the repeat flag keeps the last one in the list
    // to come back.
    EXPECT_EQ(drive.Helpers.size(), 1u);
}

TEST_F(Tutorials, AStepWithoutSceneDataStartsWithoutAPrompt)
{
    // With no entry for the step there is no panel to open; the step itself must start all the
    // same.
    tutorials->Tutorials.clear();
    tutorials->EnableTutorials();
    Frame();
    EXPECT_EQ(tutorials->ActiveTutorial(), Step::HowToDrive);
    EXPECT_FALSE(tutorials->PromptActive());
    EXPECT_EQ(prompt->entered, 0);
}

class GarageTutorial : public ScoringScene {
protected:
    GarageTutorial()
    {
        // The tutorial remembers in the stored settings that it was shown, so a leftover entry
        // would make it skip straight to the callback.
        Platform::StoredSettings::DeleteAll();
        Platform::Input::Reset();
        auto object = SceneObject::Create("MainMenu");
        tutorial = object->AddComponent<InGarageTutorial>().get();
        tutorial->BlackoutRoot = Ref<UI::Panel>(SceneObject::Create("Blackout")->AddComponent<UI::Panel>().get());
        for (int i = 0; i < 2; ++i)
            tutorial->TutorialPanels.push_back(Ref<UI::Panel>(SceneObject::Create("Page" + std::to_string(i))->AddComponent<UI::Panel>().get()));
    }
    ~GarageTutorial() override
    {
        Platform::Input::Reset();
        Platform::StoredSettings::DeleteAll();
    }
    void Tap()
    {
        // Press and release each get a frame of their own, so that both changes are seen.
        Platform::Input::PressMouse(0);
        Frame();
        Platform::Input::ReleaseMouse(0);
        Frame();
    }
    InGarageTutorial* tutorial = nullptr;
};

TEST_F(GarageTutorial, ShowsOncePerDeviceAndBackContinuesLikeATap)
{
    int completed = 0;
    tutorial->ShowTutorialIfNeeded([&completed] { ++completed; });
    // Marked as seen as soon as it opens, not when it is finished.
    EXPECT_EQ(Platform::StoredSettings::GetInt("MainMenuTUTORIAL"), 1);
    RunFor(0.5f);
    EXPECT_TRUE(tutorial->IsRunning());
    EXPECT_EQ(tutorial->ShownPanel(), 0);
    Tap();
    RunFor(0.5f);
    EXPECT_EQ(tutorial->ShownPanel(), 1);
    // The back button tracker is created by this call and given 0.1 s before the key is pressed,
    // so it is there to hear it.
    AndroidBackButtonTracker::Instance();
    RunFor(0.1f);
    Platform::Input::PressKey(Platform::KeyCode::Escape);
    Frame();
    Platform::Input::ReleaseKey(Platform::KeyCode::Escape);
    RunFor(0.6f);
    // Back on the second and last page ends the tutorial, calls the callback once and hides the
    // blackout.
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tutorial->BlackoutRoot.Get()->Object().ActiveSelf());

    tutorial->ShowTutorialIfNeeded([&completed] { ++completed; });
    // No frame runs between the call and this check, so the callback is made at once.
    EXPECT_EQ(completed, 2) << "seen before: straight to the callback";
    EXPECT_FALSE(tutorial->IsRunning());
    tutorial->ForceTutorial = true;
    tutorial->ShowTutorialIfNeeded([&completed] { ++completed; });
    RunFor(0.1f);
    EXPECT_TRUE(tutorial->IsRunning()) << "unless forced";
}

} // namespace
