#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Platform {
class Transform;
}

namespace Platform::UI {

class ScrollView;

// On the object whose children are a scroll view's items: when a drag ends, springs the view
// so the active child nearest the centre of the visible area sits on that centre.
class CenterOnChild : public Component {
public:
    PLATFORM_CLONEABLE(CenterOnChild)
    CenterOnChild() = default;
    CenterOnChild(const CenterOnChild& other) : Component(other), springStrength(other.springStrength) {}

    float springStrength = 8.0f;
    // Raised with the child chosen (none when there is none) as the spring starts.
    Event<SceneObject*> onCenter;
    // Raised when the spring arrives.
    Event<> onFinished;

    SceneObject* CenteredObject() const { return m_centered.Get(); }
    void Recenter();
    void CenterOn(Transform* child);

    void OnEnable() override;
    void OnDisable() override;

private:
    ScrollView* View();
    Ref<SceneObject> m_centered;
    Ref<ScrollView> m_view;
};

} // namespace Platform::UI
