/*
 * Checks how a list anchor orders, limits and places its alerts. Requests made through the manager
 * enter both the list of alerts and a separate display order, whose front block of Hold alerts is
 * measured by holdingAlertCount. Layout then walks the display order and skips alerts that are
 * leaving: the first layout of an alert places it directly, later ones move it by tween. Most
 * tests first queue alerts, then run a frame to show them, and only then ask for positions or
 * states.
 */
#include "AlertScene.h"

#include "platform/ui/TransformTweens.h"

#include <algorithm>

using namespace Platform;

namespace {

using S = UIAlertState;

class AlertList : public AlertScene {
protected:
    UIAlertAnchorList* list = AddAnchor<UIAlertAnchorList>("List");

    UIAlert* Basic(UIAlertBehaviour behaviour, const std::string& text = "x")
    {
        return manager->Alert("List", behaviour, text);
    }
    // The reward is always a holding one, so these alerts join the front block, whereas Basic()
    // leaves the behaviour to the caller.
    UIAlert* Move(RewardType type) { return manager->Alert("List", MakeReward(type, true, ToString(type))); }

    std::vector<std::string> Order() const
    {
        std::vector<std::string> texts;
        // The entries are references that can outlive their alert; a dead one shows up as "<gone>"
        // in the comparison instead of being followed.
        for (const auto& a : list->alertsDisplayOrder) texts.push_back(a ? a->label->Text() : "<gone>");
        return texts;
    }
};

TEST_F(AlertList, HoldAlertsFormTheFrontBlockInArrivalOrderAndPowerUpsGoFirst)
{
    // A Flash alert goes directly behind the Hold block and a Hold alert to the end of that block.
    // Step by step: flash1; hold1 flash1; hold1 flash2 flash1; hold1 hold2 flash2 flash1. Nitro
    // and SlowMo then each go to the very front, so the later one leads.
    Basic(UIAlertBehaviour::Flash, "flash1");
    Move(RewardType::Drift)->label->SetText("hold1");
    Basic(UIAlertBehaviour::Flash, "flash2");
    Move(RewardType::Vevozer)->label->SetText("hold2");
    EXPECT_EQ(Order(), (std::vector<std::string>{"hold1", "hold2", "flash2", "flash1"}));
    Move(RewardType::Nitro)->label->SetText("nitro");
    Move(RewardType::SlowMo)->label->SetText("slowmo");
    EXPECT_EQ(Order(), (std::vector<std::string>{"slowmo", "nitro", "hold1", "hold2", "flash2", "flash1"}));
    EXPECT_EQ(list->holdingAlertCount, 4);
}

TEST_F(AlertList, WithoutReverseOrderTheNewestHoldAlertLeads)
{
    // Each new Hold alert now goes to the front of the block instead of its end, while the Flash
    // alert still lands behind it.
    list->reverseOngoingAlertOrder = false;
    Move(RewardType::Drift)->label->SetText("hold1");
    Move(RewardType::Crowd)->label->SetText("hold2");
    Basic(UIAlertBehaviour::Flash, "flash");
    EXPECT_EQ(Order(), (std::vector<std::string>{"hold2", "hold1", "flash"}));
}

TEST_F(AlertList, AnAlertOverTheMaximumSendsTheBackmostNotLeavingOneToExiting)
{
    // All ten alerts have to be shown in one frame. An alert still waiting would be dropped
    // instead of sent to Exiting, which is a different case tested below.
    list->processOneAlertPerFrame = false;
    std::vector<UIAlert*> alerts;
    for (int i = 0; i < 10; ++i) alerts.push_back(Basic(UIAlertBehaviour::Flash, "a" + std::to_string(i)));
    Frame();
    for (UIAlert* a : alerts) ASSERT_EQ(a->alertState, S::Entering);
    // Each new non-Hold alert goes to the front, so the oldest one is at the back.
    ASSERT_EQ(list->alertsDisplayOrder.back().Get(), alerts[0]);
    // The backmost alert is already on its way out when the eleventh arrives. It must not be
    // picked again, or the list would stay one over its limit of ten.
    alerts[0]->SetState(S::Exiting);
    UIAlert* eleventh = Basic(UIAlertBehaviour::Flash, "a10");
    EXPECT_EQ(alerts[1]->alertState, S::Exiting) << "the back one already leaves, so the next toward the front goes";
    EXPECT_EQ(eleventh->alertState, S::Waiting);
    for (int i = 2; i < 10; ++i) EXPECT_EQ(alerts[i]->alertState, S::Entering) << i;
}

TEST_F(AlertList, ANewHoldAlertAtTheBackOfAFullListIsTheOneThatGoes)
{
    list->processOneAlertPerFrame = false;
    for (int i = 0; i < 10; ++i) Basic(UIAlertBehaviour::Hold);
    Frame();
    // With only Hold alerts in the list, the newcomer joins the end of the block, which is also
    // the back of the list, so the limit hits the newcomer itself. It is counted in and out again,
    // which leaves holdingAlertCount at 10.
    Ref<UIAlert> eleventh(Basic(UIAlertBehaviour::Hold));
    EXPECT_EQ(eleventh->alertState, S::Destroy) << "never shown, so dropped at once";
    EXPECT_EQ(list->alerts.size(), 10u);
    EXPECT_EQ(list->holdingAlertCount, 10);
    Frame();
    EXPECT_FALSE(eleventh);
}

TEST_F(AlertList, AnAlertSentOnBeforeItWasShownIsDroppedAtOnce)
{
    std::vector<Ref<UIAlert>> alerts;
    // No frame runs in this loop, so the eleventh request meets ten alerts that are all waiting.
    // An alert that was never shown has no exit to play and goes straight to Destroy.
    for (int i = 0; i < 11; ++i) alerts.emplace_back(Basic(UIAlertBehaviour::Flash, "f" + std::to_string(i)));
    // Flash alerts queue behind each other: the oldest, still waiting, is at the back.
    EXPECT_EQ(list->alerts.size(), 10u);
    EXPECT_EQ(alerts[0]->alertState, S::Destroy);
    Frame();
    EXPECT_FALSE(alerts[0]);
    for (int i = 0; i < 200 && !list->alerts.empty(); ++i) Frame();
    EXPECT_TRUE(list->alerts.empty()) << "the queue drains; nothing is stuck in Exiting";
}

struct LayoutCase {
    const char* name;
    UIAnchorListDirection direction;
    UIAnchorListPivot pivot;
    bool fixedStart;
    // Listed in display order, front first. Going down, the first centre lies one padding and half
    // a height away, 4 + 17.5 = 21.5, and each further one 35 + 4 = 39 beyond it. Sideways the
    // width counts instead: 4 + 175 = 179, then steps of 354.
    std::vector<Vec3> expected; // for three 350 x 35 alerts, padding 4
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Takes the list and its helpers from AlertList and adds the parameter, so each case starts with a
// new list anchor.
class ListLayout : public AlertList, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ListLayout, FirstLayoutPlacesEachAlertAtOnce)
{
    const LayoutCase& c = GetParam();
    list->listDirection = c.direction;
    list->listPivot = c.pivot;
    list->fixedStartPosition = c.fixedStart;
    list->processOneAlertPerFrame = false;
    std::vector<UIAlert*> alerts;
    for (int i = 0; i < 3; ++i) alerts.push_back(Basic(UIAlertBehaviour::InstantHold));
    Frame();
    // No frame runs between this call and the checks, so the positions must already be final when
    // it returns; a tween would not have moved anything yet.
    manager->UpdateAnchorAlertPositions("List");
    // Instant hold alerts, non-Hold behaviour: the newest leads the visual order.
    for (int i = 0; i < 3; ++i) {
        UIAlert* alert = list->alertsDisplayOrder[static_cast<std::size_t>(i)].Get();
        EXPECT_TRUE(alert->initialTransformSet);
        Vec3 p = alert->GetTransform().LocalPosition();
        EXPECT_NEAR(p.x, c.expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(p.y, c.expected[i].y, 1e-3f) << i;
        EXPECT_NEAR(p.z, c.expected[i].z, 1e-3f) << i;
    }
}

using D = UIAnchorListDirection;
using P = UIAnchorListPivot;

// The pivot shifts the whole row by its total length, 3 * 39 = 117 vertically or 3 * 354 = 1062
// sideways. Center takes half of it, so DownCenter starts at -21.5 + 58.5 = 37. End takes all of
// it, so UpEnd starts at 21.5 - 117 = -95.5 and RightEnd at 179 - 1062 = -883. A fixed start puts
// the first alert at 0, but only for Up and Down.
INSTANTIATE_TEST_SUITE_P(
    Directions, ListLayout,
    ::testing::Values(
        LayoutCase{"DownStart", D::Down, P::Start, false, {{0, -21.5f, 0}, {0, -60.5f, 0}, {0, -99.5f, 0}}},
        LayoutCase{"DownFixed", D::Down, P::Start, true, {{0, 0, 0}, {0, -39, 0}, {0, -78, 0}}},
        LayoutCase{"DownCenter", D::Down, P::Center, false, {{0, 37, 0}, {0, -2, 0}, {0, -41, 0}}},
        LayoutCase{"UpStart", D::Up, P::Start, false, {{0, 21.5f, 0}, {0, 60.5f, 0}, {0, 99.5f, 0}}},
        LayoutCase{"UpFixed", D::Up, P::Start, true, {{0, 0, 0}, {0, 39, 0}, {0, 78, 0}}},
        LayoutCase{"UpEnd", D::Up, P::End, false, {{0, -95.5f, 0}, {0, -56.5f, 0}, {0, -17.5f, 0}}},
        LayoutCase{"LeftStart", D::Left, P::Start, false, {{-179, 0, 0}, {-533, 0, 0}, {-887, 0, 0}}},
        LayoutCase{"LeftFixedIsIgnored", D::Left, P::Start, true, {{-179, 0, 0}, {-533, 0, 0}, {-887, 0, 0}}},
        LayoutCase{"RightStart", D::Right, P::Start, false, {{179, 0, 0}, {533, 0, 0}, {887, 0, 0}}},
        LayoutCase{"RightFixedIsIgnored", D::Right, P::Start, true, {{179, 0, 0}, {533, 0, 0}, {887, 0, 0}}},
        LayoutCase{"RightEnd", D::Right, P::End, false, {{-883, 0, 0}, {-529, 0, 0}, {-175, 0, 0}}},
        LayoutCase{"RightCenter", D::Right, P::Center, false, {{-352, 0, 0}, {2, 0, 0}, {356, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertList, SubsequentOffsetsMoveAndScaleEachFurtherAlert)
{
    list->subsequentAlertPositionOffset = Vec3(1, 2, 3);
    list->subsequentAlertScaleOffset = Vec3(0, 0.1f, 0);
    list->processOneAlertPerFrame = false;
    for (int i = 0; i < 3; ++i) Basic(UIAlertBehaviour::InstantHold);
    Frame();
    list->PositionAlerts();
    // The scaled heights are 35, 38.5 and 42. The second centre lies 4 + 35 + 4 + 19.25 = 62.25
    // down, and the offset of 2 lifts it to -60.25. The third would lie 106.5 down and is lifted
    // by 6, not 4, whereas x and z grow by plain multiples of their offset.
    const Vec3 positions[] = {{0, -21.5f, 0}, {1, -60.25f, 3}, {2, -100.5f, 6}};
    const float scales[] = {1.0f, 1.1f, 1.2f};
    for (int i = 0; i < 3; ++i) {
        const Transform& t = list->alertsDisplayOrder[static_cast<std::size_t>(i)]->GetTransform();
        EXPECT_NEAR(Vec3::Distance(t.LocalPosition(), positions[i]), 0.0f, 1e-3f) << i;
        EXPECT_NEAR(t.LocalScale().y, scales[i], 1e-5f) << i;
        EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    }
}

TEST_F(AlertList, LeavingAlertsCountInThePivotButLeaveTheLayout)
{
    list->listPivot = UIAnchorListPivot::End;
    list->listDirection = UIAnchorListDirection::Up;
    list->processOneAlertPerFrame = false;
    for (int i = 0; i < 3; ++i) Basic(UIAlertBehaviour::InstantHold);
    Frame();
    UIAlert* leaving = list->alertsDisplayOrder[0].Get();
    // It leaves before any layout has run, so the layout passes it over and its
    // initialTransformSet stays false.
    leaving->SetState(S::Exiting);
    list->PositionAlerts();
    // The total still holds three alerts (117); the two left are laid out from the start.
    EXPECT_NEAR(list->alertsDisplayOrder[1]->GetTransform().LocalPosition().y, 21.5f - 117.0f, 1e-3f);
    EXPECT_NEAR(list->alertsDisplayOrder[2]->GetTransform().LocalPosition().y, 60.5f - 117.0f, 1e-3f);
    EXPECT_FALSE(leaving->initialTransformSet);
}

TEST_F(AlertList, LaterLayoutsTweenWithTheStaggerPerIndex)
{
    list->processOneAlertPerFrame = false;
    list->shuffleStaggerTime = 0.1f;
    std::vector<UIAlert*> alerts;
    for (int i = 0; i < 3; ++i) alerts.push_back(Basic(UIAlertBehaviour::InstantHold));
    Frame();
    // This first layout puts the alerts in place without a tween; only the second one below can
    // show the movement.
    list->PositionAlerts();
    // The leading alert leaves; the other two move up one place each.
    UIAlert* front = list->alertsDisplayOrder[0].Get();
    UIAlert* second = list->alertsDisplayOrder[1].Get();
    UIAlert* third = list->alertsDisplayOrder[2].Get();
    front->SetState(S::Exiting);
    list->PositionAlerts();
    auto* t2 = second->Object().GetComponent<UI::PositionTween>();
    auto* t3 = third->Object().GetComponent<UI::PositionTween>();
    ASSERT_NE(t2, nullptr);
    ASSERT_NE(t3, nullptr);
    // The delay counts the alerts still being laid out, not their place in the display order. The
    // second alert is index 0 there and starts at once; the third is index 1 and waits 1 * 0.1
    // seconds.
    EXPECT_FLOAT_EQ(t2->delay, 0.0f);
    EXPECT_FLOAT_EQ(t3->delay, 0.1f);
    EXPECT_FLOAT_EQ(t2->duration, 0.2f);
    EXPECT_EQ(t2->method, UI::TweenMethod::EaseInOut);
    EXPECT_TRUE(t2->steeperCurves);
    EXPECT_NEAR(second->GetTransform().LocalPosition().y, -60.5f, 1e-3f) << "not moved yet";
    // Ten frames cover the longest run, a delay of 0.1 plus a duration of 0.2 seconds, after which
    // each alert stands where its predecessor was.
    Frame(10);
    EXPECT_NEAR(second->GetTransform().LocalPosition().y, -21.5f, 1e-3f);
    EXPECT_NEAR(third->GetTransform().LocalPosition().y, -60.5f, 1e-3f);
}

TEST_F(AlertList, ClipEventsAskForALayoutAfterTheFrame)
{
    UIAlert* alert = Basic(UIAlertBehaviour::Hold);
    Frame();
    EXPECT_FALSE(alert->initialTransformSet) << "the clip player starts with the next frame";
    Frame();
    // The enter clip's first event asked for a layout, done after the frame's updates.
    EXPECT_TRUE(alert->initialTransformSet);
    // The flag is only a request: the layout at the end of the frame carries it out and clears it.
    EXPECT_FALSE(list->updateAlertPositions);
    EXPECT_NEAR(alert->GetTransform().LocalPosition().y, -21.5f, 1e-3f);
}

// Adds no behaviour of its own, so any difference from the plain list must come from its type.
class DerivedList : public UIAlertAnchorList {
public:
    PLATFORM_CLONEABLE(DerivedList)
};

TEST_F(AlertList, OnlyThePlainListTakesLayoutRequestsFromAlerts)
{
    auto* derived = AddAnchor<DerivedList>("Derived");
    UIAlert* alert = manager->Alert("Derived", UIAlertBehaviour::Hold, std::string("x"));
    // Read without running a frame in between, since the layout at the end of a frame clears the
    // flag and would hide whether the request was taken.
    alert->UpdateAlertPositions();
    EXPECT_FALSE(derived->updateAlertPositions);
    UIAlert* plain = Basic(UIAlertBehaviour::Hold);
    plain->UpdateAlertPositions();
    EXPECT_TRUE(list->updateAlertPositions);
}

TEST_F(AlertList, RemovingDownToTheHoldBlockAsksForALayout)
{
    UIAlert* hold = Move(RewardType::Drift);
    UIAlert* flash = Basic(UIAlertBehaviour::Flash);
    list->updateAlertPositions = false;
    // One alert is left and holdingAlertCount is 1, so only the Hold block remains and a layout is
    // requested. Removing the last alert leaves an empty list, which requests none.
    list->RemoveAlert(flash);
    EXPECT_TRUE(list->updateAlertPositions) << "only Hold alerts remain";
    list->updateAlertPositions = false;
    list->RemoveAlert(hold);
    EXPECT_EQ(list->holdingAlertCount, 0);
    list->RemoveAlert(hold);
    EXPECT_EQ(list->holdingAlertCount, 0) << "never below 0, and a second removal counts nothing";
    EXPECT_FALSE(list->updateAlertPositions);
}

TEST_F(AlertList, InsertPlacesByPositionAndMinusOneAppends)
{
    Basic(UIAlertBehaviour::Flash, "a");
    Basic(UIAlertBehaviour::Flash, "b");
    // Position -1 puts the alert at the very end, and 1 puts it at that index of the display
    // order. From b, a this makes b, a, last and then b, second, a, last.
    manager->Alert("List", UIAlertBehaviour::Flash, 7.0f, -1, false)->label->SetText("last");
    manager->Alert("List", UIAlertBehaviour::Flash, 8.0f, 1, false)->label->SetText("second");
    EXPECT_EQ(Order(), (std::vector<std::string>{"b", "second", "a", "last"}));
    EXPECT_EQ(list->holdingAlertCount, 0);
}

TEST_F(AlertList, ClearingEmptiesBothListsAndTheHoldCount)
{
    Move(RewardType::Drift);
    Basic(UIAlertBehaviour::Flash);
    manager->ClearAnchor("List");
    EXPECT_TRUE(list->alerts.empty());
    EXPECT_TRUE(list->alertsDisplayOrder.empty());
    // The count has to be reset along with the lists, or it would describe a Hold block that no
    // longer exists.
    EXPECT_EQ(list->holdingAlertCount, 0);
}

} // namespace
