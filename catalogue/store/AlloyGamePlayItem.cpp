/*
 * Carries out the store actions on a rim: trying it on, preloading it, and buying, repainting or
 * equipping it. ApplyAction handles trying and preloading directly; for paid work it turns the
 * action into a cost, an expedite cost and a duration, takes the wheels from the rim store's
 * toggle and the colour from its picker, and passes them to CreateAlloyWorkItem, which starts the
 * work on the car. TestAlloy changes only the garage preview and the picker. The queries at the
 * end read the live save for ownership, fitting and colour, and the catalogue for paintability and
 * the default colour.
 */
#include "catalogue/store/AlloyGamePlayItem.h"

#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/store/StorePanels.h"
#include "catalogue/store/StorePreload.h"
#include "catalogue/store/StoreWork.h"
#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/WorkItems.h"
#include "ui/audio/StoreSoundManager.h"

using Platform::Log;
using Type = ActionDescription::ActionType;
using Sound = StoreSoundManager::SoundType;

namespace {
constexpr const char* kTag = "[AlloyGamePlayItem] ";
void Error(const std::string& text) { Log::Error(kTag + text); }

// Null without a live save, so each caller tests the result before using it.
std::shared_ptr<CarProfile> Car(int32_t id) {
    const auto& profile = ProfileSave::Live();
    return profile ? profile->GetCar(id) : nullptr;
}
} // namespace

std::string AlloyGamePlayItem::AlloyName() const {
    return _alpAlloyProfile ? _alpAlloyProfile->_strAlloyName() : std::string();
}

float AlloyGamePlayItem::GetItemCost(Type action) const {
    // Only an override above zero counts. With an override of 0 and a purchase cost of 500, a
    // repaint costs 500, so 0 means no override rather than a free repaint.
    if (action == Type::REPAINT) return RepaintCostOverride > 0 ? RepaintCostOverride : _fItemPurchaseCost;
    if (action == Type::REPAINT_IMMEDIATELY)
        return RepaintCostImmediateOverride > 0 ? RepaintCostImmediateOverride : _fItemPurchaseImmediatelyCost;
    return UnlockablePurchaseableItem::GetItemCost(action);
}

bool AlloyGamePlayItem::ApplyAction(const ActionDescription& description) {
    const Type action = description._actActionType;
    if (action == Type::TRY) {
        TestAlloy(description);
        return true;
    }
    if (action == Type::PRELOAD) {
        PreloadItem(description);
        return true;
    }
    // Rim work is fitted to the wheels the rim store's toggle names; without the rim store
    // loaded there is no choice to honour, so nothing is made.
    auto toggle = StorePanels::Get().RimToggle();
    auto* picker = StorePanels::Get().Picker(GarageShop::Alloys);
    // The colour goes through StoreWork::Copy so that the work item holds the choice made now, not
    // the picker's own profile. It is null when there is no picker.
    std::shared_ptr<ColorProfile> colour = picker ? StoreWork::Copy(picker->CurrentProfile()) : nullptr;
    const float c = GetItemCost(action);
    // The immediate actions keep the zeros for expedite and minutes: the full price is in cost and
    // nothing is left to wait for.
    float cost = c, expedite = 0, minutes = 0;
    Sound sound;
    bool soundFirst = false;
    switch (action) {
    case Type::BUY:
    case Type::REPAINT:
        // Expedite is what is still to pay on top of the cost to reach the immediate price: a
        // purchase at 500 with an immediate price of 800 gives 300.
        expedite = _fItemPurchaseImmediatelyCost - c;
        minutes = _fItemPurchaseTime;
        sound = Sound::ALLOY_PURCHSE_START_SOUND;
        break;
    case Type::BUY_IMMEDIATELY:
    case Type::REPAINT_IMMEDIATELY:
        sound = Sound::ALLOY_PURCHSE_FINISH_SOUND;
        soundFirst = true;
        break;
    case Type::EQUIP:
        cost = _fItemEquipCost;
        expedite = _fItemEquipImmediatelyCost - _fItemEquipCost;
        minutes = _fItemEquipTime;
        sound = Sound::ALLOY_EQUIP_START_SOUND;
        break;
    case Type::EQUIP_IMMEDIATELY:
        cost = _fItemEquipImmediatelyCost;
        sound = Sound::ALLOY_EQUIP_FINISH_SOUND;
        break;
    default: return UnlockablePurchaseableItem::ApplyAction(description);
    }
    // Tested after the switch, so actions passed on to the base class do not need the rim store to
    // be loaded.
    if (!toggle) {
        Error("rim store is not loaded, no wheels chosen for " + GetUnlockName());
        return false;
    }
    // The immediate purchase and repaint sounds play before the work item is made; the others wait
    // until it has been started.
    if (soundFirst) StoreWork::PlaySound(static_cast<int>(sound));
    // The -1 stands for the active car, which CreateAlloyWorkItem looks up.
    if (!CreateAlloyWorkItem(-1, cost, expedite, minutes, AlloyName(), colour, description, toggle->front, toggle->back))
        return false;
    if (!soundFirst) StoreWork::PlaySound(static_cast<int>(sound));
    return true;
}

bool AlloyGamePlayItem::CreateAlloyWorkItem(int32_t targetCarID, float cost, float expediteCost, float minutes,
                                            const std::string& alloyName, const std::shared_ptr<ColorProfile>& selected,
                                            const ActionDescription& action, bool front, bool back) {
    const auto& profile = ProfileSave::Live();
    // With no live save the id stays negative, Car then returns null, and the call fails below
    // without starting any work.
    if (targetCarID < 0 && profile) targetCarID = profile->GetActiveCarID();
    auto work = std::make_shared<AlloyPurchaseWorkItem>();
    work->ApplyFront = front;
    work->ApplyBack = back;
    work->SelectedProfile = selected;
    work->CarID = targetCarID;
    work->_fMaxCostToExpedite = expediteCost;
    work->_fWorkCost = cost;
    work->_strWorkItemName = GetUnlockName();
    work->_strAlloyMeshName = alloyName;
    work->_adcWorkAction = StoreWork::Keep(action);
    // A failure here or at the car lookup returns before StartOnCar, so the half-filled item is
    // simply dropped.
    if (!work->SetWorkTimeFromNow(minutes)) return false;
    SetWorkItemBaseValues(*work);
    auto car = Car(targetCarID);
    if (!car) {
        Error("Tried to put work onto null car");
        return false;
    }
    // A repaint also keeps the colour it replaces. It is read before StartOnCar, while the rim
    // still has the colour from before this work.
    const Type type = action._actActionType;
    if (type == Type::REPAINT || type == Type::REPAINT_IMMEDIATELY)
        work->PreviousProfile = StoreWork::Copy(GetColorProfile(targetCarID));
    if (!StoreWork::StartOnCar(*car, work)) return false;
    // The picker closes only once the work has started, so after a failure the player's colour
    // choice is still open.
    if (IsPaintable())
        if (auto* picker = StorePanels::Get().Picker(GarageShop::Alloys)) picker->Deactivate();
    return true;
}

void AlloyGamePlayItem::TestAlloy(const ActionDescription& description) {
    if (!GarageCarManager::IsGarageCarManagerSetup()) {
        Error("Garage manager not setup");
        return;
    }
    const int32_t carID = StoreWork::TargetCarID(description);
    // The colour is settled in steps: the catalogue default for a rim not owned, the car's own
    // colour for an owned one, and above both the colour chosen in work already pending for this
    // rim. That work is found by the unlock name, the same name CreateAlloyWorkItem gives it.
    std::shared_ptr<ColorProfile> colour = DefaultColorProfile();
    if (IsItemOwned()) {
        colour = GetColorProfile(carID);
        if (auto car = Car(carID))
            if (auto work = std::dynamic_pointer_cast<AlloyPurchaseWorkItem>(car->FindWorkItem(GetUnlockName())))
                colour = work->SelectedProfile;
    }
    // Decides both whether the picker opens and whether the preview is live. While rim work is
    // blocked, the rim is still shown on the car but cannot be recoloured.
    const bool shown = IsPaintable() && !StoreWork::IsWorkBlocked(WorkCategory::ALLOY);
    if (auto* picker = StorePanels::Get().Picker(GarageShop::Alloys)) {
        if (shown) {
            picker->SetProfile(colour);
            picker->Activate();
        } else {
            picker->Deactivate();
        }
    }
    // Without the rim store's toggle the preview shows the rim all round.
    const auto toggle = StorePanels::Get().RimToggle().value_or(StorePanels::WheelToggle{});
    Log::Info(std::string(kTag) + "setting mods for front:" + (toggle.front ? "True" : "False") +
              ", back:" + (toggle.back ? "True" : "False"));
    GarageCarManager::Instance()->SetAlloyMods(AlloyName(), carID, colour, IsPaintable(), shown, toggle.front,
                                               toggle.back);
}

void AlloyGamePlayItem::PreloadItem(const ActionDescription&) {
    Log::Info(std::string(kTag) + "Preloading car alloy " + AlloyName());
    StorePreload::Tyre(AlloyName(), 0);
}

bool AlloyGamePlayItem::IsItemActive() const {
    auto car = Car(-1);
    if (!car) return false;
    // A car without a rear rim id of its own uses the front's. The value is written to the car
    // taken from the live save, so this const query can change that car.
    if (car->EquippedRearAlloyFactoryID == IntIDs::NULL_ID) car->EquippedRearAlloyFactoryID = car->EquippedAlloyFactoryID;
    const std::string name = AlloyName();
    // One end is enough: a rim fitted only at the rear also counts as active.
    return car->_strCarAlloyMesh() == name || car->_strCarRearAlloyMesh() == name;
}

bool AlloyGamePlayItem::IsItemOwned() const {
    auto car = Car(-1);
    if (!car) return false;
    if (car->GetAlloyProfile(AlloyName())) return true;
    // A rim the car has no entry for still counts as owned if it costs nothing, needs no
    // reputation level and belongs to this chassis. At a cost of 0 and a level of 1 it does not.
    return GetItemCost(Type::BUY) <= 0 && _iUnlockRepLevel == 0 &&
           car->_strCarChassisName() == _crlTargetCar._strSelectedCar;
}

// Null can mean no car, no such rim on the car, or a rim without a colour, so callers cannot tell
// these cases apart.
std::shared_ptr<ColorProfile> AlloyGamePlayItem::GetColorProfile(int32_t carID) const {
    auto car = Car(carID);
    auto rim = car ? car->GetAlloyProfile(AlloyName()) : nullptr;
    return rim ? rim->GetColorProfile() : nullptr;
}

bool AlloyGamePlayItem::IsPaintable() const {
    const auto* data = ProfileServices::Catalogue().Alloy(AlloyName());
    // A rim the catalogue does not know counts as not paintable.
    return data && data->UserDefinableColor;
}

std::shared_ptr<ColorProfile> AlloyGamePlayItem::DefaultColorProfile() const {
    const auto* data = ProfileServices::Catalogue().Alloy(AlloyName());
    // Copied because TestAlloy passes the result to the picker and the preview, which should not
    // hold the catalogue's own profile.
    return data ? StoreWork::Copy(data->DefaultColorProfile) : nullptr;
}
