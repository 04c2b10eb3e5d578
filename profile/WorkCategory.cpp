/*
 * Maps work categories to the shop whose voucher applies to them, and shops to names for messages.
 */
#include "profile/WorkCategory.h"

GarageShop ShopForCategory(WorkCategory category) {
    switch (category) {
    case WorkCategory::ENGINE: return GarageShop::Engines;
    case WorkCategory::SKIN: return GarageShop::Paint;
    case WorkCategory::ALLOY: return GarageShop::Alloys;
    case WorkCategory::TIRE: return GarageShop::Tires;
    default: return GarageShop::Cars;
    }
}

const char* GarageShopName(GarageShop shop) {
    switch (shop) {
    case GarageShop::Engines: return "Engines";
    case GarageShop::Tires: return "Tires";
    case GarageShop::Alloys: return "Alloys";
    case GarageShop::Paint: return "Paint";
    case GarageShop::Cars: return "Cars";
    case GarageShop::Tuning: return "Tuning";
    }
    // Reached when a cast has put a number outside 0..5 into the enumeration.
    return "Unknown";
}
