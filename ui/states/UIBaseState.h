#pragma once

#include <memory>
#include <string>

#include "core/states/BaseState.h"
#include "platform/engine/Ref.h"

namespace Platform {
class AnimationClip;
class ClipPlayer;
class SceneObject;
} // namespace Platform

// A state that shows one UI panel while it is current. The panel is placed in the scene, or
// made from the template "Panels/<objUIPanelName>" on entry and destroyed on exit. Each of the
// four hooks plays a transition on it: the configured clip, else a short fade. Menu, store and
// dialogue states derive from it and call its hooks from theirs.
class UIBaseState : public BaseState {
    VEVOZER_STATE(UIBaseState)

public:
    UIBaseState();
    UIBaseState(const UIBaseState& other);

    static constexpr const char* kPanelFolder = "Panels/";
    static constexpr const char* kUIRootTag = "UICamera";
    static constexpr float kFadeInTime = 0.1f;
    static constexpr float kFadeOutTime = 0.2f;

    Platform::Ref<Platform::SceneObject> _objUIPanel;
    std::string objUIPanelName;
    bool _bUseCustomStateName = false;
    std::string _strStateName;
    bool _ignoreTimescaleForTransitions = false;
    Platform::Ref<Platform::ClipPlayer> _anmUIPannelAnimator;
    std::shared_ptr<Platform::AnimationClip> _amcOnEnterAnimation;
    std::shared_ptr<Platform::AnimationClip> _amcOnExitAniamiton;
    std::shared_ptr<Platform::AnimationClip> _amcOnDisable;
    std::shared_ptr<Platform::AnimationClip> _amcOnEnable;
    bool _bHideOnEnterFinish = false;
    bool _bHideOnExitFinish = false;
    bool _bHideOnDisableFinish = false;
    bool _bHideOnEnableFinish = false;
    bool _bDoOnResumeAnimation = true;
    bool _bBlockClickWhileTransitioning = false;

    // The custom name when asked for (even an empty one), else the class name.
    std::string GetStateName() const override;
    void OnEnter() override;
    void OnExit() override;
    // The pause and resume hooks do not call the base hooks.
    void OnPaused() override;
    void OnResume() override;

    virtual void OnEnterTrasittion();
    virtual void OnExitTransition();
    virtual void OnEnableTransittion();
    virtual void OnDisableTransittion();
    virtual Platform::ClipPlayer* GetUIAnimationPlayer() const;
    virtual std::shared_ptr<Platform::AnimationClip> GetOnEnterAnimation() const;
    virtual std::shared_ptr<Platform::AnimationClip> GetOnExitAnimation() const;
    virtual std::shared_ptr<Platform::AnimationClip> GetOnEnableAnimation() const;
    virtual std::shared_ptr<Platform::AnimationClip> GetOnDisableAnimation() const;
    virtual bool PlayOnEnterAnimation();
    virtual bool PlayOnExitAnimation();
    virtual bool PlayOnDisableAnimation();
    virtual bool PlayOnEnableAnimation();

    // Makes the panel from its template under the UI root, when it has a template name and
    // none is set. A missing template or UI root leaves it unset, with an error line.
    // Subclasses that load their panel call it first in their OnEnter.
    void InstantiateUIPanel();
    Platform::SceneObject* Panel() const { return _objUIPanel.Get(); }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    bool PlayClip(const std::shared_ptr<Platform::AnimationClip>& clip);
    // The clip transition; false when the fields ask for the fade instead.
    bool ClipTransition(const std::shared_ptr<Platform::AnimationClip>& field, bool (UIBaseState::*play)(),
                        std::shared_ptr<Platform::AnimationClip> clip, bool hideOnFinish);
};
