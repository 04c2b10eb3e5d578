#pragma once

#include <string>

#include "core/statechange/UIStateChangeButtons.h"
#include "core/states/SceneList.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

// Shows or hides its object in the one level of its scene that needs it (a ramp that only a
// challenge uses, a gate closed in the freestyle round). Decided once, when it starts.
class SetObjectEnabledStateDuringLevel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SetObjectEnabledStateDuringLevel)
    SetObjectEnabledStateDuringLevel() = default;
    SetObjectEnabledStateDuringLevel(const SetObjectEnabledStateDuringLevel&) = default;

    std::string _strLevelName;
    bool _bEnabledStateToSet = true;
    // Elsewhere the opposite state; without it the object is left as the scene has it.
    bool _bApplyInverseWhenNotTargetLevel = false;

    void OnStart() override;
};

// Points a level-and-state button at this level, its scene and its loading state when clicked,
// so one button serves every level of a list.
class SetGameLevelToInitalise : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(SetGameLevelToInitalise)
    SetGameLevelToInitalise() = default;
    SetGameLevelToInitalise(const SetGameLevelToInitalise&) = default;

    SceneList _sclSceneToLoad;
    StateList _stlStateToLoad;
    std::string _strGameModeLevel;
    Platform::Ref<UIChangeLevelAndStateOnClick> _clsLevelChangeButton;

    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override { _clsLevelChangeButton = map.Remap(_clsLevelChangeButton); }
};

// Marks a text field of content data as naming a level of the level factory. Only content
// tools read it; it has no behaviour in the game.
struct LevelListAttribute {};
