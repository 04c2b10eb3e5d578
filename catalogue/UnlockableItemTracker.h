#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/UnlockableItems.h"

// The catalogue's entries in tree order, with per-kind views and lookups by unlock name.
class UnlockableItemTracker {
public:
    void AddItem(std::shared_ptr<UnlockableItemBase> item);
    const std::vector<std::shared_ptr<UnlockableItemBase>>& Items() const { return m_items; }

    // The first entry whose unlock name equals the name, or none.
    std::shared_ptr<UnlockableItemBase> GetUnlock(std::string_view unlockName) const;
    std::shared_ptr<CarGamePlayItem> RetrieveCarUnlockByTargetCarFactoryId(int32_t id) const;

    const std::vector<std::shared_ptr<CarGamePlayItem>>& CarUnlocks() const { return m_cars; }
    const std::vector<std::shared_ptr<EngineGamePlayItem>>& EngineUnlocks() const { return m_engines; }
    const std::vector<std::shared_ptr<SkinGamePlayItem>>& SkinUnlocks() const { return m_skins; }
    const std::vector<std::shared_ptr<AlloyGamePlayItem>>& AlloyUnlocks() const { return m_alloys; }
    const std::vector<std::shared_ptr<CarTyreUnlock>>& TireUnlocks() const { return m_tyres; }

    // `s_uitActiveUnlockableItemTracker`: the current tracker; the first to register stays.
    static UnlockableItemTracker* Active() { return s_active; }
    static bool Register(UnlockableItemTracker* tracker);
    static void Unregister(UnlockableItemTracker* tracker);

private:
    std::vector<std::shared_ptr<UnlockableItemBase>> m_items;
    std::vector<std::shared_ptr<CarGamePlayItem>> m_cars;
    std::vector<std::shared_ptr<EngineGamePlayItem>> m_engines;
    std::vector<std::shared_ptr<SkinGamePlayItem>> m_skins;
    std::vector<std::shared_ptr<AlloyGamePlayItem>> m_alloys;
    std::vector<std::shared_ptr<CarTyreUnlock>> m_tyres;

    static inline UnlockableItemTracker* s_active = nullptr;
};
