#include "core/demo/GenralTestingState.h"

#include "core/states/States.h"

void GenralTestingState::OnEnter()
{
    if (_bStopOnEnter)
        States::StopStateChange();
    else if (_bRedirectOnEnter)
        States::ChangeState(stlRedirectState.StateName);
}

void GenralTestingState::OnUpdate()
{
    if (_bResumeLastTarget) {
        _bResumeLastTarget = false;
        States::ContinueStateChange();
    }
    if (_bChangeState) {
        _bChangeState = false;
        States::ChangeState(stlRedirectState.StateName);
    }
}

void StateSwapper::OnUpdate()
{
    if (!_bSwapState)
        return;
    _bSwapState = false;
    States::ChangeState(_stlTargetState.StateName);
}
