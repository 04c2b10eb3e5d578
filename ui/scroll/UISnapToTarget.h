#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

namespace Platform {
class Transform;
namespace UI {
class ScrollView;
}
} // namespace Platform

// Raised with the centred item (none possible); screens subscribe and unsubscribe, the snapper
// never clears it.
using OnCenterCallback = Platform::Event<Platform::SceneObject*>;

// Brings the items of a scroll view to rest on a target point. Placed on the object whose
// children are the items; the scroll view is on it or a parent. When a drag ends it picks the
// item nearest the target (looking ahead along the remaining momentum, and one page further
// when the drag was long enough) and moves the content so that item sits on the target, at once
// or by a spring whose strength falls with the distance.
class UISnapToTarget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISnapToTarget)
    UISnapToTarget() = default;
    UISnapToTarget(const UISnapToTarget& other);

    Platform::Ref<Platform::SceneObject> snapToTarget;
    int maxDistance = 1000; // where the spring strength reaches its minimum
    float minSpringStrength = 2.0f;
    float maxSpringStrength = 10.0f;
    // An instant snap raises onCenter; also keeps the centred item across enabling.
    bool PerformCallbacksIfInstant = true;
    float springStrength = 8.0f; // the last strength used
    float nextPageThreshold = 0.0f; // drag length that pages one item on; 0 turns paging off

    Platform::Event<> onFinished;                          // a spring movement of this snapper ended
    OnCenterCallback onCenter;      // the centred item (none possible)
    OnCenterCallback onWillCenter;  // a spring movement toward it starts

    Platform::Ref<Platform::UI::ScrollView> mScrollView;
    Platform::Ref<Platform::SceneObject> mCenteredObject;
    bool _bFireOnCenterOnMoveFinish = false;
    bool m_callbackOnEnable = true;

    Platform::SceneObject* centeredObject() const { return mCenteredObject.Get(); }
    // Kept non-negative, as the editor keeps it.
    void SetNextPageThreshold(float threshold);

    // Snaps the nearest item at once, with callbacks.
    void Recenter();
    void SnapItemToTarget(Platform::Transform* item, const Platform::Vec3& targetPosition, bool instant, bool notify);
    // Onto the centre of the scroll panel's visible area.
    void SnapItemToTarget(Platform::Transform* item, bool instant);
    void SnapItemToTarget(Platform::Transform* item);

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Recenter(bool instant, bool callback);
    bool FindScrollView();
    void OnDragFinished();
    void OnScrollViewMoveFinish();
    bool VisibleCentre(Platform::Vec3& centre) const;
};

// An editor-time field note (a header and a tip); nothing at run time.
struct HeaderTipAttribute {
    const char* header;
    const char* tip;
};
