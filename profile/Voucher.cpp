/*
 * Works out how long a shop discount still runs and keeps the list of those held. Expiry is
 * derived on demand from the creation stamp plus the lifetime, read against the trusted clock, so
 * nothing counts down. An expired entry stays in the list until a lookup for its shop removes it.
 * WorkItem::StartWork looks a voucher up, prices the work with it and then consumes that same
 * object.
 */
#include "profile/Voucher.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "profile/ProfileServices.h"
#include "profile/RecordEquality.h"

using Platform::Log;

TimeSpan Voucher::TimeRemaining() const {
    auto expiry = TimeCreated.AddSeconds(Duration);
    // A lifetime that cannot be represented counts as spent.
    if (!expiry) return TimeSpan::Zero();
    // Goes negative after expiry: a 60 s voucher read 90 s after its stamp gives -30 s.
    return *expiry - ProfileServices::TrustedNow();
}

bool Voucher::IsExpired() const { return TimeRemaining().TotalSeconds() <= 0.0; }

float Voucher::TimeRemainingPercentage() const {
    // The negated test also catches a NaN lifetime, and it keeps zero out of the division. The
    // result is a fraction: 15 s left of 60 gives 0.25.
    if (!(Duration > 0.0f)) return 0.0f;
    return static_cast<float>(TimeRemaining().TotalSeconds()) / Duration;
}

std::shared_ptr<Voucher> Voucher::CreateNew() const {
    auto copy = std::make_shared<Voucher>(*this);
    copy->TimeCreated = ProfileServices::TrustedNow();
    return copy;
}

std::shared_ptr<Voucher> VoucherManager::GetVoucherForShop(GarageShop shop) {
    auto it = std::find_if(Vouchers.begin(), Vouchers.end(), [shop](const auto& v) { return v && v->Shop == shop; });
    if (it == Vouchers.end()) return nullptr;
    if ((*it)->IsExpired()) {
        Log::Info("[VoucherManager] Expired voucher..");
        Vouchers.erase(it);
        return nullptr;
    }
    return *it;
}

bool VoucherManager::AddVoucher(const Voucher& templateVoucher) {
    auto copy = templateVoucher.CreateNew();
    const bool duplicate = std::any_of(Vouchers.begin(), Vouchers.end(),
                                       [&](const auto& v) { return v && v->Shop == copy->Shop; });
    if (duplicate) {
        Log::Error(std::string("[VoucherManager] DUPLICATE VOUCHERS FOR ") + GarageShopName(copy->Shop) +
                   " SHOP - DISCARDING. TODO: Handle this.");
        return false;
    }
    Vouchers.push_back(std::move(copy));
    return true;
}

bool VoucherManager::ConsumeVoucher(const std::shared_ptr<Voucher>& voucher) {
    if (!voucher) {
        Log::Error("[VoucherManager] Attempted to consume a voucher that was not managed by the voucher manager.");
        return false;
    }
    if (voucher->IsExpired()) {
        Log::Error("[VoucherManager] Attempted to consume an expired voucher.");
        return false;
    }
    // Compares pointers, not contents, so an equal copy is refused; pass the object
    // GetVoucherForShop returned.
    auto it = std::find(Vouchers.begin(), Vouchers.end(), voucher);
    if (it == Vouchers.end()) {
        Log::Error("[VoucherManager] Attempted to consume a voucher that was not managed by the voucher manager.");
        return false;
    }
    Vouchers.erase(it);
    return true;
}

bool operator==(const VoucherManager& a, const VoucherManager& b) { return SameRecords(a.Vouchers, b.Vouchers); }
