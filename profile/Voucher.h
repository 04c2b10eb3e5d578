#pragma once

#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "profile/WorkCategory.h"

// A time-limited discount for one garage shop; lifetimes in seconds on the trusted clock.
class Voucher {
public:
    float DiscountPercentage = 0.25f;
    float Weight = 0.0f;
    GarageShop Shop = GarageShop::Engines;
    float Duration = 0.0f;
    DateTime TimeCreated;

    TimeSpan TimeRemaining() const;
    bool IsExpired() const;
    float TimeRemainingPercentage() const;
    // A copy stamped now.
    std::shared_ptr<Voucher> CreateNew() const;
    float RouletteWeight() const { return Weight; }

    friend bool operator==(const Voucher&, const Voucher&) = default;
};

// The vouchers held, in order of arrival; at most one per shop.
class VoucherManager {
public:
    std::vector<std::shared_ptr<Voucher>> Vouchers;

    // The first voucher of the shop; an expired one is removed and none is given.
    std::shared_ptr<Voucher> GetVoucherForShop(GarageShop shop);
    // Stamps a copy of the template; refused when the shop already has a voucher.
    bool AddVoucher(const Voucher& templateVoucher);
    bool ConsumeVoucher(const std::shared_ptr<Voucher>& voucher);

    friend bool operator==(const VoucherManager& a, const VoucherManager& b);
};
