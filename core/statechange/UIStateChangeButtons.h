#pragma once

#include "core/statechange/TapGuard.h"
#include "core/states/SceneList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"

#include <string>

namespace Platform::UI {
class Widget;
}

// Buttons that change the state of the state tree, some after naming the level to load. Buttons
// that start a level load act once until they are enabled again, so a double tap loads once.

// Names the gameplay level and its scene, then changes to the loading state (on click).
class UIChangeLevelAndStateOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIChangeLevelAndStateOnClick)
    UIChangeLevelAndStateOnClick() = default;
    UIChangeLevelAndStateOnClick(const UIChangeLevelAndStateOnClick&) = default;

    float _fDelay = 0.0f; // game time
    SceneList _scnTargetLevel;
    StateList _stlTargetState;
    std::string _strGamePLayLevelToLoad;

    bool HasActed() const { return m_acted; }

    void OnEnable() override;
    void OnClick() override;

protected:
    // The scene the loading state loads.
    virtual std::string SceneToLoad() { return _scnTargetLevel.SceneName; }

private:
    void Run();
    Platform::Routine RunAfterDelay();
    bool m_acted = false;
};

// The same with one of two scenes, each picked with probability one half at each click.
class UIChangeLevelAndStateOnClickRandomLevel : public UIChangeLevelAndStateOnClick {
public:
    PLATFORM_CLONEABLE(UIChangeLevelAndStateOnClickRandomLevel)
    UIChangeLevelAndStateOnClickRandomLevel() = default;
    UIChangeLevelAndStateOnClickRandomLevel(const UIChangeLevelAndStateOnClickRandomLevel&) = default;

    SceneList _scnTargetLevel1;
    SceneList _scnTargetLevel2;

    std::string GetLevelToLoad();

protected:
    std::string SceneToLoad() override { return GetLevelToLoad(); }
};

// Loads a level through the level factory when released over itself.
class UIChangeLevelOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIChangeLevelOnClick)
    UIChangeLevelOnClick() = default;
    UIChangeLevelOnClick(const UIChangeLevelOnClick&) = default;

    float fLevelChangeDelay = 0.0f; // game time
    std::string _strLevelName;
    bool _bSwitchStates = true;

    bool HasActed() const { return m_acted; }

    void OnEnable() override;
    void OnPress(bool pressed) override;

private:
    void ChangeLevel();
    Platform::Routine ChangeLevelAfterDelay();
    bool m_acted = false;
};

// Changes to a named state when released over itself, optionally after a real-time delay or
// through a fade to black.
class UIChangeStateOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIChangeStateOnClick)
    UIChangeStateOnClick() = default;
    UIChangeStateOnClick(const UIChangeStateOnClick& other);

    bool enable = true;
    std::string _strTargetState;
    float delay = 0.0f; // real time
    bool DoFadeToBlack = false;
    bool waiting = false;
    Platform::Ref<Platform::UI::Widget> widget; // on the same object, taken at creation

    // Greys the button out (opacity 0.5) and back.
    void SetEnabled(bool isEnabled);
    void DoStateChange();

    void OnCreate() override;
    void OnPress(bool pressed) override;

private:
    void Trigger();
    Platform::Routine DelayThenTrigger();
    TapGuard m_tapGuard;
};

// Goes to the parent state on one release per enabling, or on the back button.
class UIChangeStateToParentOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIChangeStateToParentOnClick)
    UIChangeStateToParentOnClick() = default;
    UIChangeStateToParentOnClick(const UIChangeStateToParentOnClick&) = default;

    bool hasBeenPressed = false;

    void ProcessBack();

    void OnEnable() override;
    void OnDisable() override;
    void OnPress(bool pressed) override;
};

// Goes back to the previous state when released over itself, or on the back button.
class UIChangeStateToPreviousOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIChangeStateToPreviousOnClick)
    UIChangeStateToPreviousOnClick() = default;
    UIChangeStateToPreviousOnClick(const UIChangeStateToPreviousOnClick&) = default;

    bool TriggerableWithAndroidBackButton = false;

    void ProcessClick();

    void OnEnable() override;
    void OnDisable() override;
    void OnPress(bool pressed) override;

private:
    TapGuard m_tapGuard;
};

// Leaves race selection for the main menu (on click).
class UIExitRaceSelectStateOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIExitRaceSelectStateOnClick)
    UIExitRaceSelectStateOnClick() = default;
    UIExitRaceSelectStateOnClick(const UIExitRaceSelectStateOnClick&) = default;

    void OnClick() override;

private:
    TapGuard m_tapGuard;
};
