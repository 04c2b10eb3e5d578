#pragma once

#include <cstdint>

enum class WorkCategory : int32_t {
    ALL = 0,
    CAR = 1,
    ENGINE = 2,
    SKIN = 3,
    ALLOY = 4,
    TIRE = 5,
    MISC = 6,
    CAR_STORE = 7,
    DRIVER_CAR_STORE = 8,
    SURVEY_CAR_STORE = 9,
    DEFAULT = 10,
    ALL_SCENES = 11,
    SHIPPING_YARD = 12,
    CONCRETE_RIVER = 13,
    STADIUM = 14,
};

enum class GarageShop : int32_t { Engines = 0, Tires = 1, Alloys = 2, Paint = 3, Cars = 4, Tuning = 5 };

// ENGINE, SKIN, ALLOY and TIRE work have their own shops; everything else counts as Cars.
GarageShop ShopForCategory(WorkCategory category);
const char* GarageShopName(GarageShop shop);
