#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/UnlockableItems.h"
#include "platform/engine/Component.h"

// A stored reference to a catalogue entry by unlock name, resolved through the active catalogue
// with a one-entry cache.
class UnlockList {
public:
    std::string _strUnlockName;

    void SetUnlock(const std::shared_ptr<UnlockableItemBase>& item);
    void SetUnlock(const std::string& name);
    std::shared_ptr<UnlockableItemBase> GetUnlock();

private:
    std::string strLastFetchUnlockName;
    std::weak_ptr<UnlockableItemBase> uibLastFetchUnlock;
};

// The same for priced entries; an entry of another kind is refused.
class PurchasableUnlockList {
public:
    std::string _strUnlockName;

    void SetUnlock(const std::shared_ptr<UnlockablePurchaseableItem>& item);
    void SetUnlock(const std::string& name);
    std::shared_ptr<UnlockablePurchaseableItem> GetPurchaseUnlock();

private:
    std::string strLastFetchUnlockName;
    std::weak_ptr<UnlockablePurchaseableItem> upiLastFetchUnlock;
};

// Hears the catalogue's unlock event from its first frame, and keeps a queue of unlocks for a
// screen to hand out one at a time.
class ItemUnlockListener : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ItemUnlockListener)
    ItemUnlockListener() = default;
    ItemUnlockListener(const ItemUnlockListener& other) : Platform::Component(other) {}

    // Subscribes once to the active catalogue's unlock event (removes, then adds).
    void RegisterListener();
    virtual void OnItemUnlock(const std::shared_ptr<UnlockableItemBase>& item);

    void AddUnlockToHandelingQue(const std::shared_ptr<UnlockableItemBase>& item);
    bool AreItemsQued() const { return _uibItemHandelingQue && !_uibItemHandelingQue->empty(); }
    // The oldest queued unlock; none when the queue is empty.
    std::shared_ptr<UnlockableItemBase> HandelItem();

    // The engine's listener, made on an object kept across loads when missing.
    static ItemUnlockListener* EnsureForEngine();

    void OnStart() override { RegisterListener(); }
    void OnDestroy() override;

private:
    std::optional<std::deque<std::shared_ptr<UnlockableItemBase>>> _uibItemHandelingQue;
    class UnlockableItemTracker* m_subscribed = nullptr;
};

// The sprite names a new-unlock panel shows for an entry.
class NewUnlockUIHelper {
public:
    static std::vector<std::string> GetNewUnlockResourcesOutOfUnlock(const std::shared_ptr<UnlockableItemBase>& item);
};
