/*
 * Holds the settings of a test voucher and the call that grants it.
 */
#pragma once

#include "platform/engine/Component.h"
#include "profile/WorkCategory.h"

// Debug panel: gives the player a voucher for one shop.
class VoucherUnitTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(VoucherUnitTest)
    VoucherUnitTest() = default;
    VoucherUnitTest(const VoucherUnitTest& o)
        : Platform::Component(), _fDiscountPercent(o._fDiscountPercent), _fSeconds(o._fSeconds), _grsTargetStore(o._grsTargetStore) {}

    // A fraction: 0.25 takes 25 percent off.
    float _fDiscountPercent = 0.25f;
    // Passed on unchanged as the voucher's Duration.
    float _fSeconds = 600;
    GarageShop _grsTargetStore = GarageShop::Engines;

    bool CreateVoucher();
};
