/*
 * Turns a store action on one skin into paint work, a preview or a prefetch. For paid work,
 * ApplyAction takes the colour from the paint store's picker and chooses cost, time and sound;
 * CreateSkinWorkItem then builds the work item and hands it to StoreWork to start on the car.
 * TestSkin dresses the garage car and sets up the picker without creating any work. Ownership, the
 * equipped skin and its colour are looked up in the live save on each call, so nothing here needs
 * refreshing when the save changes.
 */
#include "catalogue/store/SkinGamePlayItem.h"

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
constexpr const char* kTag = "[SkinGamePlayItem] ";
void Error(const std::string& text) { Log::Error(kTag + text); }

// Null without a live save; callers check the result before using it.
std::shared_ptr<CarProfile> Car(int32_t id) {
    const auto& profile = ProfileSave::Live();
    return profile ? profile->GetCar(id) : nullptr;
}
} // namespace

bool SkinGamePlayItem::ApplyAction(const ActionDescription& description) {
    const Type action = description._actActionType;
    auto* picker = StorePanels::Get().Picker(GarageShop::Paint);
    // The picker's profile is copied so that later edits in the picker do not reach the work item.
    // Without a picker or a current colour a fresh profile stands in, so SelectedProfile is never
    // null.
    std::shared_ptr<ColorProfile> colour = picker ? StoreWork::Copy(picker->CurrentProfile()) : nullptr;
    if (!colour) colour = std::make_shared<ColorProfile>();
    float cost = 0, expedite = 0, minutes = 0;
    // Has no initial value: each case that reaches the work creation below must set it, and the
    // others return.
    Sound sound;
    switch (action) {
    case Type::BUY:
    // Repainting an owned skin is priced and timed exactly like buying it.
    case Type::REPAINT:
        cost = GetItemCost(Type::BUY);
        expedite = GetItemCost(Type::BUY_IMMEDIATELY);
        minutes = GetActionTime(Type::BUY);
        sound = Sound::PAINT_PURCHASE_START_SOUND;
        break;
    case Type::BUY_IMMEDIATELY:
    case Type::REPAINT_IMMEDIATELY:
        // Only the cost is set; expedite cost and minutes stay 0, so the work is due at once.
        cost = GetItemCost(Type::BUY_IMMEDIATELY);
        sound = Sound::PAINT_PURCHASE_FINISH_SOUND;
        break;
    case Type::EQUIP:
        cost = GetItemCost(Type::EQUIP);
        expedite = GetItemCost(Type::EQUIP_IMMEDIATELY);
        minutes = GetActionTime(Type::EQUIP);
        sound = Sound::PAINT_EQUIP_START_SOUND;
        break;
    case Type::EQUIP_IMMEDIATELY:
        cost = GetItemCost(Type::EQUIP_IMMEDIATELY);
        sound = Sound::PAINT_EQUIP_FINISH_SOUND;
        break;
    case Type::TRY: return TestSkin(description);
    case Type::PRELOAD: PreloadItem(description); return true;
    default: return UnlockablePurchaseableItem::ApplyAction(description);
    }
    // The sound plays only after the work has started, so a refused purchase stays silent.
    if (!CreateSkinWorkItem(cost, expedite, minutes, description, SkinName(), colour)) return false;
    StoreWork::PlaySound(static_cast<int>(sound));
    return true;
}

bool SkinGamePlayItem::CreateSkinWorkItem(float cost, float expediteCost, float minutes, const ActionDescription& action,
                                          const std::string& skinName, const std::shared_ptr<ColorProfile>& colour) {
    if (skinName.empty()) {
        Error("Tried to purchase null skin");
        return false;
    }
    auto work = std::make_shared<SkinPurchaseWorkItem>();
    work->_strSkinName = skinName;
    work->_fMaxCostToExpedite = expediteCost;
    work->_fWorkCost = cost;
    work->_strWorkItemName = GetUnlockName();
    work->SelectedProfile = colour;
    work->_adcWorkAction = StoreWork::Keep(action);
    // Leaving here, or at the missing car below, happens before the car is touched, so there is
    // nothing to undo.
    if (!work->SetWorkTimeFromNow(minutes)) return false;
    SetWorkItemBaseValues(*work);
    if (action.Kind() == ActionDescriptionKind::CarItem) {
        work->CarID = StoreWork::TargetCarID(action);
        // Read before the work starts, while the save still holds the old colour. It is null when
        // the car does not have this skin yet.
        work->PreviousProfile = StoreWork::Copy(GetColorProfile(work->CarID));
    }
    auto car = Car(work->CarID);
    if (!car) {
        Error("Target work car is null unable to apply work");
        return false;
    }
    // The burn reset must follow a successful start; otherwise a purchase the player cannot pay
    // for would still clean the car.
    if (!StoreWork::StartOnCar(*car, work)) return false;
    // New paint covers the burns, on the save and on the car the garage shows.
    car->SetSkinBurnValue(0.0f);
    if (auto* garage = GarageCarManager::Instance()) garage->ResetSkinBurnValue();
    if (IsPaintable())
        if (auto* picker = StorePanels::Get().Picker(GarageShop::Paint)) picker->Deactivate();
    return true;
}

bool SkinGamePlayItem::TestSkin(const ActionDescription& description) {
    if (!GarageCarManager::IsGarageCarManagerSetup()) {
        Error("Garage car manager is not set up");
        return false;
    }
    const int32_t carID = StoreWork::TargetCarID(description);
    // The colour is chosen in three steps: the catalogue default for a skin not owned, the saved
    // colour for an owned one, and the colour of a paint job still listed on the car over both.
    std::shared_ptr<ColorProfile> colour = DefaultColorProfile();
    if (IsItemOwned()) {
        colour = GetColorProfile(carID);
        // A paint job under way shows its new colour.
        if (auto car = Car(carID))
            if (auto work = std::dynamic_pointer_cast<SkinPurchaseWorkItem>(car->FindWorkItem(GetUnlockName())))
                colour = work->SelectedProfile;
    }
    // While paint work is blocked the skin is still previewed, but the picker is hidden so no
    // colour can be chosen.
    const bool shown = IsPaintable() && !StoreWork::IsWorkBlocked(WorkCategory::SKIN);
    if (auto* picker = StorePanels::Get().Picker(GarageShop::Paint)) {
        if (shown) {
            picker->SetProfile(colour);
            picker->Activate();
        } else {
            picker->Deactivate();
        }
    }
    // Dereferenced without a null check, relying on the setup test at the top of this method.
    GarageCarManager::Instance()->SetSkinMods(SkinName(), carID, colour, IsPaintable(), shown);
    return true;
}

void SkinGamePlayItem::PreloadItem(const ActionDescription& description) {
    StorePreload::Skin(SkinName(), StoreWork::Priority(description));
}

bool SkinGamePlayItem::IsItemActive() const {
    auto car = Car(-1);
    return car && car->_strCarChassisSkin() == SkinName();
}

bool SkinGamePlayItem::IsItemOwned() const {
    auto car = Car(-1);
    return car && car->HasSkin(SkinName());
}

// Null when the save, the car, or the skin on that car is absent; Copy and TestSkin's callees
// receive that null as it is.
std::shared_ptr<ColorProfile> SkinGamePlayItem::GetColorProfile(int32_t carID) const {
    auto car = Car(carID);
    auto skin = car ? car->GetSkinProfile(SkinName()) : nullptr;
    return skin ? skin->GetColorProfile() : nullptr;
}

bool SkinGamePlayItem::IsPaintable() const {
    const auto* data = ProfileServices::Catalogue().Skin(SkinName());
    return data && data->UserDefinableColor;
}

std::shared_ptr<ColorProfile> SkinGamePlayItem::DefaultColorProfile() const {
    const auto* data = ProfileServices::Catalogue().Skin(SkinName());
    // Hands out a copy, so editing the previewed colour in the picker cannot alter the shared
    // catalogue entry.
    return data ? StoreWork::Copy(data->DefaultColorProfile) : nullptr;
}
