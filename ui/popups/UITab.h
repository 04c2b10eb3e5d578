#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {
class SceneObject;
namespace UI {
class ScrollView;
class Sprite;
class Widget;
} // namespace UI
} // namespace Platform

// One page of a tab set: a button that selects it and the page it shows. Subclasses fill their
// pages when selected.
class UITab : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UITab)
    UITab() = default;
    UITab(const UITab& other);

    Platform::Ref<Platform::UI::Widget> TabButtonWidget;
    Platform::Ref<Platform::UI::Widget> TabContentsWidget;
    Platform::Ref<Platform::UI::Sprite> TabButtonShadowSprite;
    float _tabButtonFadedAlpha = 0.4f;
    bool _isSelected = false;
    Platform::Ref<Platform::SceneObject> ResultsScrollView;
    Platform::Ref<Platform::UI::ScrollView> _scrollView;
    // Raised with the tab when it is clicked.
    Platform::Event<UITab*> OnSelect;

    virtual void OnTabSelected() {}
    virtual void OnTabDeselected() {}

    // Puts the page's scroll view back to its start; a tab without one says so.
    void ResetScrollViewPosition();
    void TabSelected(bool instant);
    void TabDeselected(bool instant);
    void ShowTab(bool instant);
    void HideTab(bool instant);
    // An eased alpha tween on the object.
    static void Tween(Platform::SceneObject* object, float duration, float alpha);

    void OnEnable() override;
    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
