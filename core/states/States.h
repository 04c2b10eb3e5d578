#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/states/StateRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class BaseState;
class RootState;

// The state tree's facade. Every call does nothing, or gives its default (null, false, "", 0),
// when there is no root.
class States {
public:
    // The cached root; when unset, the first root on an active object of the loaded scenes,
    // else the first among all loaded objects; null when none exists.
    static RootState* root();
    // Sets the root from the first one on an active object and initialises it; without one,
    // the error "RootState component not found in scene!".
    static void Init();
    // A root is set (no search).
    static bool IsInited();
    static void ChangeState(const std::string& name);
    template <class T>
    static void ChangeState()
    {
        ChangeState(StateRegistry::NameOf<T>());
    }
    static void BackState();
    static void ParentState();
    static void ContinueStateChange();
    // The running change stops at its next check; nothing while no change runs.
    static void StopStateChange();
    static BaseState* current();
    static bool IsStateChanging();
    static bool IsStateChangeIntruptingAnother();
    static std::string CurrentStateChangeTarget();
    static int GetStateActivationLevel(std::string_view name);
    static void ResetRootState(RootState* rootState);

    // For the caller to run: tests condition at once and then once per frame; the first time
    // it holds, requests the change to T and ends.
    template <class T>
    static Platform::Routine ChangeStateWhen(std::function<bool()> condition)
    {
        co_await Platform::Wait::Until(std::move(condition));
        ChangeState(StateRegistry::NameOf<T>());
    }

    // The cached root of the current engine.
    static Platform::Ref<RootState>& sm_root();
};
