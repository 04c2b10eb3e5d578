#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "scoring/challenges/ChallengeTask.h"

#include <vector>

class Marker;
namespace Ruvex {
class RUVEXCar;
}
namespace Platform {
class SceneObject;
}

// The one component of a challenge level that owns its ordered tasks (every ChallengeTask on
// an active object below it, in hierarchy order). It previews the first task in the countdown,
// starts it with play, moves on each time the current task finishes and, after the last one,
// ends play by changing to "InGameCooldownState". It also turns the direction helper, a marker
// under the car, toward the current task.
class ChallengeManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ChallengeManager)
    ChallengeManager() = default;
    ChallengeManager(const ChallengeManager& other);

    Platform::Ref<Ruvex::RUVEXCar> Car;
    ChallengeState challengeState = ChallengeState::Null;
    int CurrentTaskIndex = 0;
    std::vector<Platform::Ref<ChallengeTask>> ChallengeTasks;
    Platform::Ref<Platform::SceneObject> HelperTransform;
    Platform::Ref<Marker> HelperMarker;
    float HelperRotationRate = 5.0f;
    Platform::Ref<Platform::SceneObject> CarSpawnOverride;
    // Editor drawing only.
    bool DrawLinesBetweenChallenges = true;
    Platform::Color GizmoLineColorFrom{1, 0, 0, 1}, GizmoLineColorTo{1, 0.8901961f, 0, 1};
    float GizmoHeightOffset = 0.2f;

    // Kept from one level to the next: subscribers unsubscribe themselves.
    static inline PerEngineStatic<struct ChallengeManagerOnChallengeInitialize, Platform::Event<>> OnChallengeInitialize;
    static inline PerEngineStatic<struct ChallengeManagerOnShowDirectionHelper, Platform::Event<>> OnShowDirectionHelper;
    static inline PerEngineStatic<struct ChallengeManagerOnHideDirectionHelper, Platform::Event<>> OnHideDirectionHelper;

    // The level's manager (none when the level has no challenge).
    static ChallengeManager* Instance();

    void SetCar(Ruvex::RUVEXCar* car);
    void PreviewChallenge();
    void StartChallenge();
    void ShowDirectionHelper(bool show);
    bool HelperVisible() const { return _helperVisible; }
    bool ChallengeFinished() const { return _challengeFinished; }
    ChallengeTask* CurrentTask() const;
    // A camera change: the helper marker shows under a car camera unless that camera has its
    // own direction helper.
    void UpdateVisibility(bool isCarCamera, bool useAltDirectionHelper);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void OnFinishTask(ChallengeTask* finished);
    void FinishChallenge();

    bool _challengeFinished = false;
    bool _helperVisible = false;
};
