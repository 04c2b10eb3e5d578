/*
 * Checks canvas components on small object trees built by hand, with no frames run: each
 * expectation reads state straight after a field or setter changes. The first case covers how a
 * group on a parent affects the controls below it and what cloning does to references inside the
 * tree. The second covers slider values and the size arithmetic of an anchored rectangle.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/canvas/CanvasGraphics.h"
#include "platform/ui/canvas/CanvasGroup.h"
#include "platform/ui/canvas/Selectable.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::UI;

namespace {

TEST(CanvasUi, GroupsCoverInteractionAndAlphaOfEverythingBelow)
{
    Engine engine;
    auto panel = SceneObject::Create("Panel");
    CanvasGroup* group = panel->AddComponent<CanvasGroup>().get();
    auto button = SceneObject::Create("Login", panel.get());
    Selectable* s = button->AddComponent<Selectable>().get();
    EXPECT_TRUE(s->IsInteractable());
    group->interactable = false;
    EXPECT_FALSE(s->IsInteractable());
    group->interactable = true;
    s->interactable = false;
    EXPECT_FALSE(s->IsInteractable());
    group->alpha = 0.5f;
    button->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // Alphas multiply up the parent chain: 0.5 on the button times 0.5 on the panel gives 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*button), 0.25f);
    auto other = SceneObject::Create("Other", panel.get());
    Selectable* o = other->AddComponent<Selectable>().get();
    s->navigation.mode = NavigationMode::Explicit;
    s->navigation.selectOnDown = Ref<Selectable>(o);
    auto copy = SceneObject::Instantiate(*panel);
    Selectable* copied = copy->GetTransform().Find("Login")->Object().GetComponent<Selectable>();
    // The clone's reference must lead to the clone's own "Other", not to the original's, so
    // references within the copied tree are remapped.
    EXPECT_EQ(copied->navigation.selectOnDown.Get(), copy->GetTransform().Find("Other")->Object().GetComponent<Selectable>());
}

TEST(CanvasUi, SliderClampsRoundsAndNotifiesOnlyWhenAsked)
{
    Engine engine;
    auto o = SceneObject::Create("Slider");
    CanvasSlider* slider = o->AddComponent<CanvasSlider>().get();
    slider->minValue = 1;
    slider->maxValue = 5;
    slider->wholeNumbers = true;
    std::vector<float> seen;
    slider->onValueChanged.Subscribe(&seen, [&](float v) { seen.push_back(v); });
    slider->SetValue(3.4f);
    slider->SetValue(9.0f);
    slider->SetValueWithoutNotify(2.0f);
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 5.0f}));
    // The silent 2 is stored although it never reached seen: (2 - 1) / (5 - 1) = 0.25.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
    RectPlacement placement;
    placement.anchorMin = {0, 0};
    placement.anchorMax = {1, 0};
    placement.offsetMin = {10, 0};
    placement.offsetMax = {-10, 40};
    // The anchors span the full parent width but no height, so the size is 300 - 10 - 10 = 280 by
    // 0 + 40 = 40.
    EXPECT_EQ(placement.SizeIn({300, 200}), Vec2(280, 40));
}

} // namespace
