/*
 * Checks sprite animation, text input, root scaling, centring on a child, content envelopes and
 * spring movement within the UiScene fixture. Each case builds its own components and steps them
 * with Frame(), since animation, typed text and springs progress only as frames run. Setters such
 * as SetNamePrefix, SetValue and Execute are expected to take effect at once.
 */
#include "UiScene.h"

#include "platform/ui/Atlas.h"
#include "platform/ui/CenterOnChild.h"
#include "platform/ui/ContentEnvelope.h"
#include "platform/ui/DragScrollView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Root.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAnimation.h"
#include "platform/ui/SpringPosition.h"
#include "platform/ui/TextInput.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

class ExtrasTest : public UiScene {};

TEST_F(ExtrasTest, SpriteAnimationFlipsFramesInNameOrderAndStopsWhenNotLooping)
{
    auto atlasObject = SceneObject::Create("Atlas");
    Atlas* atlas = atlasObject->AddComponent<Atlas>().get();
    // The names are deliberately out of order, and "Other" lacks the prefix, so the frame list has
    // to be both filtered and sorted.
    for (const char* n : {"Flame_02", "Flame_00", "Other", "Flame_01"}) atlas->sprites.push_back(SpriteData{n, 0, 0, 8, 8});
    Sprite* sprite = AddWidget<Sprite>("Fx", 0, 0, 8, 8, 0, nullptr, false);
    sprite->SetAtlas(atlas);
    SpriteAnimation* anim = sprite->Object().AddComponent<SpriteAnimation>().get();
    anim->framesPerSecond = 10;
    anim->SetNamePrefix("Flame_");
    EXPECT_EQ(anim->Frames(), (std::vector<std::string>{"Flame_00", "Flame_01", "Flame_02"}));
    EXPECT_EQ(sprite->SpriteName(), "Flame_00");
    // At 10 images per second each Frame() here advances the animation by one image; two more pass
    // Flame_02 and wrap to Flame_00.
    Frame();
    EXPECT_EQ(sprite->SpriteName(), "Flame_01");
    Frame(2);
    EXPECT_EQ(sprite->SpriteName(), "Flame_00") << "looped";
    anim->loop = false;
    // Five frames are more than the two steps left, so the animation has to hold the last image
    // and stop playing.
    Frame(5);
    EXPECT_EQ(sprite->SpriteName(), "Flame_02");
    EXPECT_FALSE(anim->IsPlaying());
    anim->ResetToBeginning();
    EXPECT_EQ(sprite->SpriteName(), "Flame_00");
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(ExtrasTest, TextInputTakesTypedTextWhileSelectedEscapedAndValidated)
{
    Widget* box = AddWidget("Name", 400, 300, 200, 40, 1);
    Label* label = AddWidget<Label>("Text", 0, 0, 200, 40, 2, &box->Object(), false);
    TextInput* input = box->Object().AddComponent<TextInput>().get();
    input->label = Ref<Label>(label);
    input->defaultText = "Your name";
    input->characterLimit = 6;
    int submits = 0, changes = 0;
    input->onSubmit.Subscribe(&submits, [&] { ++submits; });
    input->onChange.Subscribe(&changes, [&] { ++changes; });
    Frame();
    EXPECT_EQ(label->Text(), "Your name");
    // Text typed while the field is not selected is dropped rather than kept: it does not turn up
    // after the tap below.
    Input::TypeText("ignored");
    Frame();
    EXPECT_EQ(input->Value(), "");
    Tap({400, 300});
    EXPECT_TRUE(input->IsSelected());
    Input::TypeText("[b]Bob");
    Frame();
    EXPECT_EQ(input->Value(), "[b]Bob");
    EXPECT_EQ(label->PrintedText(), "[b]Bob") << "typed markup prints as typed";
    // "[b]Bob" already fills the limit of 6, markup characters included, so nothing more is
    // accepted.
    Input::TypeText("bybye");
    Frame();
    EXPECT_EQ(input->Value(), "[b]Bob") << "the limit holds";
    Input::PressKey(KeyCode::Backspace);
    Input::ReleaseKey(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(input->Value(), "[b]Bo");
    // Return submits once and also ends the selection.
    Input::PressKey(KeyCode::Return);
    Frame();
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(input->IsSelected());
    input->validation = InputValidation::Integer;
    input->SetValue("-12a3-");
    // Validation drops single characters instead of refusing the whole text: a minus passes only
    // at the front, so "a" and the last "-" vanish.
    EXPECT_EQ(input->Value(), "-123");
    EXPECT_GE(changes, 3);
}

TEST_F(ExtrasTest, RootScalesTheTreeToItsActiveHeight)
{
    auto r = SceneObject::Create("Root");
    Root* rootComp = r->AddComponent<Root>().get();
    EXPECT_EQ(rootComp->ActiveHeight(), 720);
    // A height of 720 units is scaled to span 2 world units, hence 2 / 720 per unit.
    EXPECT_FLOAT_EQ(r->GetTransform().LocalScale().y, 2.0f / 720.0f);
    rootComp->scaling = RootScaling::Flexible;
    Frame();
    EXPECT_EQ(rootComp->ActiveHeight(), 600);
    EXPECT_FLOAT_EQ(rootComp->PixelSizeAdjustment(), 1.0f);
    // The fixture's own root object adds no entry to this list.
    EXPECT_EQ(Root::List().size(), 1u);
}

TEST_F(ExtrasTest, CenterOnChildSpringsTheNearestItemOntoTheCentre)
{
    auto view = SceneObject::Create("View", root.get());
    view->GetTransform().SetLocalPosition({400, 300, 0});
    Panel* clip = view->AddComponent<Panel>().get();
    clip->clipping = Clipping::SoftClip;
    clip->SetBaseClipRegion({0, 0, 300, 100});
    ScrollView* sv = view->AddComponent<ScrollView>().get();
    sv->dragEffect = DragEffect::None;
    // Without a drag effect or restriction, nothing but the centring spring moves the content once
    // the finger lifts.
    sv->restrictWithinPanel = false;
    auto content = SceneObject::Create("Content", view.get());
    for (int i = 0; i < 5; ++i) {
        Widget* w = AddWidget("Item" + std::to_string(i), 100.0f * i, 0, 100, 100, 1, content.get());
        w->Object().AddComponent<DragScrollView>();
    }
    CenterOnChild* centre = content->AddComponent<CenterOnChild>().get();
    SceneObject* centred = nullptr;
    centre->onCenter.Subscribe(&centred, [&](SceneObject* o) { centred = o; });
    int finished = 0;
    centre->onFinished.Subscribe(&finished, [&] { ++finished; });
    // After the swipe the items stand at 230 + 100 * i. Item 2 at 430 is 30 from the centre at
    // 400, and item 1 at 330 is 70 away.
    Swipe({450, 300}, {280, 300}, 4); // 170 to the left: item 2 lies nearest the centre
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->Name(), "Item2");
    // onCenter reports the chosen item when the spring starts, and onFinished follows when it
    // comes to rest, so frames must pass in between.
    Frame(80);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(centred->GetTransform().Position().x, 400.0f, 0.02f);
}

TEST_F(ExtrasTest, EnvelopeAndSpringPosition)
{
    auto group = SceneObject::Create("Group", root.get());
    AddWidget("A", 0, 0, 100, 40, 0, group.get(), false);
    AddWidget("B", 150, 100, 100, 40, 0, group.get(), false);
    ContentEnvelope* bg = AddWidget<ContentEnvelope>("Background", 0, 0, 10, 10, 0, nullptr, false);
    bg->target = Ref<SceneObject>(group.get());
    bg->paddingLeft = bg->paddingRight = bg->paddingTop = bg->paddingBottom = 5;
    bg->Execute();
    // A spans x -50..50 and B 100..200, giving 250 across; in y they span -20..120, giving 140.
    // Padding adds 5 on each side.
    EXPECT_EQ(bg->Width(), 250 + 10);
    EXPECT_EQ(bg->Height(), 140 + 10);
    auto corners = bg->WorldCorners();
    // Execute also moves the envelope: its lower left corner is (-50, -20) less the padding.
    EXPECT_EQ(corners[0], Vec3(-55, -25, 0));
    SpringPosition* s = SpringPosition::Begin(*group, Vec3(50, 0, 0), 12.0f);
    int done = 0;
    s->onFinished.Subscribe(&done, [&] { ++done; });
    Frame(60);
    EXPECT_EQ(done, 1);
    // Exact equality holds because the spring ends on the target itself, not merely close to it.
    EXPECT_EQ(group->GetTransform().LocalPosition(), Vec3(50, 0, 0));
}

} // namespace
