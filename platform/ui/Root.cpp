#include "platform/ui/Root.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Platform::UI {
namespace {
std::vector<Root*>& Roots()
{
    static std::vector<Root*> roots;
    return roots;
}
} // namespace

Root::Root(const Root& other)
    : Component(other), scaling(other.scaling), manualHeight(other.manualHeight), minimumHeight(other.minimumHeight),
      maximumHeight(other.maximumHeight), adjustScale(other.adjustScale)
{
}

int Root::ActiveHeight() const
{
    if (scaling == RootScaling::Constrained) return std::max(manualHeight, 2);
    int h = Application::ScreenHeight();
    return std::clamp(h, minimumHeight, std::max(minimumHeight, maximumHeight));
}

float Root::PixelSizeAdjustment() const
{
    int screen = std::max(Application::ScreenHeight(), 1);
    return static_cast<float>(ActiveHeight()) / static_cast<float>(screen);
}

const std::vector<Root*>& Root::List() { return Roots(); }

void Root::OnEnable()
{
    auto& r = Roots();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    UpdateScale();
}

void Root::OnDisable() { std::erase(Roots(), this); }
void Root::OnUpdate() { UpdateScale(); }

void Root::UpdateScale()
{
    if (!adjustScale) return;
    float s = 2.0f / static_cast<float>(ActiveHeight());
    GetTransform().SetLocalScale(Vec3(s, s, s));
}

} // namespace Platform::UI
