/*
 * Both components act on the level choice: one compares its level name with the factory's level to
 * load, the other copies a level, state and scene into a button on click.
 */
#include "catalogue/LevelComponents.h"

#include "catalogue/LevelFactory.h"
#include "platform/engine/SceneObject.h"

void SetObjectEnabledStateDuringLevel::OnStart() {
    if (LevelFactory::s_strLevelToLoad == _strLevelName) Object().SetActive(_bEnabledStateToSet);
    else if (_bApplyInverseWhenNotTargetLevel) Object().SetActive(!_bEnabledStateToSet);
}

void SetGameLevelToInitalise::OnClick() {
    UIChangeLevelAndStateOnClick* button = _clsLevelChangeButton.Get();
    if (!button) return;
    button->_strGamePLayLevelToLoad = _strGameModeLevel;
    button->_stlTargetState.StateName = _stlStateToLoad.StateName;
    button->_scnTargetLevel.SceneName = _sclSceneToLoad.SceneName;
}
