#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "ui/alerts/Reward.h"

class CarMonitor;
class CarMoveMonitor;
class RewardManager;
namespace Platform::UI {
class Panel;
}

// One step of the tutorial race: its prompt panel and the hints shown when the player takes
// long.
class TutorialData {
public:
    struct TutorialHelper {
        Platform::Ref<Platform::UI::Panel> Panel;
        float Time = 0.0f;
    };
    Platform::Ref<Platform::UI::Panel> Panel;
    int32_t TargetState = 0;
    std::vector<TutorialHelper> Helpers;
    bool RepeatLastTutorialHelper = false;
};

// The tutorial race: drive off, a vevozer, a handbrake turn, a donut, three tricks, a power-up
// and a blown tyre, each opened by a prompt and passed on the move it waits for, with the moves
// watched and the car tuned so each lesson can be learned.
class InGameTutorials : public Platform::Component {
public:
    enum class TutorialState : int32_t {
        None = 0,
        HowToDrive = 1,
        DoAVevozer = 2,
        DoAHandbrake = 3,
        DoADonut = 4,
        Do3Tricks = 5,
        TriggerAPowerup = 6,
        BlowATire = 7,
        Complete = 8,
    };

    PLATFORM_CLONEABLE(InGameTutorials)
    InGameTutorials() = default;
    InGameTutorials(const InGameTutorials&) = default;

    static InGameTutorials* Instance();

    Platform::Ref<Platform::UI::Panel> positiveReinforcementUIPanel;
    float BlowATireTutorialTireWearRate = 2.5f;
    Platform::Ref<Platform::UI::Panel> skipButtonUIPanel;
    std::vector<TutorialData> Tutorials;

    void EnableTutorials();
    void OnRewardAdded(const std::shared_ptr<Reward>& reward);
    void ShowPrompt();
    void PromptClosed();

    TutorialState ActiveTutorial() const { return _activeTutorial; }
    bool IsActive() const { return _active; }
    bool PromptActive() const { return _promptActive; }
    bool WaitingToShowNextPrompt() const { return _waitingToShowNextPrompt; }
    float StepTime() const { return _timeCurrentTutorial; }
    const std::map<RewardType, std::shared_ptr<Reward>>& WatchedRewards() const { return _activeUniqueRewards; }

    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void StepCheck();
    void Pass();
    Platform::Routine DelayedNextStep();
    void NextStep();
    void WatchAll(bool on);
    RewardState WatchedState(RewardType type) const;

    std::map<TutorialState, TutorialData*> _tutorials;
    bool _active = false;
    bool _promptActive = false;
    bool _waitingToShowNextPrompt = false;
    TutorialState _activeTutorial = TutorialState::None;
    float _timeCurrentTutorial = 0.0f;
    Platform::Quat _carStartRotation;
    Platform::Vec3 _carStartPosition;
    std::map<RewardType, std::shared_ptr<Reward>> _activeUniqueRewards;
    Platform::Ref<RewardManager> m_rewards;
};
