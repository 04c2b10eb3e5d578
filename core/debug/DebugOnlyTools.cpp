#include "core/debug/DebugOnlyTools.h"

#if VEVOZER_DEBUG_TOOLS_ENABLED

#include <cstdlib>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {

struct Links {
    IDebugEconomy* economy = nullptr;
    IDebugCloudFunctions* cloud = nullptr;
    IDebugSavedGames* savedGames = nullptr;
    std::function<void()> crash;
};

Links& L()
{
    static Links links;
    return links;
}

bool Allowed() { return Platform::Application::IsDebugBuild(); }

bool Take(bool& flag)
{
    const bool was = flag;
    flag = false;
    return was;
}

} // namespace

void DebugToolLinks::SetEconomy(IDebugEconomy* economy) { L().economy = economy; }
IDebugEconomy* DebugToolLinks::Economy() { return L().economy; }
void DebugToolLinks::SetCloudFunctions(IDebugCloudFunctions* functions) { L().cloud = functions; }
IDebugCloudFunctions* DebugToolLinks::CloudFunctions() { return L().cloud; }
void DebugToolLinks::SetSavedGames(IDebugSavedGames* savedGames) { L().savedGames = savedGames; }
IDebugSavedGames* DebugToolLinks::SavedGames() { return L().savedGames; }
void DebugToolLinks::SetCrashHandler(std::function<void()> crash) { L().crash = std::move(crash); }

void DebugToolLinks::Crash()
{
    if (L().crash) {
        L().crash();
        return;
    }
    std::abort();
}

// ---- DebugOnlyTool ----------------------------------------------------------------------

void DebugOnlyTool::OnCreate()
{
    if (Allowed())
        return;
    Platform::Log::Warning("[DebugTools] " + TypeName() + " on " + Object().Name() +
                               " is a debug tool and stays off outside debug runs",
                           &Object());
    SetEnabled(false);
}

bool DebugOnlyTool::MayAct() const { return Enabled() && Allowed(); }

// ---- Economy tools ----------------------------------------------------------------------

void PlayerValueAdjuster::OnUpdate()
{
    IDebugEconomy* economy = DebugToolLinks::Economy();
    if (!MayAct() || economy == nullptr)
        return;
    _fCurrentPlayerRep = economy->GetPlayerRep();
    _fCurrentPlayerMoney = economy->GetPlayerMoney();
    _fCurrentPlayerFreestyleWinLoss = economy->GetWinLossRatio();
    _fCurerntPlayerFreestyleAverageScore = economy->GetAverageScore();
    if (Take(_bSetNewRep))
        economy->SetPlayerRep(_fNewRep);
    if (Take(_bSetNewMoney))
        economy->SetPlayerMoney(_fNewMoney);
    if (Take(_bSetNewWinLossAndScore))
        economy->FillResults(_fNewWinLossRatio, _fNewAverageScore);
}

void AddMoney::OnPress(bool pressed)
{
    IDebugEconomy* economy = DebugToolLinks::Economy();
    if (pressed && MayAct() && economy != nullptr)
        economy->AddMoney(money);
}

void AddReputation::OnPress(bool pressed)
{
    IDebugEconomy* economy = DebugToolLinks::Economy();
    if (!pressed || !MayAct() || economy == nullptr)
        return;
    economy->AddPlayerRep(reputation, true);
    economy->AddCarRep(reputation);
    economy->UpdateReputationUI(true, true, false);
}

void UIReputationTest::OnUpdate()
{
    IDebugEconomy* economy = DebugToolLinks::Economy();
    if (!Take(test) || !MayAct() || economy == nullptr)
        return;
    economy->AddPlayerRep(reputation, true);
    economy->UpdateReputationUI(player, car, instant);
}

// ---- Backend, saves, crash --------------------------------------------------------------

void CloudFunctionTester::OnCreate()
{
    if (Allowed())
        return;
    Platform::Log::Warning("[DebugTools] CloudFunctionTester on " + Object().Name() +
                               " is a debug tool and stays off outside debug runs",
                           &Object());
    SetEnabled(false);
}

void CloudFunctionTester::Execute()
{
    IDebugCloudFunctions* cloud = DebugToolLinks::CloudFunctions();
    if (!Allowed() || cloud == nullptr)
        return;
    Platform::Log::Info("Calling " + functionName, &Object());
    std::map<std::string, std::string> dictionary;
    for (const Parameter& p : parameters)
        dictionary[p.key] = p.value;
    const std::string name = functionName;
    cloud->Call(name, dictionary, [name](const IDebugCloudFunctions::Reply& reply) {
        if (reply.ok) {
            Platform::Log::Info(name + " returned successfully!");
            Platform::Log::Info("Result: " + reply.result);
            return;
        }
        Platform::Log::Warning(name + " returned with errors...");
        for (const std::string& error : reply.errors)
            Platform::Log::Warning("Error: " + error);
    });
}

void CrashMe::OnClick()
{
    if (!MayAct())
        return;
    Platform::Log::Error("Attempting to crash!", &Object());
    DebugToolLinks::Crash();
}

void GarbageCollect::OnClick()
{
    if (IDebugSavedGames* saves = DebugToolLinks::SavedGames(); saves != nullptr && MayAct())
        saves->ShowSelectUI("Delete", 100, false, true);
}

#endif
