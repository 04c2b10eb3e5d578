/*
 * Loads the prize databases, lists the prizes on offer, draws one by weight and grants it to the
 * live profile. Both databases sit in one per-engine record that is filled on first access or by
 * SetDatabases. Drawing and claiming are separate steps: GenerateRandomPrize changes nothing in
 * the profile, and the caller passes the result to ClaimPrize when the player should receive it.
 * Data entries that fail a check are dropped one at a time, so the rest of the list stays usable.
 */
#include "progression/prizes/Prize.h"

#include <nlohmann/json.hpp>

#include "core/RouletteSelector.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Localization.h"
#include "profile/ProfileSave.h"

namespace {

constexpr const char* kTag = "[PrizeManager] ";

struct Databases {
    bool loaded = false;
    MoneyPackDatabase money;
    VoucherDatabase vouchers;
};

// The flag is set before reading, so a missing file is logged once and not tried again on each
// call. One missing file still leaves the other database filled.
Databases& Loaded() {
    auto& d = Platform::PerEngine<Databases>();
    if (!d.loaded) {
        d.loaded = true;
        auto money = Platform::Resources::LoadJson("Prizes/MoneyPackDatabase");
        auto vouchers = Platform::Resources::LoadJson("Prizes/VoucherDatabase");
        if (!money || !vouchers) Platform::Log::Error(std::string(kTag) + "prize databases missing; no prizes");
        if (money) d.money = MoneyPackDatabase::FromJson(*money);
        if (vouchers) d.vouchers = VoucherDatabase::FromJson(*vouchers);
    }
    return d;
}

// The position in the list becomes the enum value, so the order must follow GarageShop. An unknown
// name gives nullopt, and the voucher reader then drops the entry.
std::optional<GarageShop> ShopNamed(const std::string& name) {
    static constexpr const char* kShops[] = {"Engines", "Tires", "Alloys", "Paint", "Cars", "Tuning"};
    for (int i = 0; i < 6; ++i)
        if (name == kShops[i]) return static_cast<GarageShop>(i);
    return std::nullopt;
}

// Zero passes too. Callers hand in null for a missing key, which is not a number and so fails
// without an exception.
bool Positive(const nlohmann::json& v) { return v.is_number() && v.get<double>() >= 0; }

} // namespace

MoneyPackDatabase MoneyPackDatabase::FromJson(const nlohmann::json& data) {
    MoneyPackDatabase db;
    // find runs on objects only; anything else takes end() and is refused by the check below.
    auto list = data.is_object() ? data.find("MoneyPacks") : data.end();
    if (!data.is_object() || list == data.end() || !list->is_array()) {
        Platform::Log::Error(std::string(kTag) + "money packs are not a list");
        return db;
    }
    for (const auto& e : *list) {
        // The object test comes first because value() throws on other types. The amount must be
        // whole: 500 passes, 500.5 does not.
        if (!e.is_object() || !Positive(e.value("Weight", nlohmann::json())) || !e.value("BaseAmount", nlohmann::json()).is_number_integer()) {
            Platform::Log::Error(std::string(kTag) + "a money pack without a weight or whole amount is left out");
            continue;
        }
        db.MoneyPacks.push_back({e["Weight"].get<float>(), e["BaseAmount"].get<int>()});
    }
    return db;
}

VoucherDatabase VoucherDatabase::FromJson(const nlohmann::json& data) {
    VoucherDatabase db;
    auto list = data.is_object() ? data.find("Vouchers") : data.end();
    if (!data.is_object() || list == data.end() || !list->is_array()) {
        Platform::Log::Error(std::string(kTag) + "vouchers are not a list");
        return db;
    }
    for (const auto& e : *list) {
        // A shop that is missing, not a string or not in the list all end as nullopt, so one test
        // below covers the three cases.
        auto shop = e.is_object() && e.value("Shop", nlohmann::json()).is_string() ? ShopNamed(e["Shop"].get<std::string>()) : std::nullopt;
        // The discount is a fraction, 0.15 for 15 percent. Its upper bound is tested last because
        // e[...] on a const object needs the key to exist, which Positive has shown by then.
        if (!shop || !Positive(e.value("Weight", nlohmann::json())) || !Positive(e.value("Duration", nlohmann::json())) ||
            !Positive(e.value("DiscountPercentage", nlohmann::json())) || e["DiscountPercentage"].get<double>() > 1) {
            Platform::Log::Error(std::string(kTag) + "a voucher without a known shop, weight, duration or discount of 0..1 is left out");
            continue;
        }
        Voucher v;
        v.Shop = *shop;
        v.Weight = e["Weight"].get<float>();
        v.Duration = e["Duration"].get<float>();
        v.DiscountPercentage = e["DiscountPercentage"].get<float>();
        db.Vouchers.push_back(v);
    }
    return db;
}

std::string Prize::GetLocalizedShop(GarageShop shop) {
    static constexpr const char* kKeys[] = {"Shop_Engines", "Shop_Tyres", "Shop_Alloys", "Shop_Paint", "Shop_Cars"};
    const int i = static_cast<int>(shop);
    // Shops beyond the five keys give an empty string rather than reading past the array.
    return i >= 0 && i < 5 ? Platform::UI::Localization::Get(kKeys[i]) : std::string();
}

std::string Prize::ToString() const {
    switch (Type) {
    case PrizeType::Money: return Platform::UI::Localization::Get("Credit_Pack") + " " + std::to_string(Money.BaseAmount);
    case PrizeType::Voucher:
        // The fraction becomes a percentage, 0.15 to 15. Rounding matters because the float
        // product can land just beside the whole number.
        return std::to_string(Platform::RoundToInt(VoucherPrize.DiscountPercentage * 100.0f)) + " " +
               Platform::UI::Localization::Get("Percent_Off") + " " + GetLocalizedShop(VoucherPrize.Shop);
    default: return {};
    }
}

const MoneyPackDatabase& PrizeManager::MoneyPacks() { return Loaded().money; }
const VoucherDatabase& PrizeManager::Vouchers() { return Loaded().vouchers; }

// Marking the record as loaded keeps a later Loaded() from reading the files over these values.
void PrizeManager::SetDatabases(MoneyPackDatabase money, VoucherDatabase vouchers) {
    auto& d = Platform::PerEngine<Databases>();
    d.loaded = true;
    d.money = std::move(money);
    d.vouchers = std::move(vouchers);
}

std::vector<Prize> PrizeManager::GetAllPrizes(bool disallowSameShopVouchers) {
    const auto& profile = ProfileSave::Live();
    std::vector<Prize> out;
    for (const auto& v : Vouchers().Vouchers) {
        if (v.Shop == GarageShop::Tuning) continue;
        // Without a profile or its voucher store no shop counts as taken, so every voucher except
        // Tuning is listed.
        const bool shopFree = disallowSameShopVouchers || !profile || !profile->Vouchers ||
                              !profile->Vouchers->GetVoucherForShop(v.Shop);
        if (!shopFree) continue;
        Prize p;
        p.Type = Prize::PrizeType::Voucher;
        p.VoucherPrize = v;
        out.push_back(p);
    }
    for (const auto& m : MoneyPacks().MoneyPacks) {
        Prize p;
        p.Type = Prize::PrizeType::Money;
        p.Money = m;
        out.push_back(p);
    }
    return out;
}

Prize PrizeManager::GenerateRandomPrize() {
    // Only shops that can take a voucher: a voucher for a shop that holds one would be shown and
    // then thrown away on claiming.
    auto candidates = GetAllPrizes(false);
    if (candidates.empty()) {
        Platform::Log::Error(std::string(kTag) + "no prizes to draw from");
        return {};
    }
    // The pick is a pointer, so the prize is copied out before the local list goes away. A null
    // pick becomes a prize of type None.
    const Prize* pick = RouletteSelector::GetRandomWeighted(candidates);
    return pick ? *pick : Prize{};
}

// Nothing here remembers that a prize was claimed: a second call with the same prize tries to
// grant it again, so callers must call once per draw. The result is whatever AddMoney or
// AddVoucher reports; type None is always false.
bool PrizeManager::ClaimPrize(const Prize& prize) {
    const auto& profile = ProfileSave::Live();
    if (!profile) {
        Platform::Log::Error(std::string(kTag) + "no profile to claim a prize into");
        return false;
    }
    switch (prize.Type) {
    case Prize::PrizeType::Money: return profile->AddMoney(static_cast<float>(prize.Money.AdjustedAmount()));
    case Prize::PrizeType::Voucher: return profile->Vouchers && profile->Vouchers->AddVoucher(prize.VoucherPrize);
    default: return false;
    }
}
