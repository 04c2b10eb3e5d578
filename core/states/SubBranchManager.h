#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform {
class SceneObject;
}

// On the top object of a sub-branch: a detachable subtree of states that a state portal
// attaches below itself when a change looks for a state inside it. A clone branch gives each
// portal its own copy; a plain branch serves one portal at a time.
class SubBranchManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SubBranchManager)
    SubBranchManager() = default;
    SubBranchManager(const SubBranchManager&) = default;

    bool _bCloneBranch = false;
    bool _bIsAvailable = false;
    // The branch (or this copy) is attached to a portal.
    bool _bIsAlreadyEntered = false;
    // Names of the branch's states, gathered on first use.
    std::vector<std::string> _strBranchesInState;

    // Gathers the names of every state on the branch's objects, inactive ones and the top
    // included, in hierarchy order.
    virtual void UpdateStatesInBranch();
    const std::vector<std::string>& GetStatesInBranch();
    virtual bool IsStateInThisBranch(std::string_view strStateName);
    // The object to attach: a copy for a clone branch, else the branch itself; null, with an
    // error line, when unavailable or already attached.
    virtual Platform::SceneObject* GetBranch();
    // Gives the branch back: a copy destroys itself; the branch itself returns under the root
    // a frame later with its states deactivated.
    virtual void DisconnectBranch();

    void OnDisable() override;

private:
    static Platform::Routine ReturnToRoot(Platform::Ref<Platform::SceneObject> branch);
};
