/*
 * Ties a UI panel to the life of a state by running a transition on it at entry, exit, pause and
 * resume. Each hook checks that a panel is set and calls its transition method, which tries
 * ClipTransition first and falls back to a fade. Clips, player and play calls go through virtual
 * methods, so a derived state can replace single steps. InstantiateUIPanel is not called from
 * OnEnter here; a state that builds its panel from a template must call it before this OnEnter
 * runs, or entry only logs a warning.
 */
#include "ui/states/UIBaseState.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Transform.h"
#include "ui/transitions/UITransition.h"

UIBaseState::UIBaseState() { _bDoOnResumeAnimation = true; }

// Lists each field by hand, so a field added to the class is lost in clones until it is added
// here. The scene references are copied as they are and then passed through the map in
// RemapReferences.
UIBaseState::UIBaseState(const UIBaseState& other)
    : BaseState(other), _objUIPanel(other._objUIPanel), objUIPanelName(other.objUIPanelName),
      _bUseCustomStateName(other._bUseCustomStateName), _strStateName(other._strStateName),
      _ignoreTimescaleForTransitions(other._ignoreTimescaleForTransitions),
      _anmUIPannelAnimator(other._anmUIPannelAnimator), _amcOnEnterAnimation(other._amcOnEnterAnimation),
      _amcOnExitAniamiton(other._amcOnExitAniamiton), _amcOnDisable(other._amcOnDisable),
      _amcOnEnable(other._amcOnEnable), _bHideOnEnterFinish(other._bHideOnEnterFinish),
      _bHideOnExitFinish(other._bHideOnExitFinish), _bHideOnDisableFinish(other._bHideOnDisableFinish),
      _bHideOnEnableFinish(other._bHideOnEnableFinish), _bDoOnResumeAnimation(other._bDoOnResumeAnimation),
      _bBlockClickWhileTransitioning(other._bBlockClickWhileTransitioning)
{
}

std::string UIBaseState::GetStateName() const
{
    return _bUseCustomStateName ? _strStateName : BaseState::GetStateName();
}

void UIBaseState::InstantiateUIPanel()
{
    // A panel that is already set is kept, which makes repeated calls harmless.
    if (_objUIPanel || objUIPanelName.empty())
        return;
    Platform::SceneObject* uiRoot = Platform::SceneObject::FindWithTag(kUIRootTag);
    if (uiRoot == nullptr) {
        Platform::Log::Error("[UIBaseState] No object tagged " + std::string(kUIRootTag) + " to hold the panel " +
                                 objUIPanelName + " of " + GetStateName(),
                             &Object());
        return;
    }
    // A panel name of Shop gives the path Panels/Shop.
    const std::string path = kPanelFolder + objUIPanelName;
    std::shared_ptr<Platform::SceneObject> prototype =
        Platform::Resources::HasTemplate(path) ? Platform::Resources::LoadTemplate(path) : nullptr;
    if (prototype == nullptr) {
        Platform::Log::Error("[UIBaseState] The panel template " + path + " of " + GetStateName() + " is missing",
                             &Object());
        return;
    }
    auto panel = Platform::SceneObject::Instantiate(*prototype);
    if (panel == nullptr)
        return;
    panel->GetTransform().SetParent(uiRoot, true);
    panel->SetActive(true);
    // Local position and scale are relative to the parent, so they are reset after SetParent to
    // put the panel at the root's origin in its normal size.
    panel->GetTransform().SetLocalPosition(Platform::Vec3::Zero());
    panel->GetTransform().SetLocalScale(Platform::Vec3::One());
    _objUIPanel = Platform::Ref<Platform::SceneObject>(panel);
}

void UIBaseState::OnEnter()
{
    if (_objUIPanel)
        OnEnterTrasittion();
    else
        Platform::Log::Warning("State " + GetStateName() + " target pannel lost in scene " +
                                   Platform::Scenes::ActiveSceneName(),
                               &Object());
    // The base entry runs even without a panel, so a missing panel does not stop the state change.
    BaseState::OnEnter();
}

void UIBaseState::OnExit()
{
    if (_objUIPanel)
        OnExitTransition();
    // The template name decides ownership: with a name set the panel is destroyed, without one it
    // belongs to the scene and the reference is kept for the next entry.
    if (Platform::SceneObject* panel = _objUIPanel.Get(); panel != nullptr && !objUIPanelName.empty()) {
        Platform::SceneObject::Destroy(panel);
        Platform::Resources::UnloadUnusedAssets();
        // InstantiateUIPanel returns early while this is set, so it has to be cleared for the next
        // entry to build a new panel.
        _objUIPanel.Reset();
    }
    BaseState::OnExit();
}

void UIBaseState::OnPaused()
{
    if (_objUIPanel)
        OnDisableTransittion();
}

void UIBaseState::OnResume()
{
    // With the flag off, the panel stays as the pause transition left it, hidden if that
    // transition hid it.
    if (_objUIPanel && _bDoOnResumeAnimation)
        OnEnableTransittion();
}

// The configured field, not the clip from the getter, decides between clip and fade, so overriding
// a getter while its field is empty still gives the fade. The play result is not used: once this
// path is taken it returns true and no fade follows. Callers must have checked that the panel is
// set, since it is used here without a test.
bool UIBaseState::ClipTransition(const std::shared_ptr<Platform::AnimationClip>& field, bool (UIBaseState::*play)(),
                                 std::shared_ptr<Platform::AnimationClip> clip, bool hideOnFinish)
{
    if (field == nullptr || !_anmUIPannelAnimator)
        return false;
    Platform::SceneObject* panel = _objUIPanel.Get();
    // An earlier transition may have hidden the panel, so it is shown before the clip starts.
    panel->SetActive(true);
    (this->*play)();
    UITransition::TransitionPanel(panel, GetUIAnimationPlayer(), std::move(clip), _bBlockClickWhileTransitioning,
                                  hideOnFinish);
    return true;
}

void UIBaseState::OnEnterTrasittion()
{
    if (!_objUIPanel)
        return;
    // The hide flag takes effect only with a clip; the fade does not receive it.
    if (!ClipTransition(_amcOnEnterAnimation, &UIBaseState::PlayOnEnterAnimation, GetOnEnterAnimation(),
                        _bHideOnEnterFinish))
        UITransition::FadeInPannel(_objUIPanel.Get(), kFadeInTime, _ignoreTimescaleForTransitions);
}

void UIBaseState::OnExitTransition()
{
    if (!_objUIPanel)
        return;
    // ClipTransition has to come first in the condition because it also starts the clip; with the
    // flag tested first, a false flag would skip the clip. With neither a clip nor the flag, the
    // panel is left as it is.
    if (!ClipTransition(_amcOnExitAniamiton, &UIBaseState::PlayOnExitAnimation, GetOnExitAnimation(),
                        _bHideOnExitFinish) &&
        _bHideOnExitFinish)
        UITransition::FadeOutPannel(_objUIPanel.Get(), kFadeOutTime, true, true);
}

void UIBaseState::OnEnableTransittion()
{
    if (!_objUIPanel)
        return;
    // This fade always passes true where the entry fade passes _ignoreTimescaleForTransitions.
    if (!ClipTransition(_amcOnEnable, &UIBaseState::PlayOnEnableAnimation, GetOnEnableAnimation(),
                        _bHideOnEnableFinish))
        UITransition::FadeInPannel(_objUIPanel.Get(), kFadeInTime, true);
}

void UIBaseState::OnDisableTransittion()
{
    if (!_objUIPanel)
        return;
    // Same order as on exit: the clip is tried whatever the flag says, and the flag alone allows
    // the fade.
    if (!ClipTransition(_amcOnDisable, &UIBaseState::PlayOnDisableAnimation, GetOnDisableAnimation(),
                        _bHideOnDisableFinish) &&
        _bHideOnDisableFinish)
        UITransition::FadeOutPannel(_objUIPanel.Get(), kFadeOutTime, true, true);
}

Platform::ClipPlayer* UIBaseState::GetUIAnimationPlayer() const { return _anmUIPannelAnimator.Get(); }

std::shared_ptr<Platform::AnimationClip> UIBaseState::GetOnEnterAnimation() const { return _amcOnEnterAnimation; }

std::shared_ptr<Platform::AnimationClip> UIBaseState::GetOnExitAnimation() const { return _amcOnExitAniamiton; }

std::shared_ptr<Platform::AnimationClip> UIBaseState::GetOnEnableAnimation() const { return _amcOnEnable; }

std::shared_ptr<Platform::AnimationClip> UIBaseState::GetOnDisableAnimation() const { return _amcOnDisable; }

// Plays by name and does not add the clip, so the player must already hold it under that name. A
// missing player or clip gives false.
bool UIBaseState::PlayClip(const std::shared_ptr<Platform::AnimationClip>& clip)
{
    Platform::ClipPlayer* player = GetUIAnimationPlayer();
    if (player == nullptr || clip == nullptr)
        return false;
    return player->Play(clip->name);
}

bool UIBaseState::PlayOnEnterAnimation() { return PlayClip(GetOnEnterAnimation()); }

bool UIBaseState::PlayOnExitAnimation() { return PlayClip(GetOnExitAnimation()); }

bool UIBaseState::PlayOnDisableAnimation() { return PlayClip(GetOnDisableAnimation()); }

bool UIBaseState::PlayOnEnableAnimation() { return PlayClip(GetOnEnableAnimation()); }

void UIBaseState::RemapReferences(const Platform::CloneMap& map)
{
    BaseState::RemapReferences(map);
    // The panel and its player are the two scene references the copy constructor carries over, so
    // both need mapping.
    _objUIPanel = map.Remap(_objUIPanel);
    _anmUIPannelAnimator = map.Remap(_anmUIPannelAnimator);
}
