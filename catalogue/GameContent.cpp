/*
 * Reads the JSON catalogue into the factories, the level list and the unlock catalogue, then makes
 * that content current in the game. Load walks the index and lets ContentLoader check and enter
 * cars, tyres, rims and arenas, counting what it refuses instead of stopping. Entered resources
 * leave a note, and FillManagers turns the notes into resource nodes that refer to the stored
 * parts. Install then registers the factories and subscribes to engine events, and Uninstall
 * undoes it. Order matters throughout: rims refer to cars, car profiles need all parts, and nodes
 * need parts at their final addresses.
 */
#include "catalogue/GameContent.h"

#include <set>

#include "catalogue/ProfileCatalogueBridge.h"
#include "catalogue/content/ContentReader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "platform/render/Material.h"
#include "profile/CarProfile.h"
#include "profile/save/VelkorSaveSystem.h"
#include "vehicle/CarDescJson.h"

using Platform::Log;
using Unlock = UnlockableItemBase::UnlockType;

// The parsing of one content set; entries are refused one by one.
class ContentLoader {
public:
    // The loader keeps a reference to the content and its notes keep pointers to the content's
    // factories, so the content must stay where it is until FillManagers has run.
    explicit ContentLoader(GameContent& content) : c(content) {}

    GameContent& c;
    // Ids and names of the items already kept. Cars, engines, skins, tyres, rims and levels share
    // these two sets, so a skin's item cannot take the name of an engine's item.
    std::set<int32_t> itemIds;
    std::set<std::string> itemNames;

    // Every refusal made by the loader passes through here, so m_refused matches the number
    // reported at the end of Load. The result is what the Load functions return for a refused
    // entry.
    bool Refuse(const ContentReader& r) {
        ++c.m_refused;
        return r.Refuse();
    }

    // A whole file, or none with the file refused.
    std::optional<nlohmann::json> Open(const std::string& file, std::string_view name) {
        auto json = Platform::Resources::LoadJson(file);
        if (!json) {
            // There is no JSON to read from, so an empty object stands in; this reader only
            // carries the file and entry name into the refusal.
            ContentReader unreadable(nlohmann::json::object(), file, std::string(name));
            unreadable.Fail("the file could not be read");
            Refuse(unreadable);
        }
        return json;
    }

    // An entry's reader, named by its "name" field.
    static ContentReader Entry(const nlohmann::json& json, const std::string& file) {
        // The name here serves the messages only, so a missing or mistyped one gives an empty
        // string and is left for RequiredName to judge. The contains test must come before the
        // index, because indexing a const object with an absent key is undefined.
        const bool named = json.is_object() && json.contains("name") && json["name"].is_string();
        return ContentReader(json, file, named ? json["name"].get<std::string>() : std::string());
    }

    static std::optional<Unlock> ParseUnlock(const std::string& text) {
        if (text == "CAR_LEVEL") return Unlock::CAR_LEVEL;
        if (text == "PLAYER_LEVEL") return Unlock::PLAYER_LEVEL;
        if (text == "ACHIEVEMENT") return Unlock::ACHIEVEMENT;
        if (text == "STAR_COUNT") return Unlock::STAR_COUNT;
        return std::nullopt;
    }

    static std::optional<GameMode> ParseMode(const std::string& text) {
        // Walks the modes from 0 up to MULTIPLAYER and compares their printed names exactly. This
        // relies on the values being contiguous with MULTIPLAYER as the last; a mode added after
        // it would not be recognised.
        for (int i = 0; i <= static_cast<int>(GameMode::MULTIPLAYER); ++i)
            if (ToString(static_cast<GameMode>(i)) == text) return static_cast<GameMode>(i);
        return std::nullopt;
    }

    static std::optional<Ruvex::TyreType> ParseCompound(const std::string& text) {
        static const std::pair<const char*, Ruvex::TyreType> kNames[] = {
            {"Sport", Ruvex::TyreType::Sport},   {"Racing", Ruvex::TyreType::Racing},
            {"Drag", Ruvex::TyreType::Drag},     {"Snow", Ruvex::TyreType::Snow},
            {"AllSeason", Ruvex::TyreType::AllSeason}};
        for (const auto& [name, type] : kNames)
            if (text == name) return type;
        return std::nullopt;
    }

    // Identity, rule and icon of an entry.
    void ReadBase(ContentReader& r, UnlockableItemBase& item, const std::string& name) {
        item.UnlockName = name;
        item.PersistantID = r.RequiredInt("id");
        // A missing unlock field means PLAYER_LEVEL, and with level defaulting to 0 an entry may
        // leave out its whole rule. A misspelt type is an error and does not fall back to the
        // default.
        auto type = ParseUnlock(r.String("unlock", "PLAYER_LEVEL"));
        if (!type) r.Fail("unlock is not CAR_LEVEL, PLAYER_LEVEL, ACHIEVEMENT or STAR_COUNT");
        else item._ultUnlockType = *type;
        item._iUnlockRepLevel = r.Int("level", 0);
        item._strUnlockSpriteName = r.String("sprite");
        item._strLockIcon = r.String("lockIcon");
        item._sacUpdateRate = r.Scaled("updateRate", ScaledAnimationCurve(1.0f, 1.0f));
        // Compares only with items that Keep has already recorded. The tests run only while the
        // reader has no problem, so an unreadable id is not also reported as taken, and a clash of
        // both id and name is reported as the id.
        if (r.Ok() && itemIds.count(item.PersistantID)) r.Fail("item id " + std::to_string(item.PersistantID) + " is taken");
        if (r.Ok() && itemNames.count(name)) r.Fail("item name " + name + " is taken");
    }

    void ReadPriced(ContentReader& r, UnlockablePurchaseableItem& item, const std::string& name, WorkCategory category) {
        // Prices and times default to 0, so an entry states only what differs from free and
        // immediate. The keys are relative to the reader passed in, which for most callers is the
        // "item" object and for rims an element of "items".
        ReadBase(r, item, name);
        item._fItemPurchaseCost = r.Float("buy", 0.0f, 0.0f, 1e9f);
        item._fItemPurchaseImmediatelyCost = r.Float("buyNow", 0.0f, 0.0f, 1e9f);
        item._fItemRewardPointsCost = r.Float("points", 0.0f, 0.0f, 1e9f);
        item._fItemEquipCost = r.Float("equip", 0.0f, 0.0f, 1e9f);
        item._fItemEquipImmediatelyCost = r.Float("equipNow", 0.0f, 0.0f, 1e9f);
        item._fItemPurchaseTime = r.Float("minutes", 0.0f, 0.0f, 1e6f);
        item._fItemEquipTime = r.Float("equipMinutes", 0.0f, 0.0f, 1e6f);
        item._bIsVisibleInAStore = r.Bool("visible", true);
        item._wkcWorkCatagory = category;
    }

    void Keep(std::shared_ptr<UnlockableItemBase> item) {
        // This is the only place where an item's id and name become taken, so an entry refused
        // before this point leaves both free for a later one. Both are copied out first, since the
        // pointer is moved into the catalogue on the last line.
        itemIds.insert(item->PersistantID);
        itemNames.insert(item->UnlockName);
        c.Catalogue.AddItem(std::move(item));
    }

    template <class Factory, class Asset>
    bool Unique(ContentReader& r, const Factory& factory, const Asset& asset) {
        // Tests the factory's own id and name maps, which are separate from the item sets in
        // ReadBase: a part and its catalogue item each have an id. A clash fails the reader, so a
        // caller may ignore the result and test the reader instead.
        if (factory.IDToNames.count(asset.ID)) r.Fail("id " + std::to_string(asset.ID) + " is taken");
        else if (factory.NameToID.count(asset.Name)) r.Fail("name " + asset.Name + " is taken");
        return r.Ok();
    }

    template <class Factory>
    void Enter(Factory& factory, int32_t id, const std::string& name, const ContentReader& r, std::string group = {}) {
        // Call this only when nothing can refuse the entry any more, because the maps are changed
        // at once and there is no way back. Later entries are checked for clashes against these
        // maps.
        factory.IDToNames[id] = name;
        factory.NameToID[name] = id;
        GameContent::ResourceNote note;
        note.manager = &factory;
        note.name = name;
        note.id = id;
        note.group = std::move(group);
        const nlohmann::json& json = r.Json();
        if (const auto it = json.find("prefetch"); json.is_object() && it != json.end()) {
            const bool object = it->is_object();
            const auto priority = object ? Platform::JsonText::Int(*it, "priority") : std::nullopt;
            const auto cost = object ? Platform::JsonText::Number(*it, "cost") : std::nullopt;
            // Bad prefetch data costs a warning, not the entry, and one bad field drops both.
            // {"cost": 5} gives priority 0 and cost 5, while {"priority": 2, "cost": -1} leaves
            // both at 0.
            if (!object || (it->contains("priority") && !priority) || (it->contains("cost") && (!cost || *cost < 0 || *cost > 1e9)))
                Log::Warning("[Content] " + r.File() + ": " + name + ": prefetch wants a whole priority and a cost of at least 0; left at 0");
            else {
                note.priority = priority.value_or(0);
                note.cost = static_cast<float>(cost.value_or(0.0));
            }
        }
        // Metadata is copied as raw JSON and converted only when the node is built in
        // FillManagers; a value that is not an object is dropped with a warning and the entry
        // stays.
        if (const auto it = json.find("metadata"); json.is_object() && it != json.end()) {
            if (it->is_object()) note.metadata = *it;
            else Log::Warning("[Content] " + r.File() + ": " + name + ": metadata is not an object; left out");
        }
        notes.push_back(std::move(note));
    }
    // In order of entry, which is also the order in which FillManagers adds the nodes under their
    // parent.
    std::vector<GameContent::ResourceNote> notes;

    void ReadPaint(ContentReader& r, ProfileCatalogue::PaintData& paint) {
        paint.UserDefinableColor = r.Bool("paintable", false);
        paint.DefaultColorProfile = std::make_shared<ColorProfile>(r.Colour("colour"));
    }

    static WheelConstraints ReadConstraints(ContentReader r) {
        WheelConstraints w;
        // The defaults are the struct's own values, so a car file needs to name only the limits it
        // changes.
        w._fWheelMinSize = r.Float("minSize", w._fWheelMinSize, 0.2f, 2.0f);
        w._fWheelMaxSize = r.Float("maxSize", w._fWheelMaxSize, 0.2f, 2.0f);
        w._fWheelMinThickness = r.Float("minThickness", w._fWheelMinThickness, 50.0f, 600.0f);
        w._fWheelMaxThickness = r.Float("maxThickness", w._fWheelMaxThickness, 50.0f, 600.0f);
        w._amcMaxRearWheelThicknessAtSizePercent = r.CurveAt("thicknessAtSize");
        // Both ends can be within range and still be refused: minSize 0.6 with maxSize 0.5 runs
        // backwards. Equal ends are accepted and fix the size to one value.
        if (w._fWheelMaxSize < w._fWheelMinSize || w._fWheelMaxThickness < w._fWheelMinThickness)
            r.Fail("wheel constraints run backwards");
        // The reader is a copy, so its problem would be lost on return; throwing carries it to
        // LoadCar, which turns it into a failure of the whole car.
        if (!r.Ok()) throw std::runtime_error(r.Problem());
        return w;
    }

    // Loads one engine of a car together with the catalogue item that sells it. Both are checked
    // completely before either is entered, so a fault in the item also keeps the engine out. The
    // car itself goes on loading, and FinishCars refuses it later if this was its fitted engine.
    bool LoadEngine(const nlohmann::json& json, const std::string& file, const ChassisAsset& chassis) {
        ContentReader r = Entry(json, file);
        EngineAsset e;
        e.Name = r.RequiredName("name");
        e.ID = r.RequiredInt("id");
        e._fRep = r.Float("rep", 0.0f);
        ContentReader p = r.Sub("performance");
        e._fLowPerfMaxRev = p.Float("lowRev", 6000.0f, 500.0f, 20000.0f);
        // High figures default to the low figure just read, so an engine that upgrades do not
        // change is described once: lowRev 6500 without highRev gives 6500 at both ends. Torque,
        // turbo pressure and inertia work the same way, which is why the low value must be read
        // first.
        e._fHighPerfMaxRev = p.Float("highRev", e._fLowPerfMaxRev, 500.0f, 20000.0f);
        e._fLowPerfMaxTorque = p.Float("lowTorque", 150.0f, 1.0f, 5000.0f);
        e._fHighPerfMaxTorque = p.Float("highTorque", e._fLowPerfMaxTorque, 1.0f, 5000.0f);
        e._fIdleRev = p.Float("idle", 800.0f, 100.0f, 5000.0f);
        e._fCutoffRev = p.Float("cutoff", 300.0f, 0.0f, 5000.0f);
        e._bHasTurbo = p.Bool("turbo", false);
        e._fLowPerfTurboPressure = p.Float("lowTurbo", 0.0f, 0.0f, 10.0f);
        e._fHighPerfTurboPressure = p.Float("highTurbo", e._fLowPerfTurboPressure, 0.0f, 10.0f);
        e._fLowPerfEngineInertia = p.Float("lowInertia", 1.0f, 0.05f, 10.0f);
        e._fHighPerfEngineInertia = p.Float("highInertia", e._fLowPerfEngineInertia, 0.05f, 10.0f);
        e._fClutchTorque = p.Float("clutch", 500.0f, 1.0f, 20000.0f);
        e._bRevLimiter = p.Bool("revLimiter", false);
        e._iBonnetIndex = p.Int("bonnet", 0);
        e._strRevSoundName = p.String("sound");
        // The low torque curve is the only figure in this block without a default. A missing high
        // curve takes the low one, so this must be settled first.
        if (auto curve = p.CurveAt("lowCurve")) e._amcLowPerfEngineTorqueCurve = *curve;
        else p.Fail("lowCurve is missing");
        if (auto curve = p.CurveAt("highCurve")) e._amcHighPerfEngineTorqueCurve = *curve;
        else e._amcHighPerfEngineTorqueCurve = e._amcLowPerfEngineTorqueCurve;
        e._sacEngineWeight = p.Scaled("weight", ScaledAnimationCurve(0.0f, 0.0f));
        e._sacEngineHeatLoss = p.Scaled("heatLoss", e._sacEngineHeatLoss);
        e._sacEngienHeatGain = p.Scaled("heatGain", e._sacEngienHeatGain);
        e._sacSmokeDensityMultiplyer = p.Scaled("smoke", e._sacSmokeDensityMultiplyer);
        e._sacEngineVolume = p.Scaled("volume", e._sacEngineVolume);
        e._sacPitch = p.Scaled("pitch", e._sacPitch);
        // A sub-reader keeps its own problems and the parent does not see them, so each one has to
        // be passed up by hand. Without this line a bad performance block would be entered as if
        // it were complete.
        if (!p.Ok()) r.Fail("performance: " + p.Problem());
        auto item = std::make_shared<EngineGamePlayItem>();
        ContentReader ir = r.Sub("item");
        // The item takes the engine's name, so that name must be free among all catalogue items as
        // well as among the engines.
        ReadPriced(ir, *item, e.Name, WorkCategory::ENGINE);
        item->_strEngineName = e.Name;
        item->_iUpgradeLevels = ir.Int("upgradeLevels", 4);
        item->_fRepairCost = ir.Float("repair", 0.0f, 0.0f, 1e9f);
        item->_fRepairImmediatelyCost = ir.Float("repairNow", 0.0f, 0.0f, 1e9f);
        item->_fRepairTime = ir.Float("repairMinutes", 0.0f, 0.0f, 1e6f);
        item->_sacUpgradeCost = ir.Scaled("upgradeCost", ScaledAnimationCurve(0.0f, 0.0f));
        item->_sacUpgradeImmediatelyCost = ir.Scaled("upgradeCostNow", ScaledAnimationCurve(0.0f, 0.0f));
        item->_sacUpgradeTime = ir.Scaled("upgradeMinutes", ScaledAnimationCurve(0.0f, 0.0f));
        item->_fCostRoundingValue = ir.Float("costRounding", 100.0f, 1.0f, 1e6f);
        // Steps that are not strings are skipped without a message, so the list of descriptions
        // can be shorter than the list in the file.
        if (const auto* steps = ir.Child("upgradeSteps"); steps && steps->is_array())
            for (const auto& step : *steps)
                if (step.is_string()) item->_strUpgradeLevelDescription.push_back(step.get<std::string>());
        // The engine is sold only for the car in whose file it stands.
        item->_bIsCarSpecific = true;
        item->_crlTargetCar._strSelectedCar = chassis.Name;
        if (!ir.Ok()) r.Fail("item: " + ir.Problem());
        // Unique runs only when the reader is still in order, so a clash is not reported for an
        // entry that already failed.
        if (!r.Ok() || !Unique(r, c.Engines, e)) return Refuse(r);
        e.BindProfileView();
        // Uses the name and id before the next line moves the engine into the map. In that line
        // the key is still copied intact, because a pair builds its first member before its
        // second.
        Enter(c.Engines, e.ID, e.Name, r);
        c.Engines.Parts.emplace(e.Name, std::move(e));
        Keep(item);
        return true;
    }

    // Follows the same pattern as LoadEngine: read the part, read its item, pass the item's
    // problems up, and enter both or neither. FinishCars needs the car's fitted skin to have come
    // through here.
    bool LoadSkin(const nlohmann::json& json, const std::string& file, const ChassisAsset& chassis) {
        ContentReader r = Entry(json, file);
        SkinAsset s;
        s.Name = r.RequiredName("name");
        s.ID = r.RequiredInt("id");
        s.SkinWeight = r.Float("weight", 0.0f, 0.0f, 500.0f);
        s._fRep = r.Float("rep", 0.0f);
        ReadPaint(r, s);
        auto item = std::make_shared<SkinGamePlayItem>();
        ContentReader ir = r.Sub("item");
        ReadPriced(ir, *item, s.Name, WorkCategory::SKIN);
        item->_bIsCarSpecific = true;
        item->_crlTargetCar._strSelectedCar = chassis.Name;
        // The car is named twice, once as the item's own target and once inside the skin target;
        // the two must agree.
        item->_cslTargetCarSkin.crlTargetCar._strSelectedCar = chassis.Name;
        item->_cslTargetCarSkin.strCarSkin = s.Name;
        if (!ir.Ok()) r.Fail("item: " + ir.Problem());
        if (!r.Ok() || !Unique(r, c.Skins, s)) return Refuse(r);
        Enter(c.Skins, s.ID, s.Name, r);
        c.Skins.Parts.emplace(s.Name, std::move(s));
        Keep(item);
        return true;
    }

    // Loads one car file: the chassis, its catalogue item, then the engines and skins listed with
    // it. A fault in the chassis or its item refuses the file before any part is read, while a
    // faulty engine or skin is refused alone. The item has no profile yet; FinishCars adds it once
    // tyres and rims are known.
    void LoadCar(std::string_view name) {
        const std::string file = "Content/Cars/" + std::string(name);
        auto json = Open(file, name);
        if (!json) return;
        ContentReader r(*json, file, std::string(name));
        ChassisAsset chassis;
        chassis.Name = r.RequiredName("chassis");
        chassis.ID = r.RequiredInt("id");
        chassis.GivenName = r.String("givenName", chassis.Name);
        ContentReader stats = r.Sub("stats");
        chassis._fChassisWeight = stats.Float("weight", 0.0f, 0.0f, 20000.0f);
        // Without a minimum weight of its own the car's lower limit is its chassis weight, so
        // weight has to be read first.
        chassis._fCarMinWeight = stats.Float("minWeight", chassis._fChassisWeight, 0.0f, 20000.0f);
        chassis._fCarMaxTorque = stats.Float("maxTorque", 0.0f, 0.0f, 10000.0f);
        chassis._fCarMaxCooling = stats.Float("maxCooling", 0.0f);
        chassis._fCarMaxRep = stats.Float("maxRep", 0.0f);
        chassis._fRep = stats.Float("rep", 0.0f);
        if (!stats.Ok()) r.Fail("stats: " + stats.Problem());
        // ReadConstraints throws on a bad axle. Catching it here keeps one bad car from ending the
        // whole load; after a fault at the front the rear is not read.
        try {
            ContentReader w = r.Sub("wheelConstraints");
            chassis._whcFrontWheelConstraints = ReadConstraints(w.Sub("front"));
            chassis._whcRearWheelConstraints = ReadConstraints(w.Sub("rear"));
        } catch (const std::exception& e) {
            r.Fail(std::string("wheelConstraints: ") + e.what());
        }
        ContentReader fitted = r.Sub("fitted");
        // Only the presence and form of these names can be checked now, since the parts they name
        // are not loaded yet. Whether they exist is tested in FinishCars.
        chassis.DefaultSkin = fitted.RequiredName("skin");
        chassis.DefaultAlloy = fitted.RequiredName("rim");
        chassis.DefaultTire = fitted.RequiredName("tyre");
        chassis.DefaultEngine = fitted.RequiredName("engine");
        chassis.DefaultEngineLevel = fitted.Float("engineLevel", 0.0f, 0.0f, 1.0f);
        if (!fitted.Ok()) r.Fail("fitted: " + fitted.Problem());
        const auto* body = r.Child("body");
        if (!body || !body->is_object()) r.Fail("body is missing");
        else {
            chassis.Layout.name = chassis.Name;
            // Works on a copy so that "desc" can be taken out of the layout and read on its own
            // below, where an unreadable field gets its own message.
            nlohmann::json layout = *body;
            layout.erase("desc");
            if (!Ruvex::ReadCarLayout(layout, chassis.Layout)) r.Fail("body has no wheels");
            if (body->contains("desc") && !Ruvex::ReadCarDesc((*body)["desc"], chassis.Layout.desc))
                r.Fail("body desc has a field it cannot read");
        }
        auto carItem = std::make_shared<CarGamePlayItem>();
        ContentReader ir = r.Sub("item");
        ReadPriced(ir, *carItem, ir.RequiredName("name"), WorkCategory::CAR);
        carItem->IsStarterCar = ir.Bool("starter", false);
        carItem->_crlTargetCar._strSelectedCar = chassis.Name;
        if (!ir.Ok()) r.Fail("item: " + ir.Problem());
        // The result is not needed: a clash fails the reader, which the next line tests.
        if (r.Ok()) Unique(r, c.Cars, chassis);
        if (!r.Ok()) {
            Refuse(r);
            return;
        }
        // The car's ids and names are taken before its parts load, so an engine or skin item that
        // repeats the car item's id or name is refused.
        Enter(c.Cars, chassis.ID, chassis.Name, r);
        Keep(carItem);
        const auto* engines = r.Child("engines");
        const auto* skins = r.Child("skins");
        if (engines && engines->is_array())
            for (const auto& e : *engines) LoadEngine(e, file, chassis);
        if (skins && skins->is_array())
            for (const auto& s : *skins) LoadSkin(s, file, chassis);
        // The chassis is moved into the map last, because the part loaders above and this entry
        // still read it. FinishCars finds it again by name.
        pendingCars.push_back({carItem, chassis.Name});
        c.Cars.Parts.emplace(chassis.Name, std::move(chassis));
    }

    bool LoadTyre(const nlohmann::json& json, const std::string& file) {
        ContentReader r = Entry(json, file);
        RubberAsset t;
        t.Name = r.RequiredName("name");
        t.ID = r.RequiredInt("id");
        // Stays in force for an axle that names no compound of its own: "Racing" here with "Drag"
        // under rear gives Racing in front and Drag at the back.
        auto compound = ParseCompound(r.String("compound", "Sport"));
        if (!compound) r.Fail("compound is not Sport, Racing, Drag, Snow or AllSeason");
        // One loop reads both axles through pointers into the tyre, so front and rear keep the
        // same keys, ranges and defaults.
        for (auto [key, axle] : {std::pair{"front", &t.Front}, std::pair{"rear", &t.Rear}}) {
            ContentReader a = r.Sub(key);
            // Despite the key's name this is a fraction from 0 to 1: half is written 0.5, not 50.
            axle->WidthPercent = a.Float("widthPercent", 0.5f, 0.0f, 1.0f);
            axle->DiameterPercent = a.Float("diameterPercent", 0.5f, 0.0f, 1.0f);
            axle->AlloyRubberRatio = a.Float("rimRatio", 0.4f, 0.05f, 0.95f);
            axle->Pressure = a.Float("pressure", 50000.0f, 1000.0f, 1000000.0f);
            axle->Weight = a.Float("weight", 0.0f, 0.0f, 200.0f);
            auto type = ParseCompound(a.String("compound", r.String("compound", "Sport")));
            if (type) axle->Type = *type;
            else a.Fail("compound is not a tyre compound");
            if (!a.Ok()) r.Fail(std::string(key) + ": " + a.Problem());
        }
        t._fTireFriction = r.Float("friction", 1.0f, 0.0f, 5.0f);
        t._fStaticFriction = r.Float("staticFriction", 1.0f, 0.0f, 5.0f);
        t._fTireFrictionStatistic = r.Float("grip", 0.0f);
        t._fTireSmokeRate = r.Float("smokeRate", 0.0f, 0.0f, 100.0f);
        t._fTireWearRate = r.Float("wearRate", 0.0f, 0.0f, 100.0f);
        t._fRep = r.Float("rep", 0.0f);
        t._sacScoreMultiplyerAtTireSlip = r.Scaled("slipScore", t._sacScoreMultiplyerAtTireSlip);
        // Each rubber gets a dark grey material of its own on the Standard shader, so changing one
        // does not recolour the others.
        t._matTireRubber = std::make_shared<Platform::Material>(Platform::Shader::Find("Standard"), t.Name);
        t._matTireRubber->SetMainColor(Platform::Color(0.08f, 0.08f, 0.08f, 1.0f));
        ReadPaint(r, t);
        auto item = std::make_shared<CarTyreUnlock>();
        ContentReader ir = r.Sub("item");
        // The item may have a different name from the rubber, so the link between them is the
        // rubber's name stored below, not the item's.
        ReadPriced(ir, *item, ir.String("name", t.Name), WorkCategory::TIRE);
        item->_trlTargetTire._strTireName = t.Name;
        item->_bTaxiTire = ir.Bool("taxi", false);
        item->StoreLocalizedDescription = ir.String("description");
        if (!ir.Ok()) r.Fail("item: " + ir.Problem());
        // The maps hold rims as well as rubbers, so a tyre may not reuse the id or name of a rim
        // either. LoadRim makes the same test from its side.
        if (r.Ok() && (c.Tires.IDToNames.count(t.ID) || c.Tires.NameToID.count(t.Name))) r.Fail("id or name is taken");
        if (!r.Ok()) return Refuse(r);
        // The group separates the two kinds again: FillManagers puts the node under "Rubbers" and
        // uses the group to choose the map to look in.
        Enter(c.Tires, t.ID, t.Name, r, "Rubbers");
        c.Tires.Rubbers.emplace(t.Name, std::move(t));
        Keep(item);
        return true;
    }

    // Enters the rim first and then one catalogue item for each car it is sold for. Unlike engines
    // and skins, the rim does not depend on its items: a refused item leaves the rim and its other
    // items in place, and the result is still true.
    bool LoadRim(const nlohmann::json& json, const std::string& file) {
        ContentReader r = Entry(json, file);
        AlloyAsset a;
        a.Name = r.RequiredName("name");
        a.ID = r.RequiredInt("id");
        a._fAlloyWeight = r.Float("weight", 0.0f, 0.0f, 200.0f);
        a.RepBonus = r.Float("rep", 0.0f);
        a._mshAlloyMesh = r.String("mesh");
        a._texAlloyBaseTexture = r.String("texture");
        ReadPaint(r, a);
        if (r.Ok() && (c.Tires.IDToNames.count(a.ID) || c.Tires.NameToID.count(a.Name))) r.Fail("id or name is taken");
        if (!r.Ok()) return Refuse(r);
        // Copied out because the rim is moved into the map before its items are read.
        const int32_t id = a.ID;
        const std::string name = a.Name;
        Enter(c.Tires, a.ID, a.Name, r, "Alloys");
        c.Tires.Alloys.emplace(a.Name, std::move(a));
        if (const auto* items = r.Child("items"); items && items->is_array())
            for (const auto& entry : *items) {
                const bool named = entry.is_object() && entry.contains("car") && entry["car"].is_string();
                // The label is for messages, so an entry without a car still gets one, ending in
                // "?".
                ContentReader ir(entry, file, name + "_" + (named ? entry["car"].get<std::string>() : std::string("?")));
                const std::string car = ir.RequiredName("car");
                auto item = std::make_shared<AlloyGamePlayItem>();
                // Item names join rim and car: rim "R1" for car "Coupe" becomes "R1_Coupe". One
                // rim can thus be sold for several cars, while listing the same car twice is
                // refused as a taken name.
                ReadPriced(ir, *item, name + "_" + car, WorkCategory::ALLOY);
                item->_bIsCarSpecific = true;
                item->_crlTargetCar._strSelectedCar = car;
                item->_alpAlloyProfile = std::make_shared<AlloyProfile>();
                item->_alpAlloyProfile->TargetAlloyFactoryID = id;
                item->RepaintCostOverride = ir.Float("repaint", 0.0f, 0.0f, 1e9f);
                item->RepaintCostImmediateOverride = ir.Float("repaintNow", 0.0f, 0.0f, 1e9f);
                // This is why cars must be loaded before rims: an item for a car that was refused
                // or not yet read fails here.
                if (ir.Ok() && !c.Cars.Get(car)) ir.Fail("car " + car + " is not in the catalogue");
                if (!ir.Ok()) Refuse(ir);
                else Keep(item);
            }
        return true;
    }

    // Reads one box for an arena or a level. A bad box is reported through the parent's reader, so
    // it refuses the whole arena or level and not just itself.
    static std::optional<ArenaBox> ReadBox(ContentReader& parent, const nlohmann::json& json) {
        ContentReader b(json, parent.File(), parent.Entry());
        ArenaBox box;
        box.Name = b.String("name", "Box");
        box.Center = b.Vec("center", {});
        box.Size = b.Vec("size", {1, 1, 1});
        box.Rotation = b.Vec("rotation", {});
        box.Ramp = b.Bool("ramp", false);
        // Left unset when the key is absent, so a box without level rules can be told from one
        // that has them.
        if (b.Has("duringLevel")) {
            ContentReader d = b.Sub("duringLevel");
            ArenaBox::LevelState state;
            state.Level = d.RequiredString("level");
            state.Enabled = d.Bool("enabled", true);
            state.InverseElsewhere = d.Bool("inverseElsewhere", false);
            if (!d.Ok()) b.Fail("duringLevel: " + d.Problem());
            box.DuringLevel = state;
        }
        // Each side must be greater than 0; a flat box with a height of 0 is refused.
        if (b.Ok() && (box.Size.x <= 0 || box.Size.y <= 0 || box.Size.z <= 0)) b.Fail("size must be positive");
        if (!b.Ok()) {
            parent.Fail("box " + box.Name + ": " + b.Problem());
            return std::nullopt;
        }
        return box;
    }

    // Reads one level of an arena together with its unlock entry. Icon, events, challenge and
    // props are optional, but a fault in one that is present refuses the level. The catalogue item
    // waits in pendingLevels instead of being kept at once.
    bool LoadLevel(const nlohmann::json& json, const std::string& file, const std::string& scene) {
        ContentReader r = Entry(json, file);
        LevelMetaData m;
        m.Name = r.RequiredName("name");
        m.PersistantID = r.RequiredInt("id");
        m._sclTargetScene = scene;
        m._stlStateList = r.String("state", m._stlStateList);
        auto mode = ParseMode(r.RequiredString("mode"));
        if (!mode) r.Fail("mode is not a game mode");
        else m._gmdGameMode = *mode;
        m.friendlyName = r.String("friendlyName", m.Name);
        m.TranslationKey = r.String("translationKey");
        m.realWorldPadDescription = r.String("description");
        m.realWorldPadImageName = r.String("padImage");
        m.facebookPageLink = r.String("padPage");
        // Freestyle follows from the mode alone, while testDrive only takes its default from the
        // mode: a TESTDRIVE level can switch it off and another mode can switch it on.
        m.Freestyle = m._gmdGameMode == GameMode::FREESTYLE;
        m.TestDrive = r.Bool("testDrive", m._gmdGameMode == GameMode::TESTDRIVE);
        m.Multiplayer = r.Bool("multiplayer", false);
        // Absent and 0 differ: "cost": 0 stores a cost and later gives the node a LevelCost, while
        // no key gives none.
        if (r.Has("cost")) m._fLevelCost = r.Float("cost", 0.0f, 0.0f, 1e9f);
        if (r.Has("icon")) {
            ContentReader i = r.Sub("icon");
            LevelIconData icon;
            icon._strRaceSelectSceneSpriteName = i.String("raceSelectSprite");
            icon._strDisplayUnlockSceneSpriteName = i.String("unlockSprite");
            icon.LevelDisplayNumber = i.Int("number", 0);
            // Names fall back in a chain: the icon uses friendlyName, which itself falls back to
            // the level's name.
            icon._strLevelName = i.String("name", m.friendlyName);
            icon._strLevelDescription = i.String("description");
            icon._iOrder = i.Int("order", 0);
            icon.isHidden = i.Bool("hidden", false);
            icon.saveDataLevelIdWhenHidden = i.String("statsLevelWhenHidden");
            if (const auto* mods = i.Child("modifiers"); mods && mods->is_array())
                for (const auto& mod : *mods) {
                    if (mod.is_string()) icon._modModifiers.push_back({mod.get<std::string>()});
                    else i.Fail("modifiers must be sprite names");
                }
            if (!i.Ok()) r.Fail("icon: " + i.Problem());
            m.Icon = icon;
        }
        if (const auto* events = r.Child("events"); events && events->is_array())
            for (const auto& json : *events) {
                // The reader is labelled with the level's name, since the event's own name may be
                // the very thing that is missing.
                ContentReader e(json, file, m.Name);
                FreestyleEvent event;
                event.Name = e.RequiredString("name");
                event.TargetScore = e.Float("target", 0.0f, 0.0f, 1e9f);
                event.EntryCost = e.Float("cost", 0.0f, 0.0f, 1e9f);
                if (const auto* mods = e.Child("modifiers"); mods && mods->is_array())
                    for (const auto& mod : *mods) {
                        if (mod.is_string()) event.Modifiers.push_back(mod.get<std::string>());
                        else e.Fail("modifiers must be names");
                    }
                if (!e.Ok()) r.Fail("event " + event.Name + ": " + e.Problem());
                m.Events.push_back(std::move(event));
            }
        if (r.Has("challenge")) {
            ContentReader ch = r.Sub("challenge");
            ChallengeLevelMetaData challenge;
            for (auto [key, target] : {std::pair{"timeTargets", &challenge.ChallengeTimeTargets},
                                       std::pair{"money", &challenge.ChallengeRewardMoney},
                                       std::pair{"reputation", &challenge.ChallengeRewardReputation}}) {
                const auto* list = ch.Child(key);
                // A missing list keeps the struct's own values. A list that is present must have
                // exactly three entries, so a later step can index all of them.
                if (!list) continue;
                if (!list->is_array() || list->size() != 3) {
                    ch.Fail(std::string(key) + " must be three numbers");
                    continue;
                }
                for (size_t k = 0; k < 3; ++k) {
                    // The type test must come first, because reading a non-number as a double
                    // throws. 0 is allowed; negative and non-finite values are not.
                    if (!(*list)[k].is_number() || !std::isfinite((*list)[k].get<double>()) || (*list)[k].get<double>() < 0)
                        ch.Fail(std::string(key) + " must be three numbers of at least 0");
                    else (*target)[k] = (*list)[k].get<float>();
                }
            }
            if (const auto* tasks = ch.Child("tasks")) {
                // Only the outer list is checked; the tasks inside are kept as raw JSON.
                if (tasks->is_array()) challenge.Tasks = *tasks;
                else ch.Fail("tasks must be a list");
            }
            if (!ch.Ok()) r.Fail("challenge: " + ch.Problem());
            m.Challenge = challenge;
        }
        if (const auto* props = r.Child("props"); props && props->is_array())
            for (const auto& box : *props)
                if (auto b = ReadBox(r, box)) m.Props.push_back(*b);
        auto item = std::make_shared<LevelUnlockBase>();
        // The unlock item takes the level's name, so that name must also be free among the items
        // kept so far.
        ContentReader u = r.Sub("unlock");
        ReadBase(u, *item, m.Name);
        item->_lvlLevelList = m.Name;
        if (!u.Ok()) r.Fail("unlock: " + u.Problem());
        if (r.Ok() && (c.Levels.IDToNames.count(m.PersistantID) || c.Levels.NameToID.count(m.Name))) r.Fail("id or name is taken");
        if (!r.Ok()) return Refuse(r);
        // Built from the unlock item after its checks, so the level's copy of the required level
        // always equals the item's.
        m.Unlock = LevelUnlockMetaData{item->_iUnlockRepLevel, m.Name};
        // Levels of one arena share a group node: scene "Docks" gives "Docks Levels".
        Enter(c.Levels, m.PersistantID, m.Name, r, scene + " Levels");
        c.Levels.Levels.push_back(std::move(m));
        pendingLevels.push_back(item);
        return true;
    }

    // Enters the arena before its levels, which take its scene name. A refused arena returns
    // early, so its levels are not read and do not appear in the refusal count; a refused level
    // leaves the arena in place.
    void LoadArena(std::string_view name) {
        const std::string file = "Content/Arenas/" + std::string(name);
        auto json = Open(file, name);
        if (!json) return;
        ContentReader r(*json, file, std::string(name));
        ArenaAsset arena;
        arena.Scene = r.RequiredName("scene");
        arena.GroundSize = r.Float("ground", 100.0f, 10.0f, 10000.0f);
        ContentReader spawn = r.Sub("spawn");
        arena.SpawnPosition = spawn.Vec("position", {});
        arena.SpawnRotation = spawn.Vec("rotation", {});
        if (!spawn.Ok()) r.Fail("spawn: " + spawn.Problem());
        if (const auto* boxes = r.Child("boxes"); boxes && boxes->is_array())
            for (const auto& box : *boxes)
                if (auto b = ReadBox(r, box)) arena.Boxes.push_back(*b);
        if (r.Ok() && c.Levels.Arenas.count(arena.Scene)) r.Fail("scene " + arena.Scene + " is taken");
        if (!r.Ok()) {
            Refuse(r);
            return;
        }
        const std::string scene = arena.Scene;
        c.Levels.Arenas.emplace(scene, std::move(arena));
        if (const auto* levels = r.Child("levels"); levels && levels->is_array())
            for (const auto& level : *levels) LoadLevel(level, file, scene);
    }

    // The car items' profiles, once every part is known; a car whose fitted parts are missing
    // is refused.
    void FinishCars() {
        for (auto& [item, chassisName] : pendingCars) {
            // The lookup cannot miss, since LoadCar stores the chassis for every entry it adds to
            // pendingCars.
            const ChassisAsset& chassis = c.Cars.Parts.at(chassisName);
            ContentReader r(nlohmann::json::object(), "Content/Cars/" + chassisName, chassisName);
            const SkinAsset* skin = c.Skins.Get(chassis.DefaultSkin);
            const EngineAsset* engine = c.Engines.Get(chassis.DefaultEngine);
            // Searches the maps directly: the named part itself must be loaded, and the factory's
            // default is no substitute.
            auto alloy = c.Tires.Alloys.find(chassis.DefaultAlloy);
            auto tyre = c.Tires.Rubbers.find(chassis.DefaultTire);
            // Only the first missing part is named, in the order skin, engine, rim, tyre.
            if (!skin) r.Fail("fitted skin " + chassis.DefaultSkin + " is not loaded");
            else if (!engine) r.Fail("fitted engine " + chassis.DefaultEngine + " is not loaded");
            else if (alloy == c.Tires.Alloys.end()) r.Fail("fitted rim " + chassis.DefaultAlloy + " is not loaded");
            else if (tyre == c.Tires.Rubbers.end()) r.Fail("fitted tyre " + chassis.DefaultTire + " is not loaded");
            if (!r.Ok()) {
                Refuse(r);
                // The item was already given to the catalogue in LoadCar, so it is switched off
                // and left without a profile instead of being removed. Its id and name stay taken.
                item->ActiveInTree = false;
                item->_cprCarProfile = nullptr;
                continue;
            }
            auto profile = std::make_shared<CarProfile>();
            profile->_strGivenCarName = chassis.GivenName;
            // The profile refers to its parts by factory id, not by name, so renaming a part in
            // the content keeps profiles working while changing its id does not.
            profile->TargetCarFactoryID = chassis.ID;
            profile->EquippedSkinFactoryID = skin->ID;
            profile->EquippedAlloyFactoryID = alloy->second.ID;
            profile->EquippedTireFactoryID = tyre->second.ID;
            profile->EquippedEngineFactoryID = engine->ID;
            profile->TuneData = std::make_shared<CarProfileTuneData>();
            item->_cprCarProfile = profile;
            // The starting lists hold one owned part each, with the same ids as the equipped ones
            // above. The engine also carries the chassis' starting upgrade level, from 0 to 1.
            auto e = std::make_shared<EngineProfile>();
            e->TargetEngineFactoryID = engine->ID;
            e->_fUpgradeLevel = chassis.DefaultEngineLevel;
            item->StartingEngines = {e};
            auto a = std::make_shared<AlloyProfile>();
            a->TargetAlloyFactoryID = alloy->second.ID;
            item->StartingAlloys = {a};
            auto t = std::make_shared<TireProfile>();
            t->TargetTireFactoryID = tyre->second.ID;
            item->StartingTires = {t};
            auto s = std::make_shared<SkinProfile>();
            s->TargetSkinFactoryID = skin->ID;
            item->StartingSkins = {s};
        }
        c.Catalogue.GetUnlockableItems();
    }

    std::vector<std::pair<std::shared_ptr<CarGamePlayItem>, std::string>> pendingCars;
    std::vector<std::shared_ptr<LevelUnlockBase>> pendingLevels;
};

// Returns null only when the index is unreadable or not an object. Any other fault is logged and
// counted, and the rest still loads, so a result can be incomplete. Nothing is current yet: the
// caller has to call Install.
std::unique_ptr<GameContent> GameContent::Load(std::string_view index) {
    auto json = Platform::Resources::LoadJson(index);
    if (!json || !json->is_object()) {
        Log::Error("[Content] " + std::string(index) + ": the catalogue index could not be read");
        return nullptr;
    }
    auto content = std::make_unique<GameContent>();
    ContentLoader loader(*content);
    auto names = [&](const char* key) {
        std::vector<std::string> out;
        const auto it = json->find(key);
        // A key that is absent means no such content and is not counted as a refusal.
        if (it == json->end()) return out;
        // One name may stand alone; a list is read in place rather than copied.
        const nlohmann::json single = it->is_string() ? nlohmann::json::array({*it}) : nlohmann::json();
        const nlohmann::json& list = it->is_string() ? single : *it;
        if (!list.is_array()) {
            Log::Error("[Content] " + std::string(index) + ": entry " + key + " refused: not a list of names");
            ++content->m_refused;
            return out;
        }
        for (const auto& name : list) {
            // Only plain file names pass, because they are joined into resource paths below.
            if (name.is_string() && IsContentName(name.get<std::string>())) out.push_back(name.get<std::string>());
            else {
                Log::Error("[Content] " + std::string(index) + ": entry " + key + " refused: " + name.dump() +
                           " is not a plain file name");
                ++content->m_refused;
            }
        }
        return out;
    };
    // Cars come first because rim items look up their car.
    for (const auto& car : names("cars")) loader.LoadCar(car);
    auto partFile = [&](const std::string& name, const char* listKey, auto load) {
        const std::string file = "Content/" + name;
        auto parts = Platform::Resources::LoadJson(file);
        // The key in the part file is the same word as in the index. A file without that list
        // counts as one refusal, however many entries were meant to be in it.
        if (!parts || !parts->is_object() || !parts->contains(listKey) || !(*parts)[listKey].is_array()) {
            Log::Error("[Content] " + file + ": entry " + listKey + " refused: no list of " + listKey);
            ++content->m_refused;
            return;
        }
        for (const auto& entry : (*parts)[listKey]) load(entry, file);
    };
    for (const auto& name : names("tyres"))
        partFile(name, "tyres", [&](const nlohmann::json& e, const std::string& f) { loader.LoadTyre(e, f); });
    for (const auto& name : names("rims"))
        partFile(name, "rims", [&](const nlohmann::json& e, const std::string& f) { loader.LoadRim(e, f); });
    for (const auto& arena : names("arenas")) loader.LoadArena(arena);
    // Needs the skins and engines from the car files as well as the tyres and rims, so it cannot
    // move above those loops.
    loader.FinishCars();
    for (auto& level : loader.pendingLevels) loader.Keep(level);
    auto defaultName = [&](const char* key, const char* fallback) {
        // An absent key gives the fallback silently, while a present key of the wrong type is also
        // counted as refused. The name is not looked up here.
        if (!json->contains(key)) return std::string(fallback);
        if (auto name = Platform::JsonText::String(*json, key)) return *name;
        Log::Error("[Content] " + std::string(index) + ": entry " + key + " refused: not a name; using " + fallback);
        ++content->m_refused;
        return std::string(fallback);
    };
    content->Tires._pfaDefaultAlloy = defaultName("defaultRim", "Alloy_41");
    content->Tires._pfaDefaultRubber = defaultName("defaultTyre", "01_ReTread");
    content->Skins._pfaDefaultSkin = defaultName("defaultSkin", "");
    // Must follow the last addition to any factory, since the nodes are given addresses of the
    // stored parts.
    content->FillManagers(loader.notes);
    Log::Info("[Content] loaded " + std::to_string(content->Cars.Parts.size()) + " cars, " +
              std::to_string(content->Levels.Levels.size()) + " levels, " +
              std::to_string(content->Catalogue.Items().size()) + " catalogue entries; refused " +
              std::to_string(content->m_refused));
    return content;
}

namespace {
// The stored type follows the way the value is written, and a reader must ask for exactly that
// type: 3 is an int, 3.0 a float, "3" a string. Lists, objects and null stay JSON.
std::any MetaDataValue(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Tested before is_number, which is true for whole numbers too and would turn them into
    // floats.
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_number()) return value.get<float>();
    if (value.is_string()) return value.get<std::string>();
    return value;
}
} // namespace

// Builds a resource tree for each factory from the notes: a node with its asset data, a component
// that refers to the stored part, and extra components where the part calls for them. The id and
// name maps are then rebuilt from the trees, so the node's id and name are what counts from here
// on.
void GameContent::FillManagers(const std::vector<ResourceNote>& notes) {
    // Emptied first, so filling again replaces the nodes instead of doubling them.
    for (TemplateResourceManager* manager : {static_cast<TemplateResourceManager*>(&Cars), static_cast<TemplateResourceManager*>(&Engines),
                                             static_cast<TemplateResourceManager*>(&Skins), static_cast<TemplateResourceManager*>(&Tires),
                                             static_cast<TemplateResourceManager*>(&Levels)})
        manager->Root().ClearChildren();
    Cars.Root().SetName("CarFactory");
    Engines.Root().SetName("EngineFactory");
    Skins.Root().SetName("SkinFactory");
    Tires.Root().SetName("TyreFactory");
    Levels.Root().SetName("LevelFactory");
    // Keyed by manager and group together, so equal group names in two factories remain separate
    // nodes.
    std::map<std::pair<const TemplateResourceManager*, std::string>, ResourceNode*> groups;
    auto groupOf = [&](TemplateResourceManager& manager, const std::string& group) -> ResourceNode& {
        if (group.empty()) return manager.Root();
        auto& slot = groups[{&manager, group}];
        // Created on first use and shared by later notes of the group. The stored pointer relies
        // on a child staying in place while others are added.
        if (!slot) slot = &manager.Root().AddChild(group);
        return *slot;
    };
    std::map<std::string, LevelMetaData*, std::less<>> levels;
    // These point into a vector, as do the components built from them, so the level list must not
    // grow or be reordered afterwards. The parts of the other factories sit in maps, whose entries
    // do not move.
    for (auto& level : Levels.Levels) levels.emplace(level.Name, &level);
    for (const ResourceNote& note : notes) {
        TemplateResourceManager& manager = *note.manager;
        ResourceNode& node = groupOf(manager, note.group).AddChild(note.name);
        auto& asset = node.AddComponent<TemplateAsset>();
        asset.PersistantID = note.id;
        asset.NameWhenIDWasGenerated = note.name;
        asset._iAssetPrefetchPriority = note.priority;
        asset._fAssetMemoryCost = note.cost;
        // The starting state for engines, skins, rims and tyres. Cars and levels replace it below
        // with the template state and a resource address.
        asset._sorCurrentResourceState = asset._sorPastResourceState = StateOfResource::NONE;
        if (&manager == &Cars) {
            asset._sorCurrentResourceState = asset._sorPastResourceState = StateOfResource::RESOURCE_TEMPLATE;
            asset._strResourceAddress = "Assets/Resources/Cars";
            // Get returns a const pointer, but the map belongs to this non-const object, so
            // casting the const away is allowed.
            if (auto* part = const_cast<ChassisAsset*>(Cars.Get(note.name))) node.AddComponent<NodeData<ChassisAsset>>(part);
        } else if (&manager == &Engines) {
            if (auto* part = const_cast<EngineAsset*>(Engines.Get(note.name))) {
                node.AddComponent<NodeData<EngineAsset>>(part);
                // Copies the figures that car statistics read from the node, so a later change to
                // the engine asset needs another CopyFrom to show there.
                node.AddComponent<EngineMetadata>().CopyFrom(*part);
            }
        } else if (&manager == &Skins) {
            if (auto* part = const_cast<SkinAsset*>(Skins.Get(note.name))) node.AddComponent<NodeData<SkinAsset>>(part);
        } else if (&manager == &Tires) {
            // The group tells whether the note belongs to a rim or a rubber, as both come from the
            // same factory.
            if (auto it = Tires.Alloys.find(note.name); note.group == "Alloys" && it != Tires.Alloys.end())
                node.AddComponent<NodeData<AlloyAsset>>(&it->second);
            if (auto it = Tires.Rubbers.find(note.name); note.group == "Rubbers" && it != Tires.Rubbers.end())
                node.AddComponent<NodeData<RubberAsset>>(&it->second);
        } else if (&manager == &Levels) {
            asset._sorCurrentResourceState = asset._sorPastResourceState = StateOfResource::RESOURCE_TEMPLATE;
            asset._strResourceAddress = "Assets/Resources/Levels";
            if (auto it = levels.find(note.name); it != levels.end()) {
                LevelMetaData& level = *it->second;
                node.AddComponent<NodeData<LevelMetaData>>(&level);
                // An optional part of the level becomes a component only when it is set, so the
                // presence of the component answers whether the level has it.
                if (level.Unlock) node.AddComponent<NodeData<LevelUnlockMetaData>>(&*level.Unlock);
                if (level.Icon) node.AddComponent<NodeData<LevelIconData>>(&*level.Icon);
                if (level.Challenge) {
                    // The challenge is parsed before the level's unlock data exists, so the link
                    // is made here, ahead of the component that exposes the challenge.
                    level.Challenge->_unlockData = level.Unlock;
                    node.AddComponent<NodeData<ChallengeLevelMetaData>>(&*level.Challenge);
                }
                if (level._fLevelCost) node.AddComponent<LevelCost>(*level._fLevelCost);
                if (level.Freestyle) node.AddComponent<FreestyleLevelMetadata>();
                if (level.Multiplayer) node.AddComponent<MultiplayerLevelMetaData>();
                if (level.TestDrive) node.AddComponent<TestDriveLevelMetadata>();
            }
        }
        // An empty object adds no component, the same as no metadata at all.
        if (note.metadata.is_object() && !note.metadata.empty()) {
            auto& meta = node.AddComponent<EmbededAssetMetaData>();
            for (const auto& [key, value] : note.metadata.items()) meta.MetaDataDictionary()[key] = MetaDataValue(value);
        }
    }
    // The maps as the trees give them; the loader refused clashes already, so they match what
    // it entered.
    Cars.InitializeDictionaries();
    Engines.InitializeDictionaries();
    Skins.InitializeDictionaries();
    Tires.InitializeDictionaries();
    Levels.InitializeDictionaries();
    Levels.FindPrevNextChallenges();
}

void GameContent::RegisterWithEngine() {
    // Without a running engine there is nothing to register with, so content can still be
    // installed for its data alone, without scene or save events.
    if (!Platform::Engine::Current()) return;
    Cars.RegisterTemplates();
    Levels.RegisterScenesAndTemplates();
    // Subscribed under this object's address, which is the key Uninstall uses. The handlers use
    // this object, so Uninstall must run before it is destroyed.
    Platform::Scenes::Loaded().Subscribe(this, [this](const std::string&, Platform::LoadMode) { Catalogue.HandleOnSceneLoaded(); });
    // Each engine's save system raises its own quick saves.
    VelkorSaveSystem::OnQuickSave->Subscribe(this, [this] { Catalogue.TrackerUpdate(); });
}

void GameContent::Install() {
    // The old content has to go first: Register keeps whoever is already current, and its refusal
    // is not checked below, so the old factories would otherwise stay in use.
    if (s_current && s_current != this) s_current->Uninstall();
    s_current = this;
    CarFactory::Register(&Cars);
    EngineFactory::Register(&Engines);
    SkinFactory::Register(&Skins);
    TireFactory::Register(&Tires);
    LevelFactory::Register(&Levels);
    UnlockableItemTracker::Register(&Catalogue);
    // Level entries file under their mode and arena once the level factory answers.
    Catalogue.GetUnlockableItems();
    // Follows the registrations, so the factories and the tracker are already current when the
    // bridge goes in.
    ProfileCatalogueBridge::Install();
    RegisterWithEngine();
    // Comes last, when factories, bridge and engine events are in place, so unlock rules are
    // judged against the complete content.
    Catalogue.ForceUnlockCheck();
}

void GameContent::Uninstall() {
    VelkorSaveSystem::OnQuickSave->Unsubscribe(this);
    Platform::Scenes::Loaded().Unsubscribe(this);
    // Unregister ignores a factory that is not the current one, so it does not displace the
    // factory of another content.
    CarFactory::Unregister(&Cars);
    EngineFactory::Unregister(&Engines);
    SkinFactory::Unregister(&Skins);
    TireFactory::Unregister(&Tires);
    LevelFactory::Unregister(&Levels);
    UnlockableItemTracker::Unregister(&Catalogue);
    ProfileCatalogueBridge::Uninstall();
    // Cleared only when this content is the current one, so the pointer to a successor survives.
    if (s_current == this) s_current = nullptr;
}
