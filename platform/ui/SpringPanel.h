#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/math/Vec3.h"

namespace Platform::UI {

// Moves its object's local position towards a target by exponential approach (unscaled time)
// and stops on it within SpringMath::kArriveDistance. On a panel's object the clip offset
// moves the other way, so the content slides while the window stays. It runs while enabled.
class SpringPanel : public Component {
public:
    PLATFORM_CLONEABLE(SpringPanel)
    SpringPanel() = default;
    SpringPanel(const SpringPanel& other) : Component(other), target(other.target), strength(other.strength) {}

    Vec3 target;
    float strength = 10.0f;
    // Raised once when the target is reached, after the spring disabled itself.
    Event<> onFinished;

    bool IsRunning() const { return IsActiveAndEnabled(); }

    // Takes or adds the spring on the object and starts it towards `position`. A running
    // movement is replaced, and so are its finish listeners.
    static SpringPanel* Begin(SceneObject& object, const Vec3& position, float strength);

    // One step of `deltaTime`; the loop calls it every frame while enabled.
    void Advance(float deltaTime);
    void OnUpdate() override;

private:
    void MoveTo(const Vec3& position);
};

} // namespace Platform::UI
