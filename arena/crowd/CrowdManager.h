#pragma once

#include "arena/crowd/CrowdMember.h"
#include "core/quality/VelkorQualityLevel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace Platform {
class Camera;
class SceneObject;
}
class CrowdSound;
class CrowdCameraFlashTrigger;

enum class CrowdSpanAxis : int { X = 0, Z = 1 };

// The arena's crowd: members sorted into groups along the stand, one excitement (0..1) per
// group raised by the driving (everywhere, or most next to the car) and fading again, and the
// mean of all groups as excitementAverage for the crowd sound, the flashes, the HUD meter and
// the crowd move. Members are also baked into look-at groups that turn to face the camera.
class CrowdManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CrowdManager)
    CrowdManager() = default;
    CrowdManager(const CrowdManager& other);

    // The crowd of the loaded arena, found on first use; none when the arena has no crowd.
    static CrowdManager* instance();

    Platform::Ref<CrowdSound> crowdSound;
    Platform::Ref<CrowdCameraFlashTrigger> crowdCameraFlashTrigger;
    Platform::Ref<Platform::SceneObject> crowdMembersParent;
    Platform::Bounds crowdBounds;
    bool enable = false;
    bool resetCrowdMembers = false;
    bool updateLookAtCamera = false;
    bool randomizeCrowdMembers = false;
    std::vector<Platform::Ref<CrowdMember>> crowdMembers;
    CrowdSpanAxis crowdSpanAxis = CrowdSpanAxis::X;
    int crowdGroupCount = 3;
    float crowdGroupExpand = 50.0f;
    float crowdGroupOffset = -25.0f;
    float crowdGroupShuffle = 0.1f;
    float memberExcitementRandomOffset = 0.5f;
    std::vector<CrowdGroup> crowdGroups;
    int memberToUpdatePerFrame = 1;
    bool lookAtCameraOnStartup = true;
    float lookAtCameraUpdateRate = 1.0f;
    int lookAtCameraCrowdGroupIndex = 0;
    float excitementAverage = 0.0f;
    float excitementAverageChangeRate = 5.0f;
    float excitementAverageTarget = 0.0f;
    float excitementAverageTargetOld = 0.0f;
    float excitementAverageThreshold = 0.01f;
    bool excitementFade = true;
    float excitementFadeInterval = 0.5f;
    float excitementFadeRate = 0.005f;
    float excitementFadeRateWhenDropping = 0.1f;
    double excitementUpdateLastTime = 0.0;
    bool specialAnim = true;
    float specialAnimTriggerInterval = 0.5f;
    int specialAnimTriggerCount = 0;
    float specialAnimTriggerRate = 20.0f;
    double specialAnimTriggerLastTime = 0.0;
    bool test = false;
    VelkorQualityLevel testingQualityLevel = VelkorQualityLevel::Low;
    float testExcitement = 0.0f;
    std::vector<CrowdLookatGroup> LookAtGroups; // made by Bake

    void AddExcitement(float value);
    // value to the group at the position, half to each neighbour.
    void AddExcitement(float value, const Platform::Vec3& excitementPosition);
    void SetExcitement(float value);
    void ResetCrowdManager();
    void CullCrowd(VelkorQualityLevel level);
    void CrowdLookAtCamera();
    // The camera that renders changed: turn every look-at group.
    void OnCameraChange();
    // Authoring: switches shadows off and bakes the look-at groups on an N × N grid.
    void Bake();
    void Initialize();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void BuildGroups();
    void RecomputeBounds();
    void FireSpecials();
    void TurnLookAtGroups();
    Platform::Routine Activate();

    Platform::Ref<Platform::Camera> _camera; // the camera the groups last turned to
    Platform::RoutineHandle _activation;
};
