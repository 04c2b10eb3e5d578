#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class SubBranchManager;

// On a state's object: attaches one of its linked sub-branches below itself when a state
// change looks for a state inside it.
class SubBranchPortal : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SubBranchPortal)
    SubBranchPortal() = default;
    SubBranchPortal(const SubBranchPortal&) = default;

    std::vector<Platform::Ref<SubBranchManager>> _sbmBranchManagers;
    // The manager that last matched.
    Platform::Ref<SubBranchManager> _sbmCachBranchManager;

    // Some linked branch holds the state; the first such becomes the cached one.
    bool DoesLinkedBranchesContainState(std::string_view strStateName);
    // Re-parents the matching branch (or its copy) under this object; false when none holds
    // the state or the branch cannot be had.
    bool AttachBranchWithState(std::string_view strStateName);

    void RemapReferences(const Platform::CloneMap& map) override;
};
