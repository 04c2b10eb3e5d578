#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "core/MinMaxRange.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Curve.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/PointerHandler.h"
#include "vehicle/scene/KitCamera.h"

#include <functional>
#include <vector>

namespace Platform {
class Animator;
class Camera;
class CapsuleCollider;
class Collider;
class SphereCollider;
}
namespace Ruvex {
class RUVEXCar;
}
class CarChassis;
class CarTuner;
class RestrictTransformPosition;

// The garage's orbit camera around the car on display. A rail position is (pitch 0..1, yaw in
// turns, zoom 0..1); the camera springs toward it and glides along the surfaces of an inner
// capsule hugging the car (zoom 0) and an outer sphere (zoom 1). One finger orbits, two fingers
// or the mouse wheel zoom, the shops glide to their spots, the tuning summary holds a fixed
// spot, and a finger held on the car revs it and, long enough, starts a standing vevozer.
class GarageCamera : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(GarageCamera)
    GarageCamera() = default;
    GarageCamera(const GarageCamera&) = default;

    struct CapsuleSurfaceHit {
        Platform::Vec3 Position;
        Platform::Quat Rotation = Platform::Quat::Identity();
        bool Valid = false;
        float RayTravelDistance = 0.0f;
    };

    Platform::Ref<Platform::Camera> ChildCamera;
    Ruvex::TransformRef ChildCameraRoot;
    Platform::Ref<Platform::CapsuleCollider> InnerRegion; // axis along local z
    Platform::Ref<Platform::SphereCollider> OutterRegion;
    Ruvex::TransformRef ColliderRoot;
    MinMaxRange XSensitivtyRange{1.0f, 1.0f}, YSensitivityRange{1.0f, 1.0f};
    float ZoomSensitivity = 4.0f;
    MinMaxRange XRotRange{0.0f, 1.0f};
    float RotOvershootAllowed = 0.0f;
    float ZoomOvershootAllowed = 0.1f;
    float InnerSmoothingOffset = 0.1f; // turns
    int InnerSmoothingIteration = 2;
    MinMaxRange SpringinessRange{1.0f, 1.0f}, AdaptSpeedRange{8.0f, 8.0f};
    float InnerRegionHeightPad = 1.0f;
    Platform::Vec3 CameraRailPosition{0.3f, 0.0f, 0.5f};
    Platform::Vec3 AxisSensitivity{1.0f, 1.0f, 1.0f};
    bool InputEnabled = true;
    Platform::Vec3 EngineShop;
    std::vector<Platform::Vec3> TirePositions, AlloyPositions, CarPositions, PaintPositions, PlatePositions;
    Ruvex::TransformRef TuningSummaryPosition;
    float CarRevFluxuationRange = 0.2f;
    float CarRevFluxuationAdaptSpeed = 4.0f;
    Platform::Curve OffsetRemap = Platform::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    float CamRotOffsetMin = 0.0f, CamRotOffsetMax = 0.0f;
    float ShopConstantOffset = 0.0f;
    Platform::Curve ShopConstantOffsetTweenCurve = Platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float ShopConstantOffsetTweenTime = 0.5f;
    Platform::Vec3 DebugTargetCameraRailPosition;
    float DebugSpeed = 1.0f;
    float revMaxTime = 1.0f;
    float revTime = 0.0f;
    float _innerCapsuleTargetHeight = 0.0f;
    Platform::Ref<Platform::SceneObject> _currentCar;
    Platform::Ref<Platform::Collider> _currentCarCollider;
    Platform::Ref<Ruvex::RUVEXCar> _currentRuvex;
    Platform::Ref<CarChassis> _currentCarChassis;
    Platform::Ref<RestrictTransformPosition> _currentCarFlWheelRestrictTransformPosition, _currentCarFrWheelRestrictTransformPosition;
    float _currentYRot = 0.0f, _currentXRot = 0.0f, _currentZoomLevel = 0.0f;
    float _XRotVelocity = 0.0f, _YRotVelocity = 0.0f, _zoomVelocity = 0.0f;
    std::vector<int> _trackedTouch; // touches that drag
    std::vector<int> _trackedPress; // pressed, not dragging
    Platform::Vec2 _lastFingerZoomDistance;
    int _lastTouchCount = 0;
    float _currentShopConstant = 0.0f, _currentCamRotOffset = 0.0f;
    bool _cameraPositionUpdate = true;
    Platform::Ref<CarTuner> activeCarTuner;
    float CarMinSize = 2.0f, CarMaxSize = 3.0f;
    // The garage's animator whose "OnSkid" flag follows the standing vevozer.
    Platform::Ref<Platform::Animator> GarageAnimator;

    // The car on display is the garage car manager's primary car; when set, this says instead.
    static inline std::function<Platform::SceneObject*()> shownCar;
    static inline PerEngineStatic<struct GarageCameraActiveCameraTag, Platform::Ref<GarageCamera>> ActiveCamera;
    static bool IsInShops() { return s_isInShops; }
    static void IsInShops(bool value);
    static inline PerEngineStatic<struct GarageCameraTimeSinceShopToMenuChange, float, 10.0f> _timeSinceShopToMenuChange;
    static inline PerEngineStatic<struct GarageCameraCarIsAcelerating, bool> CarIsAcelerating; // a finger is on the car

    void GoToRailPosition(const Platform::Vec3& target, float speed, bool waitForSmoothFPS);
    void GoToNearestRailPosition(const std::vector<Platform::Vec3>& targets, float speed, bool waitForSmoothFPS);
    void GoTest();
    void GoToSummaryPosition();
    void ExitSummaryPosition();
    // The spot of `targets` nearest to the rail's (pitch, yaw); zero without spots.
    Platform::Vec3 NearestRailPosition(const std::vector<Platform::Vec3>& targets) const;

    // Where a (yaw, pitch) lands on a region: two rays, in then back along the surface normal.
    static CapsuleSurfaceHit SurfaceHit(const Platform::Collider& region, float yaw, float pitch);
    static CapsuleSurfaceHit Average(const std::vector<CapsuleSurfaceHit>& hits);

    void OnPress(bool pressed) override;
    void OnDragStart() override;
    void OnDragEnd() override;

    int ExecutionOrder() const override { return 1000; }
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    Platform::Routine Glide(Platform::Vec3 target, float speed, bool waitForSmoothFPS);
    Platform::Routine SummaryMove(float duration);
    void FollowShownCar();
    void ReadInput();
    void ApplyLimits();
    void Rev();
    void Springs();
    void Place();
    static inline PerEngineStatic<struct GarageCameraSisInShops, bool> s_isInShops;
};
