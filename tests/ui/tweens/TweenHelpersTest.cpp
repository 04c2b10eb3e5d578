/*
 * Exercises the small UI animation helpers one at a time: value tweens, tween players, the
 * two-sided toggle, clip and sprite-frame animation, spinning, texture scrolling, look-at and the
 * callout. Each test builds its objects under a common root, sets the component up, then steps
 * frames of 0.1 s and reads the widget or transform that the helper drives. Objects are often made
 * inactive first, because many helpers read their settings when they are enabled. Helpers that
 * lack a needed component are expected to warn with the object's name and, where checked, switch
 * themselves off.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "platform/ui/TextureWidget.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"
#include "core/HelperMethods.h"
#include "ui/tweens/CalloutPanel.h"
#include "ui/tweens/OnTweenFinish.h"
#include "ui/tweens/SpriteFrameAnimation.h"
#include "ui/tweens/TweenProgressBarValue.h"
#include "ui/tweens/TweenSpriteFill.h"
#include "ui/tweens/UIAnimateValue.h"
#include "ui/tweens/UILookAt.h"
#include "ui/tweens/UIPlayAnimationOnEnable.h"
#include "ui/tweens/UIPlayTweenCustom.h"
#include "ui/tweens/UISpriteAnimationTrigger.h"
#include "ui/tweens/UISpriteSpin.h"
#include "ui/tweens/UITextureUVAnimate.h"
#include "ui/tweens/UITweenMultiple.h"
#include "ui/tweens/UITweenToggle.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Common ground for the helper tests: an engine, a root with a panel and a normal time scale. A
// step of 0.1 s keeps the expected values easy to work out.
class TweenHelpers : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    TweenHelpers()
    {
        Time::SetTimeScale(1.0f);
        root = SceneObject::Create("UIRoot");
        root->AddComponent<UI::Panel>();
    }

    std::shared_ptr<SceneObject> Make(const std::string& name, SceneObject* parent = nullptr)
    {
        // With no parent given, the object goes under the root, so that widgets have its panel
        // above them.
        return SceneObject::Create(name, parent ? parent : root.get());
    }
    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }

    Engine engine;
    std::shared_ptr<SceneObject> root;
};

TEST_F(TweenHelpers, ProgressBarTweenMovesTheSliderAndCanApplyAtOnce)
{
    auto object = Make("Bar");
    auto* bar = object->AddComponent<UI::ProgressBar>().get();
    bar->SetValue(0.0f);
    // A duration of 0 applies the target within the call and leaves the tween off, so no frame is
    // needed.
    TweenProgressBarValue* tween = TweenProgressBarValue::Begin(*object, 0.0f, 0.75f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.75f);
    EXPECT_FALSE(tween->Enabled());
    TweenProgressBarValue::Begin(*object, 1.0f, 0.25f);
    // The first call's pointer is read after the second call: the component is reused, and it
    // starts from the bar's current value, 0.75. Half of the 1 s run later the bar is at (0.75 +
    // 0.25) / 2 = 0.5.
    EXPECT_FLOAT_EQ(tween->from, 0.75f);
    Frame(5);
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-4f);
    Frame(5);
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
}

TEST_F(TweenHelpers, ProgressBarTweenKeepsItsTableLaidOutOrStopsAsking)
{
    auto tableObject = Make("Table");
    auto* table = tableObject->AddComponent<UI::Table>().get();
    auto object = Make("Bar", tableObject.get());
    object->AddComponent<UI::ProgressBar>();
    // Both values are 0.5, so the duration is half a second and the three frames below fall inside
    // the run.
    TweenProgressBarValue* tween = TweenProgressBarValue::Begin(*object, 0.5f, 0.5f);
    tween->updateTable = true;
    int before = table->RepositionCount();
    Frame(3);
    // At least one new layout a frame. More are allowed, as the table may be laid out for other
    // reasons.
    EXPECT_GE(table->RepositionCount() - before, 3);

    // This bar has no table above it. The tween clears the flag at the first try, so it doesn't
    // search for a table again in each frame.
    auto loose = Make("LooseBar");
    loose->AddComponent<UI::ProgressBar>();
    TweenProgressBarValue* alone = TweenProgressBarValue::Begin(*loose, 0.5f, 0.5f);
    alone->updateTable = true;
    Frame();
    EXPECT_FALSE(alone->updateTable);
}

TEST_F(TweenHelpers, SpriteFillTweenClampsItsFactor)
{
    auto object = Make("Fill");
    auto* sprite = object->AddComponent<UI::Sprite>().get();
    sprite->SetFillAmount(0.2f);
    TweenSpriteFill* tween = TweenSpriteFill::Begin(*object, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(tween->from, 0.2f);
    // Half of a 1 s run from 0.2 to 1.0 gives 0.6.
    Frame(5);
    EXPECT_NEAR(sprite->FillAmount(), 0.6f, 1e-4f);
    // A curve that runs past both ends: the fill stays between the two amounts, on both sides
    // strictly inside the sprite's own 0..1.
    tween->to = 0.6f;
    tween->animationCurve = Curve::Linear(0.0f, -1.0f, 1.0f, 2.0f);
    // Unclamped, a factor of -0.7 would give 0.2 - 0.7 * 0.4 = -0.08, and 1.7 would give 0.88. The
    // second lies inside the sprite's own range, so just a clamp on the tween's factor can turn it
    // into 0.6.
    tween->Sample(0.1f, false); // the curve gives -0.7
    EXPECT_FLOAT_EQ(sprite->FillAmount(), 0.2f);
    tween->Sample(0.9f, false); // and 1.7
    EXPECT_FLOAT_EQ(sprite->FillAmount(), 0.6f);
    tween->Sample(0.5f, false); // 0.5: within, untouched
    EXPECT_FLOAT_EQ(sprite->FillAmount(), 0.4f);
    TweenSpriteFill::Begin(*object, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(sprite->FillAmount(), 0.1f);
}

// Records what the routing asks for.
class PlaySpy : public UIPlayTweenCustom {
public:
    PLATFORM_CLONEABLE(PlaySpy)
    PlaySpy() = default;
    PlaySpy(const PlaySpy&) = default;
    std::vector<std::string> plays;
    // Replaces the playing itself, so a test sees the routing's decision and its direction.
    // Overriding this one hides the base class's other overloads of the name, and the
    // using-declaration brings them back.
    void PlayTweens(bool reverse) override { plays.push_back(reverse ? "reverse" : "forward"); }
    using UIPlayTweenCustom::PlayTweens;
};

// One row of the routing table: a condition, the direction setting for releases, and the plays
// expected after each of the four events. An empty list means that the event must play nothing.
struct ConditionCase {
    PlayTweenCondition condition;
    bool reverseOnRelease;
    std::vector<std::string> onEnable, onPress, onRelease, onClick;
};

TEST_F(TweenHelpers, PlayConditionsRouteEnablePressReleaseAndClick)
{
    using C = PlayTweenCondition;
    using V = std::vector<std::string>;
    // The two rows that differ only in the release setting show that it picks the direction and
    // not whether to play. Pressing and releasing under the combined condition gives one play
    // each.
    for (const ConditionCase& c :
         {ConditionCase{C::WhenEnabled, false, {"forward"}, {}, {}, {}}, ConditionCase{C::OnPress, false, {}, {"forward"}, {}, {}},
          ConditionCase{C::OnPressRelease, true, {}, {}, {"reverse"}, {}},
          ConditionCase{C::OnPressRelease, false, {}, {}, {"forward"}, {}},
          ConditionCase{C::OnPressAndRelease, true, {}, {"forward"}, {"reverse"}, {}},
          ConditionCase{C::OnClick, false, {}, {}, {}, {"forward"}}}) {
        auto object = Make("Spy");
        // Switched off while the condition is set, since enabling is itself one of the events
        // under test.
        object->SetActive(false);
        auto* spy = object->AddComponent<PlaySpy>().get();
        spy->_playCondition = c.condition;
        spy->_playOnPressReleaseInReverse = c.reverseOnRelease;
        object->SetActive(true);
        EXPECT_EQ(spy->plays, c.onEnable) << static_cast<int>(c.condition);
        // Cleared after each event, so a play is charged to the event that caused it.
        spy->plays.clear();
        spy->OnPress(true);
        EXPECT_EQ(spy->plays, c.onPress) << static_cast<int>(c.condition);
        spy->plays.clear();
        spy->OnPress(false);
        EXPECT_EQ(spy->plays, c.onRelease) << static_cast<int>(c.condition);
        spy->plays.clear();
        spy->OnClick();
        EXPECT_EQ(spy->plays, (c.onClick.empty() ? V{} : c.onClick)) << static_cast<int>(c.condition);
    }
}

TEST_F(TweenHelpers, AlphaPlayerUsesTheValuesRecordedAtCreationAndResetsOnDisable)
{
    auto target = Make("Target");
    auto* widget = target->AddComponent<UI::Widget>().get();
    auto* tween = target->AddComponent<UI::AlphaTween>().get();
    tween->from = 0.2f;
    tween->to = 0.9f;
    tween->duration = 0.2f;
    // Off at first, so that the tween runs only when the player starts it.
    tween->SetEnabled(false);
    auto object = Make("Player");
    // The start and end values, 0.2 and 0.9, are recorded when the player is created. It stays
    // inactive until its tween list is filled, or there would be nothing to record.
    object->SetActive(false);
    auto* player = object->AddComponent<UIPlayTweenAlpha>().get();
    player->_tweenAlpha.emplace_back(tween);
    player->_playCondition = PlayTweenCondition::OnClick;
    player->_resetOnDisable = true;
    object->SetActive(true);
    // Moves alpha away from the recorded start. The forward play goes from 0.5 to 0.9 and
    // overwrites the tween's own start value, so the way back to 0.2 has to come from the recorded
    // one.
    widget->SetAlpha(0.5f);
    player->OnClick();
    Frame(3);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.9f);
    EXPECT_FLOAT_EQ(tween->from, 0.5f) << "the start tween took the current value";
    player->PlayTweens(true);
    Frame(3);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.2f) << "back to the start recorded at creation";
    widget->SetAlpha(0.7f);
    // The player sits on another object than the widget, so the widget stays active and its alpha
    // can be seen going from 0.7 to the recorded start.
    object->SetActive(false);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.2f);
}

TEST_F(TweenHelpers, ScalePlayerPlaysItsTweensAndRewindsOnDisable)
{
    auto target = Make("Target");
    auto* tween = target->AddComponent<UI::ScaleTween>().get();
    tween->from = Vec3::One();
    tween->to = Vec3(2, 2, 2);
    tween->duration = 0.2f;
    tween->SetEnabled(false);
    auto object = Make("Player");
    object->SetActive(false);
    auto* player = object->AddComponent<UIPlayTweenScale>().get();
    player->_tweenScale.emplace_back(tween);
    player->_playCondition = PlayTweenCondition::OnPressAndRelease;
    player->_playOnPressReleaseInReverse = true;
    player->_resetOnDisable = true;
    object->SetActive(true);
    player->OnPress(true);
    Frame(3);
    EXPECT_EQ(target->GetTransform().LocalScale(), Vec3(2, 2, 2));
    player->OnPress(false);
    Frame(3);
    EXPECT_EQ(target->GetTransform().LocalScale(), Vec3::One());
    player->OnPress(true);
    // One frame is half of the 0.2 s tween, so the player is disabled in mid-growth. The target
    // must be rewound and not left partly scaled.
    Frame(1);
    object->SetActive(false);
    EXPECT_EQ(target->GetTransform().LocalScale(), Vec3::One());
}

// Sets up the two sides of a flip: A at full height and clickable, B flattened to a height of 0
// with its collider off. The toggle doesn't arrange this itself here, so a test that changes the
// start has to keep both sides in step.
class ToggleTest : public TweenHelpers {
protected:
    ToggleTest()
    {
        a = Make("A");
        b = Make("B");
        boxA = a->AddComponent<UI::BoxCollider2D>().get();
        boxB = b->AddComponent<UI::BoxCollider2D>().get();
        b->GetTransform().SetLocalScale(Vec3(1, 0, 1));
        boxB->SetEnabled(false);
        auto object = Make("Toggle");
        toggle = object->AddComponent<UITweenToggle>().get();
        toggle->ObjectA = Ref<SceneObject>(a.get());
        toggle->ObjectB = Ref<SceneObject>(b.get());
    }
    std::shared_ptr<SceneObject> a, b;
    UI::BoxCollider2D* boxA = nullptr;
    UI::BoxCollider2D* boxB = nullptr;
    UITweenToggle* toggle = nullptr;
};

TEST_F(ToggleTest, ASecondToggleDuringTheFlipDoesNothing)
{
    toggle->Toggle();
    EXPECT_TRUE(toggle->TransitionInProgress);
    EXPECT_FALSE(boxA->Enabled()) << "the hiding side stops taking clicks at once";
    Frame();
    // Comes one frame into the flip. If it were accepted, the direction flag would turn back to
    // false halfway.
    toggle->Toggle();
    EXPECT_TRUE(toggle->FlipFlop);
    // The halves run one after the other: after 3 frames A is flat, and after 3 more B has its
    // full height. B takes clicks only at the very end, so there is a stretch in which neither
    // side can be clicked.
    Frame(2);
    EXPECT_NEAR(a->GetTransform().LocalScale().y, 0.0f, 1e-5f);
    EXPECT_FALSE(boxB->Enabled()) << "clicks only once fully shown";
    Frame(3);
    EXPECT_FALSE(toggle->TransitionInProgress);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalScale().y, 1.0f);
    EXPECT_TRUE(boxB->Enabled());
    EXPECT_FALSE(boxA->Enabled());
    EXPECT_TRUE(toggle->FlipFlop) << "flipped once";
    // The way back runs the same steps with the sides swapped, and the flag returns to false.
    toggle->Toggle();
    Frame(6);
    EXPECT_FALSE(toggle->FlipFlop);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().y, 1.0f);
    EXPECT_TRUE(boxA->Enabled());
}

TEST_F(ToggleTest, AFlipCutShortEndsInItsFinalLook)
{
    toggle->Toggle();
    Frame();
    // Switched off after 1 of 6 frames. The flip jumps to its end instead of freezing: A flat, B
    // full and clickable, and progress cleared, without which later toggles would be ignored.
    toggle->Object().SetActive(false);
    EXPECT_FALSE(toggle->TransitionInProgress);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().y, 0.0f);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalScale().y, 1.0f);
    EXPECT_TRUE(boxB->Enabled());
    toggle->Object().SetActive(true);
    toggle->Toggle();
    EXPECT_TRUE(toggle->TransitionInProgress) << "toggles again later";
}

TEST_F(TweenHelpers, MultipleTweenSwellsAndTintsEverySpriteWhilePressed)
{
    auto object = Make("Button");
    auto* multiple = object->AddComponent<UITweenMultiple>().get();
    std::vector<UI::Widget*> widgets;
    // Two sprites, so that an effect reaching only the first one is noticed.
    for (int i = 0; i < 2; ++i) {
        auto sprite = Make("S" + std::to_string(i));
        widgets.push_back(sprite->AddComponent<UI::Widget>().get());
        multiple->sprites.emplace_back(sprite.get());
    }
    multiple->pressedScale = Vec3(1.2f, 1.2f, 1.0f);
    multiple->pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    multiple->OnPress(true);
    Frame();
    for (UI::Widget* w : widgets) {
        EXPECT_EQ(w->GetTransform().LocalScale(), Vec3(1.2f, 1.2f, 1.0f));
        EXPECT_EQ(w->GetColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    }
    // Dragging off the button counts as letting go, with no release event needed; otherwise the
    // sprites would stay swollen.
    multiple->OnDragOut(nullptr);
    Frame();
    for (UI::Widget* w : widgets) {
        EXPECT_EQ(w->GetTransform().LocalScale(), Vec3::One());
        EXPECT_EQ(w->GetColor(), Color::White());
    }
}

TEST_F(TweenHelpers, FinishListenerHidesItsObjectAndRearmsTheFades)
{
    auto panel = Make("Popup");
    auto* widget = panel->AddComponent<UI::Widget>().get();
    auto* finish = panel->AddComponent<OnTweenFinish>().get();
    UI::AlphaTween* fade = UI::AlphaTween::Begin(*panel, 0.2f, 0.0f);
    // The tween reports its end by sending the named message to the panel's object, where the
    // listener picks it up. The name is plain text, so renaming the handler would break the link
    // without a compile error.
    fade->finishedMessages.push_back({Ref<SceneObject>(panel.get()), "OnFinish", ""});
    finish->tweenAlpha.emplace_back(fade);
    Frame(3);
    // The fade takes 2 frames and the listener then hides the panel. It also rewinds alpha to 1
    // and leaves the tween enabled, so showing the panel again starts from full alpha and fades
    // anew.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(fade->Enabled()) << "armed for the next showing";
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f) << "rewound";
}

// A clip with a name and a length but no curves. It plays once, so it stops by itself when its
// length is over.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = WrapMode::Once;
    return clip;
}

TEST_F(TweenHelpers, AnimationOnEnablePlaysAndCanHideWhenDone)
{
    auto object = Make("Burst");
    object->SetActive(false);
    auto* player = object->AddComponent<ClipPlayer>().get();
    // Turned off, so that the playing seen below is started by the component under test.
    player->playAutomatically = false;
    player->clip = Clip("Burst", 0.3f);
    auto* onEnable = object->AddComponent<UIPlayAnimationOnEnable>().get();
    onEnable->disableOnFinish = true;
    object->SetActive(true);
    EXPECT_TRUE(player->IsPlaying());
    // After 3 frames the 0.3 s clip has just run its length and the object is still shown. It is
    // hidden within the next three.
    Frame(3);
    EXPECT_TRUE(object->ActiveSelf());
    Frame(3);
    EXPECT_FALSE(object->ActiveSelf());
    object->SetActive(true);
    EXPECT_TRUE(player->IsPlaying()) << "each enable plays again";
}

TEST_F(TweenHelpers, AnimatedValueFollowsTheClipDrivenTime)
{
    auto object = Make("Money");
    object->SetActive(false);
    auto* label = object->AddComponent<UI::Label>().get();
    auto* value = object->AddComponent<UIAnimateValue>().get();
    value->Label = Ref<UI::Label>(label);
    value->TargetValue = 10000.0f;
    auto clip = Clip("Count", 1.0f);
    // The curve drives the component's field called "Time" from 0 to 1 over one second. The field
    // is found by this text, so the two names must stay the same.
    clip->curves.push_back({"", "Time", Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f)});
    auto* player = object->AddComponent<ClipPlayer>().get();
    player->clip = clip;
    object->SetActive(true);
    EXPECT_EQ(label->Text(), value->Prefix + "0");
    // After 6 frames the field is 0.6, but the text still shows 0.5 * 10000 = 5,000: the component
    // writes its label before the clip moves the field in the same frame.
    Frame(6);
    EXPECT_NEAR(value->Time, 0.6f, 1e-4f);
    EXPECT_EQ(label->Text(), value->Prefix + "5,000") << "the label shows the time a frame later";
    // Ten more frames pass the end of the clip, which also makes up for the frame of delay.
    Frame(10);
    EXPECT_EQ(label->Text(), value->Prefix + "10,000");
}

TEST_F(TweenHelpers, FrameAnimationStepsThroughItsSpritesInNameOrder)
{
    auto atlasObject = Make("Atlas");
    auto* atlas = atlasObject->AddComponent<UI::Atlas>().get();
    // Out of order on purpose, with one name that lacks the prefix: the frames must be filtered
    // and sorted by name, not taken in the atlas's order.
    atlas->sprites = {{"Smoke_2"}, {"Other"}, {"Smoke_1"}, {"Smoke_3"}};
    auto object = Make("Smoke");
    object->SetActive(false);
    auto* sprite = object->AddComponent<UI::Sprite>().get();
    sprite->SetAtlas(atlas);
    auto* frames = object->AddComponent<SpriteFrameAnimation>().get();
    frames->namePrefix = "Smoke_";
    // Ten sprites a second at 0.1 s a frame means one sprite per frame.
    frames->framesPerSecond = 10;
    frames->loop = false;
    object->SetActive(true);
    EXPECT_EQ(sprite->SpriteName(), "Smoke_1");
    Frame();
    EXPECT_EQ(sprite->SpriteName(), "Smoke_2");
    EXPECT_TRUE(frames->IsPlaying());
    Frame(5);
    // Without looping it stops on the last sprite and stays there, well after the three frames it
    // needed.
    EXPECT_EQ(sprite->SpriteName(), "Smoke_3");
    EXPECT_FALSE(frames->IsPlaying());
}

TEST_F(TweenHelpers, AnimationTriggerWaitsThenReenablesEachInterval)
{
    auto object = Make("Blink");
    object->SetActive(false);
    object->AddComponent<UI::Sprite>();
    auto* frames = object->AddComponent<SpriteFrameAnimation>().get();
    auto* trigger = object->AddComponent<UISpriteAnimationTrigger>().get();
    trigger->initialDelay = 0.5f;
    trigger->interval = 1.0f;
    object->SetActive(true);
    EXPECT_FALSE(frames->Enabled()) << "held until the first trigger";
    // The checks fall at 0.4 s and 0.6 s, on either side of the 0.5 s delay.
    Frame(4);
    EXPECT_FALSE(frames->Enabled());
    Frame(2);
    EXPECT_TRUE(frames->Enabled());
    // Switched off by the test, as if the animation had been stopped. The next trigger is due at
    // 0.5 + 1.0 = 1.5 s, so it is still off at 1.4 s and on again at 1.6 s.
    frames->SetEnabled(false);
    Frame(8);
    EXPECT_FALSE(frames->Enabled());
    Frame(2);
    EXPECT_TRUE(frames->Enabled());

    // Nothing to trigger on this object. The warning comes as soon as the component is added, and
    // it names the object.
    auto bare = Make("Bare");
    LogCapture log;
    bare->AddComponent<UISpriteAnimationTrigger>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bare"));
}

TEST_F(TweenHelpers, AnimationOnEnableWithoutAPlayerWarnsAndKeepsItsObject)
{
    auto object = SceneObject::Create("NoPlayer", root.get());
    LogCapture log;
    auto* onEnable = object->AddComponent<UIPlayAnimationOnEnable>().get();
    onEnable->disableOnFinish = true;
    Frame(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoPlayer"));
    EXPECT_FALSE(onEnable->Enabled());
    // With nothing to play there is no finish either. The object stays shown although it was set
    // to hide when done, and the component disables itself.
    EXPECT_TRUE(object->ActiveSelf());
}

TEST_F(TweenHelpers, SpinTurnsByTheFrameOrFollowsTheClock)
{
    auto object = Make("Spinner");
    auto* spin = object->AddComponent<UISpriteSpin>().get();
    Frame(3);
    // With the default rate, three frames turn it by 108 degrees backwards, 36 a frame, which
    // reads as 252.
    EXPECT_NEAR(object->GetTransform().LocalEulerAngles().z, 360.0f - 108.0f, 1e-2f);
    // In sync mode the angle comes from the clock instead of being added up: 0.25 turns a second
    // are 90 degrees for each second, wrapped at 360. What was turned before plays no part, so
    // spinners with the same rate stay aligned.
    spin->sync = true;
    spin->rotationsPerSecond = Vec3(0, 0.25f, 0);
    Frame();
    EXPECT_NEAR(object->GetTransform().LocalEulerAngles().y, Repeat(90.0f * static_cast<float>(Time::Time()), 360.0f),
                1e-2f);
}

TEST_F(TweenHelpers, UVAnimationScrollsVisibleTexturesAndNeedsOne)
{
    auto object = Make("Stripes");
    auto* texture = object->AddComponent<UI::TextureWidget>().get();
    texture->SetDimensions(200, 100);
    auto* uv = object->AddComponent<UITextureUVAnimate>().get();
    uv->uVOffsetRate = Vec2(0.5f, 0.0f);
    uv->size = Vec2(100, 100);
    uv->maintainScale = true;
    Frame(3);
    // Three frames at 0.5 a second scroll by 0.15. The scale follows the widget's size: 200 wide
    // over a tile of 100 gives a width of 2.
    EXPECT_NEAR(texture->UVRect().x, 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(texture->UVRect().width, 2.0f);
    // At alpha 0 the scrolling pauses and keeps its offset, so nothing is worked out for a texture
    // that can't be seen.
    texture->SetAlpha(0.0f);
    Frame(2);
    EXPECT_NEAR(texture->UVRect().x, 0.15f, 1e-4f) << "hidden textures stay";

    auto bare = Make("Bare");
    LogCapture log;
    auto* lost = bare->AddComponent<UITextureUVAnimate>().get();
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bare"));
    EXPECT_FALSE(lost->Enabled());
}

TEST_F(TweenHelpers, LookAtAndBillboardTurnAfterTheFrame)
{
    auto looker = Make("Looker");
    // Here the direction is given outright, so the expected forward is that same unit vector.
    looker->AddComponent<UILookAt>()->lookDirection = Vec3(1, 0, 0);
    auto cameraObject = SceneObject::Create("Main");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    // From the board at (0, 2, 0) to the camera is (0, 8, -10). The height is dropped so that the
    // board doesn't tilt, which leaves (0, 0, -1) as its forward.
    cameraObject->GetTransform().SetPosition(Vec3(0, 10, -10));
    auto board = Make("Board");
    board->GetTransform().SetPosition(Vec3(0, 2, 0));
    board->AddComponent<Billboard>();
    Frame(2);
    EXPECT_NEAR(Vec3::Distance(looker->GetTransform().Forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Distance(board->GetTransform().Forward(), Vec3(0, 0, -1)), 0.0f, 1e-5f) << "upright";
}

TEST_F(TweenHelpers, CalloutShowsItsTextInCapitals)
{
    auto object = Make("Callout");
    auto* label = Make("Text", object.get())->AddComponent<UI::Label>().get();
    auto* callout = object->AddComponent<CalloutPanel>().get();
    callout->myLabel = Ref<UI::Label>(label);
    // Hidden first, so that the check after activating shows that the callout switches its own
    // object on.
    callout->Deactivate();
    EXPECT_FALSE(object->ActiveSelf());
    callout->Activate("Nice drift \xc3\xa9!", 2);
    EXPECT_TRUE(object->ActiveSelf());
    // The two escaped bytes are one accented letter in UTF-8 and must come through unchanged, as
    // only ASCII letters are capitalised. Changing either byte by itself could break the
    // character.
    EXPECT_EQ(label->Text(), "NICE DRIFT \xc3\xa9!");
}

} // namespace
