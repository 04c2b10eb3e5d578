/*
 * Turns an arrow to show where the challenge's direction lies relative to the camera's view, with
 * both flattened to the horizontal plane. Showing and hiding fade the widget and set the flag that
 * OnUpdate tests, so the arrow stops turning as soon as hiding begins, while the fade still runs.
 */
#include "car/hud/UIDirectionHelper.h"

#include <cmath>

#include "car/hud/HudLinks.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Quat.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"

using namespace Platform;

void UIDirectionHelper::RemapReferences(const CloneMap& map)
{
    RotationWidget = map.Remap(RotationWidget);
    m_widget = {};
}

UI::Widget* UIDirectionHelper::Widget()
{
    if (!m_widget) m_widget = Ref<UI::Widget>(Object().GetComponent<UI::Widget>());
    return m_widget.Get();
}

void UIDirectionHelper::OnStart()
{
    if (UI::Widget* widget = Widget()) widget->SetAlpha(0.0f);
    if (attach) attach(*this);
}

void UIDirectionHelper::OnDestroy()
{
    if (detach) detach(*this);
}

void UIDirectionHelper::Fade(float alpha)
{
    if (UI::AlphaTween* tween = UI::AlphaTween::Begin(Object(), 1.0f, alpha)) {
        tween->method = UI::TweenMethod::EaseInOut;
        tween->steeperCurves = true;
    }
}

void UIDirectionHelper::Initialize()
{
    // Stops a running fade first, or it would overwrite the zero alpha.
    if (auto* tween = Object().GetComponent<UI::AlphaTween>()) tween->SetEnabled(false);
    if (UI::Widget* widget = Widget()) widget->SetAlpha(0.0f);
}

void UIDirectionHelper::ShowDirectionHelper()
{
    Fade(1.0f);
    showing = true;
}

void UIDirectionHelper::HideDirectionHelper()
{
    Fade(0.0f);
    showing = false;
}

void UIDirectionHelper::UpdateVisibility(bool useAltDirectionHelper) { Object().SetActive(useAltDirectionHelper); }

float UIDirectionHelper::ArrowAngle(float yaw) const
{
    // Shapes the yaw with the curve and mirrors it past 180, so both sides respond alike. If the
    // curve gives 0.7 at 0.5, a yaw of 90 becomes 126 and a yaw of 270 becomes 234.
    if (yaw < 180.0f) return 180.0f * Curve.Evaluate(yaw / 180.0f);
    return 180.0f + 180.0f * (1.0f - Curve.Evaluate((360.0f - yaw) / 180.0f));
}

void UIDirectionHelper::OnUpdate()
{
    if (!showing) return;
    Platform::Camera* mainCamera = Platform::Camera::Main();
    Vec3 helper;
    if (!mainCamera || !HudLinks::challengeDirection || !HudLinks::challengeDirection(helper)) return;
    Vec3 camera = mainCamera->GetTransform().Forward();
    camera.y = helper.y = 0.0f;
    // The yaw turning the camera's direction into the helper's, 0..360 degrees.
    float yaw = (std::atan2(helper.x, helper.z) - std::atan2(camera.x, camera.z)) * 57.29578f;
    // The difference can be negative and fmod keeps the sign, so 720 is added first: -90 becomes
    // 630, then 270.
    yaw = std::fmod(yaw + 720.0f, 360.0f);
    if (UI::Widget* arrow = RotationWidget.Get()) arrow->GetTransform().SetLocalRotation(Quat::AngleAxis(-ArrowAngle(yaw), {0, 0, 1}));
}
