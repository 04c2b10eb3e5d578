#pragma once

#include <cstdint>
#include <string>

// What a finished-work alert shows of a work receipt. The garage fills it from the profile's
// receipt; action and category keep the profile's numbers.
struct AlertWorkReceipt {
    enum Action : int32_t { BUY = 0, EQUIP = 2, UPGRADE = 4, REPAIR = 6 };
    enum Category : int32_t { CAR = 1, ENGINE = 2, SKIN = 3, ALLOY = 4, CAR_STORE = 7 };

    int32_t action = BUY;
    int32_t category = 0;
    std::string carSprite;
    std::string itemSprite;
};

// The profile's name of a work category number ("ENGINE"), or the number as text.
std::string WorkCategoryName(int32_t category);
