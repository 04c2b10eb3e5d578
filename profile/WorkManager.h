#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/DateTime.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "profile/WorkCategory.h"

class CarProfile;
class CarPurchaseWorkItem;
class WorkItem;
class WorkReceipt;

// Told of every finished and every cancelled piece of work.
class IWorkItemListener {
public:
    virtual ~IWorkItemListener() = default;
    virtual void OnWorkComplete(const std::shared_ptr<WorkItem>& item) = 0;
};

// The garage's timed work as the profile keeps it: finishes due work on the player and on each
// car into receipts, cancels work on request, tells who waits for either, and answers what work
// runs where. The work itself lives in the profile; one manager component per engine runs it
// every frame. The events belong to the engine rather than to one manager, so subscribers keep
// hearing after a scene load replaced the manager. The queries read the live profile and answer
// with or without a manager.
class WorkManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WorkManager)
    WorkManager() = default;
    WorkManager(const WorkManager&) : Platform::Component() {}

    using WorkFinishListener = Platform::Event<const std::shared_ptr<WorkItem>&>;
    using WorkStartListener = Platform::Event<const std::shared_ptr<WorkItem>&>;

    // `_wflWorkFinishEvent`: every finished and every cancelled item.
    static WorkFinishListener& WorkFinishEvent();
    // `_evtWorkReceiptEvent`: one raise per receipt, after it is kept in the save.
    static Platform::Event<const std::shared_ptr<WorkReceipt>&>& WorkReceiptEvent();
    // `_wslWorkStartEvent`.
    static WorkStartListener& WorkStartEvent();
    static void FireWorkStartEvent(const std::shared_ptr<WorkItem>& item);

    // Finishes every due item (past its end; instant work with no span at once): player-level
    // work first, then car by car in the order of the car list. Gives how many finished.
    static int FinishDueWork();
    // The same on this manager (through its virtual FinishWorkItem).
    void UpdateWorkItems();
    // Off the profile, applied, its receipt kept (not for the instant forms), listeners told,
    // quick-saved (not for gifts). Work the profile no longer holds is left alone.
    virtual void FinishWorkItem(const std::shared_ptr<WorkItem>& item);
    // Off the profile, 0.8 of the money charged given back, no receipt, listeners told,
    // quick-saved (not for gifts).
    virtual void CancelWorkItem(const std::shared_ptr<WorkItem>& item);
    // Through the active manager, or without one the same rules.
    static void CancelWork(const std::shared_ptr<WorkItem>& item);

    // The finish event, then each non-null listener in list order (listeners may re-enter).
    void UpdateWorkListeners(const std::shared_ptr<WorkItem>& item);
    static void RegisterWorkListener(IWorkItemListener* listener);
    void AddWorkItemListeners(IWorkItemListener* listener);
    bool RemoveWorkItemListener(IWorkItemListener* listener);
    void CleanList();

    // Finishes due work first, then the save's receipt list itself (empty without a save).
    static std::vector<std::shared_ptr<WorkReceipt>> GetListOfAllFinishedWork();
    static void ClearWorkReceipts();

    // ---- Queries; a negative car id is the active car ----
    // The car's live list; null when the car is not owned (empty without a save).
    const std::vector<std::shared_ptr<WorkItem>>* GetAllWorkItemsOnCar(int32_t carID) const;
    // Every owned car's work, car by car (not the player's).
    std::vector<std::shared_ptr<WorkItem>> GetAllWorkItems() const;
    static bool ActiveWorkItem();
    // The smallest / largest remaining time over all cars; the first of equals wins.
    static std::shared_ptr<WorkItem> NextFinishingWorkItem();
    static std::shared_ptr<WorkItem> LastFinishingWorkItem();
    static std::shared_ptr<WorkItem> NextFinishingWorkItemOnCar(int32_t carID);
    static std::shared_ptr<WorkItem> NextFinishingWorkItemOnCar(const std::shared_ptr<CarProfile>& car);
    static std::shared_ptr<WorkItem> LastFinishingWorkItemOnCar(int32_t carID);
    static std::shared_ptr<WorkItem> LastFinishingWorkItemOnCar(const std::shared_ptr<CarProfile>& car);
    // The player-level purchase of a car with the same chassis.
    static std::shared_ptr<CarPurchaseWorkItem> GetCarStoreWorkItem(const std::shared_ptr<CarProfile>& car);
    static bool ActiveWorkItemInCaragory(WorkCategory category);
    static std::shared_ptr<WorkItem> WorkItemInCatagory(WorkCategory category, int32_t carID);
    static std::shared_ptr<WorkItem> WorkItemInCatagory(WorkCategory category, const std::shared_ptr<CarProfile>& car);
    // The car's matching items, then with includePlayer the player's; includeAll also matches
    // category ALL. Null when the car is not owned.
    static std::optional<std::vector<std::shared_ptr<WorkItem>>> WorkItemsInCatagory(WorkCategory category,
                                                                                     int32_t carID, bool includePlayer,
                                                                                     bool includeAll);
    static std::vector<std::shared_ptr<WorkItem>> WorkItemsInCatagory(WorkCategory category,
                                                                      const std::shared_ptr<CarProfile>& car);
    // The latest end among the second form's items; a null car is the active car.
    static std::shared_ptr<WorkItem> LastWorkItemInCatagory(WorkCategory category, std::shared_ptr<CarProfile> car);
    static bool IsWorkInCatagoryBlocked(WorkCategory category, int32_t carID, bool includePlayer, bool includeAll);
    static bool IsActiveCarAvailable();

    // The current engine's manager, found or made on an object "Work Manager" kept across loads.
    // None without a current engine.
    static WorkManager* ActiveWorkManager();
    // Finds the manager; with force makes one as ActiveWorkManager does.
    static bool IsSetUp(bool force = false);
    // Makes this the engine's manager, or destroys this object when another one runs.
    void Initalise();
    // Work lists or ends changed: the next frame looks at every item again.
    static void MarkWorkChanged();

    void OnCreate() override { Initalise(); }
    void OnUpdate() override;

private:
    static void FinishItem(WorkManager* manager, const std::shared_ptr<WorkItem>& item);
    static void CancelItem(WorkManager* manager, const std::shared_ptr<WorkItem>& item);
    static void NotifyListeners(WorkManager* manager, const std::shared_ptr<WorkItem>& item);
    static int RunDueWork(WorkManager* manager);
    // True when the cache shows that nothing can be due before now.
    bool NothingDue(const DateTime& now);
    void RebuildCache();

    std::vector<IWorkItemListener*> _wilWorkItemListenerList;
    bool m_listenerListMade = false;

    // The earliest moment any item can be due, with what it was taken from: the profile, the
    // change counter, and each list's size and storage (player list first, then the cars').
    struct ListShape {
        const void* data = nullptr;
        std::size_t size = 0;
    };
    const void* m_cacheProfile = nullptr;
    std::uint64_t m_cacheRevision = ~std::uint64_t{0};
    std::vector<ListShape> m_cacheShapes;
    std::size_t m_cacheCars = 0;
    DateTime m_earliestDue = DateTime::MinValue();
    bool m_anyInstant = false;
};
