/*
 * Debug actions on money, reputation, cloud functions, saved games and program termination,
 * compiled only when the debug switch is set. The interfaces are installed through DebugToolLinks,
 * which keeps them in one static record. Tools fetch their interface at each use, so it may be
 * installed after they are created, and without it they do nothing. The build is checked twice: at
 * creation, to switch the tool off, and again before it acts.
 */
#include "core/debug/DebugOnlyTools.h"

#if VEVOZER_DEBUG_TOOLS_ENABLED

#include <cstdlib>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {

// The pointers are not owned: whoever installs an object must set its link back to null before
// destroying it.
struct Links {
    IDebugEconomy* economy = nullptr;
    IDebugCloudFunctions* cloud = nullptr;
    IDebugSavedGames* savedGames = nullptr;
    std::function<void()> crash;
};

// Built on first use, so a setter may run even during static initialization of another source
// file.
Links& L()
{
    static Links links;
    return links;
}

bool Allowed() { return Platform::Application::IsDebugBuild(); }

// A tool left in a scene outside a debug run says so and stays off.
void SwitchOffOutsideDebug(Platform::Component& tool)
{
    if (Allowed())
        return;
    Platform::Log::Warning("[DebugTools] " + tool.TypeName() + " on " + tool.Object().Name() +
                               " is a debug tool and stays off outside debug runs",
                           &tool.Object());
    tool.SetEnabled(false);
}

} // namespace

void DebugToolLinks::SetEconomy(IDebugEconomy* economy) { L().economy = economy; }
IDebugEconomy* DebugToolLinks::Economy() { return L().economy; }
void DebugToolLinks::SetCloudFunctions(IDebugCloudFunctions* functions) { L().cloud = functions; }
IDebugCloudFunctions* DebugToolLinks::CloudFunctions() { return L().cloud; }
void DebugToolLinks::SetSavedGames(IDebugSavedGames* savedGames) { L().savedGames = savedGames; }
IDebugSavedGames* DebugToolLinks::SavedGames() { return L().savedGames; }
void DebugToolLinks::SetCrashHandler(std::function<void()> crash) { L().crash = std::move(crash); }

// Control comes back to the caller if an installed handler returns; std::abort is reached only
// when none is set.
void DebugToolLinks::Crash()
{
    if (L().crash) {
        L().crash();
        return;
    }
    std::abort();
}

// ---- DebugOnlyTool ----------------------------------------------------------------------

void DebugOnlyTool::OnCreate() { SwitchOffOutsideDebug(*this); }

// Asks for the build again, so enabling a switched-off tool by hand outside a debug run does not
// let it act.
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
    // The exchange reads and clears the flag in one step, so one tick writes once. A flag ticked
    // while the early return above applies stays set and takes effect later. The values shown were
    // read before these writes, so a change appears on the next update.
    if (std::exchange(_bSetNewRep, false))
        economy->SetPlayerRep(_fNewRep);
    if (std::exchange(_bSetNewMoney, false))
        economy->SetPlayerMoney(_fNewMoney);
    if (std::exchange(_bSetNewWinLossAndScore, false))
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
    // Called last, once both amounts are in; the arguments select player and car, not instant.
    economy->UpdateReputationUI(true, true, false);
}

void UIReputationTest::OnUpdate()
{
    IDebugEconomy* economy = DebugToolLinks::Economy();
    // The flag is cleared before the other tests, so a tick made while the tool may not act is
    // dropped, not kept for later.
    if (!std::exchange(test, false) || !MayAct() || economy == nullptr)
        return;
    economy->AddPlayerRep(reputation, true);
    economy->UpdateReputationUI(player, car, instant);
}

// ---- Backend, saves, crash --------------------------------------------------------------

void CloudFunctionTester::OnCreate() { SwitchOffOutsideDebug(*this); }

// Reached from the hot key through FunctionTester. This class is not a DebugOnlyTool, so it has no
// MayAct and tests the build itself.
void CloudFunctionTester::Execute()
{
    IDebugCloudFunctions* cloud = DebugToolLinks::CloudFunctions();
    if (!Allowed() || cloud == nullptr)
        return;
    Platform::Log::Info("Calling " + functionName, &Object());
    // If a key is listed twice, the later value wins.
    std::map<std::string, std::string> dictionary;
    for (const Parameter& p : parameters)
        dictionary[p.key] = p.value;
    // The reply may come after this tool is gone, so the callback captures a copy of the name and
    // never this.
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
    // Logged first, because the next call may not return.
    Platform::Log::Error("Attempting to crash!", &Object());
    DebugToolLinks::Crash();
}

void GarbageCollect::OnClick()
{
    // Asks for at most 100 saves, with creating off and deleting on.
    if (IDebugSavedGames* saves = DebugToolLinks::SavedGames(); saves != nullptr && MayAct())
        saves->ShowSelectUI("Delete", 100, false, true);
}

#endif
