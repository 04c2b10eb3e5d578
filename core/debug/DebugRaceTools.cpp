#include "core/debug/DebugRaceTools.h"

#include "core/TextFormat.h"
#include "core/states/States.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/Car.h"

namespace {

IDebugRaceTimer*& TimerSlot()
{
    static IDebugRaceTimer* timer = nullptr;
    return timer;
}

// Clears the flag and tells whether it was set.
bool Take(bool& flag)
{
    const bool was = flag;
    flag = false;
    return was;
}

} // namespace

void FinishEvent::OnUpdate()
{
    if (Take(finishEvent))
        States::ChangeState("InGameCooldownState");
}

void TimeManagerTEST::SetTimer(IDebugRaceTimer* timer) { TimerSlot() = timer; }

void TimeManagerTEST::OnUpdate()
{
    IDebugRaceTimer* timer = TimerSlot();
    const bool start = Take(startTimer), stop = Take(stopTimer), reset = Take(resetTimer);
    const bool a = Take(timeScaleA), b = Take(timeScaleB);
    if (timer == nullptr)
        return;
    if (start)
        timer->TimerStart();
    if (stop)
        timer->TimerStop();
    if (reset)
        timer->ResetTimeManager();
    if (a)
        timer->TimeScaleShift(timeScaleValueA, timeScaleDurationA);
    if (b)
        timer->TimeScaleShift(timeScaleValueB, timeScaleDurationB);
}

void TestGetReputationBonus::OnUpdate()
{
    if (rewardmanager != nullptr)
        Platform::Log::Info("Rep: " + TextFormat::FloatText(rewardmanager->GetReputationBonus(score)), &Object());
}

void RuvexErrorPatch::OnStart() { Patch(); }

void RuvexErrorPatch::OnUpdate()
{
    if (Take(bPatch))
        Patch();
}

void RuvexErrorPatch::Patch()
{
    if (auto* car = Object().GetComponentInParent<Ruvex::Car>(true))
        car->integrationSteps(car->integrationSteps() + 1);
}
