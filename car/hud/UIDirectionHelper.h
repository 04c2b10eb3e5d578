#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Curve.h"

namespace Platform::UI {
class Widget;
}

// The arrow of a challenge: points the challenge's direction relative to the camera, shown and
// hidden by the challenge and by the car cameras that ask for it.
class UIDirectionHelper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDirectionHelper)
    UIDirectionHelper() = default;
    UIDirectionHelper(const UIDirectionHelper&) = default;

    Platform::Ref<Platform::UI::Widget> RotationWidget;
    Platform::Curve Curve = Platform::Curve::Linear(0, 0, 1, 1);
    bool showing = false;

    // The challenge's events and the camera changes reach the arrow through these (the owners
    // install them at start-up).
    static inline std::function<void(UIDirectionHelper&)> attach;
    static inline std::function<void(UIDirectionHelper&)> detach;

    Platform::UI::Widget* Widget();
    void Initialize();
    void ShowDirectionHelper();
    void HideDirectionHelper();
    // After a camera change to a car camera: shown exactly when it asks for the arrow.
    void UpdateVisibility(bool useAltDirectionHelper);
    // The arrow's angle b for the yaw a (0..360) from the camera's to the challenge's direction.
    float ArrowAngle(float yaw) const;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Fade(float alpha);
    Platform::Ref<Platform::UI::Widget> m_widget;
};
