/*
 * Finds which linked branch holds a state and hangs it below this object. The lookup leaves its
 * match in _sbmCachBranchManager, and AttachBranchWithState takes the manager from there, so the
 * lookup has to run first.
 */
#include "core/states/SubBranchPortal.h"

#include "core/states/SubBranchManager.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"

bool SubBranchPortal::DoesLinkedBranchesContainState(std::string_view strStateName)
{
    if (_sbmBranchManagers.empty())
        return false;
    // The last match is asked before the list: if the second and third branches both hold the
    // state and the third matched last, the third is used again.
    if (SubBranchManager* cached = _sbmCachBranchManager.Get(); cached != nullptr && cached->IsStateInThisBranch(strStateName))
        return true;
    for (const auto& m : _sbmBranchManagers) {
        if (SubBranchManager* manager = m.Get(); manager != nullptr && manager->IsStateInThisBranch(strStateName)) {
            _sbmCachBranchManager = manager;
            return true;
        }
    }
    return false;
}

bool SubBranchPortal::AttachBranchWithState(std::string_view strStateName)
{
    if (!DoesLinkedBranchesContainState(strStateName))
        return false;
    SubBranchManager* manager = _sbmCachBranchManager.Get();
    Platform::SceneObject* branch = manager != nullptr ? manager->GetBranch() : nullptr;
    if (branch == nullptr)
        return false;
    branch->GetTransform().SetParent(&Object());
    return true;
}

void SubBranchPortal::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& m : _sbmBranchManagers)
        m = map.Remap(m);
    _sbmCachBranchManager = map.Remap(_sbmCachBranchManager);
}
