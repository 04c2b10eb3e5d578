/*
 * Translates the profile's catalogue questions into lookups on the part factories and the unlock
 * tracker. The bridge holds no state: each query fetches the current factory or tracker anew, so a
 * replaced one is picked up at the next call. When the source is absent, the answer is null, an
 * empty optional or an empty list, not an error. Install hands one shared bridge to
 * ProfileServices, and the helpers at the top serve the id lookups and build the part offers.
 */
#include "catalogue/ProfileCatalogueBridge.h"

#include <algorithm>
#include <cctype>

#include "catalogue/Factories.h"
#include "catalogue/LevelFactory.h"
#include "catalogue/UnlockableItemTracker.h"
#include "profile/CarProfile.h"

using Type = ActionDescription::ActionType;

namespace {

// Alloys and tyres share the tyre factory, so both types resolve ids and names through the same
// maps. Null means that the factory does not exist at present or that the value is outside the
// enum.
const TemplateResourceManager* Maps(FactoryType type) {
    switch (type) {
    case FactoryType::Car: return CarFactory::Instance();
    case FactoryType::Skin: return SkinFactory::Instance();
    case FactoryType::Engine: return EngineFactory::Instance();
    case FactoryType::Alloy:
    case FactoryType::Tire: return TireFactory::Instance();
    case FactoryType::Level: return LevelFactory::Instance();
    }
    return nullptr;
}

UnlockableItemTracker* Tracker() { return UnlockableItemTracker::Active(); }

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for a negative value, which a
    // plain char can hold for non-ASCII text.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Fills the fields that alloy and skin offers share. The part name is passed in because each item
// type keeps it elsewhere, and AlloyTemplate is left for the caller to set.
ProfileCatalogue::FreePartItem Offer(const UnlockablePurchaseableItem& item, std::string partName) {
    ProfileCatalogue::FreePartItem offer;
    offer.ObjectName = item.UnlockName;
    offer.PartName = std::move(partName);
    offer.UnlockRepLevel = item._iUnlockRepLevel;
    offer.BuyCost = item.GetItemCost(Type::BUY);
    offer.BuyImmediatelyCost = item.GetItemCost(Type::BUY_IMMEDIATELY);
    offer.TargetCar = item._crlTargetCar._strSelectedCar;
    return offer;
}

} // namespace

void ProfileCatalogueBridge::Install() {
    // Built on the first call and kept until the program ends, so the registered pointer stays
    // valid and repeated calls register the same object.
    static const ProfileCatalogueBridge bridge;
    ProfileServices::SetCatalogue(&bridge);
}

void ProfileCatalogueBridge::Uninstall() { ProfileServices::SetCatalogue(nullptr); }

bool ProfileCatalogueBridge::HasFactory(FactoryType type) const { return Maps(type) != nullptr; }

// With no factory the result is empty; HasFactory lets a caller tell that case apart.
std::optional<std::string> ProfileCatalogueBridge::IdToName(FactoryType type, int32_t id) const {
    const auto* maps = Maps(type);
    return maps ? maps->GetName(id) : std::nullopt;
}

std::optional<int32_t> ProfileCatalogueBridge::NameToId(FactoryType type, std::string_view name) const {
    const auto* maps = Maps(type);
    return maps ? maps->GetID(name) : std::nullopt;
}

const ProfileCatalogue::ChassisData* ProfileCatalogueBridge::Chassis(std::string_view name) const {
    auto* f = CarFactory::Instance();
    return f ? f->Get(name) : nullptr;
}

const ProfileCatalogue::EngineData* ProfileCatalogueBridge::Engine(std::string_view name) const {
    auto* f = EngineFactory::Instance();
    return f ? f->Get(name) : nullptr;
}

// Alloy and rubber data both live in the tyre factory, under separate getters, so without that
// factory both lookups give null.
const ProfileCatalogue::AlloyData* ProfileCatalogueBridge::Alloy(std::string_view name) const {
    auto* f = TireFactory::Instance();
    return f ? f->GetAlloyData(name) : nullptr;
}

const ProfileCatalogue::RubberData* ProfileCatalogueBridge::Rubber(std::string_view name) const {
    auto* f = TireFactory::Instance();
    return f ? f->GetRubberData(name) : nullptr;
}

const ProfileCatalogue::SkinData* ProfileCatalogueBridge::Skin(std::string_view name) const {
    auto* f = SkinFactory::Instance();
    return f ? f->Get(name) : nullptr;
}

bool ProfileCatalogueBridge::HasTracker() const { return Tracker() != nullptr; }

// Three misses give an empty result: no tracker, no car unlock for this chassis id, or an unlock
// without a car profile.
std::optional<std::string> ProfileCatalogueBridge::CarNameForChassisId(int32_t chassisId) const {
    auto* tracker = Tracker();
    auto car = tracker ? tracker->RetrieveCarUnlockByTargetCarFactoryId(chassisId) : nullptr;
    if (!car || !car->_cprCarProfile) return std::nullopt;
    return car->_cprCarProfile->_strGivenCarName;
}

// The first car flagged as starter wins, in the tracker's list order; later ones are ignored.
std::shared_ptr<CarProfile> ProfileCatalogueBridge::StarterCarSetup() const {
    if (auto* tracker = Tracker())
        for (const auto& car : tracker->CarUnlocks())
            if (car->IsStarterCar) return car->GetSetupCarProfileForItem();
    return nullptr;
}

// Finds the taxi by name, not by a flag: a selected car called "City_Taxi" is lowered to
// "city_taxi", which contains "taxi". The first match in list order is used.
std::shared_ptr<CarProfile> ProfileCatalogueBridge::TaxiCarSetup() const {
    if (auto* tracker = Tracker())
        for (const auto& car : tracker->CarUnlocks())
            if (Lower(car->_crlTargetCar._strSelectedCar).find("taxi") != std::string::npos)
                return car->GetSetupCarProfileForItem();
    return nullptr;
}

std::shared_ptr<CarProfile> ProfileCatalogueBridge::CarSetupForItem(std::string_view unlockName) const {
    auto* tracker = Tracker();
    // The cast gives null both for an unknown name and for an unlock that is not a car, so one
    // test below covers both.
    auto item = tracker ? std::dynamic_pointer_cast<CarGamePlayItem>(tracker->GetUnlock(unlockName)) : nullptr;
    return item ? item->GetSetupCarProfileForItem() : nullptr;
}

std::vector<ProfileCatalogue::FreePartItem> ProfileCatalogueBridge::AlloyUnlocks() const {
    std::vector<FreePartItem> out;
    if (auto* tracker = Tracker())
        for (const auto& item : tracker->AlloyUnlocks()) {
            // The profile is dereferenced for the part name just below, so an item without one
            // cannot be offered.
            if (!item->_alpAlloyProfile) continue;
            auto offer = Offer(*item, item->_alpAlloyProfile->_strAlloyName());
            offer.AlloyTemplate = item->_alpAlloyProfile;
            out.push_back(std::move(offer));
        }
    return out;
}

// No item is skipped here, unlike the alloys, since the name comes from the item itself and no
// template is attached.
std::vector<ProfileCatalogue::FreePartItem> ProfileCatalogueBridge::SkinUnlocks() const {
    std::vector<FreePartItem> out;
    if (auto* tracker = Tracker())
        for (const auto& item : tracker->SkinUnlocks()) out.push_back(Offer(*item, item->SkinName()));
    return out;
}

std::vector<ProfileCatalogue::TyreUnlockItem> ProfileCatalogueBridge::TyreUnlocks() const {
    std::vector<TyreUnlockItem> out;
    if (auto* tracker = Tracker())
        for (const auto& item : tracker->TireUnlocks()) out.push_back({item->PersistantID, item->_trlTargetTire._strTireName});
    return out;
}

std::optional<ProfileCatalogue::UnlockInfo> ProfileCatalogueBridge::GetUnlock(std::string_view unlockName) const {
    auto* tracker = Tracker();
    auto item = tracker ? tracker->GetUnlock(unlockName) : nullptr;
    if (!item) return std::nullopt;
    UnlockInfo info;
    info.UnlockSpriteName = item->_strUnlockSpriteName;
    info.TargetCar = item->_crlTargetCar._strSelectedCar;
    // Only engine items set these two fields; for other unlocks they keep the defaults of
    // UnlockInfo.
    if (auto engine = std::dynamic_pointer_cast<EngineGamePlayItem>(item)) {
        info.IsEngineItem = true;
        info.UpgradeStepSize = engine->UpgradeStepSize();
    }
    return info;
}

std::optional<int32_t> ProfileCatalogueBridge::UnlockNameToId(std::string_view unlockName) const {
    auto* tracker = Tracker();
    if (!tracker) return std::nullopt;
    // Uses find so that asking for an unknown name does not add an entry to the tracker's map.
    auto it = tracker->UnlockNametoID.find(unlockName);
    return it == tracker->UnlockNametoID.end() ? std::nullopt : std::optional<int32_t>(it->second);
}
