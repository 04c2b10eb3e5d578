/*
 * Runs panel fades and clip waits, and keeps UI input blocked through a count shared by the
 * engine's transitions. The static entry points activate the panel's object, find or add a
 * transition, set it up and take its blocks. OnUpdate then moves the alpha towards the target or
 * watches the player, and EndStep marks the end, returns the blocks and may hide the object. Each
 * transition tracks its own held blocks beside the shared count; the two must change together,
 * since a scene change rebuilds the count from the held ones.
 */
#include "ui/transitions/UITransition.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Panel.h"
#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/UIInputBlocking.h"

// The held blocks, the blocking flag, the fade velocity and the counted mark are not copied. A
// clone has taken no blocks itself, so releasing the source's would unbalance the shared count,
// and it enters the transition count through its own OnStart.
UITransition::UITransition(const UITransition& other)
    : Platform::Component(other), _FadeTime(other._FadeTime), _fTargetAlpha(other._fTargetAlpha),
      _anmTransitionAnimator(other._anmTransitionAnimator), _amcTransitionAnimation(other._amcTransitionAnimation),
      _bIsAnimationTransition(other._bIsAnimationTransition),
      _bBlockInteractionWhileTransitioning(other._bBlockInteractionWhileTransitioning),
      _bHidePannelWhenFinished(other._bHidePannelWhenFinished), _ignoreTimescale(other._ignoreTimescale),
      m_finished(other.m_finished)
{
}

Platform::UI::Panel* UITransition::Panel() const
{
    if (auto* own = GetComponent<Platform::UI::Panel>())
        return own;
    return Object().GetComponentInChildren<Platform::UI::Panel>(true);
}

Platform::UI::EventCamera* UITransition::uicCamera() const { return UIInputBlocking::CurrentUICamera(); }

namespace {

// Panel fades stay shown at the end and keep the panel's buttons off while they run.
UITransition* BlockingFade(UITransition* transition, bool ignoreTimescale)
{
    // Clearing this does not keep a faded-out panel visible: OnUpdate deactivates the object
    // itself when the target alpha is 0.
    transition->_bHidePannelWhenFinished = false;
    transition->_ignoreTimescale = ignoreTimescale;
    // The same component may have waited for a clip before; without this, OnUpdate would watch the
    // player and leave the alpha alone.
    transition->_bIsAnimationTransition = false;
    transition->_bBlockInteractionWhileTransitioning = true;
    transition->DisableAllButtons();
    return transition;
}

} // namespace

UITransition* UITransition::FadeInPannel(Platform::SceneObject* panel, float fadeTime, bool ignoreTimescale)
{
    if (panel == nullptr)
        return nullptr;
    panel->SetActive(true);
    UITransition* transition = panel->GetComponent<UITransition>();
    if (transition != nullptr) {
        // Carries on from where it is: alpha and smoothing velocity stay.
        transition->_FadeTime = fadeTime;
        transition->_fTargetAlpha = 1.0f;
        transition->Restart();
    } else {
        transition = panel->AddComponent<UITransition>().get();
        if (transition == nullptr)
            return nullptr;
        transition->_FadeTime = fadeTime;
        transition->FadeIn(true);
    }
    return BlockingFade(transition, ignoreTimescale);
}

UITransition* UITransition::FadeOutPannel(Platform::SceneObject* panel, float fadeTime, bool disableOnFinish,
                                          bool ignoreTimescale)
{
    (void)disableOnFinish;
    if (panel == nullptr)
        return nullptr;
    panel->SetActive(true);
    UITransition* transition = panel->GetComponent<UITransition>();
    const bool added = transition == nullptr;
    if (added)
        transition = panel->AddComponent<UITransition>().get();
    if (transition == nullptr)
        return nullptr;
    transition->_FadeTime = fadeTime;
    // Alpha starts at 1 only for a newly added transition; an existing one fades on from the
    // panel's present alpha. FadeOut takes one block and BlockingFade another, so a first fade out
    // holds two, both returned by ReleaseAll.
    transition->FadeOut(added);
    return BlockingFade(transition, ignoreTimescale);
}

UITransition* UITransition::TransitionPanel(Platform::SceneObject* panel, Platform::ClipPlayer* player,
                                            std::shared_ptr<Platform::AnimationClip> clip, bool blockInteraction,
                                            bool hideOnFinish)
{
    if (panel == nullptr) {
        Platform::Log::Error("Null pannel was passed to the ui pannel fader ");
        return nullptr;
    }
    if (player == nullptr) {
        Platform::Log::Error("null animaitons player was passed", panel);
        return nullptr;
    }
    if (clip == nullptr) {
        Platform::Log::Error("null animation clip was passed", panel);
        return nullptr;
    }
    panel->SetActive(true);
    UITransition* transition = panel->AddComponent<UITransition>().get();
    if (transition == nullptr)
        return nullptr;
    transition->_amcTransitionAnimation = std::move(clip);
    transition->_anmTransitionAnimator = Platform::Ref<Platform::ClipPlayer>(player);
    transition->_bBlockInteractionWhileTransitioning = blockInteraction;
    transition->_bHidePannelWhenFinished = hideOnFinish;
    // From here OnUpdate ends the transition as soon as the player is not playing the clip, so the
    // caller has to have the clip playing by the first update.
    transition->_bIsAnimationTransition = true;
    if (blockInteraction)
        transition->DisableAllButtons();
    return transition;
}

namespace {

Platform::ClipPlayer* PlayerFor(Platform::SceneObject& panel, Platform::ClipPlayer* player)
{
    return player != nullptr ? player : panel.GetComponentInChildren<Platform::ClipPlayer>(true);
}

} // namespace

UITransition* UITransition::ShowTransittionPanel(Platform::SceneObject* panel,
                                                 std::shared_ptr<Platform::AnimationClip> clip, bool blockInteraction,
                                                 Platform::ClipPlayer* player)
{
    if (panel == nullptr)
        return nullptr;
    return TransitionPanel(panel, PlayerFor(*panel, player), std::move(clip), blockInteraction, false);
}

UITransition* UITransition::HideTransittionPanel(Platform::SceneObject* panel,
                                                 std::shared_ptr<Platform::AnimationClip> clip, bool blockInteraction,
                                                 Platform::ClipPlayer* player)
{
    if (panel == nullptr)
        return nullptr;
    return TransitionPanel(panel, PlayerFor(*panel, player), std::move(clip), blockInteraction, true);
}

void UITransition::FadeIn(bool resetAlpha)
{
    if (resetAlpha)
        if (Platform::UI::Panel* panel = Panel())
            panel->SetAlpha(0.0f);
    _fTargetAlpha = 1.0f;
    Restart();
}

void UITransition::FadeOut(bool resetAlpha)
{
    DisableAllButtons();
    if (resetAlpha)
        if (Platform::UI::Panel* panel = Panel())
            panel->SetAlpha(1.0f);
    _fTargetAlpha = 0.0f;
    Restart();
}

void UITransition::StartTransition()
{
    // Only the finished mark is cleared: target, velocity and blocks already held stay, and a
    // block taken below adds to them.
    Restart();
    if (_bBlockInteractionWhileTransitioning)
        DisableAllButtons();
}

void UITransition::DisableAllButtons()
{
    AndroidBackButtonTracker::BlockInput();
    // This has to come before both increments. In a new scene it sums the held blocks of the
    // transitions, so a block already added to m_heldBlocks would be counted there and again by
    // the shared increment.
    MaintainBlockerCount();
    ++s_iObjectsBlockingInteractionCount;
    ++m_heldBlocks;
    // Without a camera the block still counts and still has to be given back; a later Apply that
    // finds a camera acts on it.
    if (UIInputBlocking::CurrentUICamera() == nullptr) {
        Platform::Log::Warning("No Current ui camera", &Object());
        return;
    }
    _bBlockingInteraction = true;
    UIInputBlocking::Apply();
}

void UITransition::EnableAllButtons()
{
    if (m_heldBlocks <= 0)
        return;
    AndroidBackButtonTracker::UnblockInput();
    // The recount must still include the block being returned. If this transition holds 1 and
    // another 2, a new scene gives 3, and the decrement leaves 2; lowering m_heldBlocks first
    // would leave 1, one short of the other's blocks.
    MaintainBlockerCount();
    --m_heldBlocks;
    s_iObjectsBlockingInteractionCount = std::max(0, s_iObjectsBlockingInteractionCount - 1);
    _bBlockingInteraction = m_heldBlocks > 0 && _bBlockingInteraction;
    UIInputBlocking::Apply();
}

void UITransition::ForceDisableButtons()
{
    if (!UIInputBlocking::ForceOff())
        Platform::Log::Error("No Current ui camera");
}

void UITransition::ForceEnableButton()
{
    // Back-button blocks are returned one by one, matching how they were taken. Transitions still
    // running then hold none, so their own end step later returns nothing twice.
    for (UITransition* transition : Platform::SceneObject::FindObjectsOfType<UITransition>(true))
        while (transition->m_heldBlocks > 0) {
            --transition->m_heldBlocks;
            AndroidBackButtonTracker::UnblockInput();
        }
    for (UITransition* transition : Platform::SceneObject::FindObjectsOfType<UITransition>(true))
        transition->_bBlockingInteraction = false;
    s_iObjectsBlockingInteractionCount = 0;
    if (!UIInputBlocking::Apply())
        Platform::Log::Error("No Current ui camera");
}

void UITransition::MaintainBlockerCount()
{
    const std::string& scene = Platform::Scenes::ActiveSceneName();
    // If the old scene's count was 3 and the only transition that came along holds 2, the count
    // becomes 2. Blocks of transitions that are gone would otherwise keep input off.
    if (scene != s_strActiveLevel.get()) {
        // A new scene: only blocks still held by transitions that came along count.
        s_strActiveLevel = scene;
        int held = 0;
        for (UITransition* transition : Platform::SceneObject::FindObjectsOfType<UITransition>(true))
            held += transition->m_heldBlocks;
        s_iObjectsBlockingInteractionCount = held;
    }
    if (s_iObjectsBlockingInteractionCount < 0)
        s_iObjectsBlockingInteractionCount = 0;
}

void UITransition::ReleaseAll()
{
    // Ends because EnableAllButtons lowers m_heldBlocks by one on each pass while it is above 0.
    while (m_heldBlocks > 0)
        EnableAllButtons();
    _bBlockingInteraction = false;
}

void UITransition::EndStep()
{
    if (m_finished)
        return;
    // Set before the object is hidden, so the transition is already idle when it is shown again.
    // Blocks are returned first, and a release from OnDisable then finds none.
    m_finished = true;
    ReleaseAll();
    if (_bHidePannelWhenFinished)
        Object().SetActive(false);
}

void UITransition::OnStart()
{
    // The mark keeps a transition to one entry in the count, and lets OnDestroy skip one that
    // never started.
    if (!m_counted) {
        m_counted = true;
        ++s_iTransitionCount;
    }
}

void UITransition::OnUpdate()
{
    if (m_finished)
        return;
    if (_bIsAnimationTransition) {
        Platform::ClipPlayer* player = _anmTransitionAnimator.Get();
        if (player != nullptr && _amcTransitionAnimation != nullptr && !player->IsPlaying(_amcTransitionAnimation->name))
            EndStep();
        return;
    }
    Platform::UI::Panel* panel = Panel();
    // With nothing to fade the transition still has to end, or its blocks would stay held.
    if (panel == nullptr) {
        if (_fTargetAlpha == 0.0f)
            Object().SetActive(false);
        EndStep();
        return;
    }
    const float alpha = panel->Alpha();
    // SmoothDamp slows down as it nears its target, so the last stretch is cut short: fading in,
    // an alpha of 0.96 is 0.04 away and jumps to 1. The velocity it updates carries over to the
    // next frame.
    if (std::fabs(_fTargetAlpha - alpha) >= kSnapDistance) {
        const float delta = _ignoreTimescale ? Platform::Time::UnscaledDeltaTime() : Platform::Time::DeltaTime();
        panel->SetAlpha(Platform::SmoothDamp(alpha, _fTargetAlpha, _fFadeVelocity, _FadeTime, delta, kMaxFadeSpeed));
        return;
    }
    panel->SetAlpha(_fTargetAlpha);
    if (_fTargetAlpha == 0.0f)
        Object().SetActive(false);
    // Needed even though the object may just have been deactivated: without the finished mark, the
    // next activation would find alpha 0 at target 0 and hide the panel again.
    EndStep();
}

void UITransition::OnEnable()
{
    // Blocks are given back whenever the transition stops running, so none is left to take
    // again here.
}

// A disabled transition gets no updates and so could not reach its end step to return its blocks.
void UITransition::OnDisable() { ReleaseAll(); }

void UITransition::OnDestroy()
{
    if (!m_counted)
        return;
    m_counted = false;
    --s_iTransitionCount;
    // When the last counted transition goes, the block count restarts from 0. Apply still asks the
    // click blocker, which can keep input off.
    if (s_iTransitionCount <= 0) {
        s_iTransitionCount = 0;
        s_iObjectsBlockingInteractionCount = 0;
        UIInputBlocking::Apply();
    }
}

void UITransition::RemapReferences(const Platform::CloneMap& map)
{
    _anmTransitionAnimator = map.Remap(_anmTransitionAnimator);
}
