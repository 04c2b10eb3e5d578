/*
 * Race debug components that poll public fields in OnUpdate. Where a flag is exchanged for false,
 * one tick gives one action. The timer sits in a static slot shared by all TimeManagerTEST
 * objects; it is not owned, so SetTimer must be given null before the timer is destroyed.
 */
#include "core/debug/DebugRaceTools.h"

#include <utility>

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

} // namespace

void FinishEvent::OnUpdate()
{
    if (std::exchange(finishEvent, false))
        States::ChangeState("InGameCooldownState");
}

void TimeManagerTEST::SetTimer(IDebugRaceTimer* timer) { TimerSlot() = timer; }

void TimeManagerTEST::OnUpdate()
{
    IDebugRaceTimer* timer = TimerSlot();
    // Every flag is cleared, with or without a timer.
    const bool start = std::exchange(startTimer, false);
    const bool stop = std::exchange(stopTimer, false);
    const bool reset = std::exchange(resetTimer, false);
    const bool a = std::exchange(timeScaleA, false);
    const bool b = std::exchange(timeScaleB, false);
    if (timer == nullptr)
        return;
    // Flags ticked together run in this order, so start and stop in one frame start the timer and
    // then stop it, and shift B is requested after A.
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
    // No flag here: a line is logged on each update while a manager is set.
    if (rewardmanager != nullptr)
        Platform::Log::Info("Rep: " + TextFormat::FloatText(rewardmanager->GetReputationBonus(score)), &Object());
}

void RuvexErrorPatch::OnStart() { Patch(); }

void RuvexErrorPatch::OnUpdate()
{
    if (std::exchange(bPatch, false))
        Patch();
}

void RuvexErrorPatch::Patch()
{
    // Adds to the current value, so runs accumulate: 4 steps become 5 at start and 6 after one
    // tick of bPatch.
    if (auto* car = Object().GetComponentInParent<Ruvex::Car>(true))
        car->integrationSteps(car->integrationSteps() + 1);
}
