/*
 * Answers which race state is current, through a hook if one is set and otherwise by class name,
 * and clears the five hooks together.
 */
#include "scoring/rewards/ScoringHooks.h"

#include "core/states/BaseState.h"
#include "core/states/States.h"

bool ScoringHooks::CurrentStateIs(std::string_view stateClass)
{
    if (currentStateIs) return currentStateIs(stateClass);
    BaseState* state = States::current();
    // False when there is no current state.
    return state && state->StateClassName() == stateClass;
}

void ScoringHooks::Reset()
{
    currentStateIs = nullptr;
    crowdExists = nullptr;
    addCrowdExcitement = nullptr;
    addCrowdExcitementAt = nullptr;
    crowdExcitementAverage = nullptr;
}
