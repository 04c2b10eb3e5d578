/*
 * Gives FirstUpdate one call per entry, marking it spent beforehand so a nested CheckFirstUpdate
 * returns at once.
 */
#include "core/states/StatePreupdate.h"

void StatePreupdate::OnEnter() { _FirstUpdateCalled = false; }

void StatePreupdate::OnUpdate() { CheckFirstUpdate(); }

void StatePreupdate::CheckFirstUpdate()
{
    if (_FirstUpdateCalled)
        return;
    _FirstUpdateCalled = true;
    FirstUpdate();
}
