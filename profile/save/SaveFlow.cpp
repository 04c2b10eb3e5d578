/*
 * Gives the save code one place to ask about the game state and to request changes. A hook that is
 * set takes precedence; without one, the state calls go to States and the others have their own
 * fallback.
 */
#include "profile/save/SaveFlow.h"

#include <typeinfo>

#include "core/states/BaseState.h"
#include "core/states/LoadingLongState.h"
#include "core/states/StateRegistry.h"
#include "core/states/States.h"
#include "platform/engine/Log.h"
#include "profile/ProfileServices.h"

SaveFlowHooks& SaveFlow::Hooks()
{
    // Built on first use, so it is ready even when called during the start-up of other statics.
    static SaveFlowHooks hooks;
    return hooks;
}

void SaveFlow::Reset() { Hooks() = SaveFlowHooks{}; }

bool SaveFlow::IsStateChanging()
{
    return Hooks().isStateChanging ? Hooks().isStateChanging() : States::IsStateChanging();
}

bool SaveFlow::HasCurrentState()
{
    return Hooks().hasCurrentState ? Hooks().hasCurrentState() : States::current() != nullptr;
}

bool SaveFlow::CurrentStateIs(std::string_view stateClass)
{
    if (Hooks().currentStateIs)
        return Hooks().currentStateIs(stateClass);
    BaseState* current = States::current();
    // Must come before the typeid below, which throws when given a null pointer's target.
    if (!current)
        return false;
    // The long-loading state counts with the states built on it.
    if (stateClass == "LoadingLongState")
        return dynamic_cast<LoadingLongState*>(current) != nullptr;
    return StateRegistry::NameOf(typeid(*current)) == stateClass;
}

std::string SaveFlow::CurrentStateText()
{
    if (Hooks().currentStateText)
        return Hooks().currentStateText();
    BaseState* current = States::current();
    return current ? current->ToString() : std::string("null");
}

void SaveFlow::ChangeState(std::string_view stateClass)
{
    if (Hooks().changeState)
        Hooks().changeState(stateClass);
    else
        States::ChangeState(std::string(stateClass));
}

void SaveFlow::FadeToBlack(std::function<void()> onComplete)
{
    if (Hooks().fadeToBlack) {
        Hooks().fadeToBlack(std::move(onComplete));
        return;
    }
    // Without a fade the completion still runs, at once and before this call returns, so the
    // caller's next step is not lost.
    Platform::Log::Error("Couldn't find UIUniversalFade");
    if (onComplete)
        onComplete();
}

void SaveFlow::RefreshReputationWidgets()
{
    if (Hooks().refreshReputationWidgets)
        Hooks().refreshReputationWidgets();
}

void SaveFlow::AnalyticsEvent(std::string_view name)
{
    // This hook belongs to ProfileServices, so Reset does not clear it.
    if (auto& hook = ProfileServices::Hooks().analyticsEvent)
        hook(name);
}
