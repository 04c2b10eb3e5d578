/*
 * Turns the JSON text of an older save into a tree of records whose types end in Old. Read parses
 * the text and Root fills the save, calling one builder for each kind of nested record; the
 * builders check the class an object names through Expect. Record, List and OptionalList hold the
 * rules for absent and null members, and the Scope objects opened on the way down name the place
 * being read. A failure is thrown from wherever it is found and caught in Read, so the caller gets
 * a complete save or none.
 */
#include "profile/legacy/LegacyJsonReader.h"

#include <initializer_list>
#include <type_traits>

#include "profile/SharedProfileMembers.h"
#include "profile/TypedJson.h"
#include "profile/legacy/ProfileSaveOld.h"

namespace Quarnel::LegacySaveSystem {
namespace {

using nlohmann::json;
using Reader = TypedJson::Reader;
using Scope = TypedJson::Reader::Scope;

// The stored classes, in the order of StoredClassNames.
enum class Stored {
    // Expect casts a position in kNames straight to this enum, so a class added to one must be
    // added at the same place in the other, or the classes after it are taken for their
    // neighbours. IDToColorProfile, at position 3, is the partner of "CarProfile+".
    ProfileSave, UnlockableItemBaseData, CarProfile, IDToColorProfile, EngineProfile, TireProfile, AlloyProfile,
    SkinProfile, ItemReceipt, ColorProfile, HSBColor, WorkItem, CarPurchaseWorkItem, EnginePurchaseWorkItem,
    TireWorkItem, AlloyPurchaseWorkItem, SkinPurchaseWorkItem, ActionDescription, CarItemActionDescription,
    LoadActionDescription, WorkReceipt, LevelSaveManager, LevelSaveEntry, LevelSaveDataItem, LevelGeneralStatistics,
    LevelGeneralTimingStatistics, LevelStarUnlockSave, FreestyleStatTracker, LastRacePrizeInfo, VoucherManager,
    Voucher,
};

// A name ending in '+' is a prefix, the others must match whole. "CarProfile" is found at position
// 2, while "CarProfile+" followed by the name of a nested class is found at position 3.
const std::vector<std::string_view> kNames = {
    "ProfileSave", "UnlockableItemBaseData", "CarProfile", "CarProfile+", "EngineProfile", "TireProfile",
    "AlloyProfile", "SkinProfile", "ItemReceipt", "ColorProfile", "HSBColor", "WorkItem", "CarPurchaseWorkItem",
    "EnginePurchaseWorkItem", "TireWorkItem", "AlloyPurchaseWorkItem", "SkinPurchaseWorkItem", "ActionDescription",
    "CarItemActionDescription", "LoadActionDescription", "WorkReceipt", "LevelSaveManager", "LevelSaveEntry",
    "LevelSaveDataItem", "LevelGeneralStatistics", "LevelGeneralTimingStatistics", "LevelStarUnlockSave",
    "FreestyleStatTracker", "LastRacePrizeInfo", "VoucherManager", "Voucher",
};

using namespace SharedProfileMembers;

// The class the object names, checked against what the member may hold; `absent` when the
// object names none.
Stored Expect(Reader& r, const json& obj, std::initializer_list<Stored> allowed, Stored absent) {
    // An object that names no class is not an error here; the caller decides through absent what
    // it counts as.
    auto name = r.ClassName(obj);
    if (!name) return absent;
    Scope at(r, "$type");
    int found = -1;
    for (size_t i = 0; i < kNames.size() && found < 0; ++i)
        if (*name == kNames[i] || (kNames[i].ends_with('+') && name->starts_with(kNames[i]))) found = static_cast<int>(i);
    // A name outside the table fails differently from a known class in the wrong place, which is
    // dealt with below. Fail does not return, so found is a valid position from here on.
    if (found < 0) r.Fail("\"" + *name + "\" is not a class of the older saves");
    const auto cls = static_cast<Stored>(found);
    for (Stored a : allowed)
        if (a == cls) return cls;
    // The message names the first allowed class as the expected one, so callers put the general
    // class first. A Voucher among the work items gives: "Voucher" cannot stand where WorkItem
    // belongs.
    r.Fail("\"" + *name + "\" cannot stand where " + std::string(kNames[static_cast<size_t>(*allowed.begin())]) +
           " belongs");
}

// For places that hold a single class: a missing name passes as that class, and a different one
// fails.
void Plain(Reader& r, const json& obj, Stored cls) { Expect(r, obj, {cls}, cls); }

// A member holding one record: absent keeps the default, null gives none.
template <class T, class F>
void Record(Reader& r, const json& obj, std::string_view name, std::shared_ptr<T>& out, F make) {
    const json* v = Reader::Member(obj, name);
    if (!v) return;
    // Open while make runs, so that a failure deep inside the record is placed under this member.
    Scope at(r, std::string(name));
    if (v->is_null()) out.reset();
    else out = make(*v);
}

// Tells List whether an element can be null: a shared pointer can, a record held by value cannot.
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

// A member holding a list: null gives an empty list unless `none` is given to receive it.
template <class T, class F>
void List(Reader& r, const json& obj, std::string_view name, std::vector<T>& out, F make, bool* none = nullptr) {
    const json* v = Reader::Member(obj, name);
    // An absent member leaves both out and none as they were, so the defaults of the record stay.
    if (!v) return;
    Scope at(r, std::string(name));
    // A stored list replaces the default entries and is not added to them.
    out.clear();
    if (none) *none = v->is_null();
    if (const json* array = r.ArrayOrNull(*v))
        for (size_t i = 0; i < array->size(); ++i) {
            // Elements are named by position from zero, so trouble in the third one is placed at
            // [2].
            Scope element(r, "[" + std::to_string(i) + "]");
            const json& e = (*array)[i];
            if constexpr (IsShared<T>::value) {
                out.push_back(e.is_null() ? nullptr : make(e)); // the export refuses null entries
            } else {
                // A record held by value has no way to stand for null, and a default one in its
                // place would be data the save never held.
                if (e.is_null()) r.Fail("a null entry where a record belongs");
                out.push_back(make(e));
            }
        }
}

template <class T, class F>
void OptionalList(Reader& r, const json& obj, std::string_view name, std::optional<std::vector<T>>& out, F make) {
    // Three outcomes are kept apart: an absent member leaves the default, null gives no list, and
    // an array gives a list, even an empty one. The plain List cannot tell the last two apart
    // without its none flag.
    if (!Reader::Member(obj, name)) return;
    std::vector<T> list;
    bool none = false;
    List(r, obj, name, list, make, &none);
    if (none) out.reset();
    else out = std::move(list);
}

std::shared_ptr<ColorProfileOld> Colour(Reader& r, const json& o) {
    Plain(r, o, Stored::ColorProfile);
    auto c = std::make_shared<ColorProfileOld>();
    r.Enum(o, "Finish", c->Finish, kMaxFinish);
    if (const json* v = Reader::Member(o, "ChannelA")) {
        Scope at(r, "ChannelA");
        // The channel is held by value, so null has nowhere to go; an absent channel keeps its
        // default.
        if (v->is_null()) r.Fail("a colour value cannot be null");
        Plain(r, *v, Stored::HSBColor);
        r.Float(*v, "h", c->ChannelA.h), r.Float(*v, "s", c->ChannelA.s);
        r.Float(*v, "b", c->ChannelA.b), r.Float(*v, "a", c->ChannelA.a);
    }
    return c;
}

auto ColourOf(Reader& r) {
    // Holds the reader by reference, so the function must not outlive it; the callers hand it to
    // Record, which uses it at once.
    return [&r](const json& v) { return Colour(r, v); };
}

std::shared_ptr<TireProfileOld> Tyre(Reader& r, const json& o) {
    // Serves both the tyre list of a car and the profile inside a tyre work item.
    Plain(r, o, Stored::TireProfile);
    auto t = std::make_shared<TireProfileOld>();
    r.Text(o, "_strTireName", t->_strTireName);
    r.Float(o, "_fTireWear", t->_fTireWear);
    Record(r, o, "_colorProfile", t->_colorProfile, ColourOf(r));
    return t;
}

std::shared_ptr<ActionDescriptionOld> Action(Reader& r, const json& o) {
    std::shared_ptr<ActionDescriptionOld> a;
    // The class decides which record is built. An action that names none becomes the plain
    // description, which is allowed here, unlike the plain WorkItem in Work.
    switch (Expect(r, o, {Stored::ActionDescription, Stored::CarItemActionDescription, Stored::LoadActionDescription},
                   Stored::ActionDescription)) {
    case Stored::CarItemActionDescription: {
        auto car = std::make_shared<CarItemActionDescriptionOld>();
        r.Text(o, "_strTargetCarID", car->_strTargetCarID);
        a = car;
        break;
    }
    case Stored::LoadActionDescription: {
        auto load = std::make_shared<LoadActionDescriptionOld>();
        r.Int(o, "_iPriority", load->_iPriority);
        a = load;
        break;
    }
    default: a = std::make_shared<ActionDescriptionOld>();
    }
    // Shared by the three kinds and therefore read once, after the switch has built the right one.
    r.Enum(o, "_actActionType", a->_actActionType, kMaxActionType);
    return a;
}

// Declared ahead because the two builders need each other: a car holds work items, and a car
// purchase among them holds a car. The recursion ends where the nesting of the document ends.
std::shared_ptr<CarProfileOld> Car(Reader& r, const json& o);

std::shared_ptr<WorkItemOld> Work(Reader& r, const json& o) {
    std::shared_ptr<WorkItemOld> w;
    // WorkItem is let through here, and is also what a missing class counts as, so that both cases
    // reach the default branch and get its clearer message.
    const Stored cls = Expect(r, o,
                              {Stored::WorkItem, Stored::CarPurchaseWorkItem, Stored::EnginePurchaseWorkItem,
                               Stored::TireWorkItem, Stored::AlloyPurchaseWorkItem, Stored::SkinPurchaseWorkItem},
                              Stored::WorkItem);
    switch (cls) {
    case Stored::CarPurchaseWorkItem: {
        auto c = std::make_shared<CarPurchaseWorkItemOld>();
        // The car being bought is read in full by the same builder as the owned ones, its own work
        // list included.
        Record(r, o, "_cprCarProfile", c->_cprCarProfile, [&r](const json& v) { return Car(r, v); });
        w = c;
        break;
    }
    case Stored::EnginePurchaseWorkItem: {
        auto e = std::make_shared<EnginePurchaseWorkItemOld>();
        r.Text(o, "_strEngineName", e->_strEngineName);
        r.Float(o, "_fEngineUpgradeLevel", e->_fEngineUpgradeLevel);
        w = e;
        break;
    }
    case Stored::TireWorkItem: {
        auto t = std::make_shared<TireWorkItemOld>();
        // The tyre has a colour inside its own profile, while the two colours below belong to the
        // work item.
        Record(r, o, "_tprTireProfile", t->_tprTireProfile, [&r](const json& v) { return Tyre(r, v); });
        Record(r, o, "PreviousProfile", t->PreviousProfile, ColourOf(r));
        Record(r, o, "SelectedProfile", t->SelectedProfile, ColourOf(r));
        w = t;
        break;
    }
    case Stored::AlloyPurchaseWorkItem: {
        auto a = std::make_shared<AlloyPurchaseWorkItemOld>();
        r.Text(o, "_strAlloyMeshName", a->_strAlloyMeshName);
        Record(r, o, "SelectedProfile", a->SelectedProfile, ColourOf(r));
        Record(r, o, "PreviousProfile", a->PreviousProfile, ColourOf(r));
        w = a;
        break;
    }
    case Stored::SkinPurchaseWorkItem: {
        auto s = std::make_shared<SkinPurchaseWorkItemOld>();
        r.Text(o, "_strSkinName", s->_strSkinName);
        Record(r, o, "SelectedProfile", s->SelectedProfile, ColourOf(r));
        Record(r, o, "PreviousProfile", s->PreviousProfile, ColourOf(r));
        w = s;
        break;
    }
    // Fail throws, so w is set whenever the shared members below are read.
    default: r.Fail("a work item names the abstract WorkItem (or no class); only its five kinds are stored");
    }
    // From here on come the members the five kinds have in common, read through the base record.
    r.Text(o, "_strCarIDString", w->_strCarIDString);
    r.Enum(o, "_wkcWorkCatagory", w->_wkcWorkCatagory, kMaxWorkCategory);
    Record(r, o, "_adcWorkAction", w->_adcWorkAction, [&r](const json& v) { return Action(r, v); });
    r.Text(o, "_strWorkItemName", w->_strWorkItemName);
    r.Bool(o, "_bStopsCarUse", w->_bStopsCarUse);
    r.Bool(o, "_bStopsAdditionalWork", w->_bStopsAdditionalWork);
    r.Date(o, "_dtmTimeOfEnd", w->_dtmTimeOfEnd);
    r.Date(o, "_dtmTimeOfStart", w->_dtmTimeOfStart);
    r.Bool(o, "_bCanBeExpedited", w->_bCanBeExpedited);
    r.Bool(o, "_bHideWorkItem", w->_bHideWorkItem);
    r.Float(o, "_fMaxCostToExpedite", w->_fMaxCostToExpedite);
    r.Float(o, "_fWorkCost", w->_fWorkCost);
    return w;
}

auto WorkOf(Reader& r) {
    // Shared by the lists of the cars and of the player, so work is read by the same rules in both
    // places.
    return [&r](const json& v) { return Work(r, v); };
}

std::shared_ptr<CarProfileOld> Car(Reader& r, const json& o) {
    // A nested class name such as "CarProfile+" with a suffix is refused here: it belongs to the
    // colour entries further down.
    Plain(r, o, Stored::CarProfile);
    auto c = std::make_shared<CarProfileOld>();
    r.Text(o, "_strIDString", c->_strIDString);
    r.Text(o, "_strGivenCarName", c->_strGivenCarName);
    r.Float(o, "_fCarReputation", c->_fCarReputation);
    r.Text(o, "_strCarChassisName", c->_strCarChassisName);
    r.Text(o, "_strCarChassisSkin", c->_strCarChassisSkin);
    r.Text(o, "_strCarAlloyMesh", c->_strCarAlloyMesh);
    r.Text(o, "_strEngineName", c->_strEngineName);
    r.Text(o, "_strActiveTire", c->_strActiveTire);
    // A null engine entry stays in the list as a null pointer, because the element type is a
    // shared pointer; the tyre, work and skin lists behave alike.
    List(r, o, "_eprEngineProfiles", c->_eprEngineProfiles, [&r](const json& v) {
        Plain(r, v, Stored::EngineProfile);
        auto e = std::make_shared<EngineProfileOld>();
        r.Text(v, "_strEngineName", e->_strEngineName);
        r.Float(v, "_fUpgradeLevel", e->_fUpgradeLevel);
        r.Bool(v, "_bIsEngineBlown", e->_bIsEngineBlown);
        return e;
    });
    List(r, o, "_typTyreProfiles", c->_typTyreProfiles, [&r](const json& v) { return Tyre(r, v); });
    // Optional, unlike the lists around it: a save with null for its alloys stays distinct from
    // one with an empty list.
    OptionalList(r, o, "_alyAlloyProfiles", c->_alyAlloyProfiles, [&r](const json& v) {
        Plain(r, v, Stored::AlloyProfile);
        auto a = std::make_shared<AlloyProfileOld>();
        r.Text(v, "_strAlloyName", a->_strAlloyName);
        Record(r, v, "_colorProfile", a->_colorProfile, ColourOf(r));
        return a;
    });
    List(r, o, "_witWorkItems", c->_witWorkItems, WorkOf(r));
    List(r, o, "_sprSkinProfiles", c->_sprSkinProfiles, [&r](const json& v) {
        Plain(r, v, Stored::SkinProfile);
        auto s = std::make_shared<SkinProfileOld>();
        r.Text(v, "_strSkinName", s->_strSkinName);
        return s;
    });
    // These entries are held by value, so List refuses a null one; a null colour inside an entry
    // is still allowed and gives none.
    OptionalList(r, o, "SkinColorProfiles", c->SkinColorProfiles, [&r](const json& v) {
        Plain(r, v, Stored::IDToColorProfile);
        CarProfileOld::IDToColorProfileOld entry;
        r.Text(v, "ID", entry.ID);
        Record(r, v, "ColorProfile", entry.ColorProfile, ColourOf(r));
        return entry;
    });
    return c;
}

std::shared_ptr<LevelSaveDataItemOld> LevelItem(Reader& r, const json& o) {
    // The base class may stand here itself, and is what an item without a class name becomes,
    // while Work refuses its base.
    const Stored cls = Expect(r, o,
                              {Stored::LevelSaveDataItem, Stored::LevelGeneralStatistics,
                               Stored::LevelGeneralTimingStatistics, Stored::LevelStarUnlockSave},
                              Stored::LevelSaveDataItem);
    std::shared_ptr<LevelSaveDataItemOld> item;
    if (cls == Stored::LevelStarUnlockSave) {
        auto s = std::make_shared<LevelStarUnlockSaveOld>();
        r.Int(o, "StarsEarned", s->StarsEarned);
        r.Bool(o, "_bIsStar1Unlocked", s->_bIsStar1Unlocked);
        r.Bool(o, "_bIsStar2Unlocked", s->_bIsStar2Unlocked);
        r.Bool(o, "_bIsStar3Unlocked", s->_bIsStar3Unlocked);
        // Each branch leaves its record in the base pointer, so the level name can be read once at
        // the end.
        item = s;
    } else if (cls == Stored::LevelGeneralStatistics || cls == Stored::LevelGeneralTimingStatistics) {
        // Timing statistics are general statistics with a list of best times added: that list is
        // read first, then both kinds share the reading of the common figures.
        std::shared_ptr<LevelGeneralStatisticsOld> g;
        if (cls == Stored::LevelGeneralTimingStatistics) {
            auto t = std::make_shared<LevelGeneralTimingStatisticsOld>();
            r.FloatList(o, "Top10BestTimes", t->Top10BestTimes);
            g = t;
        } else {
            g = std::make_shared<LevelGeneralStatisticsOld>();
        }
        ReadStatistics(r, o, *g);
        item = g;
    } else {
        item = std::make_shared<LevelSaveDataItemOld>();
    }
    r.Text(o, "_strTargetLevel", item->_strTargetLevel);
    return item;
}

std::shared_ptr<LevelSaveManagerOld> Levels(Reader& r, const json& o) {
    Plain(r, o, Stored::LevelSaveManager);
    auto m = std::make_shared<LevelSaveManagerOld>();
    // Two lists deep: each level entry has its own list of data items, whose kinds may be mixed,
    // since LevelItem chooses the record for each one by its class name.
    List(r, o, "_lseLevelSave", m->_lseLevelSave, [&r](const json& v) {
        Plain(r, v, Stored::LevelSaveEntry);
        auto e = std::make_shared<LevelSaveEntryOld>();
        r.Text(v, "_strLevelName", e->_strLevelName);
        List(r, v, "_lsdLevelSaveData", e->_lsdLevelSaveData, [&r](const json& i) { return LevelItem(r, i); });
        return e;
    });
    return m;
}

void Unlocks(Reader& r, const json& o, ProfileSaveOld& p) {
    const json* v = Reader::Member(o, "_dicUnlockData");
    if (!v) return;
    Scope at(r, "_dicUnlockData");
    // The stored object replaces the defaults as a whole, and null leaves the map empty. An absent
    // member has returned before this and keeps them.
    p._dicUnlockData.clear();
    if (v->is_null()) return;
    r.ClassName(*v); // an object; its "$type" names the dictionary and builds nothing
    for (auto it = v->begin(); it != v->end(); ++it) {
        // The type name sits among the unlock keys in the same object; without this step it would
        // be read as an unlock.
        if (it.key() == "$type") continue;
        Scope key(r, it.key());
        std::shared_ptr<UnlockableItemBaseDataOld> data;
        // A null value keeps its key, with a null pointer behind it, so the key itself is not
        // lost.
        if (!it->is_null()) {
            Plain(r, *it, Stored::UnlockableItemBaseData);
            data = std::make_shared<UnlockableItemBaseDataOld>();
            r.Bool(*it, "_bIsUnlocked", data->_bIsUnlocked);
            r.Bool(*it, "_bIsNewUnlocked", data->_bIsNewUnlocked);
            r.Bool(*it, "_bHasUnlockBeenDisplayed", data->_bHasUnlockBeenDisplayed);
        }
        p._dicUnlockData[it.key()] = data;
    }
}

void Root(Reader& r, const json& o, ProfileSaveOld& p) {
    Plain(r, o, Stored::ProfileSave);
    r.Text(o, "_strActiveCarProfileID", p._strActiveCarProfileID);
    // Optional, so null and an empty garage stay apart in the result.
    OptionalList(r, o, "_crpCarProfile", p._crpCarProfile, [&r](const json& v) { return Car(r, v); });
    // A helper shared through SharedProfileMembers, as ReadStatistics is for the level items; the
    // remaining members are read here one by one.
    ReadRootMembers(r, o, p);
    r.Float(o, "_fPlayerMoney", p._fPlayerMoney);
    r.Int(o, "_iPlayerStarUnlockCount", p._iPlayerStarUnlockCount);
    r.Float(o, "_fPlayerReputation", p._fPlayerReputation);
    // Has its own function because the unlocks are an object looked up by key and not an array, so
    // List does not fit.
    Unlocks(r, o, p);
    List(r, o, "_witWorkItems", p._witWorkItems, WorkOf(r));
    List(r, o, "_wrtWorkReceipts", p._wrtWorkReceipts, [&r](const json& v) {
        Plain(r, v, Stored::WorkReceipt);
        auto w = std::make_shared<WorkReceiptOld>();
        // The limit passed along is the same one Action uses, so a receipt and a work action
        // accept the same range of action types.
        r.Enum(v, "_actActionThatWasPerformed", w->_actActionThatWasPerformed, kMaxActionType);
        r.Enum(v, "_wktWorkCatagory", w->_wktWorkCatagory, kMaxWorkCategory);
        r.Text(v, "_strCarSprite", w->_strCarSprite);
        r.Text(v, "_strItemSprite", w->_strItemSprite);
        return w;
    });
    Record(r, o, "_lslLevelSaveManger", p._lslLevelSaveManger, [&r](const json& v) { return Levels(r, v); });
    // Null here clears the record to none, as it does for the other members read through Record.
    Record(r, o, "LastRacePrizeInformation", p.LastRacePrizeInformation, [&r](const json& v) {
        Plain(r, v, Stored::LastRacePrizeInfo);
        auto prize = std::make_shared<LastRacePrizeInfoOld>();
        r.Date(v, "PrizeClaimTime", prize->PrizeClaimTime);
        r.Float(v, "NumRacesLeftForPrize", prize->NumRacesLeftForPrize);
        r.Bool(v, "HasEverClaimedPrize", prize->HasEverClaimedPrize);
        return prize;
    });
    Record(r, o, "_fstFreestyleStatsTracker", p._fstFreestyleStatsTracker, [&r](const json& v) {
        Plain(r, v, Stored::FreestyleStatTracker);
        auto t = std::make_shared<FreestyleStatTrackerOld>();
        r.Bool(v, "_bIsSetUp", t->_bIsSetUp);
        r.FloatList(v, "_fPlayerScoreHistory", t->_fPlayerScoreHistory);
        r.FloatList(v, "_fPlayerWinLossHistory", t->_fPlayerWinLossHistory);
        r.Int(v, "_iWriteHead", t->_iWriteHead);
        r.Int(v, "_iPlayerHistoryLength", t->_iPlayerHistoryLength);
        return t;
    });
    Record(r, o, "Vouchers", p.Vouchers, [&r](const json& v) {
        Plain(r, v, Stored::VoucherManager);
        auto m = std::make_shared<VoucherManagerOld>();
        // The scopes nest with the calls: a bad value in the second voucher is placed under
        // Vouchers, then _vouchers, then [1], then the member.
        List(r, v, "_vouchers", m->_vouchers, [&r](const json& e) {
            Plain(r, e, Stored::Voucher);
            auto voucher = std::make_shared<VoucherOld>();
            r.Float(e, "DiscountPercentage", voucher->DiscountPercentage);
            r.Float(e, "Weight", voucher->Weight);
            // The shop is a stored number turned into an enum, so it is read with its upper limit.
            r.Enum(e, "Shop", voucher->Shop, kMaxGarageShop);
            r.Float(e, "Duration", voucher->Duration);
            r.Date(e, "TimeCreated", voucher->TimeCreated);
            return voucher;
        });
        return m;
    });
}

} // namespace

std::shared_ptr<ProfileSaveOld> LegacyJsonReader::Read(std::string_view text, std::string& error) {
    // Text that does not parse ends here, with the reason left in error by the parser; no record
    // has been built yet.
    auto parsed = TypedJson::Parse(text, error);
    if (!parsed) return nullptr;
    // The builders report trouble by throwing. The half-filled save is released on the way out,
    // and the message becomes the caller's error text.
    try {
        Reader reader;
        auto save = std::make_shared<ProfileSaveOld>();
        Root(reader, *parsed, *save);
        return save;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// Lends out the table itself, so the entry "CarProfile+" appears with its plus sign and has to be
// treated as a prefix by whoever compares names with it.
const std::vector<std::string_view>& LegacyJsonReader::StoredClassNames() { return kNames; }

} // namespace Quarnel::LegacySaveSystem
