#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Vec3.h"

#include <vector>

class ChallengeManager;
namespace Platform {
class AudioSource;
class SceneObject;
namespace UI {
class Grid;
class Label;
class Sprite;
}
}

// The race screen's list of a challenge's tasks, one line each: the current line bright, later
// ones dimmed. A finished task's line turns to the completion colour and fades, the list slides
// up a line and the next brightens; after the last, the background fades.
class UIChallengeInstructions : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIChallengeInstructions)
    UIChallengeInstructions();
    UIChallengeInstructions(const UIChallengeInstructions& other);

    Platform::Ref<Platform::UI::Grid> InstuctionUIGrid;
    Platform::Ref<Platform::SceneObject> ReferenceInstructionObject; // a line's template, with a label
    Platform::Ref<Platform::UI::Sprite> BackgroundUISprite;
    float CurrentTaskAlpha = 1.0f;
    float NextTaskAlpha = 0.5f;
    float TweenDuration = 0.5f;
    float PunchTweenDuration = 0.25f;
    Platform::Vec3 PunchScale{1, 1, 1};
    Platform::Curve PunchAnimationCurve;
    Platform::Color CompletedTaskColor{0, 1, 0, 1};
    Platform::Ref<Platform::AudioSource> FinishTaskAudioSource;
    Platform::Ref<Platform::AudioSource> FinishChallengeAudioSource;

    static UIChallengeInstructions* Instance();

    void Initilize(ChallengeManager& manager);
    void ShowInstructions(bool show);
    void ShowNextInstruction();
    void UpdateCurrentTaskInstructions(const std::string& text);
    void ResetUIChallengeInstructions();

    const std::vector<Platform::Ref<Platform::UI::Label>>& Lines() const { return _instuctionUILabels; }
    int CurrentLine() const { return _currentTaskIndex; }

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    float _backgroundUISpriteAlpha = 1.0f;
    std::vector<Platform::Ref<Platform::UI::Label>> _instuctionUILabels;
    int _currentTaskIndex = 0;
    Platform::Vec3 _offset;
};
