/*
 * Drives the alert debug component the way a developer would from an inspector: set a bool on it,
 * run a frame, look at what came out. Rewards are observed through the manager's OnRewardAdded
 * event, which fills the fixture's list, and alerts by searching below their anchors. Move flags
 * act for as long as they stay on, while the others work once and drop themselves. A flag has no
 * checked effect until a frame has run, so each test calls Frame between setting and checking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debugtools/RewardDebugTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/Rewards.h"
#include "ui/alerts/UIAlert.h"
#include "ui/alerts/UIAlertAnchor.h"
#include "ui/alerts/UIAlertManager.h"
#include "ui/alerts/UIAlertTemplates.h"
#include "ui/alerts/UIAlertUnlock.h"
#include "platform/ui/Sprite.h"
#include "ui/alerts/UIServiceHooks.h"

using namespace Platform;

namespace {

// Builds a reward manager and a tool wired to it, in a debug run. The static state of Application,
// Log and UIServiceHooks is set up here and put back in the destructor, so one test does not leak
// into the next.
class AlertToolTest : public ::testing::Test {
protected:
    AlertToolTest()
    {
        Application::Reset();
        Application::SetDebugBuild(true);
        Log::SetConsoleEnabled(false);
        UIServiceHooks::Reset();
        auto managerObject = SceneObject::Create("Rewards");
        rewards = managerObject->AddComponent<RewardManager>().get();
        objects.push_back(managerObject);
        auto toolObject = SceneObject::Create("AlertTool");
        tool = toolObject->AddComponent<UIAlertManagerTEST>().get();
        tool->rewardManager = Ref<RewardManager>(rewards);
        objects.push_back(toolObject);
        // The callback writes into this fixture. The list holds shared pointers, so a reward can
        // still be inspected after the manager has dropped it from ongoingRewards.
        rewards->OnRewardAdded.Subscribe(&added, [this](const std::shared_ptr<Reward>& r) { added.push_back(r); });
    }
    ~AlertToolTest() override
    {
        // Releases the scene objects while the engine and the list are still alive; the raw
        // pointers to manager and tool must not be used after this.
        objects.clear();
        UIServiceHooks::Reset();
        Application::Reset();
        Log::SetConsoleEnabled(true);
    }
    void Frame() { engine.RunFrame(0.02f); }
    std::vector<RewardType> Ongoing() const
    {
        std::vector<RewardType> types;
        for (const auto& r : rewards->ongoingRewards) types.push_back(r->rewardType);
        return types;
    }
    // Gives the first ongoing reward of the type in order of arrival. The result is null if none
    // was announced or if the reward is not a RewardOngoing, so callers check it before use.
    std::shared_ptr<RewardOngoing> AddedOngoing(RewardType type) const
    {
        for (const auto& r : added)
            if (r->rewardType == type && r->isOngoing) return std::dynamic_pointer_cast<RewardOngoing>(r);
        return nullptr;
    }

    // Declared first, so it exists before the constructor body creates scene objects and is
    // destroyed after the other members.
    Engine engine;
    std::vector<std::shared_ptr<SceneObject>> objects;
    // Not owning: the component lives as long as its scene object in the list above. The same
    // holds for the tool pointer.
    RewardManager* rewards = nullptr;
    UIAlertManagerTEST* tool = nullptr;
    std::vector<std::shared_ptr<Reward>> added;
};

TEST_F(AlertToolTest, AMoveFlagStartsAnOngoingMoveAndClearingItCompletesIt)
{
    struct Case {
        // A pointer to member lets one loop switch a different flag of the same tool in each row.
        bool UIAlertManagerTEST::*flag;
        RewardType type;
    } cases[] = {
        {&UIAlertManagerTEST::slowMotion, RewardType::SlowMo}, {&UIAlertManagerTEST::nitro, RewardType::Nitro},
        {&UIAlertManagerTEST::vevozer, RewardType::Vevozer},   {&UIAlertManagerTEST::drift, RewardType::Drift},
        {&UIAlertManagerTEST::crabbing, RewardType::Crabbing}, {&UIAlertManagerTEST::pathFollow, RewardType::PathFollow},
    };
    for (const auto& c : cases) {
        // Forgets the previous row's reward, so the count of 1 below speaks for this row alone.
        added.clear();
        tool->*c.flag = true;
        Frame();
        Frame();
        ASSERT_EQ(added.size(), 1u) << ToString(c.type) << ": one move while the flag stays on";
        auto move = AddedOngoing(c.type);
        ASSERT_NE(move, nullptr) << ToString(c.type);
        // Exactly one running move also shows that the previous row's move has left the list.
        EXPECT_EQ(Ongoing(), std::vector<RewardType>{c.type});
        tool->*c.flag = false;
        Frame();
        EXPECT_EQ(move->rewardState, RewardState::Completed) << ToString(c.type);
        EXPECT_TRUE(rewards->ongoingRewards.empty());
    }
}

TEST_F(AlertToolTest, FailedFailsEveryRunningMoveOnceAndClears)
{
    tool->drift = true;
    tool->nitro = true;
    Frame();
    auto drift = AddedOngoing(RewardType::Drift), nitro = AddedOngoing(RewardType::Nitro);
    // Stops the test before the null pointers would be dereferenced below.
    ASSERT_TRUE(drift && nitro);
    tool->failed = true;
    Frame();
    EXPECT_FALSE(tool->failed);
    EXPECT_EQ(drift->rewardState, RewardState::Failed);
    EXPECT_EQ(nitro->rewardState, RewardState::Failed);
    EXPECT_TRUE(rewards->ongoingRewards.empty());
    EXPECT_FALSE(tool->drift) << "a failed move's flag drops, so it is not completed later";
    // One more frame shows that the failure is final: the state does not turn into Completed, and
    // the count stays at the two moves started at the top.
    Frame();
    EXPECT_EQ(drift->rewardState, RewardState::Failed);
    EXPECT_EQ(added.size(), 2u);
}

TEST_F(AlertToolTest, SingleMoveFlagsAddOneRewardOfTwoHundredRatedThree)
{
    // All eight flags are raised before a single frame, so the order of rewards checked below
    // comes from the tool's own sequence and not from the time a flag was set.
    tool->donut = tool->eight = tool->jTurn = tool->oneEighty = true;
    tool->handbrakeTurn = tool->closeCall = tool->tyreBlowout = tool->engineBlowout = true;
    Frame();
    // A flag that survived the first frame would add its reward again here and make the list
    // longer than eight.
    Frame();
    std::vector<RewardType> types;
    for (const auto& r : added) {
        types.push_back(r->rewardType);
        EXPECT_FALSE(r->isOngoing);
        EXPECT_FLOAT_EQ(r->score, 200.0f);
        EXPECT_EQ(r->rating, 3);
    }
    EXPECT_EQ(types, (std::vector<RewardType>{RewardType::Donut, RewardType::Eight, RewardType::JTurn,
                                               RewardType::OneEightyTurn, RewardType::HandbrakeTurn,
                                               RewardType::CloseCall, RewardType::TyreBlowout, RewardType::EngineBlowout}));
    EXPECT_FALSE(tool->donut || tool->eight || tool->jTurn || tool->oneEighty || tool->handbrakeTurn ||
                 tool->closeCall || tool->tyreBlowout || tool->engineBlowout);

    added.clear();
    // A single flag has to give two separate Donut rewards within one frame.
    tool->testDouble = true;
    Frame();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0]->rewardType, RewardType::Donut);
    EXPECT_EQ(added[1]->rewardType, RewardType::Donut);
    EXPECT_FALSE(tool->testDouble);
}

TEST_F(AlertToolTest, AlertFlagsRaiseTheirTextsOnTheirAnchors)
{
    // Registered before the frame that raises the alerts, since they are built from these
    // templates.
    RegisterUIAlertTemplates();
    auto managerObject = SceneObject::Create("AlertManager");
    managerObject->AddComponent<UIAlertManager>();
    objects.push_back(managerObject);
    auto root = SceneObject::Create("UIRoot");
    root->AddComponent<UI::Panel>();
    objects.push_back(root);
    for (const char* name : {"MoveRewardAlerts", "Test", "Alerts", "Unlocks"}) {
        auto object = SceneObject::Create(std::string(name) + "Anchor", root.get());
        // Kept inactive while the component is added, so that the anchor already has its name when
        // it becomes active.
        object->SetActive(false);
        object->AddComponent<UIAlertAnchor>()->name = name;
        object->SetActive(true);
    }
    // The tool runs without a reward manager here, which shows that the alert flags do not depend
    // on one.
    tool->rewardManager.Reset();
    tool->moveRewardFlash = tool->moveRewardHold = tool->testFlash = tool->testHold = true;
    tool->achievement = tool->rearTyresBlown = tool->unlock = true;
    Frame();

    // Alerts queued behind the first of an anchor wait inactive under it.
    std::map<std::string, std::vector<std::string>> shown; // anchor -> behaviour and text
    for (const char* name : {"MoveRewardAlerts", "Test", "Alerts", "Unlocks"}) {
        SceneObject* anchor = SceneObject::Find(std::string(name) + "Anchor");
        ASSERT_NE(anchor, nullptr) << name;
        // The argument true includes inactive children; without it the alerts still waiting in the
        // queue would be missed.
        for (UIAlert* alert : anchor->GetComponentsInChildren<UIAlert>(true)) {
            const std::string text = alert->label ? alert->label->Text() : "";
            shown[name].push_back(std::string(alert->uIAlertBehaviour == UIAlertBehaviour::Hold ? "hold " : "flash ") + text);
        }
    }
    // Sorting makes the comparison independent of the order of children: "flash" texts come before
    // "hold" texts.
    for (auto& [anchor, texts] : shown) std::sort(texts.begin(), texts.end());
    EXPECT_EQ(shown["MoveRewardAlerts"].size(), 2u);
    EXPECT_EQ(shown["Test"], (std::vector<std::string>{"flash Test flash", "hold Test hold"}));
    EXPECT_EQ(shown["Alerts"], (std::vector<std::string>{"flash Achievement!!!", "flash Rear tyres blown!"}));
    ASSERT_EQ(shown["Unlocks"].size(), 1u);
    // The test scene has no icon atlas, so the unlock alert stops at its icons: their names show
    // the request.
    auto* unlockAlert = SceneObject::Find("UnlocksAnchor")->GetComponentInChildren<UIAlertUnlock>(true);
    ASSERT_NE(unlockAlert, nullptr);
    std::vector<std::string> icons;
    for (const auto& icon : unlockAlert->uISprites)
        if (icon) icons.push_back(icon->SpriteName());
    EXPECT_EQ(icons, (std::vector<std::string>{"Car_01_Kestrel", "Skin_Kestrel_02_RedWhiteStripes"}));
    EXPECT_FALSE(tool->moveRewardFlash || tool->moveRewardHold || tool->testFlash || tool->testHold ||
                 tool->achievement || tool->rearTyresBlown || tool->unlock);
}

TEST_F(AlertToolTest, OutsideADebugRunTheToolSwitchesItselfOff)
{
    // Switched off after the fixture's own tool was made in a debug run, and before the second
    // tool below is created. The fixture's tool has no flag set, so it adds no reward to the list.
    Application::SetDebugBuild(false);
    // Opened before the component exists, so the warning is caught whether it is written on
    // creation or during the frame.
    LogCapture log;
    auto object = SceneObject::Create("LeftInScene");
    auto* stray = object->AddComponent<UIAlertManagerTEST>().get();
    objects.push_back(object);
    stray->rewardManager = Ref<RewardManager>(rewards);
    // In a debug run this flag would add a Donut reward, so the empty list below shows that the
    // tool did no work.
    stray->donut = true;
    Frame();
    EXPECT_FALSE(stray->Enabled());
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "stays off outside debug runs"));
}

} // namespace
