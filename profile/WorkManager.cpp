/*
 * Moves timed work in the live save to its end: due items are taken off the player's list or a
 * car's list, applied, kept as receipts where they earn one, and announced. Finishing ends in
 * FinishItem and cancelling in CancelItem; both take an optional manager, so the static calls also
 * work while no component runs. The manager, the events and a change counter sit in per-engine
 * state, and starts, finishes and cancels raise the counter. The per-frame pass compares that
 * counter and the shape of the lists with its cache and walks the items only when one can be due.
 * The queries read the same live lists and change nothing.
 */
#include "profile/WorkManager.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/WorkItem.h"
#include "profile/WorkItems.h"
#include "profile/WorkReceipt.h"

using Platform::Log;
using Type = ActionDescription::ActionType;
using WorkList = std::vector<std::shared_ptr<WorkItem>>;

namespace {

constexpr const char* kTag = "[WorkManager] ";

void Error(const std::string& text) { Log::Error(kTag + text); }
void Info(const std::string& text) { Log::Info(kTag + text); }

// What belongs to one engine: its manager, the events and the change counter.
struct WorkEngineState {
    // Filled by Initalise with the first manager to arrive; a later one finds the slot taken and
    // destroys its own object.
    Platform::Ref<WorkManager> manager;
    WorkManager::WorkFinishListener finish;
    Platform::Event<const std::shared_ptr<WorkReceipt>&> receipt;
    WorkManager::WorkStartListener start;
    // Compared for equality with the value a manager cached, so one increment is enough to make
    // its next frame rebuild.
    std::uint64_t revision = 0;
};

WorkEngineState& State() { return Platform::PerEngine<WorkEngineState>(); }

// Instant work has no span; it is due at once rather than one clock tick later.
bool IsDue(const WorkItem& item, int64_t nowTicks) {
    // The comparison is strict: an item ending at tick 1000 is not due at 1000 but is at 1001.
    // NothingDue uses the same boundary, and the two must stay in step or a due item would be
    // passed over. An item whose start equals its end is due even when both lie ahead of now.
    return item._dtmTimeOfEnd.Ticks() < nowTicks || item._dtmTimeOfEnd == item._dtmTimeOfStart;
}

void QuickSave() {
    // The hook is optional; without one nothing is written here and the change stays in memory.
    if (const auto& save = ProfileServices::Hooks().quickSave) save();
}

bool Matches(const WorkItem& item, WorkCategory category, bool includeAll) {
    // ALL is a value an item may carry here, not a wildcard: asking for ALL gives just the items
    // filed under ALL. With includeAll, a query for another category also takes those.
    return item._wkcWorkCatagory == category || (includeAll && item._wkcWorkCatagory == WorkCategory::ALL);
}

// Strictly smaller (next) or strictly larger (last) replaces the pick: the first of equals wins.
template <class Better>
std::shared_ptr<WorkItem> PickByRemaining(const WorkList& items, std::shared_ptr<WorkItem> pick, Better better) {
    // A pick handed in is the best of the lists seen so far, which lets callers chain this over
    // several cars. With none, best is empty and the first non-null item is taken whatever its
    // time. Example with less: 30, 10, 10 takes 30, then the first 10, and keeps it because 10 is
    // not smaller than 10.
    std::optional<TimeSpan> best;
    if (pick) best = pick->TimeRemaining();
    for (const auto& item : items) {
        if (!item) continue;
        const TimeSpan remaining = item->TimeRemaining();
        if (!best || better(remaining, *best)) {
            best = remaining;
            pick = item;
        }
    }
    return pick;
}

std::shared_ptr<CarProfile> CarOf(const std::shared_ptr<ProfileSave>& profile, int32_t carID) {
    // A missing save and a car that is not found both come out as null, so callers need one test.
    // Those that mean the active car pass -1.
    return profile ? profile->GetCar(carID) : nullptr;
}

} // namespace

// ---- Events ----

WorkManager::WorkFinishListener& WorkManager::WorkFinishEvent() { return State().finish; }
Platform::Event<const std::shared_ptr<WorkReceipt>&>& WorkManager::WorkReceiptEvent() { return State().receipt; }
WorkManager::WorkStartListener& WorkManager::WorkStartEvent() { return State().start; }

void WorkManager::FireWorkStartEvent(const std::shared_ptr<WorkItem>& item) {
    if (item) WorkStartEvent().Raise(item);
    // Raised even for a null item, which fires no event but still makes the next frame look at the
    // lists again.
    MarkWorkChanged();
}

// Needed above all when an item's end is moved in place: the list keeps its address and length
// then, and the cache would see no difference without the counter.
void WorkManager::MarkWorkChanged() { ++State().revision; }

// ---- Finishing ----

int WorkManager::RunDueWork(WorkManager* manager) {
    const auto& live = ProfileSave::Live();
    if (!live) {
        Info("player save not set up unable to update work items");
        return 0;
    }
    // Held: a listener may load another profile while this pass runs.
    const std::shared_ptr<ProfileSave> profile = live;
    int finished = 0;
    // Walked by index with the size read again each step: finishing takes the item off its
    // list, and handlers may start, cancel or finish other work before the walk goes on.
    const auto walk = [&](const WorkList& list) {
        // Example: with A, B and C due, finishing A at index 0 moves B down to index 0, so i stays
        // and the next turn takes B.
        for (std::size_t i = 0; i < list.size();) {
            // An own share, not a reference into the list: the removal would leave a reference
            // pointing at another item or past the end, and may drop the profile's share of this
            // one.
            const std::shared_ptr<WorkItem> item = list[i];
            // The time is asked again for each item, so an item further on that falls due while
            // handlers run is still finished in this pass.
            if (!item || !IsDue(*item, ProfileServices::TrustedNow().Ticks())) {
                ++i;
                continue;
            }
            // Goes through the virtual method so that a derived manager's override is used;
            // without a manager the common rules run directly.
            if (manager) manager->FinishWorkItem(item);
            else FinishItem(nullptr, item);
            ++finished;
            // Still in place means it could not be removed: step over it rather than retry.
            if (i < list.size() && list[i] == item) ++i;
        }
    };
    walk(profile->_witWorkItems);
    // By index as well: a handler that adds a car may move the vector's storage, which would break
    // iterators held across the walk.
    for (std::size_t c = 0; c < profile->_crpCarProfile.size(); ++c) {
        // Holding the car keeps its work list alive for the walk even if a handler takes the car
        // out of the profile.
        const std::shared_ptr<CarProfile> car = profile->_crpCarProfile[c];
        if (car) walk(car->_witWorkItems);
    }
    return finished;
}

int WorkManager::FinishDueWork() {
    // Takes on a manager that already exists in the scene but makes none, so this call has no need
    // of one.
    WorkManager* manager = IsSetUp(false) ? State().manager.Get() : nullptr;
    return RunDueWork(manager);
}

void WorkManager::UpdateWorkItems() { RunDueWork(this); }

void WorkManager::FinishWorkItem(const std::shared_ptr<WorkItem>& item) { FinishItem(this, item); }

void WorkManager::FinishItem(WorkManager* manager, const std::shared_ptr<WorkItem>& item) {
    if (!item) return;
    // Held to the end of the function: FinishWork or a handler may bring another save live, and
    // the receipt still has to land in the save the item came from.
    const std::shared_ptr<ProfileSave> profile = ProfileSave::Live();
    if (!profile) {
        Error("Profile manager not set up");
        return;
    }
    // Off the profile first: whatever the handlers below do, this item is never finished twice.
    if (!profile->RemoveWorkItem(item)) {
        Error("unable to find and remove target work item from player save");
        return;
    }
    // The length of the list is not enough to show this change. If a handler adds an item after
    // the removal, the list can have its old storage and length again, and only the counter tells
    // the cache that its contents differ.
    MarkWorkChanged();
    item->FinishWork();
    const Type type = item->ActionType();
    // Instant work was seen done in the store; only work the player waited for is announced.
    if (!IsImmediateAction(type)) {
        // An item may build no receipt; then none is kept and no receipt event is raised, but the
        // listeners below are still told.
        if (auto receipt = item->BuildWorkReceipt()) {
            if (profile->_wrtWorkReceipts.empty()) profile->_wrtWorkReceipts.reserve(1);
            profile->_wrtWorkReceipts.push_back(receipt);
            WorkReceiptEvent().Raise(receipt);
        }
    }
    // Reached by instant work too; what such work goes without is the receipt, not the finish
    // event.
    NotifyListeners(manager, item);
    // Last, so that the save includes the receipt and whatever the listeners changed in the
    // profile.
    if (type != Type::VOUCHER_GIFT) QuickSave();
}

// ---- Cancelling ----

void WorkManager::CancelWorkItem(const std::shared_ptr<WorkItem>& item) { CancelItem(this, item); }

void WorkManager::CancelWork(const std::shared_ptr<WorkItem>& item) {
    // With a manager the virtual CancelWorkItem runs, so an override is respected here as it is
    // for finishing.
    if (WorkManager* manager = IsSetUp(false) ? State().manager.Get() : nullptr) manager->CancelWorkItem(item);
    else CancelItem(nullptr, item);
}

void WorkManager::CancelItem(WorkManager* manager, const std::shared_ptr<WorkItem>& item) {
    if (!item) return;
    const std::shared_ptr<ProfileSave> profile = ProfileSave::Live();
    if (!profile) {
        Error("profiel manager not set up");
        return;
    }
    // Being still on a list is what entitles an item to be cancelled. A second cancel, or a cancel
    // after the item finished, stops here, so CancleWork is not applied twice.
    if (!profile->RemoveWorkItem(item)) {
        Error("Error occured trying to delet work item");
        return;
    }
    MarkWorkChanged();
    item->CancleWork();
    // A cancelled item takes the same road as a finished one, OnWorkComplete included; the call
    // itself does not say which of the two happened.
    NotifyListeners(manager, item);
    if (item->ActionType() != Type::VOUCHER_GIFT) QuickSave();
}

// ---- Listeners ----

void WorkManager::UpdateWorkListeners(const std::shared_ptr<WorkItem>& item) { NotifyListeners(this, item); }

void WorkManager::NotifyListeners(WorkManager* manager, const std::shared_ptr<WorkItem>& item) {
    // Comes before the null check, so subscribers to the event can be handed a null item, while
    // the listeners on the manager's list cannot.
    WorkFinishEvent().Raise(item);
    if (!item) {
        Error("null workItem sent to work item listeners");
        return;
    }
    // The listener list belongs to a manager; without one the event above is the whole
    // announcement.
    if (!manager) return;
    manager->m_listenerListMade = true;
    // By index, the size read again: a listener may add or remove listeners.
    const auto& list = manager->_wilWorkItemListenerList;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (IWorkItemListener* listener = list[i]) listener->OnWorkComplete(item);
}

void WorkManager::RegisterWorkListener(IWorkItemListener* listener) {
    if (!listener) {
        Error("passed work item lister is null unable to register it with the work manager");
        return;
    }
    // Makes no manager and queues nothing: a listener refused here has to register again once a
    // manager runs.
    WorkManager* manager = IsSetUp(false) ? State().manager.Get() : nullptr;
    if (!manager) {
        Error(" work listener is trying to register before work amnager is set up ");
        return;
    }
    manager->AddWorkItemListeners(listener);
}

void WorkManager::AddWorkItemListeners(IWorkItemListener* listener) {
    m_listenerListMade = true;
    // The pointer is not owned, so a listener must be removed before it is destroyed. One added
    // twice is told twice. Null is not refused here, unlike in RegisterWorkListener; notifying
    // skips it and CleanList drops it.
    _wilWorkItemListenerList.push_back(listener);
}

bool WorkManager::RemoveWorkItemListener(IWorkItemListener* listener) {
    // The flag is set by the first add or the first notification. Before that a removal is logged
    // as an error; afterwards an unknown listener just gives false.
    if (!m_listenerListMade) {
        Error("Work Item list is not set up unable to remove target listern from work item list");
        return false;
    }
    auto it = std::find(_wilWorkItemListenerList.begin(), _wilWorkItemListenerList.end(), listener);
    if (it == _wilWorkItemListenerList.end()) return false;
    // Takes off the first entry only, so a listener added twice needs two calls.
    _wilWorkItemListenerList.erase(it);
    return true;
}

void WorkManager::CleanList() {
    if (!m_listenerListMade) {
        Error("work item listener list is not set up unable to clean list");
        return;
    }
    std::erase(_wilWorkItemListenerList, nullptr);
}

// ---- Receipts ----

std::vector<std::shared_ptr<WorkReceipt>> WorkManager::GetListOfAllFinishedWork() {
    // Work that ended since the last frame would otherwise be missing from the answer.
    FinishDueWork();
    const auto& profile = ProfileSave::Live();
    // The vector is a copy, so clearing the save's list later does not empty it; the receipts
    // themselves are shared with the save.
    return profile ? profile->_wrtWorkReceipts : std::vector<std::shared_ptr<WorkReceipt>>{};
}

void WorkManager::ClearWorkReceipts() {
    // Neither saves nor raises the counter, which follows the work lists and not the receipts.
    if (const auto& profile = ProfileSave::Live()) profile->_wrtWorkReceipts = {};
}

// ---- Queries ----

const WorkList* WorkManager::GetAllWorkItemsOnCar(int32_t carID) const {
    // Static because its address is handed out and must outlive the call.
    static const WorkList empty;
    const auto& profile = ProfileSave::Live();
    if (!profile) {
        Error("Save File not set up");
        return &empty;
    }
    auto car = profile->GetCar(carID);
    // Points into the car itself, so it holds only while the profile keeps that car; finishing or
    // cancelling work changes the list under the caller.
    return car ? &car->_witWorkItems : nullptr;
}

WorkList WorkManager::GetAllWorkItems() const {
    // Null entries are copied along, so a caller has to test each element.
    WorkList out;
    if (const auto& profile = ProfileSave::Live())
        for (const auto& car : profile->_crpCarProfile)
            if (car) out.insert(out.end(), car->_witWorkItems.begin(), car->_witWorkItems.end());
    return out;
}

bool WorkManager::ActiveWorkItem() {
    // Looks at the cars only. Work on the player's list, where GetCarStoreWorkItem searches for
    // purchases, does not count.
    if (const auto& profile = ProfileSave::Live())
        for (const auto& car : profile->_crpCarProfile)
            if (car && std::any_of(car->_witWorkItems.begin(), car->_witWorkItems.end(), [](auto& w) { return !!w; }))
                return true;
    return false;
}

std::shared_ptr<WorkItem> WorkManager::NextFinishingWorkItem() {
    // The pick travels from car to car. With 40 minutes left on the first car and 25 and 60 on the
    // second, the 25 replaces the 40 and the 60 changes nothing; LastFinishingWorkItem would end
    // on the 60.
    std::shared_ptr<WorkItem> pick;
    if (const auto& profile = ProfileSave::Live())
        for (const auto& car : profile->_crpCarProfile)
            if (car) pick = PickByRemaining(car->_witWorkItems, pick, std::less<TimeSpan>{});
    return pick;
}

std::shared_ptr<WorkItem> WorkManager::LastFinishingWorkItem() {
    std::shared_ptr<WorkItem> pick;
    if (const auto& profile = ProfileSave::Live())
        for (const auto& car : profile->_crpCarProfile)
            if (car) pick = PickByRemaining(car->_witWorkItems, pick, std::greater<TimeSpan>{});
    return pick;
}

std::shared_ptr<WorkItem> WorkManager::NextFinishingWorkItemOnCar(int32_t carID) {
    return NextFinishingWorkItemOnCar(CarOf(ProfileSave::Live(), carID));
}

std::shared_ptr<WorkItem> WorkManager::NextFinishingWorkItemOnCar(const std::shared_ptr<CarProfile>& car) {
    if (!car) {
        Error("no target car profile passed unable to  return target work item");
        return nullptr;
    }
    return PickByRemaining(car->_witWorkItems, nullptr, std::less<TimeSpan>{});
}

std::shared_ptr<WorkItem> WorkManager::LastFinishingWorkItemOnCar(int32_t carID) {
    return LastFinishingWorkItemOnCar(CarOf(ProfileSave::Live(), carID));
}

std::shared_ptr<WorkItem> WorkManager::LastFinishingWorkItemOnCar(const std::shared_ptr<CarProfile>& car) {
    if (!car) {
        Error("no target car profile passed unable to  return target work item");
        return nullptr;
    }
    return PickByRemaining(car->_witWorkItems, nullptr, std::greater<TimeSpan>{});
}

std::shared_ptr<CarPurchaseWorkItem> WorkManager::GetCarStoreWorkItem(const std::shared_ptr<CarProfile>& car) {
    const auto& profile = ProfileSave::Live();
    if (!profile || !car) return nullptr;
    // Compared by name and not by pointer, because the profile inside the purchase may be another
    // object than the one passed in.
    const auto chassis = car->_strCarChassisName();
    for (const auto& item : profile->_witWorkItems) {
        // The cast gives null for other kinds of work and for null entries, so one test skips
        // both.
        auto purchase = std::dynamic_pointer_cast<CarPurchaseWorkItem>(item);
        if (purchase && purchase->_cprCarProfile && purchase->_cprCarProfile->_strCarChassisName() == chassis)
            return purchase;
    }
    return nullptr;
}

bool WorkManager::ActiveWorkItemInCaragory(WorkCategory category) {
    // Checks the active car alone, and compares the category exactly: neither ALL nor CAR is a
    // wildcard here.
    auto car = CarOf(ProfileSave::Live(), -1);
    if (!car) return false;
    return std::any_of(car->_witWorkItems.begin(), car->_witWorkItems.end(),
                       [category](const auto& w) { return w && w->_wkcWorkCatagory == category; });
}

std::shared_ptr<WorkItem> WorkManager::WorkItemInCatagory(WorkCategory category, int32_t carID) {
    auto car = CarOf(ProfileSave::Live(), carID);
    // A car without work is logged and answered like a missing car.
    if (!car || car->_witWorkItems.empty()) {
        Error(" Unable to get work item list ");
        return nullptr;
    }
    // CAR asks for any work on the car and gives its first non-null item. The form below that
    // takes a profile compares CAR like the other categories.
    for (const auto& item : car->_witWorkItems)
        if (item && (category == WorkCategory::CAR || item->_wkcWorkCatagory == category)) return item;
    return nullptr;
}

std::shared_ptr<WorkItem> WorkManager::WorkItemInCatagory(WorkCategory category, const std::shared_ptr<CarProfile>& car) {
    if (!car) {
        Error("Target car profiel is null unalbe to get target car profile");
        return nullptr;
    }
    for (const auto& item : car->_witWorkItems)
        if (item && item->_wkcWorkCatagory == category) return item;
    return nullptr;
}

std::optional<WorkList> WorkManager::WorkItemsInCatagory(WorkCategory category, int32_t carID, bool includePlayer,
                                                         bool includeAll) {
    const auto& profile = ProfileSave::Live();
    auto car = CarOf(profile, carID);
    // Without a car the player's items are not searched either, even with includePlayer. A car in
    // hand also proves that a save is live, which is why profile is read below without a test.
    if (!car) return std::nullopt;
    WorkList out;
    for (const auto& item : car->_witWorkItems)
        if (item && Matches(*item, category, includeAll)) out.push_back(item);
    if (includePlayer)
        for (const auto& item : profile->_witWorkItems)
            if (item && Matches(*item, category, includeAll)) out.push_back(item);
    return out;
}

WorkList WorkManager::WorkItemsInCatagory(WorkCategory category, const std::shared_ptr<CarProfile>& car) {
    if (!car) {
        Error("Target car profiel is null unalbe to get target car profile");
        return {};
    }
    // The car's list as it stands, null entries included and without the player's items.
    if (category == WorkCategory::CAR) return car->_witWorkItems;
    const auto& profile = ProfileSave::Live();
    WorkList out;
    // ALL is a wildcard in this form and takes each non-null item of both lists, unlike in the
    // form that takes a car id.
    const auto take = [&](const WorkList& list) {
        for (const auto& item : list)
            if (item && (category == WorkCategory::ALL || item->_wkcWorkCatagory == category)) out.push_back(item);
    };
    if (profile) take(profile->_witWorkItems);
    // For CAR_STORE the car's own list is left out, so the answer comes from the player's list
    // alone. For other categories the player's items come first, the reverse of the order in the
    // car id form.
    if (category != WorkCategory::CAR_STORE) take(car->_witWorkItems);
    return out;
}

std::shared_ptr<WorkItem> WorkManager::LastWorkItemInCatagory(WorkCategory category, std::shared_ptr<CarProfile> car) {
    if (!car) car = CarOf(ProfileSave::Live(), -1);
    if (!car) return nullptr;
    std::shared_ptr<WorkItem> pick;
    // The comparison is strict, so the first of equal ends stays. As the player's items are listed
    // first, a tie between one of them and a car's item goes to the player's.
    for (const auto& item : WorkItemsInCatagory(category, car))
        if (item && (!pick || item->_dtmTimeOfEnd > pick->_dtmTimeOfEnd)) pick = item;
    return pick;
}

bool WorkManager::IsWorkInCatagoryBlocked(WorkCategory category, int32_t carID, bool includePlayer, bool includeAll) {
    const auto items = WorkItemsInCatagory(category, carID, includePlayer, includeAll);
    // No car means not blocked. The items are read without a null test because the list they come
    // from takes in non-null entries only.
    return items && std::any_of(items->begin(), items->end(), [](const auto& w) { return w->_bStopsAdditionalWork; });
}

bool WorkManager::IsActiveCarAvailable() {
    const auto& profile = ProfileSave::Live();
    // A missing save, like a missing active car further down, counts as available: there is no
    // work that could hold the car.
    if (!profile) {
        Error("Save file not set up");
        return true;
    }
    auto car = profile->GetCar(-1);
    if (!car) return true;
    return std::none_of(car->_witWorkItems.begin(), car->_witWorkItems.end(),
                        [](const auto& w) { return w && w->_bStopsCarUse; });
}

// ---- The manager ----

WorkManager* WorkManager::ActiveWorkManager() {
    if (!Platform::Engine::Current()) return nullptr;
    // Looking for an existing manager first keeps a second one from being made beside it.
    if (IsSetUp(false)) return State().manager.Get();
    auto object = Platform::SceneObject::Create("Work Manager");
    Platform::SceneObject::KeepAcrossLoads(object.get());
    object->AddComponent<WorkManager>();
    // Read from the slot, which the new component fills through OnCreate and Initalise.
    return State().manager.Get();
}

bool WorkManager::IsSetUp(bool force) {
    auto& slot = State().manager;
    if (slot) return true;
    if (!Platform::Engine::Current()) return false;
    // A manager may stand in the scene without having claimed the slot yet. It is taken on here
    // instead of being made a second time.
    if (auto* found = Platform::SceneObject::FindObjectOfType<WorkManager>(false)) {
        found->Initalise();
        return static_cast<bool>(slot);
    }
    // ActiveWorkManager asks back with force false, so the two do not call each other without end.
    return force && ActiveWorkManager() != nullptr;
}

void WorkManager::Initalise() {
    auto& slot = State().manager;
    if (!slot) {
        slot = this;
        return;
    }
    // Initalise can run twice on one manager, from IsSetUp and from OnCreate; the second run must
    // not destroy it.
    if (slot.Get() == this) return;
    Platform::SceneObject::Destroy(&Object());
}

// ---- The per-frame pass ----

void WorkManager::OnUpdate() {
    // A manager that does not hold the slot does nothing, so work is not run twice in a frame.
    if (State().manager.Get() != this || !ProfileSave::Live()) return;
    if (NothingDue(ProfileServices::TrustedNow())) return;
    UpdateWorkItems();
    // The pass has usually changed the lists, so the earliest end is taken afresh for the next
    // frame.
    RebuildCache();
}

bool WorkManager::NothingDue(const DateTime& now) {
    const ProfileSave* profile = ProfileSave::Live().get();
    if (!profile) return false; // the pass logs it
    // Compares addresses and sizes without touching an item. With three cars the cache holds four
    // shapes: index 0 for the player's list and index c + 1 for car c. The number of shapes is
    // tested before index 0 is read, since the cache is empty until the first rebuild.
    bool same = profile == m_cacheProfile && State().revision == m_cacheRevision &&
                profile->_crpCarProfile.size() == m_cacheCars &&
                m_cacheShapes.size() == profile->_crpCarProfile.size() + 1 &&
                m_cacheShapes[0].data == profile->_witWorkItems.data() &&
                m_cacheShapes[0].size == profile->_witWorkItems.size();
    for (std::size_t c = 0; same && c < profile->_crpCarProfile.size(); ++c) {
        const CarProfile* car = profile->_crpCarProfile[c].get();
        const void* data = car ? car->_witWorkItems.data() : nullptr;
        const std::size_t size = car ? car->_witWorkItems.size() : 0;
        same = m_cacheShapes[c + 1].data == data && m_cacheShapes[c + 1].size == size;
    }
    if (!same) RebuildCache();
    // At tick 500 with the earliest end at 500 nothing is due yet, in line with IsDue. Instant
    // work counts as due at any time, whatever its end says.
    return !m_anyInstant && now.Ticks() <= m_earliestDue.Ticks();
}

void WorkManager::RebuildCache() {
    const ProfileSave* profile = ProfileSave::Live().get();
    // Kept as an address to compare with, never read through later.
    m_cacheProfile = profile;
    m_cacheRevision = State().revision;
    m_cacheShapes.clear();
    m_cacheCars = 0;
    m_anyInstant = false;
    int64_t earliest = std::numeric_limits<int64_t>::max();
    if (!profile) {
        // The lowest date makes NothingDue answer false as long as the cache stands, so it cannot
        // hide work. The emptied shapes match no live save, which forces a rebuild once there is
        // one.
        m_earliestDue = DateTime::MinValue();
        return;
    }
    const auto take = [&](const WorkList& list) {
        m_cacheShapes.push_back({list.data(), list.size()});
        for (const auto& item : list) {
            if (!item) continue;
            if (item->_dtmTimeOfEnd == item->_dtmTimeOfStart) m_anyInstant = true;
            earliest = std::min(earliest, item->_dtmTimeOfEnd.Ticks());
        }
    };
    take(profile->_witWorkItems);
    for (const auto& car : profile->_crpCarProfile) {
        // A null car still gets an empty shape, or the shapes after it would no longer line up
        // with their cars.
        if (car) take(car->_witWorkItems);
        else m_cacheShapes.push_back({});
    }
    m_cacheCars = profile->_crpCarProfile.size();
    // Without items earliest is still the largest integer; where that is no valid date, the latest
    // date takes its place and nothing falls due.
    m_earliestDue = DateTime::FromTicks(earliest).value_or(DateTime::MaxValue());
}
