/*
 * Builds a voucher from the panel's fields and adds it to the live profile, returning false when
 * there is no profile or voucher store.
 */
#include "progression/prizes/VoucherUnitTest.h"

#include "profile/ProfileSave.h"
#include "profile/Voucher.h"

bool VoucherUnitTest::CreateVoucher() {
    const auto& profile = ProfileSave::Live();
    if (!profile || !profile->Vouchers) return false;
    Voucher v;
    v.DiscountPercentage = _fDiscountPercent;
    v.Duration = _fSeconds;
    v.Shop = _grsTargetStore;
    return profile->Vouchers->AddVoucher(v);
}
