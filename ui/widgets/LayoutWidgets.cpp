/*
 * Adjusts the size, place and resolution of UI parts. Some components act once at start or on a
 * call, others compare or re-anchor on every update, and UIWidgetResize runs a timed sequence per
 * click. They work by changing widget sizes, anchors or grid cells and then telling the widget or
 * grid to refresh itself. Sizes remembered earlier drive later steps: the starting size is what a
 * restore returns to, and the last seen target size decides whether a fit is redone.
 */
#include "ui/widgets/LayoutWidgets.h"

#include "core/TextFormat.h"
#include "core/safearea/iPhoneXScreenSafeArea.h"
#include "platform/engine/Application.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/widgets/UIProfileLink.h"

#include <algorithm>
#include <cmath>

// ---- UIWidgetResize

UIWidgetResize::UIWidgetResize(const UIWidgetResize& other)
    : Component(other), TargetWidget(other.TargetWidget), HideOnMaximize(other.HideOnMaximize),
      TweenTime(other.TweenTime), ShowTweenTime(other.ShowTweenTime), HideTweenTime(other.HideTweenTime),
      TargetWidth(other.TargetWidth), TargetHeight(other.TargetHeight)
{
}

void UIWidgetResize::RemapReferences(const Platform::CloneMap& map)
{
    TargetWidget = map.Remap(TargetWidget);
    for (auto& w : HideOnMaximize)
        w = map.Remap(w);
}

void UIWidgetResize::OnStart()
{
    if (!TargetWidget) {
        Platform::Log::Warning("[UIWidgetResize] No widget to resize on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    // Taken once at start; a restore goes back to these values even if the widget was resized by
    // other means later.
    StartingWidth = TargetWidget->Width();
    StartingHeight = TargetWidget->Height();
}

void UIWidgetResize::OnClick()
{
    // A click during a running change is dropped. A second Resize would start competing tweens and
    // flip _isMaximized twice.
    if (_isTweening || !TargetWidget)
        return;
    StartRoutine(Resize());
}

// The caller must have checked TargetWidget, as it is dereferenced at once. Width and height get
// separate tweens of equal duration, so they finish together.
void UIWidgetResize::SizeTo(int width, int height, float duration)
{
    Platform::UI::Widget& w = *TargetWidget;
    if (auto* tween = Platform::UI::WidthTween::Begin(w, duration, width))
        tween->method = Platform::UI::TweenMethod::EaseInOut;
    if (auto* tween = Platform::UI::HeightTween::Begin(w, duration, height))
        tween->method = Platform::UI::TweenMethod::EaseInOut;
}

Platform::Routine UIWidgetResize::Resize()
{
    // Set before the first wait, so that OnClick sees the change in progress from the start.
    _isTweening = true;
    auto fadeOthers = [this](float duration, float alpha) {
        for (auto& w : HideOnMaximize)
            if (w)
                if (auto* tween = Platform::UI::AlphaTween::Begin(w->Object(), duration, alpha))
                    tween->method = Platform::UI::TweenMethod::EaseInOut;
    };
    // The two directions mirror each other: the others fade out before the widget grows, and fade
    // in only after it has shrunk, so they are not covered. With the default times either way
    // takes 0.2 + 1.0 = 1.2 seconds.
    if (!_isMaximized) {
        fadeOthers(HideTweenTime, 0.0f);
        co_await Platform::Wait::Seconds(HideTweenTime);
        // Tested again because the widget may have gone during the wait; the sequence still runs
        // to its end, so the flags stay consistent.
        if (TargetWidget)
            SizeTo(TargetWidth, TargetHeight, TweenTime);
        co_await Platform::Wait::Seconds(TweenTime);
    } else {
        if (TargetWidget)
            SizeTo(StartingWidth, StartingHeight, TweenTime);
        co_await Platform::Wait::Seconds(TweenTime);
        fadeOthers(ShowTweenTime, 1.0f);
        co_await Platform::Wait::Seconds(ShowTweenTime);
    }
    // Both flags are settled before the event, so a listener reads the new state and a new click
    // is accepted again.
    _isTweening = false;
    _isMaximized = !_isMaximized;
    ResizeComplete.Raise();
}

// ---- UIWidgetRestrictSize

void UIWidgetRestrictSize::RemapReferences(const Platform::CloneMap& map)
{
    UIWidget = map.Remap(UIWidget);
    Target = map.Remap(Target);
}

void UIWidgetRestrictSize::OnEnable()
{
    if (!initialized)
        Initialize();
}

void UIWidgetRestrictSize::Initialize()
{
    // Set before the checks, so a failed setup is not tried again by OnUpdate or a later OnEnable.
    initialized = true;
    if (!UIWidget)
        UIWidget = Platform::Ref<Platform::UI::Widget>(Object().GetComponent<Platform::UI::Widget>());
    if (!UIWidget || !UIWidget->IsAnchored()) {
        Platform::Log::Warning("[UIWidgetRestrictSize] The widget of '" + Object().Name() +
                                   "' is missing or not anchored.",
                               &Object());
        SetEnabled(false);
        return;
    }
    // Only the bottom anchor decides which widget is followed; the other anchors are not looked
    // at.
    Platform::SceneObject* anchorTarget = UIWidget->bottomAnchor.target.Get();
    Target = Platform::Ref<Platform::UI::Widget>(anchorTarget ? anchorTarget->GetComponent<Platform::UI::Widget>() : nullptr);
    if (!Target) {
        Platform::Log::Warning("[UIWidgetRestrictSize] The anchor target of '" + Object().Name() + "' is missing.",
                               &Object());
        SetEnabled(false);
        return;
    }
    // Recorded before the first fit, so OnUpdate acts only on changes made after this point.
    widthOld = Target->Width();
    heightOld = Target->Height();
    if (RestrictWidth)
        RestrictWidgetWidth();
    if (RestrictHeight)
        RestrictWidgetHeight();
}

namespace {
// The minimum is tested first and wins if the limits cross: size 50 with min 200 and max 100 gives
// 200.
int Limited(int size, int min, int max) { return size < min ? min : std::min(size, max); }
} // namespace

void UIWidgetRestrictSize::RestrictWidgetWidth()
{
    if (!UIWidget || !Target)
        return;
    // The padding is added before limiting. With the defaults a target width of 500 gives 540, 100
    // gives 140 and so 200, and 990 gives 1030 and so 1000.
    UIWidget->SetWidth(Limited(Target->Width() + PaddingLeft + PaddingRight, WidthMin, WidthMax));
    UIWidget->MarkAsChanged();
}

void UIWidgetRestrictSize::RestrictWidgetHeight()
{
    if (!UIWidget || !Target)
        return;
    UIWidget->SetHeight(Limited(Target->Height() + PaddingTop + PaddingBottom, HeightMin, HeightMax));
    UIWidget->MarkAsChanged();
}

void UIWidgetRestrictSize::OnUpdate()
{
    if (!initialized) {
        Initialize();
        return;
    }
    if (!Target)
        return;
    // The fit is redone only when the target's size changes. A new padding or limit alone has no
    // effect until then, unless the Restrict method is called directly.
    if (RestrictWidth && Target->Width() != widthOld) {
        widthOld = Target->Width();
        RestrictWidgetWidth();
    }
    if (RestrictHeight && Target->Height() != heightOld) {
        heightOld = Target->Height();
        RestrictWidgetHeight();
    }
}

// ---- ScreenScaler

void ScreenScaler::Initialize()
{
    if (Platform::Application::Platform() != Platform::AppPlatform::Android || Platform::Application::IsEditor())
        return;
    const int width = Platform::Application::ScreenWidth();
    const int height = Platform::Application::ScreenHeight();
    if (width <= 1920)
        return;
    // The same factor applies to both sides, which keeps the aspect ratio: 2400 x 1080 gives 0.8
    // and so 1920 x 864. On narrower screens and other platforms the factor is left as it was.
    _scaleFactor = 1920.0f / static_cast<float>(width);
    Platform::Application::SetResolution(Platform::RoundToInt(_scaleFactor * static_cast<float>(width)),
                                         Platform::RoundToInt(_scaleFactor * static_cast<float>(height)), true);
}

// ---- UIIphoneXShifter

void UIIphoneXShifter::OnStart() { StartRoutine(Shift()); }

Platform::Routine UIIphoneXShifter::Shift()
{
    co_await Platform::Wait::Seconds(0.01);
    // The position is read after the wait, so any placement done meanwhile is kept and the inset
    // is added on top of it.
    Platform::Vec3 p = GetTransform().LocalPosition();
    p.y += iPhoneXScreenSafeArea::GetSafeArea().y;
    GetTransform().SetLocalPosition(p);
}

// ---- UIGridResizer

void UIGridResizer::RemapReferences(const Platform::CloneMap& map) { widget = map.Remap(widget); }

void UIGridResizer::OnUpdate()
{
    if (!widget)
        return;
    Platform::Transform& t = GetTransform();
    // Walking backwards makes the first active child found the last in the list: with five
    // children and the final two inactive, the third is used. If none is active, the anchor stays
    // as it was.
    for (int i = t.ChildCount() - 1; i >= 0; --i) {
        Platform::SceneObject& child = t.Child(i)->Object();
        if (!child.ActiveSelf())
            continue;
        widget->topAnchor.Set(&child, 0.0f, 0);
        widget->UpdateAnchors();
        widget->MarkAsChanged();
        return;
    }
}

// ---- UIGridAutoSpacer

void UIGridAutoSpacer::OnStart()
{
    auto* widget = Object().GetComponent<Platform::UI::Widget>();
    Platform::SceneObject* parent = Object().ParentObject();
    auto* grid = parent ? parent->GetComponent<Platform::UI::Grid>() : nullptr;
    if (widget == nullptr || grid == nullptr)
        return;
    const float width = static_cast<float>(widget->Width() + _iXSpacing);
    const float height = static_cast<float>(widget->Height() + _iYSpacing);
    // Cells only grow, so when several children run this the largest need wins, whatever their
    // order. A 100 x 80 cell and a 120 x 60 widget with spacing 10 both ways give 130 x 80.
    if (grid->cellWidth < width || grid->cellHeight < height) {
        grid->cellWidth = std::max(grid->cellWidth, width);
        grid->cellHeight = std::max(grid->cellHeight, height);
        grid->repositionNow = true;
    }
}

// ---- UIGridDuplicate

void UIGridDuplicate::RemapReferences(const Platform::CloneMap& map) { duplicateSource = map.Remap(duplicateSource); }

void UIGridDuplicate::Duplicate()
{
    Platform::SceneObject* source = duplicateSource.Get();
    if (source == nullptr)
        return;
    // Numbering starts at 1, and a count of 0 or less makes no copies. Earlier copies are not
    // removed, so a second call adds another set with the same names.
    for (int i = 1; i <= count; ++i) {
        auto copy = Platform::SceneObject::Instantiate(*source, &Object());
        if (!copy)
            continue;
        copy->SetName(source->Name() + TextFormat::FormatInteger(i, "000"));
        copy->GetTransform().SetLocalPosition(Platform::Vec3::Zero());
        copy->GetTransform().SetLocalRotation(Platform::Quat::Identity());
        copy->GetTransform().SetLocalScale(Platform::Vec3::One());
        // Activated explicitly, so the source may itself be an inactive template.
        copy->SetActive(true);
    }
    if (auto* grid = Object().GetComponent<Platform::UI::Grid>())
        grid->Reposition();
}

// ---- UIResize

void UIResize::RemapReferences(const Platform::CloneMap& map) { UIPanel = map.Remap(UIPanel); }

UIResize* UIResize::Instance()
{
    // The scene is searched only while the shared reference is empty, for example before OnStart
    // has run.
    if (!_instance)
        _instance = Platform::Ref<UIResize>(Platform::SceneObject::FindObjectOfType<UIResize>());
    return _instance->Get();
}

void UIResize::OnStart()
{
    Platform::Log::Info("[UI Resize]start called", &Object());
    // The component that started last becomes the shared instance.
    _instance = Platform::Ref<UIResize>(this);
    if (!UIPanel)
        UIPanel = Platform::Ref<Platform::UI::Panel>(Object().GetComponent<Platform::UI::Panel>());
    if (UIPanel)
        UpdateUISize();
}

void UIResize::UpdateUISize()
{
    if (!UIPanel)
        return;
    const auto size = UIProfileLink::GetFloat(UIProfileLink::FloatField::DrivingControlSize);
    if (!size) {
        Platform::Log::Warning("[UI Resize] no profile loaded; the controls keep their size", &Object());
        return;
    }
    // The stored size comes from a save: keep it to 0..1 (NaN as 0) so the anchor stays an int.
    const float t = std::isnan(*size) ? 0.0f : Platform::Clamp01(*size);
    // Blends linearly between the two anchors and then drops the fraction: with the defaults, 0
    // gives 1000, 0.25 gives 1250, 0.1234 gives 1123 and 1 gives 2000.
    const float offset = static_cast<float>(minTopAnchor) + static_cast<float>(maxTopAnchor - minTopAnchor) * t;
    UIPanel->topAnchor.absolute = static_cast<int>(std::trunc(offset));
    UIPanel->UpdateAnchors();
}
