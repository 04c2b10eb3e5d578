/*
 * Builds challenges from JSON and plays them through. A manager walks along its tasks, and
 * monitors under each task decide when it is done, from area events, rewards, goals along a path,
 * tilted pins or a parked car. A finished task moves the manager on: it starts the next task and
 * previews the one after, or ends the challenge. Build has to run before Task and MonitorOf, which
 * use the manager it finds. Area entries are raised as events instead of driving the car, and
 * monitors that watch a condition over time need frames in between. The instruction texts and
 * their panel follow the same progress.
 */
#include "ScoringTestSupport.h"

#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Localization.h"
#include "scoring/challenges/ChallengeBuilder.h"
#include "scoring/challenges/ChallengeManager.h"
#include "scoring/challenges/ChallengeTask.h"
#include "scoring/challenges/OngoingRewardMonitor.h"
#include "scoring/challenges/RewardMonitor.h"
#include "scoring/challenges/TaskMonitorObject.h"
#include "scoring/challenges/TaskMonitorParking.h"
#include "scoring/challenges/UIChallengeInstructions.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/paths/Marker.h"
#include "scoring/paths/PathBase.h"
#include "scoring/paths/PathMarker.h"
#include "ui/language/LocalizationControl.h"

#include <nlohmann/json.hpp>

using Platform::SceneObject;
using Platform::Vec3;

namespace {

// A challenge built from content, with the local player's car and reward manager.
class ChallengeScene : public ScoringScene {
protected:
    ChallengeScene() : car("Car", 0)
    {
        level = SceneObject::Create("Level");
    }

    // The manager is looked up under the level after building and may be null, hence the guard.
    // Tests that go on to use Task need it to exist. The car is set before the first frame, so the
    // monitors start with it in place.
    ChallengeManager* Build(const char* tasks)
    {
        ChallengeBuilder::Build(nlohmann::json::parse(tasks), *level, "TestLevel");
        manager = level->GetComponentInChildren<ChallengeManager>();
        if (manager) manager->SetCar(car.car);
        Frame(); // the monitors' own start
        return manager;
    }

    // The index is not checked, so i must be below the number of tasks built.
    ChallengeTask* Task(int i) const { return manager->ChallengeTasks[static_cast<size_t>(i)].Get(); }
    // Searches the task's object and what is below it; the result is null when no monitor of type
    // T is there.
    template <class T>
    T* MonitorOf(int i) const
    {
        return Task(i)->Object().GetComponentInChildren<T>();
    }
    // Raises the area's event directly, so it arrives even while the collider is disabled. The
    // monitor then has to turn it down by its own state, which some tests rely on.
    void Enter(TaskMonitor& monitor) { monitor.RangeColliderMonitor()->triggerEnter.Raise(); }
    void Leave(TaskMonitor& monitor) { monitor.RangeColliderMonitor()->triggerExit.Raise(); }
    bool InCooldown() const { return States::current() == cooldown; }

    ScoredCar car;
    std::shared_ptr<SceneObject> level;
    ChallengeManager* manager = nullptr;
};

constexpr const char* kTwoCheckPoints = R"([
    { "type": "CheckPoint", "at": [0, 0, 10], "radius": 3 },
    { "type": "CheckPoint", "at": [0, 0, 30], "radius": 3 }
])";

TEST_F(ChallengeScene, TwoTasksPreviewStartAdvanceAndFinishIntoTheCooldown)
{
    ASSERT_NE(Build(kTwoCheckPoints), nullptr);
    ASSERT_EQ(manager->ChallengeTasks.size(), 2u);
    // A preview touches the first task alone. Starting moves that task on and previews the one
    // behind it, so the player sees one task ahead.
    manager->PreviewChallenge();
    EXPECT_EQ(manager->challengeState, ChallengeState::Previewing);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Previewing);
    EXPECT_EQ(Task(1)->challengeTaskState, ChallengeTaskState::Null);
    EXPECT_TRUE(manager->HelperVisible());

    manager->StartChallenge();
    EXPECT_EQ(manager->challengeState, ChallengeState::Started);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started);
    EXPECT_EQ(Task(1)->challengeTaskState, ChallengeTaskState::Previewing);
    // The second area cannot be entered yet.
    auto* second = MonitorOf<TaskMonitor>(1);
    EXPECT_FALSE(second->RangeCollider()->Enabled());
    // The event is raised although the collider is off. The index must stay at 0, because a task
    // that has not started cannot be finished by its area.
    Enter(*second);
    EXPECT_EQ(manager->CurrentTaskIndex, 0);

    auto* first = MonitorOf<TaskMonitor>(0);
    EXPECT_TRUE(first->RangeCollider()->Enabled());
    Enter(*first);
    // Finishing takes effect inside the call: the new index, the start of the next task and the
    // swap of the two colliders are all visible before a frame has run.
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Finished);
    EXPECT_EQ(manager->CurrentTaskIndex, 1);
    EXPECT_EQ(Task(1)->challengeTaskState, ChallengeTaskState::Started);
    EXPECT_FALSE(first->RangeCollider()->Enabled());
    EXPECT_TRUE(second->RangeCollider()->Enabled());
    Frame();
    EXPECT_FALSE(InCooldown());

    Enter(*second);
    EXPECT_EQ(manager->challengeState, ChallengeState::Finished);
    EXPECT_FALSE(manager->HelperVisible());
    // The challenge counts as finished at once, but the change to the cooldown state needs a
    // frame.
    Frame();
    EXPECT_TRUE(InCooldown());

    Platform::LogCapture log;
    // A report that comes after the end is turned down with a log line.
    Task(1)->FinishTask();
    EXPECT_TRUE(log.Contains("Challenge already finished!"));
}

TEST_F(ChallengeScene, AFinishReportFromATaskDoneAlreadyDoesNotSkipTheNextOne)
{
    Build(R"([{ "type": "CheckPoint", "at": [0, 0, 10] }, { "type": "CheckPoint", "at": [0, 0, 20] },
              { "type": "CheckPoint", "at": [0, 0, 30] }])");
    manager->StartChallenge();
    Task(0)->FinishTask();
    ASSERT_EQ(manager->CurrentTaskIndex, 1);
    Platform::LogCapture log;
    // Task 0 reports again while task 1 is current. If any report moved the index, it would go to
    // 2 and task 1 would be skipped. Task 2 still being in preview shows that this did not happen.
    Task(0)->FinishTask();
    EXPECT_EQ(manager->CurrentTaskIndex, 1);
    EXPECT_EQ(Task(2)->challengeTaskState, ChallengeTaskState::Previewing);
    EXPECT_TRUE(log.Contains("not the current one"));
}

TEST_F(ChallengeScene, OneTaskEndsTheChallengeAtOnceAndInactiveTasksAreNotPartOfIt)
{
    auto extra = SceneObject::Create("Inactive");
    Build(R"([{ "type": "CheckPoint", "at": [0, 0, 10] }])");
    // A task object that is inactive when the manager is made is left out.
    auto challengeObject = SceneObject::Create("Second");
    // The manager gathers its tasks when it becomes active, so the parent is held inactive until
    // both the task and the manager are there.
    challengeObject->SetActive(false);
    auto lone = SceneObject::Create("LoneTask", challengeObject.get());
    lone->AddComponent<ChallengeTask>();
    challengeObject->AddComponent<ChallengeManager>();
    challengeObject->SetActive(true);
    EXPECT_TRUE(challengeObject->GetComponent<ChallengeManager>()->ChallengeTasks.size() == 1u);
    lone->SetActive(false);
    auto third = SceneObject::Create("Third");
    third->SetActive(false);
    // The copy takes over the inactive state of its source, so activating the new parent does not
    // wake it and the manager finds no task.
    SceneObject::Instantiate(*lone, third.get());
    third->AddComponent<ChallengeManager>();
    third->SetActive(true);
    EXPECT_TRUE(third->GetComponent<ChallengeManager>()->ChallengeTasks.empty());

    manager->StartChallenge();
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started);
    Enter(*MonitorOf<TaskMonitor>(0));
    EXPECT_EQ(manager->challengeState, ChallengeState::Finished);
}

// A monitor on a grandchild of the task gets no message; only direct children do.
class MessageCounter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MessageCounter)
    MessageCounter() = default;
    MessageCounter(const MessageCounter&) = default;
    int previews = 0, starts = 0;
    // True means the message was taken. Other names return false and leave the counters alone.
    bool OnMessage(std::string_view name, std::string_view) override
    {
        if (name == "PreviewTask") ++previews;
        else if (name == "StartTask") ++starts;
        else return false;
        return true;
    }
};

TEST_F(ChallengeScene, MessagesReachTheComponentsOfActiveDirectChildrenOnly)
{
    auto taskObject = SceneObject::Create("Task");
    auto* task = taskObject->AddComponent<ChallengeTask>().get();
    auto child = SceneObject::Create("Child", taskObject.get());
    auto* direct = child->AddComponent<MessageCounter>().get();
    // The pointer returned by Create is dropped here, so the parent has to keep the grandchild
    // alive for the checks below.
    auto* grandchild = SceneObject::Create("Grandchild", child.get())->AddComponent<MessageCounter>().get();
    auto sleeping = SceneObject::Create("Sleeping", taskObject.get());
    auto* inactive = sleeping->AddComponent<MessageCounter>().get();
    // Put to sleep before the messages go out, because delivery depends on the active state at
    // that moment.
    sleeping->SetActive(false);
    task->PreviewTask();
    task->StartTask();
    EXPECT_EQ(direct->previews, 1);
    EXPECT_EQ(direct->starts, 1);
    EXPECT_EQ(grandchild->previews + grandchild->starts, 0);
    EXPECT_EQ(inactive->previews + inactive->starts, 0);
    EXPECT_EQ(task->challengeTaskState, ChallengeTaskState::Started);
}

TEST_F(ChallengeScene, TheHelperShowsOnceAndTurnsTowardTheCurrentTask)
{
    Build(R"([{ "type": "CheckPoint", "at": [20, 0, 0] }])");
    int shown = 0, hidden = 0;
    // These events are static and outlive the test, while the handlers write to local counters.
    // Both are therefore unsubscribed before the counters go out of scope.
    ChallengeManager::OnShowDirectionHelper->Subscribe(this, [&] { ++shown; });
    ChallengeManager::OnHideDirectionHelper->Subscribe(this, [&] { ++hidden; });
    manager->ShowDirectionHelper(true);
    // The helper is already showing, so this call raises no second event: events mark a change,
    // not a call.
    manager->ShowDirectionHelper(true);
    manager->ShowDirectionHelper(false);
    ChallengeManager::OnShowDirectionHelper->Unsubscribe(this);
    ChallengeManager::OnHideDirectionHelper->Unsubscribe(this);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);

    car.carObject->GetTransform().SetPosition({0, 2, 0});
    // The helper turns over time, so three seconds pass before its direction is read. The car
    // stands at height 2, yet the helper must lie at height 0.
    RunFor(3.0f);
    const Platform::Transform& helper = manager->HelperTransform->GetTransform();
    EXPECT_NEAR(helper.Position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(helper.Forward().x, 1.0f, 1e-3f); // toward +x, where the task stands

    // The marker shows when the first flag is set and the second is clear; the other two pairs
    // tried here hide it.
    manager->UpdateVisibility(true, true);
    EXPECT_FALSE(manager->HelperMarker->Object().ActiveSelf());
    manager->UpdateVisibility(false, false);
    EXPECT_FALSE(manager->HelperMarker->Object().ActiveSelf());
    manager->UpdateVisibility(true, false);
    EXPECT_TRUE(manager->HelperMarker->Object().ActiveSelf());
}

class InstructionTest : public ChallengeScene {
protected:
    // The language is a global setting, so it is fixed here and put back in the destructor.
    // Otherwise a test that switches to French would change the texts seen by later tests.
    InstructionTest()
    {
        LocalizationControl::Reset();
        Platform::UI::Localization::SetLanguage("English");
    }
    ~InstructionTest() override
    {
        Platform::UI::Localization::SetLanguage("English");
        LocalizationControl::Reset();
    }
};

TEST_F(InstructionTest, EnglishTextsSayTheCountOthersPrefixIt)
{
    ChallengeTaskInstructionLibrary library;
    library.Instructions.push_back({ChallengeTaskType::Donut, "Challenge_Task_Donut"});
    // A missing text becomes a question mark, so the check fails with a readable value instead of
    // reading an empty optional.
    EXPECT_EQ(library.GetInstructions(ChallengeTaskType::Donut, 1).value_or("?"), "Do a donut");
    EXPECT_EQ(library.GetInstructions(ChallengeTaskType::Donut, 2).value_or("?"), "Do 2 donuts");
    EXPECT_FALSE(library.GetInstructions(ChallengeTaskType::Drift, 2).has_value());
    Platform::UI::Localization::SetLanguage("French");
    const std::string french = Platform::UI::Localization::Get("Challenge_Task_Donut");
    // Outside English the count is put in front of the unchanged text, and a count of 1 adds
    // nothing. English has separate wording for one and for several.
    EXPECT_EQ(library.GetInstructions(ChallengeTaskType::Donut, 2).value_or("?"), "2x " + french);
    EXPECT_EQ(library.GetInstructions(ChallengeTaskType::Donut, 1).value_or("?"), french);
}

TEST_F(InstructionTest, ATaskSaysWhatIsLeftOrItsOwnText)
{
    Build(R"([{ "type": "Donut", "count": 3, "at": [0, 0, 0] },
              { "type": "CheckPoint", "at": [0, 0, 9], "instructions": "Reach the crane" }])");
    EXPECT_EQ(Task(0)->GetInstructions().value_or("?"), "Do 3 donuts");
    // The text is made from what remains: 3 wanted less 2 done leaves 1, which takes the singular
    // wording.
    Task(0)->RewardsCompleted = 2;
    EXPECT_EQ(Task(0)->GetInstructions().value_or("?"), "Do a donut");
    EXPECT_EQ(Task(1)->GetInstructions().value_or("?"), "Reach the crane");
    Platform::LogCapture log;
    // With its own text gone, the task returns a placeholder and logs a line, so the gap shows on
    // screen and in the log.
    Task(1)->Instructions.clear();
    EXPECT_EQ(Task(1)->GetInstructions().value_or("?"), "Enter Instructions!");
    EXPECT_TRUE(log.Contains("No custom instructions entered and use custom instructions selected!"));
}

// The race screen's panel, as the race sets it up.
UIChallengeInstructions* MakePanel(SceneObject& root)
{
    auto object = SceneObject::Create("Instructions", &root);
    // Held inactive until grid, background and line are assigned, so the panel has them when it
    // starts. The line is an inactive template and not one of the lines shown.
    object->SetActive(false);
    auto* grid = SceneObject::Create("Grid", object.get())->AddComponent<Platform::UI::Grid>().get();
    grid->cellHeight = 40.0f;
    auto* background = SceneObject::Create("Background", object.get())->AddComponent<Platform::UI::Sprite>().get();
    background->SetAlpha(0.6f);
    auto line = SceneObject::Create("Line", object.get());
    line->SetActive(false);
    line->AddComponent<Platform::UI::Label>();
    auto* panel = object->AddComponent<UIChallengeInstructions>().get();
    panel->InstuctionUIGrid = grid;
    panel->BackgroundUISprite = background;
    panel->ReferenceInstructionObject = line.get();
    object->SetActive(true);
    return panel;
}

TEST_F(InstructionTest, ThePanelListsTheTasksAndMovesOnAsTheyFinish)
{
    // The panel is made before the challenge, so it is already there to take up the tasks when
    // they are built.
    UIChallengeInstructions* panel = MakePanel(*uiRoot);
    Build(R"([{ "type": "Donut", "count": 3, "at": [0, 0, 0] }, { "type": "CheckPoint", "at": [0, 0, 9] },
              { "type": "CheckPoint", "at": [0, 0, 19] }])");
    ASSERT_EQ(panel->Lines().size(), 3u);
    EXPECT_EQ(panel->Lines()[0]->Object().Name(), "Instruction_Label_00");
    EXPECT_EQ(panel->Lines()[2]->Object().Name(), "Instruction_Label_02");
    // The first text ends in a space, while the one written after a donut does not; both
    // comparisons are exact.
    EXPECT_EQ(panel->Lines()[0]->Text(), "Do 3 donuts ");
    EXPECT_FLOAT_EQ(panel->Lines()[0]->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(panel->Lines()[1]->Alpha(), 0.5f);

    manager->StartChallenge();
    auto* donuts = MonitorOf<RewardMonitor>(0);
    Enter(*donuts);
    // The task is started and its area entered, so this donut counts: 3 - 1 = 2 left.
    car.manager->AddReward(Single(RewardType::Donut, 50));
    EXPECT_EQ(panel->Lines()[0]->Text(), "Do 2 donuts");
    Task(0)->FinishTask();
    EXPECT_EQ(panel->CurrentLine(), 1);
    RunFor(1.0f);
    EXPECT_NEAR(panel->Lines()[0]->Alpha(), 0.0f, 1e-3f);
    EXPECT_NEAR(panel->Lines()[1]->Alpha(), 1.0f, 1e-3f);
    EXPECT_NEAR(panel->InstuctionUIGrid->GetTransform().LocalPosition().y, 40.0f, 1e-3f);

    Task(1)->FinishTask();
    Task(2)->FinishTask();
    // With no task left, the background fades out as well. The reset then removes the lines and
    // restores the alpha of 0.6 that the panel began with, not full opacity.
    RunFor(1.0f);
    EXPECT_NEAR(panel->BackgroundUISprite->Alpha(), 0.0f, 1e-3f);
    panel->ResetUIChallengeInstructions();
    EXPECT_TRUE(panel->Lines().empty());
    EXPECT_FLOAT_EQ(panel->BackgroundUISprite->Alpha(), 0.6f);
}

TEST_F(ChallengeScene, ACountedMoveCountsOnlyInsideTheAreaAndTheProgressMarkerCountsDown)
{
    Build(R"([{ "type": "Donut", "count": 3, "at": [0, 0, 0] }, { "type": "Eight", "at": [0, 0, 20] }])");
    auto* donuts = MonitorOf<RewardMonitor>(0);
    manager->StartChallenge();
    car.manager->AddReward(Single(RewardType::Donut, 50)); // outside the area
    // A started task is not enough: without an area entry the count stays at 0.
    EXPECT_EQ(Task(0)->RewardsCompleted, 0);
    Enter(*donuts);
    car.manager->AddReward(Single(RewardType::Donut, 50));
    car.manager->AddReward(Single(RewardType::Eight, 50)); // an eight is a donut too
    EXPECT_EQ(Task(0)->RewardsCompleted, 2);
    // Leaving stops the counting but keeps the 2 already earned. After coming back, one more donut
    // makes the 3; the drift in between adds nothing.
    Leave(*donuts);
    car.manager->AddReward(Single(RewardType::Donut, 50));
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started);
    Enter(*donuts);
    car.manager->AddReward(Single(RewardType::Drift, 50));
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started);
    car.manager->AddReward(Single(RewardType::Donut, 50));
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Finished);

    // The eight task counts no donut.
    auto* eights = MonitorOf<RewardMonitor>(1);
    // The match works one way: an eight counted for the donut task above, but a donut does not
    // count as an eight.
    Enter(*eights);
    car.manager->AddReward(Single(RewardType::Donut, 50));
    EXPECT_EQ(Task(1)->challengeTaskState, ChallengeTaskState::Started);
    car.manager->AddReward(Single(RewardType::Eight, 50));
    EXPECT_EQ(manager->challengeState, ChallengeState::Finished);
}

TEST_F(ChallengeScene, TheProgressMarkerShowsWhatIsLeft)
{
    Build(R"([{ "type": "Donut", "count": 3, "at": [0, 0, 0] }])");
    auto* donuts = MonitorOf<RewardMonitor>(0);
    auto* progress = donuts->MoveMarker.Get(); // any marker with count pictures will do
    // The picture's index is the number of moves left, so a count of 3 needs four pictures, 0 to
    // 3.
    for (int k = 0; k < 4; ++k) progress->CountTexures.push_back(std::make_shared<Platform::Texture2D>(1, 1));
    donuts->ProgressMarker = progress;
    // The monitor already started during Build, before it had these pictures, so its start is run
    // again by hand to take them up.
    donuts->OnStart();
    ASSERT_TRUE(donuts->ShowsProgressMarker());
    EXPECT_EQ(progress->material->GetTexture("_Texture"), progress->CountTexures[3]);
    manager->StartChallenge();
    Enter(*donuts);
    car.manager->AddReward(Single(RewardType::Donut, 50));
    EXPECT_EQ(progress->material->GetTexture("_Texture"), progress->CountTexures[2]);
    car.manager->AddReward(Single(RewardType::Donut, 50));
    EXPECT_EQ(progress->material->GetTexture("_Texture"), progress->CountTexures[1]);
    car.manager->AddReward(Single(RewardType::Donut, 50));
    EXPECT_EQ(progress->material->GetTexture("_Texture"), progress->CountTexures[0]);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Finished);
}

TEST_F(ChallengeScene, AnOngoingMoveFinishesItsTaskOnlyWhileUnderWayInsideTheArea)
{
    Build(R"([{ "type": "Vevozer", "at": [0, 0, 0] }])");
    auto* monitor = MonitorOf<OngoingMoveMonitor>(0);
    monitor->DontRequireReward = false;
    auto vevozer = std::make_shared<RewardOngoing>(RewardType::Vevozer, "Vevozer", car.manager);
    car.manager->AddReward(vevozer); // before the start: seen, but the task is not started
    Frame(3);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Null);
    manager->StartChallenge();
    Frame(3);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started);
    // This move ends before the area is entered, so the entry finds nothing to accept. Being under
    // way and being inside have to hold at the same time.
    vevozer->SetRewardState(RewardState::Completed);
    Enter(*monitor);
    Frame(3);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started); // the move had ended
    // A completed move does not come back, so a new one is added. The car is still inside, and the
    // task finishes without a second entry.
    auto again = std::make_shared<RewardOngoing>(RewardType::Vevozer, "Vevozer", car.manager);
    car.manager->AddReward(again);
    Frame(2);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Finished);
    EXPECT_FALSE(monitor->isMonitoring);
}

// A path 31.5 m long along +z, for the goals.
constexpr const char* kGoals = R"([{ "type": "Drift", "at": [0, 0, -4], "radius": 3, "goals": 3,
    "path": { "points": [[0, 0], [0, 31.5]], "width": 2 } }])";

TEST_F(ChallengeScene, GoalsStandAlongThePathAndMustBePassedInOrderDuringOneMove)
{
    Build(kGoals);
    auto* monitor = MonitorOf<OngoingRewardMonitor>(0);
    // Three goals give four entries: entry 0 is the start area, and goal p is at index p + 1.
    ASSERT_EQ(monitor->_goalMarkers.size(), 4u);
    // On a path of 31.5 m these shares lie at 11.5, 21.5 and 31.5 m: the goals stand 10 m apart
    // and the last one is at the path's end.
    const float expected[] = {23.0f / 63.0f, 43.0f / 63.0f, 1.0f};
    for (int p = 0; p < 3; ++p) {
        auto* goal = dynamic_cast<PathMarker*>(monitor->_goalMarkers[static_cast<size_t>(p + 1)].Get());
        ASSERT_NE(goal, nullptr);
        EXPECT_NEAR(goal->PathPosition, expected[p], 1e-5f);
        EXPECT_EQ(goal->Object().Name(), "GoalMarker_0" + std::to_string(p));
        const Vec3 on = monitor->pathBase->GetPosition(expected[p]);
        EXPECT_NEAR(goal->GetTransform().Position().z, on.z, 1e-3f);
        EXPECT_NEAR(goal->GetTransform().Position().x, on.x, 1e-3f);
    }
    manager->StartChallenge();
    auto drift = std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", car.manager);
    car.manager->AddReward(drift);
    Enter(*monitor);
    Frame(2);
    // Entering goal 2 before goal 1 does nothing: only the next goal's area is open.
    EXPECT_TRUE(monitor->_goalColliders[1]->Enabled());
    EXPECT_FALSE(monitor->_goalColliders[2]->Enabled());
    // The frames after each entry let the monitor open the next goal's area before the next event
    // is raised. The drift stays under way throughout, as the goals have to be passed during one
    // move.
    for (size_t g = 1; g < 4; ++g) {
        monitor->_goalColliderMonitors[g]->triggerEnter.Raise();
        Frame(2);
    }
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Finished);
}

TEST_F(ChallengeScene, AMoveThatEndsBeforeTheLastGoalResetsTheGoals)
{
    Build(kGoals);
    auto* monitor = MonitorOf<OngoingRewardMonitor>(0);
    manager->StartChallenge();
    auto drift = std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", car.manager);
    car.manager->AddReward(drift);
    Enter(*monitor);
    Frame(2);
    monitor->_goalColliderMonitors[1]->triggerEnter.Raise();
    Frame(2);
    EXPECT_TRUE(monitor->_goalColliders[2]->Enabled());
    // The move ends with one goal passed. That progress must not carry over to a later drift, so
    // the start area opens again and all three goal areas close, including the one that was open a
    // moment ago.
    drift->SetRewardState(RewardState::Completed);
    Frame(2);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started);
    EXPECT_TRUE(monitor->_goalColliders[0]->Enabled());
    for (size_t g = 1; g < 4; ++g) EXPECT_FALSE(monitor->_goalColliders[g]->Enabled()) << g;
}

TEST_F(ChallengeScene, GoalsBuiltOnlyAtStartAnswerTooSoTheTaskCanFinish)
{
    // A goal task whose goal lists were not built ahead of play.
    Build(kGoals);
    auto* built = MonitorOf<OngoingRewardMonitor>(0);
    auto object = SceneObject::Create("Late", &Task(0)->Object());
    // The new object is held inactive while its fields are filled in, so its start sees the
    // complete setup.
    object->SetActive(false);
    auto* late = object->AddComponent<OngoingRewardMonitor>().get();
    late->challengeTask = Task(0);
    late->rewardType = RewardType::Drift;
    late->pathBase = built->pathBase;
    late->GoalCount = 2;
    // An already built goal serves as the template; index 1 is the first goal, since index 0 is
    // the start area.
    late->GoalMarkerTemplate = &built->_goalMarkers[1]->Object();
    late->RangeMarker = built->RangeMarker;
    late->MoveMarker = built->MoveMarker;
    object->SetActive(true);
    Frame();
    // Two goals and the start area make three entries. The goals, from index 1 on, must each have
    // the monitor's handler attached: a goal whose entry nobody hears would leave the task without
    // a way to finish.
    ASSERT_EQ(late->_goalColliderMonitors.size(), 3u);
    for (size_t g = 1; g < 3; ++g) {
        ASSERT_TRUE(late->_goalColliderMonitors[g]);
        EXPECT_TRUE(late->_goalColliderMonitors[g]->triggerEnter.IsSubscribed(late, &OngoingRewardMonitor::InRangeGoal));
    }
}

TEST_F(ChallengeScene, AGoalTaskWithoutGoalsFinishesWhenTheMoveIsUnderWayInTheArea)
{
    Build(R"([{ "type": "Drift", "at": [0, 0, 0], "goals": 0, "path": { "points": [[0, 0], [0, 10]] } }])");
    auto* monitor = MonitorOf<OngoingRewardMonitor>(0);
    manager->StartChallenge();
    // The move is under way but the car is outside, so the task stays open. With no goals to pass,
    // entering the area is all that is missing.
    car.manager->AddReward(std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", car.manager));
    Frame(2);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started);
    Enter(*monitor);
    Frame(2);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Finished);
}

TEST_F(ChallengeScene, PinsTiltedPastTheirConditionFinishTheTaskAndCountDown)
{
    Build(R"([{ "type": "Bowling", "at": [0, 0, 10], "pins": [[0, 0], [1, 0]], "tilt": 15 }])");
    auto* monitor = MonitorOf<TaskMonitorObject>(0);
    ASSERT_EQ(monitor->ObjectMonitors.size(), 2u);
    auto* pin0 = dynamic_cast<ObjectMonitorRotation*>(monitor->ObjectMonitors[0].Get());
    auto* pin1 = dynamic_cast<ObjectMonitorRotation*>(monitor->ObjectMonitors[1].Get());
    auto* body = pin0->Object().GetComponent<Platform::Rigidbody>();
    EXPECT_FLOAT_EQ(body->Mass(), 100.0f); // locked until the task starts
    EXPECT_EQ(monitor->ActiveObjectMonitorCount(), 2);
    manager->StartChallenge();
    // Starting frees the pins: their constraints go and the mass drops from 100 to 4, so they can
    // be tipped over.
    Frame();
    EXPECT_FLOAT_EQ(body->Mass(), 4.0f);
    EXPECT_EQ(body->Constraints(), Platform::RigidbodyConstraints::None);

    // Slightly under the 15 degree limit, so that rounding in the rotation cannot lift it over.
    pin0->GetTransform().SetRotation(Platform::Quat::Euler(14.995f, 0, 0));
    Frame();
    EXPECT_FALSE(pin0->ConditionMet); // at the threshold
    pin0->GetTransform().SetRotation(Platform::Quat::Euler(16.0f, 0, 0));
    Frame();
    EXPECT_TRUE(pin0->ConditionMet);
    // Standing the pin up again does not undo the result. The count of active monitors covers the
    // pins still to be tipped, so it stays at 1.
    pin0->GetTransform().SetRotation(Platform::Quat::Identity());
    Frame();
    EXPECT_TRUE(pin0->ConditionMet); // latched
    EXPECT_EQ(monitor->ActiveObjectMonitorCount(), 1);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started);
    // This pin tilts about z and the first about x: the axis does not matter, just the size of the
    // tilt.
    pin1->GetTransform().SetRotation(Platform::Quat::Euler(0, 0, 80.0f));
    Frame(2);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Finished);
}

TEST_F(ChallengeScene, ParkingNeedsTheCarStandingInsideForLongEnoughAndLinedUp)
{
    Build(R"([{ "type": "Parking", "at": [0, 0, 0], "radius": 4, "size": [3, 2, 6], "angle": 10 }])");
    // A kinematic body keeps the car where the test puts it.
    car.carObject->AddComponent<Platform::Rigidbody>()->SetKinematic(true);
    auto* parking = MonitorOf<TaskMonitorParking>(0);
    manager->StartChallenge();
    RunFor(1.0f);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started); // not in the area
    // Two stays of 0.45 s do not finish the task together, because the time starts over on
    // leaving. The last 0.2 s brings the second stay to about 0.65 s, which is enough.
    Enter(*parking);
    RunFor(0.45f);
    Leave(*parking); // leaving resets the standing time
    Frame();
    Enter(*parking);
    RunFor(0.45f);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Started);
    // Lined up either way along the box; 12 degrees off is too much.
    car.carObject->GetTransform().SetRotation(Platform::Quat::Euler(0, 12.0f, 0));
    EXPECT_FALSE(parking->AngleTest());
    // 185 degrees is 5 away from facing straight backwards, within the 10 allowed. No frame runs
    // between the two rotations, so the bad angle does not affect the standing time.
    car.carObject->GetTransform().SetRotation(Platform::Quat::Euler(0, 185.0f, 0));
    EXPECT_TRUE(parking->AngleTest());
    RunFor(0.2f);
    EXPECT_EQ(Task(0)->challengeTaskState, ChallengeTaskState::Finished);
}

TEST_F(ChallengeScene, PointsAreInsideTheParkingBoxOnlyStrictlyWithinItsHalfSizes)
{
    auto object = SceneObject::Create("Box");
    object->GetTransform().SetPosition({10, 0, 0});
    // Turned by 90 degrees, the box has its 6 m side along world x, from 7 to 13, and its 2 m side
    // along z, from -1 to 1. So x = 12.9 is inside and 13.1 is outside.
    object->GetTransform().SetRotation(Platform::Quat::Euler(0, 90.0f, 0));
    auto box = object->AddComponent<Platform::BoxCollider>();
    box->SetSize({2, 2, 6});
    struct Case { Vec3 point; bool inside; };
    const Case cases[] = {{{10, 0, 0}, true}, {{12.9f, 0, 0}, true}, {{13.1f, 0, 0}, false},
                          {{10, 0, 0.99f}, true}, {{10, 0, 1.01f}, false}, {{10, 1.01f, 0}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TaskMonitorParking::PointInOABB(c.point, *box), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
    // On the face itself the point is outside.
    auto plain = SceneObject::Create("Plain")->AddComponent<Platform::BoxCollider>();
    // Exact faces are tried on a box without rotation, where the half sizes 1 and 3 are not
    // blurred by rounding.
    plain->SetSize({2, 2, 6});
    EXPECT_FALSE(TaskMonitorParking::PointInOABB({1, 0, 0}, *plain));
    EXPECT_TRUE(TaskMonitorParking::PointInOABB({0.999f, 0, 2.999f}, *plain));
    EXPECT_FALSE(TaskMonitorParking::PointInOABB({0, 0, 3}, *plain));
}

TEST_F(ChallengeScene, GoalAndGateFlags)
{
    auto goalObject = SceneObject::Create("Goal");
    auto* goal = goalObject->AddComponent<GoalCheck>().get();
    auto ball = SceneObject::Create("Football");
    auto collider = ball->AddComponent<Platform::SphereCollider>();
    // The object's name at the moment of entry decides: Football does not count, and the same
    // collider does once its object is renamed.
    goal->OnTriggerEnter(*collider);
    EXPECT_FALSE(goal->isGoal);
    ball->SetName("SoccerBall");
    goal->OnTriggerEnter(*collider);
    EXPECT_TRUE(goal->isGoal);
}

TEST_F(ChallengeScene, BadTaskEntriesAreLeftOutWithALine)
{
    Platform::LogCapture log;
    // One of six entries is good. An unknown type, a missing type, a path whose two points
    // coincide, a coordinate that is text and a count of 0 are dropped without stopping the build.
    // The result is the number of tasks made.
    const int built = ChallengeBuilder::Build(nlohmann::json::parse(R"([
        { "type": "Teleport" }, { "at": [0, 0, 0] }, { "type": "PathFollow", "path": { "points": [[1, 1], [1, 1]] } },
        { "type": "CheckPoint", "at": [0, "x", 0] }, { "type": "Donut", "count": 0 },
        { "type": "CheckPoint", "at": [0, 0, 5] }])"),
                                              *level, "BadLevel");
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(log.Contains("unknown task type Teleport"));
    EXPECT_TRUE(log.Contains("BadLevel task 2"));
    EXPECT_EQ(ChallengeBuilder::Build(nlohmann::json::parse("[]"), *level, "Empty"), 0);
}

} // namespace
