/*
 * Checks the geometry, anchors and alpha of widgets, the layout of labels, and how fonts and
 * atlases forward to a replacement. Rectangles are read back as world corners, with index 0 at the
 * bottom left and index 2 at the top right. Size, pivot and text changes show at once, while
 * anchors wait for a frame, an enable or an explicit update. Label sizes follow from a fixed
 * advance per glyph, so the expected numbers can be worked out by hand.
 */
#include "UiScene.h"

#include "platform/engine/Log.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

#include <nlohmann/json.hpp>

using namespace Platform;
using namespace Platform::UI;

namespace {

class WidgetTest : public UiScene {};

TEST_F(WidgetTest, CornersFollowPivotSizeAndPosition)
{
    Widget* w = AddWidget("W", 100, 50, 40, 20, 0, nullptr, false);
    // Half of 40 × 20 on either side of (100, 50) gives 80 to 120 in x and 40 to 60 in y.
    auto c = w->WorldCorners();
    EXPECT_EQ(c[0], Vec3(80, 40, 0));
    EXPECT_EQ(c[2], Vec3(120, 60, 0));
    w->SetPivot(Pivot::TopLeft); // the rectangle stays, the transform moves to its corner
    EXPECT_EQ(w->GetTransform().LocalPosition(), Vec3(80, 60, 0));
    EXPECT_EQ(w->WorldCorners()[0], Vec3(80, 40, 0));
    w->SetWidth(1);
    EXPECT_EQ(w->Width(), 2) << "never below the minimum";
}

TEST_F(WidgetTest, AnchorsFollowTheirTargetEveryFrame)
{
    Widget* target = AddWidget("Target", 0, 0, 200, 100, 0, nullptr, false);
    Widget* w = AddWidget("Anchored", 0, 0, 10, 10, 0, nullptr, false);
    // The offsets go left, bottom, right, top and are added to the target's edges: -100 + 10 = -90
    // and 100 - 10 = 90 make a width of 180, and -45 to 45 a height of 90.
    w->SetAnchor(&target->Object(), 10, 5, -10, -5); // inset on every side
    Frame();
    EXPECT_EQ(w->Width(), 180);
    EXPECT_EQ(w->Height(), 90);
    EXPECT_EQ(w->GetTransform().LocalPosition(), Vec3(0, 0, 0));
    target->GetTransform().SetLocalPosition({50, 20, 0});
    // The target now covers -100 to 200 in x, so the inset widget must come out 280 wide and
    // centred on 50 without a call on the widget itself.
    target->SetWidth(300);
    Frame();
    EXPECT_EQ(w->Width(), 280);
    EXPECT_EQ(w->GetTransform().LocalPosition(), Vec3(50, 20, 0));
    EXPECT_GE(w->AnchorUpdates(), 2);
}

TEST_F(WidgetTest, OneSidedAnchorsKeepTheSizeAndRelativeValuesPickThePoint)
{
    Widget* target = AddWidget("Target", 0, 0, 200, 100, 0, nullptr, false); // x -100..100, y -50..50
    Widget* w = AddWidget("Top", 0, 0, 30, 20, 0, nullptr, false);
    // The relative value picks a point between the target's edges, 1 being the top or right one,
    // and the offset is added to it: 50 - 4 = 46. With one side anchored per axis, the opposite
    // edge follows at the old distance.
    w->topAnchor.Set(&target->Object(), 1.0f, -4);  // 4 below the target's top
    w->leftAnchor.Set(&target->Object(), 0.5f, 0);  // left edge on its centre
    Frame();
    EXPECT_EQ(w->Width(), 30);
    EXPECT_EQ(w->Height(), 20);
    auto c = w->WorldCorners();
    EXPECT_EQ(c[2].y, 46.0f);
    EXPECT_EQ(c[0].x, 0.0f);
    // A target without a rectangle counts as a point.
    auto point = SceneObject::Create("Point", root.get());
    point->GetTransform().SetLocalPosition({300, 200, 0});
    // Removes the top anchor, which would otherwise stay in force next to the new bottom one.
    w->ClearAnchors();
    w->bottomAnchor.Set(point.get(), 0.0f, 10);
    Frame();
    EXPECT_EQ(w->WorldCorners()[0].y, 210.0f);
}

TEST_F(WidgetTest, UpdateModeOnEnableAnchorsOnlyWhenEnabled)
{
    Widget* target = AddWidget("Target", 0, 0, 200, 100, 0, nullptr, false);
    auto obj = SceneObject::Create("Late", root.get());
    // Kept inactive while the mode and anchors are set, so that the later SetActive is the enable
    // that applies them. The width is then checked before a frame has run.
    obj->SetActive(false);
    Widget* w = obj->AddComponent<Widget>().get();
    w->updateAnchors = AnchorUpdate::OnEnable;
    w->SetAnchor(&target->Object());
    obj->SetActive(true);
    EXPECT_EQ(w->Width(), 200);
    target->SetWidth(50);
    Frame(2);
    EXPECT_EQ(w->Width(), 200) << "not every frame";
    w->ResetAndUpdateAnchors();
    EXPECT_EQ(w->Width(), 50);
}

TEST_F(WidgetTest, FinalAlphaMultipliesDownTheTreeAndCollidersResize)
{
    Widget* parent = AddWidget("Parent", 0, 0, 100, 100, 0, nullptr, false);
    Widget* child = AddWidget("Child", 0, 0, 40, 40, 0, &parent->Object(), true);
    panel->SetAlpha(0.5f);
    parent->SetAlpha(0.5f);
    child->SetAlpha(0.8f);
    // Panel 0.5 × parent 0.5 × own 0.8 makes 0.2.
    EXPECT_FLOAT_EQ(child->FinalAlpha(), 0.2f);
    child->autoResizeBoxCollider = true;
    child->SetPivot(Pivot::BottomLeft);
    child->SetDimensions(60, 30);
    auto* box = child->Object().GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size, Vec2(60, 30));
    // With the pivot at the bottom left, the centre of a 60 × 30 box lies half its size away from
    // the transform.
    EXPECT_EQ(box->offset, Vec2(30, 15));
}

struct LabelCase {
    const char* what;
    Overflow overflow;
    const char* text;
    // The box given to the label before its text is laid out; the resizing modes change it.
    int width, height;
    std::string printed;
    // Differs from the size 10 set by the test only where the text has to shrink.
    int finalFontSize;
    Vec2 widgetSize; // after processing
};

class LabelOverflow : public WidgetTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelOverflow, PrintsByTheFixedAdvanceMetric)
{
    const LabelCase& c = GetParam();
    Label* label = AddWidget<Label>("L", 0, 0, c.width, c.height, 0, nullptr, false);
    label->SetFontSize(10); // 5 units a glyph, 10 a line
    label->SetOverflow(c.overflow);
    label->SetText(c.text);
    EXPECT_EQ(label->PrintedText(), c.printed) << c.what;
    EXPECT_EQ(label->FinalFontSize(), c.finalFontSize) << c.what;
    EXPECT_EQ(label->LocalSize(), c.widgetSize) << c.what;
}

// At 5 units a glyph, a width of 40 holds eight. The first two words take 35 and the third no
// longer fits, so it wraps. Without its tags the score text has nine glyphs, hence 45. A height of
// 15 has room for one line of 10. Ten glyphs fit into 40 at 4 units each, which is font size 8.
INSTANTIATE_TEST_SUITE_P(
    Modes, LabelOverflow,
    ::testing::Values(
        LabelCase{"resize freely", Overflow::ResizeFreely, "[ff0000]Score[-] 120", 10, 10, "Score 120", 10, {45, 10}},
        LabelCase{"resize height wraps", Overflow::ResizeHeight, "one two three", 40, 10, "one two\nthree", 10, {40, 20}},
        LabelCase{"clamp drops lines", Overflow::ClampContent, "one two three", 40, 15, "one two", 10, {40, 15}},
        LabelCase{"shrink to fit", Overflow::ShrinkContent, "abcdefghij", 40, 30, "abcdefghij", 8, {40, 30}},
        LabelCase{"fits as it is", Overflow::ShrinkContent, "abc", 40, 30, "abc", 10, {40, 30}}));

TEST_F(WidgetTest, ClampedLabelWithANegativeSpacingTallerThanItsBoxPrintsNoLine)
{
    Label* label = AddWidget<Label>("L", 0, 0, 40, 4, 0, nullptr, false);
    label->SetFontSize(10);
    label->SetSpacing(0, -6); // lines 4 apart; the box is 2 short of the first line's foot
    label->SetOverflow(Overflow::ClampContent);
    label->SetText("one two three");
    EXPECT_EQ(label->PrintedText(), "");
    label->SetSpacing(0, -2); // lines 8 apart
    label->SetDimensions(40, 16);
    EXPECT_EQ(label->PrintedText(), "one two");
    // The text wraps into two lines at this width either way; the height alone decides whether the
    // second one is dropped, as at 16, or printed.
    label->SetDimensions(40, 24);
    EXPECT_EQ(label->PrintedText(), "one two\nthree");
}

TEST_F(WidgetTest, LabelRunsCarryMarkupColoursTintedByTheLabel)
{
    Label* label = AddWidget<Label>("L", 0, 0, 200, 20, 0, nullptr, false);
    label->SetText("[b1b1b1]¢[-]1,200 [b]won[/b]");
    label->SetColor(Color(1, 1, 1, 0.5f));
    auto runs = label->Runs();
    // The grey sign, the plain number with its trailing space, and the bold word.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "¢");
    Color c = label->RunColor(runs[0]);
    // RunColor multiplies the run's colour by the label's: the grey keeps its value against 1, and
    // alpha becomes 1 × 0.5.
    EXPECT_NEAR(c.r, 0xb1 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(label->PrintedText(), "¢1,200 won");
    label->SetSupportEncoding(false);
    EXPECT_EQ(label->PrintedText(), "[b1b1b1]¢[-]1,200 [b]won[/b]");
}

TEST_F(WidgetTest, LabelFontReplacementChangesTheMetric)
{
    Label* label = AddWidget<Label>("L", 0, 0, 10, 10, 0, nullptr, false);
    label->SetOverflow(Overflow::ResizeFreely);
    label->SetFontSize(10);
    auto reference = std::make_shared<Font>("Reference");
    auto wide = std::make_shared<Font>("Wide", FontMetric{1.0f, 1.5f});
    label->SetFont(reference);
    label->SetText("abcd");
    EXPECT_EQ(label->Width(), 20);
    ASSERT_TRUE(reference->SetReplacement(wide));
    label->SetText("abcd ");
    // The metric holds the glyph advance and the line height as multiples of the font size. The
    // added space counts as a glyph, so five at 1.0 × 10 make 50, and one line is 1.5 × 10 = 15
    // high.
    EXPECT_EQ(label->Width(), 50);
    EXPECT_EQ(label->Height(), 15);
    // The reference already forwards to the wide font, so a link back would close a circle.
    EXPECT_FALSE(wide->SetReplacement(reference)) << "no loops";
}

TEST_F(WidgetTest, SpritesResolveThroughReferenceAtlases)
{
    auto atlasObject = SceneObject::Create("Atlases");
    Atlas* high = atlasObject->AddComponent<Atlas>().get();
    ASSERT_TRUE(high->LoadJson(nlohmann::json::parse(R"({"sprites": [
        {"name": "Car_01", "x": 0, "y": 0, "width": 64, "height": 32, "padding": [2, 2, 1, 1]},
        {"name": "Icon", "width": 16, "height": 16},
        {"width": 3}]})")));
    // The entry without a name is left out. Icon has no position or padding and is still accepted.
    EXPECT_EQ(high->sprites.size(), 2u);
    Atlas* low = atlasObject->AddComponent<Atlas>().get();
    low->sprites.push_back(SpriteData{"Car_01", 0, 0, 32, 16});
    Atlas* reference = atlasObject->AddComponent<Atlas>().get();

    Sprite* sprite = AddWidget<Sprite>("S", 0, 0, 10, 10, 0, nullptr, false);
    sprite->SetAtlas(reference);
    sprite->SetSpriteName("Car_01");
    EXPECT_EQ(sprite->GetAtlasSprite(), nullptr) << "a reference forwarding to nothing shows nothing";
    reference->SetReplacement(high);
    ASSERT_NE(sprite->GetAtlasSprite(), nullptr);
    EXPECT_EQ(sprite->GetAtlasSprite()->width, 64);
    sprite->MakePixelPerfect();
    // The padding counts towards the size: 64 + 2 + 2 = 68 wide and 32 + 1 + 1 = 34 high.
    EXPECT_EQ(sprite->LocalSize(), Vec2(68, 34));
    // Only the reference changes. The sprite still holds it and finds the other atlas's Car_01 at
    // its next lookup.
    reference->SetReplacement(low);
    EXPECT_EQ(sprite->GetAtlasSprite()->width, 32);
    LogCapture log;
    // The reference forwards to this atlas by now, so the link back has to be turned down and
    // logged.
    low->SetReplacement(reference);
    EXPECT_EQ(low->Replacement(), nullptr) << "a loop is refused";
    EXPECT_TRUE(log.Contains("[Atlas]"));
    sprite->type = SpriteType::Filled;
    sprite->SetFillAmount(1.5f);
    // A fill amount above the range is cut to 1.
    EXPECT_FLOAT_EQ(sprite->FillAmount(), 1.0f);
}

} // namespace
