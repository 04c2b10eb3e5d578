/*
 * Runs one active state at a time and lets states reach the shared context through their manager.
 * A state that was never activated has no manager, so its context check answers false.
 */
#include "core/substates/StateManager.h"

#include "platform/engine/TypeNames.h"

void AbstractState::FetchName() { _strName = Platform::NamesOf(typeid(*this)).fullName; }

bool AbstractState::CheckContextFor(const ContextQuery& query) const
{
    const AbstractContext* context = ManagerContext();
    return context != nullptr && query.matches(context);
}

AbstractContext* AbstractState::ManagerContext() const
{
    return _stmStateManager != nullptr ? _stmStateManager->GetContextObject() : nullptr;
}

void StateManager::Update()
{
    if (_absActiveState != nullptr)
        _absActiveState->Update();
}

void StateManager::ChangeState(AbstractState* absNewState)
{
    if (absNewState == nullptr) {
        if (_absActiveState != nullptr)
            _absActiveState->OnExit(nullptr);
        _absActiveState = nullptr;
        return;
    }
    // Manager and name are set before either hook runs, so the old state's OnExit can already read
    // the new state's name and OnEnter can use the context.
    absNewState->_stmStateManager = this;
    absNewState->FetchName();
    AbstractState* last = nullptr;
    if (_absActiveState != nullptr) {
        _absActiveState->OnExit(absNewState);
        // An exit hook may itself change state; the state active now is the one left.
        last = _absActiveState;
    }
    absNewState->OnEnter(last);
    _absActiveState = absNewState;
}
