#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class AnimationClip;
class ClipPlayer;
class SceneObject;
namespace UI {
class Button;
class Label;
} // namespace UI
} // namespace Platform

// Small components that give widgets a behaviour from scene data. A "click" is a release over
// the component's own object.

// Runs the action given last.
class UIGenericCollider : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIGenericCollider)
    UIGenericCollider() = default;
    UIGenericCollider(const UIGenericCollider& other) : Component(other) {}

    std::function<void()> m_onPress;
    void Override(std::function<void()> onPress) { m_onPress = std::move(onPress); }
    void OnClick() override;
};

// Tells the start and the end of a press on it.
class HoldUIButton : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(HoldUIButton)
    HoldUIButton() = default;
    HoldUIButton(const HoldUIButton& other) : Component(other) {}

    Platform::Event<> OnPressed;
    Platform::Event<> OnReleased;
    void OnPress(bool pressed) override;
};

// Raises its event on a click, after fading out a panel to hide when one is set.
class FireEventOnPress : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(FireEventOnPress)
    FireEventOnPress() = default;
    FireEventOnPress(const FireEventOnPress& other) : Component(other), objPanelToHide(other.objPanelToHide) {}

    Platform::Event<> evtOnButtonPress;
    Platform::Ref<Platform::SceneObject> objPanelToHide;

    void ClearAllEvents() { evtOnButtonPress.Clear(); }
    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Receives the toolkit's click for classes whose own member is named OnClick.
class ClickRelay : public Platform::Component, public Platform::UI::PointerHandler {
public:
    void OnClick() final { HandleClick(); }

protected:
    ClickRelay() = default;
    ClickRelay(const ClickRelay& other) : Component(other) {}
    virtual void HandleClick() = 0;
};

// Raises OnClick on a click, or on the back button while enabled when asked; the back-button
// listener goes with its first use.
class TriggerCallbackOnClick : public ClickRelay {
public:
    PLATFORM_CLONEABLE(TriggerCallbackOnClick)
    TriggerCallbackOnClick() = default;
    TriggerCallbackOnClick(const TriggerCallbackOnClick& other)
        : ClickRelay(other), TriggerableWithBackButton(other.TriggerableWithBackButton)
    {
    }

    Platform::Event<> OnClick;
    bool TriggerableWithBackButton = false;

    virtual void ProcessClick();

    void OnEnable() override;
    void OnDisable() override;

protected:
    void HandleClick() override { ProcessClick(); }
};

// Sets an object active or inactive on a click (or on the back button when asked).
class EnableObjectOnClick : public TriggerCallbackOnClick {
public:
    PLATFORM_CLONEABLE(EnableObjectOnClick)
    EnableObjectOnClick() = default;
    EnableObjectOnClick(const EnableObjectOnClick& other)
        : TriggerCallbackOnClick(other), objTargetObject(other.objTargetObject),
          bTargetEnabledState(other.bTargetEnabledState)
    {
    }

    Platform::Ref<Platform::SceneObject> objTargetObject;
    bool bTargetEnabledState = true;

    void ProcessClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Shows a panel on a click: through its enter clip when player, clip and panel are set, else
// by activating it.
class EnablePannelOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(EnablePannelOnClick)
    EnablePannelOnClick() = default;
    EnablePannelOnClick(const EnablePannelOnClick&) = default;

    Platform::Ref<Platform::ClipPlayer> anmAnimationPlayer;
    std::shared_ptr<Platform::AnimationClip> amcEnableAnimationClip;
    Platform::Ref<Platform::SceneObject> objTargetObject;
    bool bBlockInteraction = true;

    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Hides a panel on a click: through its exit clip when player, clip and panel are set, else by
// fading it out.
class HidePanelOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(HidePanelOnClick)
    HidePanelOnClick() = default;
    HidePanelOnClick(const HidePanelOnClick&) = default;

    Platform::Ref<Platform::ClipPlayer> anmAnimationPlayer;
    std::shared_ptr<Platform::AnimationClip> amcDisableAnimationClip;
    Platform::Ref<Platform::SceneObject> objTargetObject;
    bool bBlockInteraction = true;

    void ProcessPress();
    void OnClick() override { ProcessPress(); }
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Sets objects active or inactive some game time after a click, or after being enabled.
class EnableObjectAfterTime : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(EnableObjectAfterTime)
    EnableObjectAfterTime() = default;
    EnableObjectAfterTime(const EnableObjectAfterTime&) = default;

    bool bOnCLick = true;
    float fTime = 0.0f;
    std::vector<Platform::Ref<Platform::SceneObject>> comTargetComponents;
    bool bEnableState = true;

    void OnEnable() override;
    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine SetAfterTime();
};

// Enables or disables components a number of frames after it starts.
class EnableComponentAfterFrames : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EnableComponentAfterFrames)
    EnableComponentAfterFrames() = default;
    EnableComponentAfterFrames(const EnableComponentAfterFrames&) = default;

    int iFrames = 0;
    std::vector<Platform::Ref<Platform::Component>> comTargetComponents;
    bool bEnableState = true;

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine SetAfterFrames();
};

// Destroys its own object some game time after it starts.
class DestroyAfterTimePeriod : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DestroyAfterTimePeriod)
    DestroyAfterTimePeriod() = default;
    DestroyAfterTimePeriod(const DestroyAfterTimePeriod&) = default;

    float fTimeToWait = 0.0f;

    void OnStart() override;

private:
    Platform::Routine DestroyLater();
};

// A button that works only while the player is logged in.
class EnableOnLogin : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EnableOnLogin)
    EnableOnLogin() = default;
    EnableOnLogin(const EnableOnLogin& other) : Component(other) {}

    Platform::Ref<Platform::UI::Button> ui;

    void Refresh();
    void OnStart() override;
};

// Shows the achievements button while signed in to the platform's game services, else the
// login button; a click opens the achievements or goes to the platform login.
class AchievementUIOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(AchievementUIOnClick)
    AchievementUIOnClick() = default;
    AchievementUIOnClick(const AchievementUIOnClick&) = default;

    Platform::Ref<Platform::SceneObject> AchievementButtonRoot;
    Platform::Ref<Platform::SceneObject> LoginButtonRoot;

    void OnEnable() override;
    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Shows its label only in one state (or in every other one).
class EnableOnState : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EnableOnState)
    EnableOnState() = default;
    EnableOnState(const EnableOnState&) = default;

    Platform::Ref<Platform::UI::Label> uILabel; // its own label on first use
    std::string StateName;                      // the StateList record's name
    bool Inverse = false;

    void Check();
    void OnEnable() override { Check(); }
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Hides a race-only part of the UI in the garage and fades it in elsewhere.
class UIDisableIfNotRacing : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDisableIfNotRacing)
    UIDisableIfNotRacing() = default;
    UIDisableIfNotRacing(const UIDisableIfNotRacing&) = default;

    Platform::Ref<Platform::SceneObject> Root;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// While a finger holds it, the photo camera ignores touches.
class UIDisablePhotoModeInput : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIDisablePhotoModeInput)
    UIDisablePhotoModeInput() = default;
    UIDisablePhotoModeInput(const UIDisablePhotoModeInput& other) : Component(other) {}

    static inline PerEngineStatic<struct UIDisablePhotoModeInputEnablePhotoModeInput, bool, true> EnablePhotoModeInput;

    void OnPress(bool pressed) override { EnablePhotoModeInput = !pressed; }
};

// Opens a web address from the settings in the system's browser on a click. Only http and
// https addresses are opened.
class UIOpenLinkOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIOpenLinkOnClick)
    UIOpenLinkOnClick() = default;
    UIOpenLinkOnClick(const UIOpenLinkOnClick&) = default;

    static constexpr const char* kDefaultLink = "https://vevozer.example/help";
    std::string Link = kDefaultLink;

    void OnClick() override;
};

// Kept for the scene data; they do nothing.
class DestroyOnTweenFinish : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DestroyOnTweenFinish)
    DestroyOnTweenFinish() = default;
    DestroyOnTweenFinish(const DestroyOnTweenFinish& other) : Component(other) {}
};
class DisableAnchorsAfterSetup : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DisableAnchorsAfterSetup)
    DisableAnchorsAfterSetup() = default;
    DisableAnchorsAfterSetup(const DisableAnchorsAfterSetup& other) : Component(other) {}
};
class UIDisableAnchor : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDisableAnchor)
    UIDisableAnchor() = default;
    UIDisableAnchor(const UIDisableAnchor& other) : Component(other) {}
};
