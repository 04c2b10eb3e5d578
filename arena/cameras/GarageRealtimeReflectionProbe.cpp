/*
 * Keeps a mirrored camera and its render texture in step with the quality level and the garage
 * camera. UpdateQualitySettings makes and replaces the texture: it runs once from OnStart and
 * again on each quality change, and leaves RT null on Low. OnLateUpdate takes a null RT as
 * switched off; otherwise it places the camera and renders by hand. The camera's target and the
 * floor material share the texture, so both must be repointed whenever it is replaced.
 */
#include "arena/cameras/GarageRealtimeReflectionProbe.h"

#include "arena/cameras/GarageCamera.h"
#include "core/HelperMethods.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace {

void SetFloorTexture(Platform::Renderer* floor, std::shared_ptr<Platform::Texture> texture)
{
    if (!floor) return;
    if (auto material = floor->GetMaterial()) material->SetTexture("_RTReflection", std::move(texture));
}

int Scaled(int size, float share)
{
    // Half a pixel goes to the even neighbour: 1125 at a share of 0.5 is 562.5 and gives 562.
    return static_cast<int>(Platform::RoundHalfEven(static_cast<float>(size) * share));
}

} // namespace

void GarageRealtimeReflectionProbe::OnCreate()
{
    _instance = this;
}

void GarageRealtimeReflectionProbe::OnStart()
{
    if (!_myCamera) _myCamera = Object().GetComponent<Platform::Camera>();
    UpdateQualitySettings(VelkorQualitySettings::GetQualityLevel());
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &GarageRealtimeReflectionProbe::UpdateQualitySettings);
    if (GarageCamera* garage = GarageCamera::ActiveCamera->Get()) _garageCamera = garage->ChildCamera;
}

void GarageRealtimeReflectionProbe::UpdateQualitySettings(VelkorQualityLevel level)
{
    if (RT) {
        RT->Release();
        RT.reset();
    }
    Platform::Camera* own = _myCamera.Get();
    // Low drops both uses of the released texture, so neither the floor nor the camera keeps it.
    if (level == VelkorQualityLevel::Low) {
        SetFloorTexture(FloorRenderer.Get(), nullptr);
        if (own) own->targetTexture = nullptr;
        return;
    }
    float share = level == VelkorQualityLevel::High ? 0.5f : 0.25f;
    RT = std::make_shared<Platform::RenderTexture>(Scaled(Platform::Application::ScreenWidth(), share),
                                                   Scaled(Platform::Application::ScreenHeight(), share), 16);
    if (own) own->targetTexture = RT;
    SetFloorTexture(FloorRenderer.Get(), RT);
}

void GarageRealtimeReflectionProbe::OnLateUpdate()
{
    Platform::Camera* garage = _garageCamera.Get();
    Platform::Camera* own = _myCamera.Get();
    if (!RT || !garage || !own) return;
    Platform::Vec3 p = garage->GetTransform().Position();
    Platform::Vec3 forward = garage->GetTransform().Forward();
    // Mirroring negates y in position, direction and up alike: a camera at height 3 looking down
    // goes to -3 looking up.
    GetTransform().SetPosition({p.x, -p.y, p.z});
    GetTransform().SetRotation(Platform::Quat::LookRotation({forward.x, -forward.y, forward.z}, Platform::Vec3(0.0f, -1.0f, 0.0f)));
    own->Render();
}

void GarageRealtimeReflectionProbe::OnDestroy()
{
    if (RT) RT->Release();
    RT.reset();
    // A newer probe may have taken over _instance, so only its current holder clears it.
    if (_instance->Get() == this) _instance = nullptr;
    VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &GarageRealtimeReflectionProbe::UpdateQualitySettings);
}
