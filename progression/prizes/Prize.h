#pragma once

#include <optional>
#include <string>
#include <vector>

#include "nlohmann/json_fwd.hpp"
#include "profile/Voucher.h"

class MoneyPack {
public:
    float Weight = 0;
    int BaseAmount = 0;
    double RouletteWeight() const { return Weight; }
    int AdjustedAmount() const { return BaseAmount; }
};

// "Prizes/MoneyPackDatabase" and "Prizes/VoucherDatabase" as data; bad entries are logged and
// left out.
struct MoneyPackDatabase {
    std::vector<MoneyPack> MoneyPacks;
    static float GetCurrentMultiplier() { return 1.0f; }
    static MoneyPackDatabase FromJson(const nlohmann::json& data);
};
struct VoucherDatabase {
    std::vector<Voucher> Vouchers;
    static VoucherDatabase FromJson(const nlohmann::json& data);
};

class Prize {
public:
    enum class PrizeType { None = 0, Money = 1, Voucher = 2 };
    PrizeType Type = PrizeType::None;
    MoneyPack Money;
    ::Voucher VoucherPrize;

    double RouletteWeight() const { return Type == PrizeType::Money ? Money.RouletteWeight() : VoucherPrize.RouletteWeight(); }
    // "Credit_Pack 500", "15 Percent_Off Shop_Alloys" in the current language; "" for None.
    std::string ToString() const;
    static std::string GetLocalizedShop(GarageShop shop);
};

// The prize draw behind the results screen's video and the tournament qualifier prizes.
class PrizeManager {
public:
    // The engine's databases, loaded on first use.
    static const MoneyPackDatabase& MoneyPacks();
    static const VoucherDatabase& Vouchers();
    // Tests and tools put their own in.
    static void SetDatabases(MoneyPackDatabase money, VoucherDatabase vouchers);

    // Vouchers of the allowed shops in database order, then every money pack. With
    // disallowSameShopVouchers false only shops without an active voucher are allowed. Tuning
    // vouchers are never offered (the shop has no name to show).
    static std::vector<Prize> GetAllPrizes(bool disallowSameShopVouchers);
    // One candidate of the shops without an active voucher, by weight; None when there is none.
    static Prize GenerateRandomPrize();
    // Money into the profile, or the voucher into its vouchers; false when nothing was granted.
    static bool ClaimPrize(const Prize& prize);
};
