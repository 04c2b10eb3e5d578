/*
 * Lends a subtree of states to a portal and takes it back. GetBranch hands out either a fresh copy
 * or the branch itself, and _bIsAlreadyEntered records the loan on the object that was handed out.
 * DisconnectBranch, also reached through OnDisable, ends the loan and does nothing without one.
 */
#include "core/states/SubBranchManager.h"

#include "core/states/BaseState.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

void SubBranchManager::UpdateStatesInBranch()
{
    _strBranchesInState.clear();
    for (BaseState* state : Object().GetComponentsInChildren<BaseState>(true))
        _strBranchesInState.push_back(state->GetStateName());
}

const std::vector<std::string>& SubBranchManager::GetStatesInBranch()
{
    // The list is kept once filled, so states added later are found only after another
    // UpdateStatesInBranch. A branch without states is searched again on each call.
    if (_strBranchesInState.empty())
        UpdateStatesInBranch();
    return _strBranchesInState;
}

bool SubBranchManager::IsStateInThisBranch(std::string_view strStateName)
{
    for (const std::string& name : GetStatesInBranch())
        if (name == strStateName)
            return true;
    return false;
}

Platform::SceneObject* SubBranchManager::GetBranch()
{
    if (!_bIsAvailable) {
        Platform::Log::Error("Branch not available", &Object());
        return nullptr;
    }
    if (_bIsAlreadyEntered) {
        Platform::Log::Error("sub Branch already in use unable to attach to this state portal ", &Object());
        return nullptr;
    }
    if (_bCloneBranch) {
        std::shared_ptr<Platform::SceneObject> copy = Platform::SceneObject::Instantiate(Object());
        if (!copy)
            return nullptr;
        copy->SetName(Object().Name());
        // Only the copy is marked, so the source can be copied again for the next portal, and the
        // copy's own DisconnectBranch gets past its first test.
        if (auto* manager = copy->GetComponent<SubBranchManager>())
            manager->_bIsAlreadyEntered = true;
        return copy.get();
    }
    _bIsAlreadyEntered = true;
    return &Object();
}

void SubBranchManager::DisconnectBranch()
{
    if (!_bIsAlreadyEntered)
        return;
    if (_bCloneBranch) {
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    for (SubBranchManager* inner : Object().GetComponentsInChildren<SubBranchManager>(true))
        if (inner != this)
            inner->DisconnectBranch();
    // Cleared before any object is switched off, so that an OnDisable arriving meanwhile returns
    // at the first test.
    _bIsAlreadyEntered = false;
    if (RootState* r = States::root())
        r->StartRoutine(ReturnToRoot(Platform::Ref<Platform::SceneObject>(&Object())));
    std::vector<Platform::Ref<Platform::SceneObject>> objects;
    for (BaseState* state : Object().GetComponentsInChildren<BaseState>(false))
        objects.emplace_back(&state->Object());
    for (const auto& o : objects)
        if (o)
            o->SetActive(false);
}

void SubBranchManager::OnDisable() { DisconnectBranch(); }

Platform::Routine SubBranchManager::ReturnToRoot(Platform::Ref<Platform::SceneObject> branch)
{
    co_await Platform::Wait::NextFrame();
    // Root and branch are tested after the wait, since either may be gone a frame later.
    RootState* r = States::root();
    if (branch && r != nullptr)
        branch->GetTransform().SetParent(&r->Object());
}
