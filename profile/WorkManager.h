#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "profile/WorkCategory.h"

class WorkItem;
class WorkReceipt;

// The garage's timed work as the profile keeps it: finishes due work on the player and on each
// car into receipts, tells who waits for them, and answers whether running work blocks more.
// One manager component per engine finishes due work every frame; the statics work on the live
// profile with or without it.
class WorkManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WorkManager)
    WorkManager() = default;
    WorkManager(const WorkManager&) : Platform::Component() {}

    // `_evtWorkReceiptEvent`: one raise per finished piece of work, after its receipt is kept.
    static Platform::Event<const std::shared_ptr<WorkReceipt>&>& WorkReceiptEvent();
    static Platform::Event<const std::shared_ptr<WorkItem>&>& WorkStartEvent();
    static void FireWorkStartEvent(const std::shared_ptr<WorkItem>& item);

    // Finishes every due piece of work (past its end, or instant work): applies it, removes it
    // from its list, keeps its receipt in the save and raises the receipt event. Gives how many.
    static int FinishDueWork();
    // Finishes due work first, then the save's receipt list itself (empty without a save).
    static std::vector<std::shared_ptr<WorkReceipt>> GetListOfAllFinishedWork();
    static void ClearWorkReceipts();
    // Whether work of that category on the car (negative id: the active car), with
    // includePlayer also player-level work and with includeAll also work of category ALL,
    // stops additional work.
    static bool IsWorkInCatagoryBlocked(WorkCategory category, int32_t carID, bool includePlayer, bool includeAll);

    // The current engine's manager; made on an object "Work Manager" kept across loads when
    // there is none yet. None without a current engine.
    static WorkManager* ActiveWorkManager();
    static bool IsSetUp();
    // Points the profile's work hooks (set-up test, work-start event) at this class.
    static void InstallProfileHooks();

    void OnUpdate() override { FinishDueWork(); }
};
