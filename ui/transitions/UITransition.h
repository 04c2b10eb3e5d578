#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/PerEngineStatic.h"

namespace Platform {
class AnimationClip;
class ClipPlayer;
class SceneObject;
namespace UI {
class EventCamera;
class Panel;
} // namespace UI
} // namespace Platform

// Fades a panel in or out, or waits for a clip to finish on it, blocking UI input and the back
// button while it runs. Added to a panel's object when first needed and kept there: screens
// tell that a panel has been shown through one by finding it.
//
// Every block a transition takes is one raise of the shared count and one back-button block;
// it releases each of them exactly once: when it ends, when it is disabled or when it goes.
// A finished transition stays idle until it is started again.
class UITransition : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITransition)
    UITransition() = default;
    UITransition(const UITransition& other);

    static constexpr float kSnapDistance = 0.05f;
    static constexpr float kMaxFadeSpeed = 999.0f;

    // Each engine's own (read and written as plain statics). Transitions that have run and not
    // been destroyed.
    struct TransitionCountTag;
    static inline PerEngineStatic<TransitionCountTag, int> s_iTransitionCount;
    // Blocks in force, the sum of what the live transitions hold; never below 0.
    struct BlockingCountTag;
    static inline PerEngineStatic<BlockingCountTag, int> s_iObjectsBlockingInteractionCount;
    // The scene the blocks were counted in.
    struct ActiveLevelTag;
    static inline PerEngineStatic<ActiveLevelTag, std::string> s_strActiveLevel;

    float _FadeTime = 0.0f;
    float _fTargetAlpha = 1.0f;
    float _fFadeVelocity = 0.0f;
    Platform::Ref<Platform::ClipPlayer> _anmTransitionAnimator;
    std::shared_ptr<Platform::AnimationClip> _amcTransitionAnimation;
    bool _bBlockingInteraction = false;
    bool _bIsAnimationTransition = false;
    bool _bBlockInteractionWhileTransitioning = false;
    bool _bHidePannelWhenFinished = false;
    bool _ignoreTimescale = false;

    // The panel on its own object, else the first one below it.
    Platform::UI::Panel* Panel() const;
    Platform::UI::EventCamera* uicCamera() const;
    // This transition ran its end step and waits to be started again.
    bool IsFinished() const { return m_finished; }
    // Blocks this transition holds now.
    int HeldBlocks() const { return m_heldBlocks; }

    // Each returns the transition, or none.
    static UITransition* FadeInPannel(Platform::SceneObject* panel, float fadeTime, bool ignoreTimescale);
    // disableOnFinish has no effect: a panel faded to 0 always ends inactive.
    static UITransition* FadeOutPannel(Platform::SceneObject* panel, float fadeTime, bool disableOnFinish,
                                       bool ignoreTimescale);
    // Waits for the clip on the player; it does not start the clip.
    static UITransition* TransitionPanel(Platform::SceneObject* panel, Platform::ClipPlayer* player,
                                         std::shared_ptr<Platform::AnimationClip> clip, bool blockInteraction,
                                         bool hideOnFinish);
    // A missing player is replaced by the first one on the panel or below it.
    static UITransition* ShowTransittionPanel(Platform::SceneObject* panel, std::shared_ptr<Platform::AnimationClip> clip,
                                              bool blockInteraction, Platform::ClipPlayer* player = nullptr);
    static UITransition* HideTransittionPanel(Platform::SceneObject* panel, std::shared_ptr<Platform::AnimationClip> clip,
                                              bool blockInteraction, Platform::ClipPlayer* player = nullptr);

    void FadeIn(bool resetAlpha);
    void FadeOut(bool resetAlpha);
    void StartTransition();
    // Takes one block (and one back-button block).
    void DisableAllButtons();
    // Gives back one block this transition holds; nothing when it holds none.
    void EnableAllButtons();
    // Turns UI input off now, whatever the blocks.
    static void ForceDisableButtons();
    // Gives back every block of every transition and applies the switch.
    static void ForceEnableButton();
    static void MaintainBlockerCount();

    void OnStart() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Restart() { m_finished = false; }
    void EndStep();
    void ReleaseAll();

    int m_heldBlocks = 0;
    bool m_finished = false;
    bool m_counted = false;
};
