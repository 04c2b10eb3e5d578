/*
 * Checks how a scrolling list brings one of its items onto a target point, at once or by a spring,
 * and which callbacks go with it. The fixture keeps the snapper inactive until Start(), so a test
 * can set fields between AddSnapper() and Start(), which makes the first instant snap. Callbacks
 * land in shared records that Clear() empties before the step under test, and Settle() runs frames
 * until the spring rests. Two tables cover paging after a drag and spring strength by distance,
 * and the last tests drive the click, press and info clip components through the same snapper.
 */
#include "ScrollScene.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "ui/scroll/UISnapToTarget.h"
#include "ui/scroll/UISnapToTargetItems.h"

using namespace Platform;

namespace {

// The numbers in the tests come from one layout: items 100 apart, item 1 at x 350 before Start()
// and the target at 400. Once item 1 is centred, item n stands at 400 + (n - 1) * 100, so item 3
// is at 600.
class SnapTest : public ScrollScene {
protected:
    // The snapper on the list object, enabled (with its instant centring) by Start().
    UISnapToTarget* AddSnapper(bool vertical = false)
    {
        BuildList(vertical);
        snap = view->AddComponent<UISnapToTarget>().get();
        snap->snapToTarget = Ref<SceneObject>(target.get());
        snap->onCenter.Subscribe(&centred, [this](SceneObject* o) { centred.push_back(o ? o->Name() : "<none>"); });
        snap->onWillCenter.Subscribe(&willCentre, [this](SceneObject* o) { willCentre.push_back(o ? o->Name() : "<none>"); });
        snap->onFinished.Subscribe(&finished, [this] { ++finished; });
        return snap;
    }
    void Start() { view->SetActive(true); }
    // Runs until the spring of the list has stopped.
    void Settle()
    {
        // The limit keeps a spring that does not stop from hanging the run. With no running spring
        // the loop returns before a frame is spent.
        for (int i = 0; i < 100; ++i) {
            auto* spring = view->GetComponent<UI::SpringPanel>();
            if (!spring || !spring->IsRunning()) return;
            Frame();
        }
    }
    // Start() may already have logged Item1 for its instant snap, so tests that compare whole
    // lists for a later snap call this in between.
    void Clear()
    {
        centred.clear();
        willCentre.clear();
        finished = 0;
    }

    UISnapToTarget* snap = nullptr;
    std::vector<std::string> centred, willCentre;
    int finished = 0;
};

TEST_F(SnapTest, EnablingCentresTheNearestItemAtOnceAndTiesKeepTheEarlierOne)
{
    AddSnapper();
    Start();
    // Items 1 and 2 sit 50 either side of the target: the earlier sibling wins.
    EXPECT_EQ(snap->centeredObject(), items[1]);
    // Item 1 was at 350 and item 2 at 450. The list moves 50 to the right and the clip offset
    // takes the opposite 50, which leaves the visible window where it was.
    EXPECT_NEAR(WorldX(1), 400.0f, 1e-3f);
    EXPECT_NEAR(clip->ClipOffset().x, -50.0f, 1e-3f) << "the window stays while the content moves";
    EXPECT_EQ(centred, (std::vector<std::string>{"Item1"})) << "one callback for an instant snap";
    EXPECT_TRUE(willCentre.empty());
}

TEST_F(SnapTest, OnlyActiveItemsAreEverChosen)
{
    AddSnapper();
    // Item 7 starts at 350 + 6 * 100 = 950 with seven items nearer to the target, so it wins
    // because the others are switched off.
    for (int i = 0; i < 10; ++i) items[static_cast<std::size_t>(i)]->SetActive(i == 7);
    Start();
    EXPECT_EQ(snap->centeredObject(), items[7]);
    EXPECT_NEAR(WorldX(7), 400.0f, 1e-3f);
}

TEST_F(SnapTest, EnablingWithoutCallbacksCentresSilently)
{
    AddSnapper();
    snap->m_callbackOnEnable = false;
    Start();
    EXPECT_NEAR(WorldX(1), 400.0f, 1e-3f);
    EXPECT_TRUE(centred.empty());
}

TEST_F(SnapTest, InstantCallbacksFollowTheirFlag)
{
    AddSnapper();
    snap->PerformCallbacksIfInstant = false;
    Start();
    EXPECT_TRUE(centred.empty());
    EXPECT_EQ(snap->centeredObject(), nullptr) << "not kept across enabling";
    snap->PerformCallbacksIfInstant = true;
    // The third argument asks for an instant snap, the fourth for callbacks. An instant snap
    // reports when both the fourth argument and the flag above are true; the next call passes
    // false and leaves the count at 1.
    snap->SnapItemToTarget(&items[4]->GetTransform(), target->GetTransform().Position(), true, true);
    EXPECT_EQ(centred, (std::vector<std::string>{"Item4"}));
    EXPECT_NEAR(WorldX(4), 400.0f, 1e-3f);
    snap->SnapItemToTarget(&items[5]->GetTransform(), target->GetTransform().Position(), true, false);
    EXPECT_EQ(centred.size(), 1u) << "not without notify";
}

TEST_F(SnapTest, DragEndSpringsTheNearestItemOntoTheTarget)
{
    AddSnapper();
    Start();
    Clear();
    // Over the full 260 pixels item 4 would go from 700 to 440 and item 3 from 600 to 340, which
    // leaves item 4 the nearest at 40.
    Swipe({450, 300}, {190, 300}); // about 2.6 items to the left
    EXPECT_EQ(willCentre, (std::vector<std::string>{"Item4"}));
    EXPECT_EQ(centred, (std::vector<std::string>{"Item4"})) << "raised at the start of the spring";
    Settle();
    EXPECT_NEAR(WorldX(4), 400.0f, 0.02f);
    EXPECT_EQ(centred, (std::vector<std::string>{"Item4", "Item4"})) << "and again when it stops";
    EXPECT_EQ(finished, 1);
}

// One log across the three callbacks: will-centre, centre at the start, then centre and
// finished when the spring stops, each once.
TEST_F(SnapTest, ASpringSnapRaisesItsCallbacksInOrder)
{
    AddSnapper();
    Start();
    std::vector<std::string> order;
    OnCenterCallback& centre = snap->onCenter;
    OnCenterCallback& will = snap->onWillCenter;
    centre.Subscribe(&order, [&](SceneObject* o) { order.push_back("centre " + (o ? o->Name() : "<none>")); });
    will.Subscribe(&order, [&](SceneObject* o) { order.push_back("will " + (o ? o->Name() : "<none>")); });
    snap->onFinished.Subscribe(&order, [&] { order.push_back("finished"); });
    snap->SnapItemToTarget(&items[3]->GetTransform(), target->GetTransform().Position(), false, true);
    EXPECT_EQ(order, (std::vector<std::string>{"will Item3", "centre Item3"}));
    Settle();
    EXPECT_EQ(order, (std::vector<std::string>{"will Item3", "centre Item3", "centre Item3", "finished"}));
    Frame();
    EXPECT_EQ(order.size(), 4u) << "nothing more once the spring has stopped";
}

TEST_F(SnapTest, CentringCanWaitForTheEndOfTheMovement)
{
    AddSnapper();
    snap->_bFireOnCenterOnMoveFinish = true;
    Start();
    Clear();
    Swipe({450, 300}, {390, 300}, 1); // one move, so the whole of it passes the drag threshold
    EXPECT_TRUE(centred.empty());
    Settle();
    EXPECT_EQ(centred, (std::vector<std::string>{"Item2"}));
}

TEST_F(SnapTest, ASpringSnapWithoutNotifyCallsBackOnlyAtTheEnd)
{
    AddSnapper();
    Start();
    Clear();
    // Leaving out notify drops the will-centre callback and the first centre callback. The pair at
    // the end of the spring does not depend on it, so listeners still hear of the arrival.
    snap->SnapItemToTarget(&items[6]->GetTransform(), target->GetTransform().Position(), false, false);
    EXPECT_TRUE(centred.empty());
    EXPECT_TRUE(willCentre.empty());
    Settle();
    EXPECT_EQ(centred, (std::vector<std::string>{"Item6"}));
    EXPECT_EQ(finished, 1);
}

struct PageCase {
    const char* name;
    int centredItem;
    float drag; // pixels along x
    std::vector<int> inactive;
    // Drag length beyond which the list pages on; 0 turns paging off.
    float threshold;
    int expected;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class Paging : public SnapTest, public ::testing::WithParamInterface<PageCase> {};

// A 45 pixel drag leaves item 5 at 45 from the target and its neighbour at 55, so the nearest item
// alone would be 5 again. The threshold of 30 is passed, so the snap goes to the next active item
// in the direction of the drag.
TEST_P(Paging, ALongDragMovesOneActiveItemFurther)
{
    const PageCase& c = GetParam();
    AddSnapper();
    // The threshold goes in negated to show that the setter stores its size without the sign.
    snap->SetNextPageThreshold(-c.threshold);
    EXPECT_FLOAT_EQ(snap->nextPageThreshold, c.threshold) << "kept non-negative";
    Start();
    for (int i : c.inactive) items[static_cast<std::size_t>(i)]->SetActive(false);
    snap->SnapItemToTarget(&items[static_cast<std::size_t>(c.centredItem)]->GetTransform(), target->GetTransform().Position(), true, false);
    ASSERT_EQ(snap->centeredObject(), items[static_cast<std::size_t>(c.centredItem)]);
    Swipe({400, 300}, {400 + c.drag, 300});
    Settle();
    EXPECT_EQ(snap->centeredObject(), items[static_cast<std::size_t>(c.expected)]);
    EXPECT_NEAR(WorldX(c.expected), 400.0f, 0.05f);
}

// Each row name becomes part of a test name, so it must be unique and made of letters, digits or
// underscores. Items 0 and 9 stay because no item follows on the side the drag asks for.
INSTANTIATE_TEST_SUITE_P(
    Drags, Paging,
    ::testing::Values(PageCase{"RightDragGoesBack", 5, 45, {}, 30, 4}, PageCase{"LeftDragGoesOn", 5, -45, {}, 30, 6},
                      PageCase{"SkipsInactiveNeighbours", 5, -45, {6, 7}, 30, 8},
                      PageCase{"ShortDragStays", 5, 20, {}, 30, 5}, PageCase{"NoThresholdNoPaging", 5, 45, {}, 0, 5},
                      PageCase{"FirstItemKeepsItsPlace", 0, 45, {}, 30, 0},
                      PageCase{"LastItemKeepsItsPlace", 9, -45, {}, 30, 9}),
    [](const auto& info) { return std::string(info.param.name); });

struct StrengthCase {
    const char* name;
    UI::ScrollMovement movement;
    Vec3 itemOffset; // of the item from the target, in the view
    float expected;
};

void PrintTo(const StrengthCase& c, std::ostream* os) { *os << c.name; }

class SpringStrength : public SnapTest, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(SpringStrength, FallsWithTheDistanceAlongTheMovingAxis)
{
    const StrengthCase& c = GetParam();
    AddSnapper();
    scroll->movement = c.movement;
    // A start value that the Unrestricted row must still find: at 500 a single moving axis gives
    // 6, so an untouched 8 shows that no new strength was set.
    snap->springStrength = 8.0f;
    Start();
    Transform& item = items[3]->GetTransform();
    // Placing the target relative to the item makes item minus target equal the row's offset,
    // wherever the first snap has left the list.
    snap->SnapItemToTarget(&item, item.Position() - c.itemOffset, false, false);
    EXPECT_FLOAT_EQ(snap->springStrength, c.expected);
}

using M = UI::ScrollMovement;
// Along the moving axis 250 gives 8 and 500 gives 6, and at 3000 the strength stops at 2. Offsets
// to the negative side do not weaken the spring and give the full 10.
INSTANTIATE_TEST_SUITE_P(Table, SpringStrength,
                         ::testing::Values(StrengthCase{"VerticalAbove", M::Vertical, {0, 500, 0}, 6.0f},
                                           StrengthCase{"VerticalBelow", M::Vertical, {0, -500, 0}, 10.0f},
                                           StrengthCase{"VerticalFar", M::Vertical, {0, 3000, 0}, 2.0f},
                                           StrengthCase{"HorizontalRight", M::Horizontal, {250, 0, 0}, 8.0f},
                                           StrengthCase{"HorizontalLeft", M::Horizontal, {-250, 0, 0}, 10.0f},
                                           StrengthCase{"BothWaysKeepsTheLast", M::Unrestricted, {500, 500, 0}, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnapTest, AViewThatCannotMoveUsesTheStrongestSpring)
{
    AddSnapper();
    scroll->movement = UI::ScrollMovement::Custom;
    scroll->customMovement = Vec2(0, 0);
    Start();
    snap->SnapItemToTarget(&items[3]->GetTransform(), Vec3(0, 0, 0), false, false);
    EXPECT_FLOAT_EQ(snap->springStrength, 10.0f);
}

TEST_F(SnapTest, NoTargetWarnsAndNothingMoves)
{
    AddSnapper();
    snap->snapToTarget.Reset();
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No position target set on 'List'."));
    EXPECT_FLOAT_EQ(view->GetTransform().LocalPosition().x, 400.0f);
}

TEST_F(SnapTest, NoScrollViewWarnsAndDisablesTheSnapper)
{
    auto loose = SceneObject::Create("Loose", root.get());
    // Inactive while it is put together, so that the snapper's enable step runs once its target
    // and a child are in place.
    loose->SetActive(false);
    SceneObject::Create("Child", loose.get());
    auto* lone = loose->AddComponent<UISnapToTarget>().get();
    lone->snapToTarget = Ref<SceneObject>(root.get());
    LogCapture log;
    loose->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UISnapToTarget requires ScrollView on a parent object in order to work"));
    EXPECT_FALSE(lone->Enabled());
}

TEST_F(SnapTest, WithoutItemsTheCallbackMayReportNone)
{
    AddSnapper();
    Start();
    Clear();
    snap->SnapItemToTarget(nullptr, Vec3::Zero(), false, true);
    EXPECT_EQ(snap->centeredObject(), nullptr);
    EXPECT_EQ(centred, (std::vector<std::string>{"<none>"}));
}

TEST_F(SnapTest, ClickingAnItemSnapsItOrItsPartnerWhenCentred)
{
    AddSnapper();
    Start();
    auto* onClick = items[3]->AddComponent<UISnapToTargetOnClick>().get();
    onClick->snapOther = Ref<SceneObject>(items[4]);
    onClick->OnClick();
    Settle();
    EXPECT_EQ(snap->centeredObject(), items[3]);
    onClick->OnClick();
    Settle();
    EXPECT_EQ(snap->centeredObject(), items[4]) << "a centred item passes the click on";
    EXPECT_NEAR(WorldX(4), 400.0f, 0.02f);
    // Item 3 is no longer centred, so an enabled click would bring it back; the flag makes the
    // call do nothing.
    onClick->enable = false;
    onClick->OnClick();
    EXPECT_EQ(snap->centeredObject(), items[4]);

    auto stray = SceneObject::Create("Stray", root.get());
    auto* lost = stray->AddComponent<UISnapToTargetOnClick>().get();
    LogCapture log;
    lost->OnClick();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Stray' was unable to find UISnapToTarget."));
}

TEST_F(SnapTest, ReleasingOverAnItemSpringsItToTheMiddleOfTheWindow)
{
    AddSnapper();
    Start();
    items[3]->AddComponent<UISnapToTargetOnPress>();
    ASSERT_NEAR(WorldX(3), 600.0f, 1e-3f);
    Swipe({590, 300}, {590, 300}, 0); // a tap on item 3, at the window's right edge
    Settle();
    EXPECT_EQ(snap->centeredObject(), items[3]);
    EXPECT_NEAR(WorldX(3), 400.0f, 0.02f);
}

TEST_F(SnapTest, CentringPlaysTheInfoClip)
{
    AddSnapper();
    auto info = SceneObject::Create("Info", root.get());
    auto* player = info->AddComponent<ClipPlayer>().get();
    player->playAutomatically = false;
    auto* updater = info->AddComponent<UIUpdateInfoOnSnapToTarget>().get();
    updater->uISnapToTarget = Ref<UISnapToTarget>(snap);
    updater->anim = std::make_shared<AnimationClip>();
    updater->anim->name = "Refresh";
    updater->anim->length = 5.0f;
    EXPECT_EQ(updater->animation(), player);
    // Must run before Start(): the instant snap raises its callback during enabling, and an
    // updater that subscribed later would miss it.
    Frame(); // its start hook subscribes
    Start();
    EXPECT_TRUE(player->IsPlaying("Refresh"));
}

} // namespace
