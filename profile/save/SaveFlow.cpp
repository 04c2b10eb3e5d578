#include "profile/save/SaveFlow.h"

#include "platform/engine/Log.h"
#include "profile/ProfileServices.h"

SaveFlowHooks& SaveFlow::Hooks()
{
    static SaveFlowHooks hooks;
    return hooks;
}

void SaveFlow::Reset() { Hooks() = SaveFlowHooks{}; }

bool SaveFlow::IsStateChanging() { return Hooks().isStateChanging && Hooks().isStateChanging(); }
bool SaveFlow::HasCurrentState() { return Hooks().hasCurrentState && Hooks().hasCurrentState(); }

bool SaveFlow::CurrentStateIs(std::string_view stateClass)
{
    return Hooks().currentStateIs && Hooks().currentStateIs(stateClass);
}

std::string SaveFlow::CurrentStateText() { return Hooks().currentStateText ? Hooks().currentStateText() : std::string(); }

void SaveFlow::ChangeState(std::string_view stateClass)
{
    if (Hooks().changeState)
        Hooks().changeState(stateClass);
    else
        Platform::Log::Warning("[SaveFlow] no state tree to change to " + std::string(stateClass));
}

void SaveFlow::FadeToBlack(std::function<void()> onComplete)
{
    if (Hooks().fadeToBlack) {
        Hooks().fadeToBlack(std::move(onComplete));
        return;
    }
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
    if (auto& hook = ProfileServices::Hooks().analyticsEvent)
        hook(name);
}
