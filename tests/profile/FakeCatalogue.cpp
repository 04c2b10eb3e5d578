/*
 * Answers catalogue lookups from in-memory maps that a test can edit, and builds the standard
 * garage that fixtures start from. An id resolves to a name through names, and that name is then
 * the key into the part maps, so both spellings must match exactly. A factory type listed as
 * missing gives no names even when rows for it exist. Unknown keys come back as nullopt or a null
 * pointer, and car setups leave as clones, so the stored car objects are not the ones handed out.
 */
#include "FakeCatalogue.h"

#include "profile/CarProfile.h"
#include "profile/ColorProfile.h"

std::optional<std::string> FakeCatalogue::IdToName(FactoryType type, int32_t id) const {
    if (!HasFactory(type)) return std::nullopt;
    auto t = names.find(type);
    if (t == names.end()) return std::nullopt;
    auto it = t->second.find(id);
    if (it == t->second.end()) return std::nullopt;
    return it->second;
}

// Walks the type's rows in ascending id order and stops at the first match, so if two ids carry
// one name the lowest id wins. For Standard, Tire with "02_Sport" gives 2.
std::optional<int32_t> FakeCatalogue::NameToId(FactoryType type, std::string_view name) const {
    if (!HasFactory(type)) return std::nullopt;
    auto t = names.find(type);
    if (t == names.end()) return std::nullopt;
    for (auto& [id, n] : t->second)
        if (n == name) return id;
    return std::nullopt;
}

std::optional<std::string> FakeCatalogue::CarNameForChassisId(int32_t id) const {
    auto it = carNames.find(id);
    if (it == carNames.end()) return std::nullopt;
    return it->second;
}

// The null test comes before Clone because a catalogue not built by Standard starts with no
// starter or taxi.
std::shared_ptr<CarProfile> FakeCatalogue::StarterCarSetup() const { return starter ? starter->Clone() : nullptr; }
std::shared_ptr<CarProfile> FakeCatalogue::TaxiCarSetup() const { return taxi ? taxi->Clone() : nullptr; }

std::shared_ptr<CarProfile> FakeCatalogue::CarSetupForItem(std::string_view name) const {
    auto it = carItems.find(name);
    // Only a missing key gives null here; an entry that is present must hold a car, since it is
    // cloned without a further check.
    return it == carItems.end() ? nullptr : it->second->Clone();
}

std::optional<ProfileCatalogue::UnlockInfo> FakeCatalogue::GetUnlock(std::string_view name) const {
    auto it = unlocks.find(name);
    if (it == unlocks.end()) return std::nullopt;
    return it->second;
}

std::unique_ptr<FakeCatalogue> FakeCatalogue::Standard() {
    auto c = std::make_unique<FakeCatalogue>();
    c->Name(FactoryType::Car, 15, "15_Taxi");
    c->Name(FactoryType::Car, 3, "03_Hatch");
    c->Name(FactoryType::Skin, 100, "15_Taxi_01_Stock");
    c->Name(FactoryType::Skin, 101, "03_Hatch_Red");
    c->Name(FactoryType::Skin, 102, "03_Hatch_Flame");
    c->Name(FactoryType::Tire, 1, "01_ReTread");
    c->Name(FactoryType::Tire, 2, "02_Sport");
    c->Name(FactoryType::Tire, 41, "Alloy_41");
    c->Name(FactoryType::Tire, 7, "Alloy_07");
    c->Name(FactoryType::Engine, 500, "15_Taxi_Engine_V8");
    c->Name(FactoryType::Engine, 501, "03_Hatch_I4");
    c->Name(FactoryType::Engine, 502, "03_Hatch_Turbo");
    c->Name(FactoryType::Level, 900, "ShippingYard_Freestyle_01");
    c->Name(FactoryType::Level, 901, "ConcreteRiver_Challenge_01");
    c->Name(FactoryType::Level, 902, "Arena_Duel");
    c->carNames[15] = "Yellow Cab";
    c->carNames[3] = "Hatchback";

    // Files each part profile under the same id that the car's Equipped field holds, so looking up
    // an equipped part by that id finds its profile. makeCar(3, 101, 7, 2, 501) equips engine 501
    // and stores EngineProfiles[501]. All five arguments are int32_t and alloy precedes tyre, so
    // swapping them still compiles.
    auto makeCar = [](int32_t chassis, int32_t skin, int32_t alloy, int32_t tyre, int32_t engine) {
        auto car = std::make_shared<CarProfile>();
        car->TargetCarFactoryID = chassis;
        car->EquippedSkinFactoryID = skin;
        car->EquippedAlloyFactoryID = alloy;
        car->EquippedTireFactoryID = tyre;
        car->EquippedEngineFactoryID = engine;
        auto e = std::make_shared<EngineProfile>();
        e->TargetEngineFactoryID = engine;
        car->EngineProfiles[engine] = e;
        auto t = std::make_shared<TireProfile>();
        t->TargetTireFactoryID = tyre;
        car->TireProfiles[tyre] = t;
        auto s = std::make_shared<SkinProfile>();
        s->TargetSkinFactoryID = skin;
        car->SkinProfiles[skin] = s;
        auto a = std::make_shared<AlloyProfile>();
        a->TargetAlloyFactoryID = alloy;
        car->AlloyProfiles[alloy] = a;
        return car;
    };
    c->taxi = makeCar(15, 100, 41, 1, 500);
    c->taxi->_strGivenCarName = "Yellow Cab";
    c->starter = makeCar(3, 101, 7, 2, 501);
    c->starter->_strGivenCarName = "Hatchback";
    // The item entries share the starter and taxi objects instead of copying them. A test that
    // edits c->starter therefore also changes what CarSetupForItem clones for this item.
    c->carItems["03_Hatch_Car_Unlock"] = c->starter;
    c->carItems["15_Taxi_Car_Unlock"] = c->taxi;

    c->chassis["15_Taxi"] = {1200, 1100, 300, 0.9f, 50, 1};
    c->chassis["03_Hatch"] = {900, 850, 260, 0.8f, 80, 3};
    ProfileCatalogue::EngineData v8;
    v8._fRep = 2;
    v8._fLowPerfMaxRev = 5000;
    v8._fHighPerfMaxRev = 7000;
    v8._fLowPerfMaxTorque = 200;
    v8._fHighPerfMaxTorque = 300;
    // Weight rises linearly from 150 at t = 0 to 200 at t = 1, so EngineWeightMin has to equal the
    // value at 0. Heat loss likewise runs from 0.2 to 0.8.
    v8.EngineWeightAt = [](float t) { return 150.0f + 50.0f * t; };
    v8.EngineWeightMin = 150;
    v8.EngineHeatLossAt = [](float t) { return 0.2f + 0.6f * t; };
    c->engines["15_Taxi_Engine_V8"] = v8;
    // The three engines get equal data and differ only by name and id; a test that has to tell
    // their figures apart must edit one entry.
    c->engines["03_Hatch_I4"] = v8;
    c->engines["03_Hatch_Turbo"] = v8;

    auto colour = [](float h) { return std::make_shared<ColorProfile>(FinishType::Matte, HSBColor{h, 0.5f, 0.5f, 1}); };
    ProfileCatalogue::AlloyData rim;
    rim._fAlloyWeight = 20;
    rim.RepBonus = 4;
    rim.UserDefinableColor = true;
    rim.DefaultColorProfile = colour(0.1f);
    c->alloys["Alloy_41"] = rim;
    // Storing rim copied it, so Alloy_41 keeps a bonus of 4 while Alloy_07 gets 6. The colour is a
    // shared pointer, so both entries still refer to one ColorProfile.
    rim.RepBonus = 6;
    c->alloys["Alloy_07"] = rim;
    ProfileCatalogue::RubberData rubber;
    rubber._fTireFrictionStatistic = 0.7f;
    rubber._fTireSmokeRate = 0.3f;
    rubber._fTireWearRate = 0.05f;
    rubber._fRep = 1;
    rubber.UserDefinableColor = false;
    rubber.DefaultColorProfile = colour(0.2f);
    c->rubbers["01_ReTread"] = rubber;
    // Only the second tyre is paintable. The colour tests rely on this contrast between the two
    // entries.
    rubber.UserDefinableColor = true;
    rubber._fRep = 2;
    c->rubbers["02_Sport"] = rubber;
    ProfileCatalogue::SkinData skin;
    skin.SkinWeight = 5;
    skin._fRep = 0.5f;
    skin.UserDefinableColor = true;
    skin.DefaultColorProfile = colour(0.3f);
    c->skins["15_Taxi_01_Stock"] = skin;
    c->skins["03_Hatch_Red"] = skin;
    c->skins["03_Hatch_Flame"] = skin;

    ProfileCatalogue::UnlockInfo item;
    item.UnlockSpriteName = "Hatch_Icon";
    c->unlocks["03_Hatch_Car_Unlock"] = item;
    // item is reused, so whatever is set from here on must stay below the first store; moved above
    // it, the car unlock would become an engine item too.
    item.UnlockSpriteName = "Turbo_Icon";
    item.TargetCar = "03_Hatch";
    item.IsEngineItem = true;
    item.UpgradeStepSize = 0.25f;
    c->unlocks["03_Hatch_Turbo"] = item;
    // unlockIds, alloyUnlocks and skinUnlocks stay empty, so UnlockNameToId gives nullopt for
    // every name until a test adds ids.
    c->tyreUnlocks = {{7001, "01_ReTread"}, {7002, "02_Sport"}};
    return c;
}
