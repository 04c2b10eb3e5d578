/*
 * Sells, fits, repaints and previews one tyre rubber. ApplyAction turns an action into a price, an
 * expedite price and a time, and CreateTireWorkItem makes car work of them; TRY and PRELOAD start
 * no work. The colour comes from the tyre store's picker, which TestPurchase fills and a started
 * paint job closes. An instant purchase also writes the chosen colour to the stored settings,
 * where DefaultColorProfile finds it for the next preview. ApplyPurchase and EquipPurchase are the
 * steps that change the tyres on the car's profile.
 */
#include "catalogue/store/CarTyreUnlock.h"

#include <nlohmann/json.hpp>

#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/store/StorePanels.h"
#include "catalogue/store/StorePreload.h"
#include "catalogue/store/StoreWork.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/WorkItems.h"
#include "ui/audio/StoreSoundManager.h"

using Platform::Log;
using Type = ActionDescription::ActionType;
using Sound = StoreSoundManager::SoundType;

namespace {
constexpr const char* kTag = "[CarTyreUnlock] ";
constexpr const char* kTaxi = "15_Taxi";
void Error(const std::string& text) { Log::Error(kTag + text); }

std::shared_ptr<CarProfile> Car(int32_t id) {
    const auto& profile = ProfileSave::Live();
    return profile ? profile->GetCar(id) : nullptr;
}

// Stays silent when there is no car, leaving each caller to decide whether that deserves a log
// line.
std::shared_ptr<CarProfile> ActiveProfile() {
    const auto& profile = ProfileSave::Live();
    return profile ? profile->ActiveCarProfile() : nullptr;
}

bool IsRepaint(Type type) { return type == Type::REPAINT || type == Type::REPAINT_IMMEDIATELY; }
} // namespace

// The key names and the whole-number finish must stay in step with ColourFromJson, or colours
// already stored stop loading. A channel that is not finite is written as null, which the reader
// then refuses.
std::string CarTyreUnlock::ColourToJson(const ColorProfile& colour) {
    nlohmann::json json = {{"Finish", static_cast<int>(colour.Finish)},
                           {"ChannelA",
                            {{"h", colour.ChannelA.h}, {"s", colour.ChannelA.s}, {"b", colour.ChannelA.b},
                             {"a", colour.ChannelA.a}}}};
    return json.dump();
}

std::shared_ptr<ColorProfile> CarTyreUnlock::ColourFromJson(std::string_view text) {
    auto json = Platform::JsonText::Parse(text);
    // Checks the type before reading the value, since reading a non-number as a double would
    // throw.
    const auto finite = [](const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
    // The tests run left to right and each guards the next: a key is looked up only once it is
    // known to exist.
    if (!json.is_object() || !json.contains("Finish") || !json["Finish"].is_number_integer() ||
        !json.contains("ChannelA") || !json["ChannelA"].is_object()) {
        Error("stored tyre colour is not a colour: " + std::string(text));
        return nullptr;
    }
    const int finish = json["Finish"].get<int>();
    const auto& c = json["ChannelA"];
    // All four channels must be present. The indexing below is on a const object, where a missing
    // key is not allowed, so contains has to come first.
    for (const char* key : {"h", "s", "b", "a"})
        if (!c.contains(key) || !finite(c[key])) {
            Error("stored tyre colour is not a colour: " + std::string(text));
            return nullptr;
        }
    // The number is checked before the cast, so a stored finish of 3 is logged and refused instead
    // of becoming a FinishType with no meaning.
    if (finish < 0 || finish > 2) {
        Error("stored tyre colour has an unknown finish: " + std::string(text));
        return nullptr;
    }
    return std::make_shared<ColorProfile>(
        static_cast<FinishType>(finish),
        HSBColor{c["h"].get<float>(), c["s"].get<float>(), c["b"].get<float>(), c["a"].get<float>()});
}

// Unlike the other store items, an unknown action is logged and refused here, not passed to the
// base class.
bool CarTyreUnlock::ApplyAction(const ActionDescription& description) {
    const Type action = description._actActionType;
    const int32_t carID = StoreWork::TargetCarID(description);
    float cost = 0, expedite = 0, minutes = 0;
    Sound sound = Sound::TYRE_PURCHSE_SOUND;
    switch (action) {
    case Type::BUY:
    case Type::REPAINT:
        cost = _fItemPurchaseCost;
        expedite = _fItemPurchaseImmediatelyCost;
        minutes = _fItemPurchaseTime;
        break;
    case Type::BUY_IMMEDIATELY:
    // Expedite price and minutes keep their starting 0, as an instant job has nothing to wait for
    // or shorten.
    case Type::REPAINT_IMMEDIATELY: cost = _fItemPurchaseImmediatelyCost; break;
    case Type::EQUIP:
        cost = _fItemEquipCost;
        expedite = _fItemEquipImmediatelyCost;
        minutes = _fItemEquipTime;
        sound = Sound::TYRE_EQUIP_SOUND;
        break;
    case Type::EQUIP_IMMEDIATELY:
        cost = _fItemEquipImmediatelyCost;
        sound = Sound::TYRE_EQUIP_SOUND;
        break;
    case Type::TRY: TestPurchase(carID); return true;
    case Type::PRELOAD: PreloadItem(description); return true;
    default: Error("Action not handeled by this unlock"); return false;
    }
    // The colour about to be given is read before the work hides the picker.
    auto* picker = StorePanels::Get().Picker(GarageShop::Tires);
    auto chosen = picker ? StoreWork::Copy(picker->CurrentProfile()) : nullptr;
    if (!CreateTireWorkItem(cost, expedite, minutes, description)) return false;
    // Runs only after the work has started, so a refused purchase leaves the stored colour alone.
    // Timed purchases do not store their colour either.
    if ((action == Type::BUY_IMMEDIATELY || action == Type::REPAINT_IMMEDIATELY) && IsPaintable() &&
        StorePanels::Get().InTyreStore() && chosen)
        Platform::StoredSettings::SetString(GetColorProfileStringIdentifier(carID), ColourToJson(*chosen));
    StoreWork::PlaySound(static_cast<int>(sound));
    return true;
}

bool CarTyreUnlock::CreateTireWorkItem(float cost, float expediteCost, float minutes, const ActionDescription& action) {
    auto car = Car(StoreWork::TargetCarID(action));
    if (!car) {
        Error("unable to apply work , taregt car does not exist");
        return false;
    }
    auto work = std::make_shared<TireWorkItem>();
    work->_tprTireProfile = std::make_shared<TireProfile>();
    if (!work->_tprTireProfile->Set_strTireName(TyreName())) return false;
    const bool painted = IsPaintable() && StorePanels::Get().InTyreStore();
    auto* picker = StorePanels::Get().Picker(GarageShop::Tires);
    if (painted) {
        // Only a repaint has an earlier colour to record. A first purchase has no tyre on the car
        // to read it from, and GetColorProfile would log an error.
        if (IsRepaint(action._actActionType)) work->PreviousProfile = StoreWork::Copy(GetColorProfile(car->UniqueID));
        if (picker) work->SelectedProfile = StoreWork::Copy(picker->CurrentProfile());
    }
    work->_fMaxCostToExpedite = expediteCost;
    work->_fWorkCost = cost;
    work->_strWorkItemName = GetUnlockName();
    work->_adcWorkAction = StoreWork::Keep(action);
    if (!work->SetWorkTimeFromNow(minutes)) return false;
    SetWorkItemBaseValues(*work);
    if (!StoreWork::StartOnCar(*car, work)) return false;
    // Closed only once the work has started; after a failure the player still has the picker and
    // the colour in it.
    if (painted && picker) picker->Deactivate();
    return true;
}

// Picks the colour in three steps: the stored or default colour, then the tyre's own if it is
// owned, then the selected colour of work still running on it. A repaint in progress is therefore
// previewed in its new colour.
bool CarTyreUnlock::TestPurchase(int32_t carID) {
    if (!GarageCarManager::IsGarageCarManagerSetup()) {
        Error("Car Manager not set up");
        return false;
    }
    auto colour = DefaultColorProfile(carID);
    if (IsItemOwned()) {
        colour = GetColorProfile(carID);
        if (auto car = Car(carID); colour && car)
            if (auto work = std::dynamic_pointer_cast<TireWorkItem>(car->FindWorkItem(GetUnlockName())))
                colour = work->SelectedProfile;
    }
    const bool shown = IsPaintable() && !StoreWork::IsWorkBlocked(WorkCategory::TIRE);
    if (auto* picker = StorePanels::Get().Picker(GarageShop::Tires)) {
        if (shown) {
            // The colour is set before the picker opens, so it opens on the tyre being shown.
            picker->SetProfile(colour);
            picker->Activate();
        } else {
            picker->Deactivate();
        }
    }
    GarageCarManager::Instance()->SetTireMods(TyreName(), carID, shown, colour);
    return true;
}

void CarTyreUnlock::PreloadItem(const ActionDescription& description) {
    StorePreload::Tyre(TyreName(), StoreWork::Priority(description));
}

bool CarTyreUnlock::DoesPlayerOwnTire() const {
    auto car = ActiveProfile();
    auto tyre = car ? car->GetTyreProfile(TyreName()) : nullptr;
    // Wear here counts down: a tyre at 0.005 is no longer owned and can be bought again, though it
    // still passes the equip test, which asks only for more than 0.
    return tyre && tyre->_fTireWear > kOwnedWear;
}

bool CarTyreUnlock::IsTireEquiped() const {
    auto car = ActiveProfile();
    return DoesPlayerOwnTire() && car && car->_strActiveTire() == TyreName();
}

// The price checked is that of the action passed in, so a player may be able to afford BUY and
// still fail BUY_IMMEDIATELY.
bool CarTyreUnlock::IsAvailableForPurchaseAt(Type action) const {
    if (!ProfileSave::Live()) {
        Error("save manager not set up");
        return false;
    }
    return IsUnlocked() && CanPlayerAffordAction(action) && !DoesPlayerOwnTire();
}

bool CarTyreUnlock::IsItemAvailable(Type action) const {
    // Each form is priced as it is charged: an instant buy needs the instant price, an equip the
    // equip price.
    const bool purchase = action == Type::BUY || action == Type::BUY_IMMEDIATELY || IsRepaint(action);
    if (purchase && IsAvailableForPurchaseAt(action)) return true;
    // Trying or preloading a tyre that cannot be equipped depends on the timed BUY price being
    // affordable, as IsItemAvailableForPurchase checks that one.
    if (action == Type::TRY || action == Type::PRELOAD) return IsItemAvailableForPurchase() || IsItemAvailableForEqup();
    // Also lets purchase actions through for a tyre already on the car. A REPAINT at wear 0.5
    // fails the purchase test because the tyre is owned, then passes here if its price is
    // affordable.
    return IsItemAvailableForEqup() && (purchase || action == Type::EQUIP || action == Type::EQUIP_IMMEDIATELY) &&
           CanPlayerAffordAction(action);
}

bool CarTyreUnlock::IsItemAvailableForPurchase() const { return IsAvailableForPurchaseAt(Type::BUY); }

bool CarTyreUnlock::IsItemAvailableForEqup() const {
    if (!ProfileSave::Live()) {
        Error("save manager not set up");
        return false;
    }
    auto car = ActiveProfile();
    if (!car) {
        Error("unable to get correct car profiel");
        return false;
    }
    auto tyre = car->GetTyreProfile(TyreName());
    return tyre && tyre->_fTireWear > 0.0f;
}

// Gives 0 for a tyre the car does not have as well as for one worn out, so the value alone cannot
// tell them apart.
float CarTyreUnlock::GetTireWear() const {
    if (!ProfileSave::Live()) {
        Error("Save data not  set Up");
        return 0.0f;
    }
    auto car = ActiveProfile();
    if (!car) {
        Error("Current car profile not set up");
        return 0.0f;
    }
    auto tyre = car->GetTyreProfile(TyreName());
    return tyre ? tyre->_fTireWear : 0.0f;
}

bool CarTyreUnlock::IsItemRelevant(std::string_view chassisName) const {
    std::string chassis(chassisName);
    // An empty name stands for the active car.
    if (chassis.empty())
        if (auto car = ActiveProfile()) chassis = car->_strCarChassisName().value_or("");
    // The taxi takes only tyres marked for it. The rule works one way: a taxi tyre is not barred
    // from other cars here.
    if (chassis == kTaxi && !_bTaxiTire) return false;
    if (!_bIsVisibleInAStore) return false;
    return UnlockablePurchaseableItem::IsItemRelevant(chassis);
}

bool CarTyreUnlock::ApplyPurchase(int32_t carID) {
    Log::Info(std::string(kTag) + "Applying Tire save");
    const auto& profile = ProfileSave::Live();
    if (!profile) {
        Error("Null save File");
        return false;
    }
    if (carID < 0) Log::Info(std::string(kTag) + "Null Car Target save");
    auto car = profile->GetCar(carID);
    auto tyre = std::make_shared<TireProfile>();
    // The tyre joins the car before it is made active below, so the active name refers to a tyre
    // the car has.
    if (!car || !tyre->Set_strTireName(TyreName()) || !car->AddTyreProfile(tyre)) {
        Error("Error occured adding nw tire to player save");
        return false;
    }
    car->Set_strActiveTire(TyreName());
    return true;
}

bool CarTyreUnlock::EquipPurchase(int32_t carID) {
    auto car = Car(carID);
    if (!car || !car->GetTyreProfile(TyreName())) return false;
    return car->Set_strActiveTire(TyreName());
}

// Meant for a tyre the car already carries; otherwise it logs and returns null.
// DefaultColorProfile is the one that works before purchase.
std::shared_ptr<ColorProfile> CarTyreUnlock::GetColorProfile(int32_t carID) const {
    auto car = Car(carID);
    auto tyre = car ? car->GetTyreProfile(TyreName()) : nullptr;
    if (!tyre) {
        Error("IT'S NULL!");
        return nullptr;
    }
    return tyre->GetColorProfile();
}

bool CarTyreUnlock::IsPaintable() const {
    const auto* data = ProfileServices::Catalogue().Rubber(TyreName());
    return data && data->UserDefinableColor;
}

std::shared_ptr<ColorProfile> CarTyreUnlock::DefaultColorProfile(int32_t carID) const {
    const std::string key = GetColorProfileStringIdentifier(carID);
    // Stored text that cannot be read does not end the search; the rubber's default is used
    // instead.
    if (Platform::StoredSettings::HasKey(key))
        if (auto stored = ColourFromJson(Platform::StoredSettings::GetString(key))) return stored;
    const auto* data = ProfileServices::Catalogue().Rubber(TyreName());
    return data ? StoreWork::Copy(data->DefaultColorProfile) : nullptr;
}

// The key holds the chassis and not the car's id, so two cars of one chassis share a colour. For
// chassis 15_Taxi and a tyre named Soft it is 15_TaxiSoft; with no car it is just Soft.
std::string CarTyreUnlock::GetColorProfileStringIdentifier(int32_t carID) const {
    auto car = Car(carID);
    return (car ? car->_strCarChassisName().value_or("") : std::string()) + TyreName();
}
