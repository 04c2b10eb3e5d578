/*
 * Turns stored unlock names into catalogue entries, listens for unlock events, and picks sprite
 * names for a newly unlocked entry. Both list classes store a name and look it up through the
 * active tracker, which is set up on demand. They hold the last result weakly, so a list never
 * keeps an entry alive. The listener subscribes to whichever tracker is active at registration;
 * its base handler just logs, and its queue is filled separately through AddUnlockToHandelingQue.
 */
#include "catalogue/UnlockList.h"

#include "catalogue/LevelFactory.h"
#include "catalogue/UnlockableItemTracker.h"
#include "catalogue/store/CarGamePlayItem.h"
#include "catalogue/store/CarTyreUnlock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

using Platform::Log;

namespace {

// The active catalogue, set up on demand.
UnlockableItemTracker* Tracker() {
    // Setup can still leave no active tracker, so callers test the result for null.
    if (!UnlockableItemTracker::IsUnlockableItemTrackerSetup()) UnlockableItemTracker::SetupUnlockTracker();
    return UnlockableItemTracker::Active();
}

} // namespace

// A null item or one without a name leaves the earlier target in place.
void UnlockList::SetUnlock(const std::shared_ptr<UnlockableItemBase>& item) {
    if (!item) {
        Log::Error("[UnlockList] Null item passed");
        return;
    }
    const std::string name = item->GetUnlockName();
    if (name.empty()) {
        Log::Error("[UnlockList] new purchase unlock returned null or empty name");
        return;
    }
    Log::Info("[UnlockList] setting unlock value to " + name);
    _strUnlockName = name;
}

void UnlockList::SetUnlock(const std::string& name) {
    if (name.empty()) {
        Log::Error("[UnlockList] Bad Target Unlock Set");
        return;
    }
    _strUnlockName = name;
    Log::Info("[UnlockList] unlock set as " + name);
}

std::shared_ptr<UnlockableItemBase> UnlockList::GetUnlock() {
    // The name is public and can change without SetUnlock, so the cache counts only while both
    // names match: after a fetch of "a", setting "b" forces a new lookup. An expired weak pointer
    // also falls through to the lookup.
    if (!_strUnlockName.empty() && strLastFetchUnlockName == _strUnlockName)
        if (auto cached = uibLastFetchUnlock.lock()) return cached;
    if (_strUnlockName.empty()) {
        Log::Error("[UnlockList] target unlock name is null");
        return nullptr;
    }
    UnlockableItemTracker* tracker = Tracker();
    if (!tracker) {
        Log::Error("[UnlockList] unlock tracker is not set up");
        return nullptr;
    }
    auto item = tracker->GetUnlock(_strUnlockName);
    if (!item) {
        Log::Warning("[UnlockList] Target unlock " + _strUnlockName + " not found");
        return nullptr;
    }
    // Stored only after a successful lookup, so a name that was not found is searched again on the
    // next call and can succeed once the entry exists.
    strLastFetchUnlockName = _strUnlockName;
    uibLastFetchUnlock = item;
    return item;
}

void PurchasableUnlockList::SetUnlock(const std::shared_ptr<UnlockablePurchaseableItem>& item) {
    if (!item) {
        Log::Error("[PurchasableUnlockList] Null item passed");
        return;
    }
    const std::string name = item->GetUnlockName();
    if (name.empty()) {
        Log::Error("[PurchasableUnlockList] new purchase unlock returned null or empty name");
        return;
    }
    _strUnlockName = name;
}

// Any non-empty name is accepted here; whether it belongs to a priced entry is tested in
// GetPurchaseUnlock.
void PurchasableUnlockList::SetUnlock(const std::string& name) {
    if (name.empty()) {
        Log::Error("[PurchasableUnlockList] Bad Target Unlock Set");
        return;
    }
    _strUnlockName = name;
}

std::shared_ptr<UnlockablePurchaseableItem> PurchasableUnlockList::GetPurchaseUnlock() {
    if (!_strUnlockName.empty() && strLastFetchUnlockName == _strUnlockName)
        if (auto cached = upiLastFetchUnlock.lock()) return cached;
    // An unset target returns null without logging, unlike UnlockList::GetUnlock.
    if (_strUnlockName.empty()) return nullptr;
    UnlockableItemTracker* tracker = Tracker();
    if (!tracker) {
        Log::Error("[PurchasableUnlockList] unlock tracker is not set up");
        return nullptr;
    }
    auto item = tracker->GetUnlock(_strUnlockName);
    if (!item) {
        Log::Warning("[PurchasableUnlockList] Target unlock " + _strUnlockName + " not found");
        return nullptr;
    }
    // The tracker returns base pointers, so the kind is checked at run time. A refused entry is
    // not cached, and each further call logs the error again.
    auto priced = std::dynamic_pointer_cast<UnlockablePurchaseableItem>(item);
    if (!priced) {
        Log::Error("[PurchasableUnlockList] target item is not expected class");
        return nullptr;
    }
    strLastFetchUnlockName = _strUnlockName;
    upiLastFetchUnlock = priced;
    return priced;
}

// Does not set up a tracker: with none active, nothing is subscribed and the call has to be
// repeated later.
void ItemUnlockListener::RegisterListener() {
    UnlockableItemTracker* tracker = UnlockableItemTracker::Active();
    if (!tracker) return;
    tracker->_evtUnlockEvent.Unsubscribe(this);
    // The tracker may outlive this listener; the handler checks that the listener is still there.
    Platform::Ref<ItemUnlockListener> self(this);
    tracker->_evtUnlockEvent.Subscribe(this, [self](const std::shared_ptr<UnlockableItemBase>& item) {
        if (ItemUnlockListener* listener = self.Get()) listener->OnItemUnlock(item);
    });
    m_subscribed = tracker;
}

void ItemUnlockListener::OnDestroy() {
    // The stored pointer is followed only while it is still the active tracker, since a replaced
    // one may no longer exist.
    if (m_subscribed && UnlockableItemTracker::Active() == m_subscribed) m_subscribed->_evtUnlockEvent.Unsubscribe(this);
    m_subscribed = nullptr;
}

void ItemUnlockListener::OnItemUnlock(const std::shared_ptr<UnlockableItemBase>& item) {
    if (item) Log::Info("[ItemUnlockListener] Item " + item->UnlockName + " has been unlocked");
}

void ItemUnlockListener::AddUnlockToHandelingQue(const std::shared_ptr<UnlockableItemBase>& item) {
    if (!item) return;
    // The queue is created by the first add. Before that HandelItem logs an error; once created,
    // an empty queue just returns null.
    if (!_uibItemHandelingQue) _uibItemHandelingQue.emplace();
    _uibItemHandelingQue->push_back(item);
}

std::shared_ptr<UnlockableItemBase> ItemUnlockListener::HandelItem() {
    if (!_uibItemHandelingQue) {
        Log::Error("[ItemUnlockListener] tried to get an unlock off a null que");
        return nullptr;
    }
    if (_uibItemHandelingQue->empty()) return nullptr;
    auto item = _uibItemHandelingQue->front();
    _uibItemHandelingQue->pop_front();
    return item;
}

ItemUnlockListener* ItemUnlockListener::EnsureForEngine() {
    if (auto* found = Platform::SceneObject::FindObjectOfType<ItemUnlockListener>(true)) return found;
    auto object = Platform::SceneObject::Create("ItemUnlockListener");
    // Callers get null when the object could not be created.
    if (!object) return nullptr;
    Platform::SceneObject::KeepAcrossLoads(object.get());
    return object->AddComponent<ItemUnlockListener>().get();
}

std::vector<std::string> NewUnlockUIHelper::GetNewUnlockResourcesOutOfUnlock(const std::shared_ptr<UnlockableItemBase>& item) {
    std::vector<std::string> sprites;
    if (!item) return sprites;
    if (auto level = std::dynamic_pointer_cast<LevelUnlockBase>(item)) {
        LevelMetaData* meta = level->TargetLevelMetaData();
        // A level without metadata or an icon gives an empty list; an icon with two modifiers
        // gives three names, its own first.
        if (meta && meta->Icon) {
            sprites.push_back(meta->Icon->_strDisplayUnlockSceneSpriteName);
            for (const auto& modifier : meta->Icon->_modModifiers) sprites.push_back(modifier._strSpriteName);
        }
        return sprites;
    }
    // Tested ahead of the priced case, so these kinds yield one sprite even if they are priced as
    // well.
    if (std::dynamic_pointer_cast<CarGamePlayItem>(item) || std::dynamic_pointer_cast<CarTyreUnlock>(item)) {
        sprites.push_back(item->_strUnlockSpriteName);
        return sprites;
    }
    if (auto priced = std::dynamic_pointer_cast<UnlockablePurchaseableItem>(item)) {
        // Order matters to the reader of the list: the car's sprite first, then the entry's own.
        sprites.push_back(priced->GetCarSpriteName());
        sprites.push_back(priced->_strUnlockSpriteName);
    }
    return sprites;
}
