#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Platform {
class Transform;
namespace UI {
class ScrollView;
class SpringPanel;
} // namespace UI
} // namespace Platform

// Raised once when a spring started by Show reaches its target.
using OnFinishedSpringNotification = Platform::Event<>;

enum class SpringDirection { Vertical = 0, Horzontal = 1 };

// Springs a scroll view so that a given item comes into view.
class UIScrollViewShowItem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIScrollViewShowItem)
    UIScrollViewShowItem() = default;
    UIScrollViewShowItem(const UIScrollViewShowItem& other)
        : Component(other), uIScrollView(other.uIScrollView), springDirection(other.springDirection),
          offset(other.offset), debug(other.debug)
    {
    }

    Platform::Ref<Platform::UI::ScrollView> uIScrollView; // own object's when unset
    SpringDirection springDirection = SpringDirection::Vertical;
    float offset = 0.0f;
    bool debug = false;
    bool IsSpringing = false;
    OnFinishedSpringNotification onFinished;
    Platform::Ref<Platform::UI::SpringPanel> spring;

    void Show(Platform::Transform* target) { Show(target, false); }
    void Show(Platform::Transform* target, bool restrictWithinPanel);
    // How far the view moves along its axis to show the target; false when it need not move.
    bool MoveFor(const Platform::Transform& target, bool restrictWithinPanel, float& move) const;
    void Reset();

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void OnSpringFinished();
};
