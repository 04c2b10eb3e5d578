/*
 * Keeps the object's scale in step with the active height, on enabling and again on each update,
 * so a resized screen or a changed setting takes effect without a further call. Enabled roots are
 * held in a registry that List exposes.
 */
#include "platform/ui/Root.h"

#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Platform::UI {
Root::Root(const Root& other)
    : Component(other), scaling(other.scaling), manualHeight(other.manualHeight), minimumHeight(other.minimumHeight),
      maximumHeight(other.maximumHeight), adjustScale(other.adjustScale)
{
}

int Root::ActiveHeight() const
{
    if (scaling == RootScaling::Constrained) return std::max(manualHeight, 2);
    int h = Application::ScreenHeight();
    // The upper limit is raised to the minimum if it lies below it, since std::clamp requires
    // ordered limits.
    return std::clamp(h, minimumHeight, std::max(minimumHeight, maximumHeight));
}

float Root::PixelSizeAdjustment() const
{
    int screen = std::max(Application::ScreenHeight(), 1);
    return static_cast<float>(ActiveHeight()) / static_cast<float>(screen);
}

const std::vector<Root*>& Root::List() { return ComponentRegistry<Root>::Current(); }

void Root::OnEnable()
{
    ComponentRegistry<Root>::Add(*this);
    UpdateScale();
}

void Root::OnDisable() { ComponentRegistry<Root>::Remove(*this); }
void Root::OnUpdate() { UpdateScale(); }

void Root::UpdateScale()
{
    if (!adjustScale) return;
    // An orthographic size of 1 shows 2 world units, so 720 active units each get a scale of 2 /
    // 720.
    float s = 2.0f / static_cast<float>(ActiveHeight());
    GetTransform().SetLocalScale(Vec3(s, s, s));
}

} // namespace Platform::UI
