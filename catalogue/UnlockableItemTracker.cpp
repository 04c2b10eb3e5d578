#include "catalogue/UnlockableItemTracker.h"

#include "profile/CarProfile.h"

void UnlockableItemTracker::AddItem(std::shared_ptr<UnlockableItemBase> item) {
    if (!item) return;
    if (auto car = std::dynamic_pointer_cast<CarGamePlayItem>(item)) m_cars.push_back(car);
    else if (auto engine = std::dynamic_pointer_cast<EngineGamePlayItem>(item)) m_engines.push_back(engine);
    else if (auto skin = std::dynamic_pointer_cast<SkinGamePlayItem>(item)) m_skins.push_back(skin);
    else if (auto alloy = std::dynamic_pointer_cast<AlloyGamePlayItem>(item)) m_alloys.push_back(alloy);
    else if (auto tyre = std::dynamic_pointer_cast<CarTyreUnlock>(item)) m_tyres.push_back(tyre);
    m_items.push_back(std::move(item));
}

std::shared_ptr<UnlockableItemBase> UnlockableItemTracker::GetUnlock(std::string_view unlockName) const {
    for (const auto& item : m_items)
        if (item->GetUnlockName() == unlockName) return item;
    return nullptr;
}

std::shared_ptr<CarGamePlayItem> UnlockableItemTracker::RetrieveCarUnlockByTargetCarFactoryId(int32_t id) const {
    for (const auto& car : m_cars)
        if (car->_cprCarProfile && car->_cprCarProfile->TargetCarFactoryID == id) return car;
    return nullptr;
}

bool UnlockableItemTracker::Register(UnlockableItemTracker* tracker) {
    if (s_active && s_active != tracker) return false;
    s_active = tracker;
    return true;
}

void UnlockableItemTracker::Unregister(UnlockableItemTracker* tracker) {
    if (s_active == tracker) s_active = nullptr;
}
