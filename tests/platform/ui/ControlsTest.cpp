/*
 * Drives toggles, progress bars, sliders, grids and tables inside the scene supplied by the
 * UiScene fixture. Pointer-driven controls are exercised through simulated taps and touches, with
 * Frame() letting the scene process the input. The value and layout controls are mostly called
 * directly, and their notifications are counted through subscriptions. Widget and pointer
 * positions share one coordinate space, so a tap at a widget's centre hits it.
 */
#include "UiScene.h"

#include "platform/ui/Grid.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "platform/ui/Toggle.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

class ControlsTest : public UiScene {};

TEST_F(ControlsTest, TogglesFlipOnClickAndGroupsKeepOneOn)
{
    std::vector<Toggle*> radio;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Widget* w = AddWidget("Radio" + std::to_string(i), 100.0f + 150.0f * i, 300, 100, 40, 1);
        // The check mark is a child of the radio widget, and its alpha later shows whether the
        // toggle is on.
        Widget* check = AddWidget("Check" + std::to_string(i), 0, 0, 20, 20, 2, &w->Object(), false);
        Toggle* t = w->Object().AddComponent<Toggle>().get();
        // The shared non-zero group number is what makes the three toggles exclude each other;
        // they have no common radio parent.
        t->group = 7;
        t->activeWidget = Ref<Widget>(check);
        // The index is captured by copy because the loop variable is gone by the time a handler
        // runs.
        t->onChange.Subscribe(t, [&changes, i](bool v) { changes.push_back(std::to_string(i) + (v ? "+" : "-")); });
        radio.push_back(t);
    }
    Tap({100, 300});
    EXPECT_TRUE(radio[0]->Value());
    Tap({400, 300});
    EXPECT_FALSE(radio[0]->Value());
    EXPECT_TRUE(radio[2]->Value());
    EXPECT_EQ(Toggle::GetActiveToggle(7), radio[2]);
    Tap({400, 300}); // a radio button stays on
    EXPECT_TRUE(radio[2]->Value());
    // The order matters: the toggle losing its place reports "0-" before the new one reports "2+".
    // The repeated tap on radio 2 adds nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FLOAT_EQ(radio[2]->activeWidget->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(radio[0]->activeWidget->Alpha(), 0.0f);
    radio[1]->Set(true, false);
    EXPECT_EQ(changes.size(), 3u) << "set without notification";
    // Silence extends to the whole group: radio 2 was switched off by this call, yet no "2-" was
    // logged.
    EXPECT_FALSE(radio[2]->Value());
}

TEST_F(ControlsTest, ProgressBarSnapsToStepsAndDrivesItsForeground)
{
    auto barObject = SceneObject::Create("Bar", root.get());
    ProgressBar* bar = barObject->AddComponent<ProgressBar>().get();
    Widget* fg = AddWidget("Fg", 0, 0, 200, 20, 0, barObject.get(), false);
    bar->foreground = Ref<Widget>(fg);
    int changes = 0;
    bar->onChange.Subscribe(&changes, [&] { ++changes; });
    bar->SetValue(0.5f);
    // The foreground's width of 200 counts as the full length, so 0.5 leaves 100.
    EXPECT_EQ(fg->Width(), 100);
    EXPECT_EQ(changes, 1);
    bar->numberOfSteps = 5; // 0, .25, .5, .75, 1
    // Five steps make four intervals, so 0.8 * 4 = 3.2 rounds to 3 and yields 3 / 4 = 0.75.
    bar->SetValue(0.8f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.75f);
    bar->Set(2.0f, false);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    // Only the two SetValue calls count; the clamped Set passed false and stayed silent.
    EXPECT_EQ(changes, 2);
    Sprite* filled = AddWidget<Sprite>("Fill", 0, 0, 50, 50, 0, barObject.get(), false);
    filled->type = SpriteType::Filled;
    bar->foreground = Ref<Widget>(filled);
    bar->SetValue(0.25f);
    // A filled sprite shows the value through its fill amount, where a plain widget is resized.
    EXPECT_FLOAT_EQ(filled->FillAmount(), 0.25f);
}

TEST_F(ControlsTest, SliderFollowsThePointerAndReportsTheDragEnd)
{
    Widget* back = AddWidget("Slider", 400, 300, 200, 30, 1); // x 300..500
    Slider* slider = back->Object().AddComponent<Slider>().get();
    int finished = 0;
    slider->onDragFinished.Subscribe(&finished, [&] { ++finished; });
    Input::BeginTouch(0, {350, 300});
    Frame();
    // The value is the pointer's share of the bar: (350 - 300) / 200 = 0.25, and later (475 - 300)
    // / 200 = 0.875.
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    Input::MoveTouch(0, {475, 300});
    Frame();
    EXPECT_NEAR(slider->Value(), 0.875f, 1e-4f);
    // The touch began on the slider, so it keeps control far outside the bar and the value is
    // clamped to 1.
    Input::MoveTouch(0, {900, 300});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    Input::EndTouch(0);
    Frame();
    EXPECT_EQ(finished, 1);
}

TEST_F(ControlsTest, GridPlacesSortsAndRepositionsOnRequest)
{
    auto gridObject = SceneObject::Create("Grid", root.get());
    Grid* grid = gridObject->AddComponent<Grid>().get();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->maxPerLine = 2;
    grid->sorting = GridSorting::Alphabetic;
    for (const char* name : {"c", "a", "d", "b", "e"}) SceneObject::Create(name, gridObject.get());
    // An inactive child takes no cell and is absent from the child list, hence five entries below.
    SceneObject::Create("hidden", gridObject.get())->SetActive(false);
    int repositions = 0;
    grid->onReposition.Subscribe(&repositions, [&] { ++repositions; });
    grid->Reposition();
    auto at = [&](const char* n) { return gridObject->GetTransform().Find(n)->LocalPosition(); };
    EXPECT_EQ(at("a"), Vec3(0, 0, 0));
    EXPECT_EQ(at("b"), Vec3(100, 0, 0));
    // Two cells per line put c first on the second line, and lines grow downwards by cellHeight; e
    // opens the third at -100.
    EXPECT_EQ(at("c"), Vec3(0, -50, 0));
    EXPECT_EQ(at("e"), Vec3(0, -100, 0));
    EXPECT_EQ(grid->GetChildList().size(), 5u);
    grid->pivot = Pivot::Center; // the block of 2 × 3 cells centred on the grid
    grid->Reposition();
    // The cell origins span 100 across and 100 down, so centring shifts the first one by half of
    // each, to (-50, 50).
    EXPECT_EQ(at("a"), Vec3(-50, 50, 0));
    auto late = SceneObject::Create("aa", root.get());
    grid->AddChild(&late->GetTransform(), false);
    // Adding a child only raises the request; the layout itself runs during the next frame, which
    // also clears the flag.
    EXPECT_TRUE(grid->repositionNow);
    Frame();
    EXPECT_FALSE(grid->repositionNow);
    EXPECT_EQ(at("aa"), Vec3(50, 50, 0)) << "sorted in after a";
    // Two direct calls and the one deferred to the frame each notify once.
    EXPECT_EQ(repositions, 3);
    grid->sorting = GridSorting::Custom;
    // The comparison returns true when x belongs before y, so this one sorts names in descending
    // order.
    grid->onCustomSort = [](Transform* x, Transform* y) { return x->Object().Name() > y->Object().Name(); };
    grid->Reposition();
    EXPECT_EQ(grid->GetChildList().front()->Object().Name(), "e");
}

TEST_F(ControlsTest, TableStacksChildrenByTheirWidgetSizes)
{
    auto tableObject = SceneObject::Create("Table", root.get());
    Table* table = tableObject->AddComponent<Table>().get();
    table->padding = Vec2(0, 5);
    AddWidget("Row0", 0, 0, 100, 40, 0, tableObject.get(), false);
    AddWidget("Row1", 0, 0, 100, 20, 0, tableObject.get(), false);
    AddWidget("Row2", 0, 0, 100, 60, 0, tableObject.get(), false);
    table->Reposition();
    auto top = [&](const char* n) {
        Transform* t = tableObject->GetTransform().Find(n);
        // Corner 1 lies on the top edge of the widget.
        return t->Object().GetComponent<Widget>()->WorldCorners()[1].y;
    };
    EXPECT_FLOAT_EQ(top("Row0"), -5.0f);
    // Padding applies above and below each row, so neighbours are 5 + 5 = 10 apart: row 0 ends at
    // -45 and row 1 starts at -55.
    EXPECT_FLOAT_EQ(top("Row1"), -5.0f - 40.0f - 10.0f);
    EXPECT_FLOAT_EQ(top("Row2"), -5.0f - 40.0f - 10.0f - 20.0f - 10.0f);
    EXPECT_EQ(table->RepositionCount(), 1);
}

} // namespace
