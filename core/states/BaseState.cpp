/*
 * Supplies the default behaviour of a state in the tree: its name, its scene test, its enter and
 * exit hooks, and the boxing of its marked fields. The name comes from the registry by runtime
 * type and feeds logging and GetStateName. The tree itself is not stored but read from the scene
 * hierarchy.
 */
#include "core/states/BaseState.h"

#include "core/states/StateTreeLinks.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"

std::string BaseState::ToString() const { return "State < " + StateClassName() + " >"; }

bool BaseState::MergeStateValuesOnSceneLoad(const std::string& strNewScene) const
{
    // Both must hold: with the flag set and scene "A" listed, entering "A" merges and entering "B"
    // does not.
    return _bMergeStateValuesOnSceneLoad && !LoadDifferentScene(strNewScene);
}

std::string BaseState::GetStateName() const { return StateClassName(); }

bool BaseState::LoadDifferentScene(const std::string& strCurrentScene) const
{
    // A state that accepts any scene never counts as needing a different one.
    if (SceneList::IsAny(_scnSceneList.SceneName))
        return false;
    return strCurrentScene != _scnSceneList.SceneName;
}

void BaseState::OnEnter()
{
    LogHook("Enter");
    if (TriggerMainCameraFreezeOnEnter)
        if (auto* freezer = StateTreeLinks::CameraFreezer())
            freezer->Activate();
}

void BaseState::OnExit()
{
    LogHook("Exit");
    // Tests the same flag as OnEnter, so it should not change while the state is entered, or the
    // freeze and its release no longer pair up.
    if (TriggerMainCameraFreezeOnEnter)
        if (auto* freezer = StateTreeLinks::CameraFreezer())
            freezer->Deactive();
}

void BaseState::OnPaused() { LogHook("Paused"); }

void BaseState::OnResume() { LogHook("Resume"); }

std::vector<VariableTransportBox> BaseState::BoxStateVariables() { return BoxMarkedFields(); }

bool BaseState::UnboxStateVariables(const std::vector<VariableTransportBox>* boxes)
{
    // Without boxes the fields keep their values and the caller is told so.
    if (boxes == nullptr)
        return false;
    UnboxMarkedFields(*boxes, false);
    return true;
}

BaseState::StateActicationLevel BaseState::ActivationLevel() const
{
    if (!Object().ActiveInHierarchy())
        return StateActicationLevel::DEACTIVATED;
    // An active object with this component disabled means that only something below it is active.
    return Enabled() ? StateActicationLevel::ACTIVE : StateActicationLevel::CHILD_ACTIVE;
}

BaseState* BaseState::parent() const
{
    // Starts above its own object and skips ancestors without a state, so the nearest one wins; a
    // root state gets null.
    for (Platform::SceneObject* o = Object().ParentObject(); o != nullptr; o = o->ParentObject())
        if (auto* state = o->GetComponent<BaseState>())
            return state;
    return nullptr;
}

void BaseState::DebugState(const std::string& text)
{
    Platform::Log::Info("#### " + GetStateName() + " - " + text, &Object());
    if (auto* label = DebugLabel.Get()) {
        label->SetText(text);
        label->MarkAsChanged();
    }
}

// typeid on the dereferenced object gives the derived class, so subclasses get their own name
// without overriding anything.
const std::string& BaseState::StateClassName() const { return StateRegistry::NameOf(typeid(*this)); }

// Points a clone's label at the copied counterpart where the map has one.
void BaseState::RemapReferences(const Platform::CloneMap& map) { DebugLabel = map.Remap(DebugLabel); }

void BaseState::LogHook(std::string_view word) const
{
    if (enableLogs)
        Platform::Log::Info(ToString() + " : " + std::string(word), &Object());
}
