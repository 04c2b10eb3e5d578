/*
 * Turns clicks, holds, enabling and elapsed time into small UI actions: raising events, showing or
 * hiding panels, switching objects, changing state and opening links. Input comes in through
 * OnClick or OnPress, while the timed components start a routine that waits and then acts.
 * RemapReferences passes scene references through the clone map, so that a copy points at what the
 * map gives for them. The back-button relays hold a listener from OnEnable until their first use
 * or OnDisable, whichever comes first.
 */
#include "ui/widgets/ClickHelpers.h"

#include "core/states/BaseState.h"
#include "core/states/States.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/Application.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/alerts/UIServiceHooks.h"
#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/UIGameLinks.h"

// ---- click relays

void UIGenericCollider::OnClick()
{
    if (m_onPress)
        m_onPress();
}

void HoldUIButton::OnPress(bool pressed)
{
    if (pressed)
        OnPressed.Raise();
    else
        OnReleased.Raise();
}

void FireEventOnPress::RemapReferences(const Platform::CloneMap& map) { objPanelToHide = map.Remap(objPanelToHide); }

void FireEventOnPress::OnClick()
{
    // The fade is requested before the event goes out, so listeners run with the hiding already
    // under way.
    if (objPanelToHide)
        UITransition::FadeOutPannel(objPanelToHide.Get(), 0.2f, true, true);
    evtOnButtonPress.Raise();
}

void TriggerCallbackOnClick::OnEnable()
{
    // ProcessClick is virtual, so the registered member pointer leads to the override in a derived
    // class: on an EnableObjectOnClick the back button switches the object.
    if (TriggerableWithBackButton)
        AndroidBackButtonTracker::Register<TriggerCallbackOnClick>(this, &TriggerCallbackOnClick::ProcessClick);
}

void TriggerCallbackOnClick::OnDisable()
{
    if (TriggerableWithBackButton)
        AndroidBackButtonTracker::Unregister<TriggerCallbackOnClick>(this, &TriggerCallbackOnClick::ProcessClick);
}

void TriggerCallbackOnClick::ProcessClick()
{
    // Dropping the listener first lets it serve once per enabling. A pointer click uses it up as
    // well, because HandleClick also ends here.
    AndroidBackButtonTracker::Unregister<TriggerCallbackOnClick>(this, &TriggerCallbackOnClick::ProcessClick);
    OnClick.Raise();
}

void EnableObjectOnClick::RemapReferences(const Platform::CloneMap& map) { objTargetObject = map.Remap(objTargetObject); }

void EnableObjectOnClick::ProcessClick()
{
    // This override replaces the base version, so it must drop the listener itself; OnClick is not
    // raised here. The pair must match the one registered in OnEnable.
    AndroidBackButtonTracker::Unregister<TriggerCallbackOnClick>(this, &TriggerCallbackOnClick::ProcessClick);
    if (objTargetObject)
        objTargetObject->SetActive(bTargetEnabledState);
}

// ---- panels

void EnablePannelOnClick::RemapReferences(const Platform::CloneMap& map)
{
    anmAnimationPlayer = map.Remap(anmAnimationPlayer);
    objTargetObject = map.Remap(objTargetObject);
}

void EnablePannelOnClick::OnClick()
{
    // The clip needs all three parts. With only the panel set it is simply activated, and without
    // a panel nothing happens.
    if (anmAnimationPlayer && amcEnableAnimationClip && objTargetObject)
        UITransition::TransitionPanel(objTargetObject.Get(), anmAnimationPlayer.Get(), amcEnableAnimationClip,
                                      bBlockInteraction, false);
    else if (objTargetObject)
        objTargetObject->SetActive(true);
}

void HidePanelOnClick::RemapReferences(const Platform::CloneMap& map)
{
    anmAnimationPlayer = map.Remap(anmAnimationPlayer);
    objTargetObject = map.Remap(objTargetObject);
}

void HidePanelOnClick::ProcessPress()
{
    if (anmAnimationPlayer && amcDisableAnimationClip && objTargetObject)
        UITransition::TransitionPanel(objTargetObject.Get(), anmAnimationPlayer.Get(), amcDisableAnimationClip,
                                      bBlockInteraction, false);
    else if (objTargetObject)
        UITransition::FadeOutPannel(objTargetObject.Get(), 0.2f, true, true);
}

// ---- timed

void EnableObjectAfterTime::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& target : comTargetComponents)
        target = map.Remap(target);
}

void EnableObjectAfterTime::OnEnable()
{
    // bOnCLick picks the one trigger: false starts the wait on every enabling, true leaves it to
    // OnClick.
    if (!bOnCLick)
        StartRoutine(SetAfterTime());
}

void EnableObjectAfterTime::OnClick()
{
    if (bOnCLick)
        StartRoutine(SetAfterTime());
}

Platform::Routine EnableObjectAfterTime::SetAfterTime()
{
    co_await Platform::Wait::Seconds(fTime);
    // Targets are tested after the wait, so a reference that became empty meanwhile is skipped.
    for (auto& target : comTargetComponents)
        if (target)
            target->SetActive(bEnableState);
}

void EnableComponentAfterFrames::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& target : comTargetComponents)
        target = map.Remap(target);
}

void EnableComponentAfterFrames::OnStart() { StartRoutine(SetAfterFrames()); }

Platform::Routine EnableComponentAfterFrames::SetAfterFrames()
{
    // Each pass is one wait: iFrames = 3 waits three times, and 0 or less goes straight to the
    // targets.
    for (int i = 0; i < iFrames; ++i)
        co_await Platform::Wait::Seconds(0.0);
    for (auto& target : comTargetComponents)
        if (target)
            target->SetEnabled(bEnableState);
}

void DestroyAfterTimePeriod::OnStart() { StartRoutine(DestroyLater()); }

Platform::Routine DestroyAfterTimePeriod::DestroyLater()
{
    co_await Platform::Wait::Seconds(fTimeToWait);
    // This removes the whole object, with its other components, not just this one.
    Platform::SceneObject::Destroy(&Object());
}

// ---- login and game services

void EnableOnLogin::OnStart()
{
    ui = Platform::Ref<Platform::UI::Button>(Object().GetComponent<Platform::UI::Button>());
    if (!ui) {
        Platform::Log::Warning("[EnableOnLogin] No button on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    // Sets the button from the present login state, since the subscription only reports later
    // changes.
    Refresh();
    UIGameLinks::LoginChanged->Subscribe(this, &EnableOnLogin::Refresh);
}

void EnableOnLogin::Refresh()
{
    if (ui)
        ui->SetButtonEnabled(UIServiceHooks::IsLoggedIn());
}

void AchievementUIOnClick::RemapReferences(const Platform::CloneMap& map)
{
    AchievementButtonRoot = map.Remap(AchievementButtonRoot);
    LoginButtonRoot = map.Remap(LoginButtonRoot);
}

void AchievementUIOnClick::OnEnable()
{
    // One reading serves both roots, so the two buttons are never given the same state.
    const bool signedIn = UIGameLinks::IsSocialSignedIn();
    if (AchievementButtonRoot)
        AchievementButtonRoot->SetActive(signedIn);
    if (LoginButtonRoot)
        LoginButtonRoot->SetActive(!signedIn);
}

void AchievementUIOnClick::OnClick()
{
    // Asks again at the click, so a sign-in made since OnEnable is honoured.
    if (UIGameLinks::IsSocialSignedIn())
        UIGameLinks::ShowAchievements();
    else
        States::ChangeState("NativePlatformLoginState");
}

// ---- states and scenes

void EnableOnState::RemapReferences(const Platform::CloneMap& map) { uILabel = map.Remap(uILabel); }

void EnableOnState::Check()
{
    if (!uILabel)
        uILabel = Platform::Ref<Platform::UI::Label>(Object().GetComponent<Platform::UI::Label>());
    BaseState* current = States::current();
    // Without a current state the label keeps whatever visibility it had.
    if (!uILabel || current == nullptr)
        return;
    const bool match = StateName == current->GetStateName();
    uILabel->SetEnabled(Inverse ? !match : match);
}

void UIDisableIfNotRacing::RemapReferences(const Platform::CloneMap& map) { Root = map.Remap(Root); }

void UIDisableIfNotRacing::OnEnable()
{
    if (!Root)
        return;
    if (Platform::Scenes::ActiveSceneName() == "Garage") {
        Root->SetActive(false);
        return;
    }
    // Root is activated before its tween starts, so the fade plays on an active object.
    Root->SetActive(true);
    if (auto* tween = Root->GetComponent<Platform::UI::AlphaTween>())
        tween->PlayForward();
}

void UIDisableIfNotRacing::OnDisable()
{
    if (!Root)
        return;
    // Only the tween is reversed; Root itself is not deactivated here.
    if (auto* tween = Root->GetComponent<Platform::UI::AlphaTween>())
        tween->PlayReverse();
}

void UIOpenLinkOnClick::OnClick()
{
    Platform::Log::Info("[UIOpenLinkOnClick] Link opening...", &Object());
    // The address is a setting: only web addresses go to the browser, never other schemes.
    if (Link.rfind("https://", 0) != 0 && Link.rfind("http://", 0) != 0) {
        Platform::Log::Warning("[UIOpenLinkOnClick] '" + Link + "' is not a web address; not opened.", &Object());
        return;
    }
    Platform::Application::OpenURL(Link);
}
