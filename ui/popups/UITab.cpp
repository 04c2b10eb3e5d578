/*
 * Shows and hides one page through alpha, and passes clicks on instead of selecting itself. A
 * click raises OnSelect; UITabController answers with TabSelected on that tab and TabDeselected on
 * the others, which set the visuals, then the flag, then call the subclass hook. Enabling the tab
 * puts its scroll view back to the start.
 */
#include "ui/popups/UITab.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"

// OnSelect and the cached _scrollView are not copied: a clone finds its scroll view through its
// own remapped ResultsScrollView.
UITab::UITab(const UITab& other)
    : Component(other), TabButtonWidget(other.TabButtonWidget), TabContentsWidget(other.TabContentsWidget),
      TabButtonShadowSprite(other.TabButtonShadowSprite), _tabButtonFadedAlpha(other._tabButtonFadedAlpha),
      _isSelected(other._isSelected), ResultsScrollView(other.ResultsScrollView)
{
}

void UITab::RemapReferences(const Platform::CloneMap& map)
{
    TabButtonWidget = map.Remap(TabButtonWidget);
    TabContentsWidget = map.Remap(TabContentsWidget);
    TabButtonShadowSprite = map.Remap(TabButtonShadowSprite);
    ResultsScrollView = map.Remap(ResultsScrollView);
}

void UITab::OnEnable() { ResetScrollViewPosition(); }

void UITab::OnClick() { OnSelect.Raise(this); }

void UITab::ResetScrollViewPosition()
{
    if (!ResultsScrollView) {
        Platform::Log::Warning("[UITab] ResultsScrollView not selected.", &Object());
        return;
    }
    // Looked up on first use and kept, so later resets skip the search.
    if (!_scrollView)
        _scrollView = Platform::Ref<Platform::UI::ScrollView>(ResultsScrollView->GetComponent<Platform::UI::ScrollView>());
    if (!_scrollView) {
        Platform::Log::Warning("[UITab] No scroll view found on '" + ResultsScrollView->Name() + "' to reset.",
                               &Object());
        return;
    }
    _scrollView->ResetPosition();
}

void UITab::Tween(Platform::SceneObject* object, float duration, float alpha)
{
    if (object == nullptr)
        return;
    if (auto* tween = Platform::UI::AlphaTween::Begin(*object, duration, alpha))
        tween->method = Platform::UI::TweenMethod::EaseInOut;
}

void UITab::ShowTab(bool instant)
{
    // The page switches at once in both modes; only the button and its shadow can fade.
    if (TabContentsWidget)
        TabContentsWidget->SetAlpha(1.0f);
    if (instant) {
        if (TabButtonShadowSprite)
            TabButtonShadowSprite->SetAlpha(0.0f);
        if (TabButtonWidget)
            TabButtonWidget->SetAlpha(1.0f);
        return;
    }
    // Tween skips a null object, so a missing sprite or widget needs no branch here.
    Tween(TabButtonShadowSprite ? &TabButtonShadowSprite->Object() : nullptr, 0.2f, 0.0f);
    Tween(TabButtonWidget ? &TabButtonWidget->Object() : nullptr, 0.2f, 1.0f);
}

void UITab::HideTab(bool instant)
{
    if (TabContentsWidget)
        TabContentsWidget->SetAlpha(0.0f);
    // With the default faded alpha of 0.4, a deselected tab ends with its page at 0 and its button
    // and shadow at 0.4; a selected one has page and button at 1 and the shadow at 0.
    if (instant) {
        if (TabButtonShadowSprite)
            TabButtonShadowSprite->SetAlpha(_tabButtonFadedAlpha);
        if (TabButtonWidget)
            TabButtonWidget->SetAlpha(_tabButtonFadedAlpha);
        return;
    }
    Tween(TabButtonShadowSprite ? &TabButtonShadowSprite->Object() : nullptr, 0.2f, _tabButtonFadedAlpha);
    Tween(TabButtonWidget ? &TabButtonWidget->Object() : nullptr, 0.2f, _tabButtonFadedAlpha);
}

void UITab::TabSelected(bool instant)
{
    ShowTab(instant);
    // Set before the hook, so an override of OnTabSelected sees the new state.
    _isSelected = true;
    OnTabSelected();
}

void UITab::TabDeselected(bool instant)
{
    HideTab(instant);
    _isSelected = false;
    OnTabDeselected();
}
