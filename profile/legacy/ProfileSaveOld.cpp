/*
 * Converts a whole older profile to the current one in two stages. FixUp rewrites rim names in
 * place when the save comes from another application version, and has to run before Export, which
 * reads those names. Export builds a new ProfileSave and does the cars first, because the work
 * list and the active car are resolved through the id map they fill. Cars, parts and unlocks the
 * catalogue does not know are logged and left out, while structural gaps such as empty entries
 * throw LegacyExportError and leave no result.
 */
#include "profile/legacy/ProfileSaveOld.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/FreestyleStatTracker.h"
#include "profile/LevelSaveManager.h"
#include "profile/PartProfiles.h"
#include "profile/ProfileServices.h"
#include "profile/RacePrizeInfo.h"
#include "profile/SharedProfileMembers.h"
#include "profile/Voucher.h"
#include "profile/WorkItem.h"
#include "profile/WorkReceipt.h"

namespace Quarnel::LegacySaveSystem {
namespace {

const ProfileCatalogue& Cat() { return ProfileServices::Catalogue(); }

// A whole decimal integer with optional blanks around it and an optional sign, in int32 range.
std::optional<int32_t> ParseInteger(std::string_view text) {
    // isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so one plus is removed by hand; the next
    // line refuses a second.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "7" gives 7, "7b" stops at the b and gives none, and
    // "3000000000" is out of int32 range and gives none too.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Part profiles of one kind, by their factory id: unknown names and second profiles of a part
// are left out with their error lines.
template <class Old, class Profile, class Export>
void ExportParts(const std::vector<std::shared_ptr<Old>>& parts, std::optional<std::string> Old::*name,
                 FactoryType factory, std::map<int32_t, std::shared_ptr<Profile>>& into, Export exportOne) {
    for (const auto& part : parts) {
        if (!part) throw LegacyExportError("a car holds an empty part profile");
        const std::string partName = ((*part).*name).value_or("");
        auto id = Cat().NameToId(factory, partName);
        if (!id) {
            Platform::Log::Error("Could not export item - no matching item found in the factory - " + partName);
            continue;
        }
        // Comes before exportOne, so a repeated part is not converted and cannot fail the car; the
        // first profile stays.
        if (into.count(*id)) {
            Platform::Log::Error("Avoided exporting a duplicate item - " + partName);
            continue;
        }
        into[*id] = exportOne(*part);
    }
}

} // namespace

// Reduces a rim name to its first piece and a number of at least two digits, dropping anything
// after the second piece. "Rim_7_Red" becomes "Rim_07", "Rim_12" stays as it is, and "Rim_x"
// becomes "Rim_41". A name already in this form comes out unchanged.
std::string ProfileSaveOld::NormaliseAlloyName(const std::string& name) {
    const size_t first = name.find('_');
    // Nothing to number without a second piece.
    if (first == std::string::npos) return name;
    const size_t second = name.find('_', first + 1);
    const std::string_view piece =
        std::string_view(name).substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    std::string number = "41";
    if (auto n = ParseInteger(piece)) number = (*n <= 9 ? "0" : "") + std::to_string(*n);
    return name.substr(0, first) + "_" + number;
}

void ProfileSaveOld::FixUp() {
    const std::string running = ProfileServices::ApplicationVersion();
    // An absent version counts as a different one, so such a save is fixed up as well.
    if (LastGameVersion && *LastGameVersion == running) return;
    if (!_crpCarProfile) throw LegacyExportError("the save has no car list to fix up");
    for (const auto& car : *_crpCarProfile) {
        if (!car) throw LegacyExportError("the car list holds an empty car");
        if (!car->_alyAlloyProfiles) throw LegacyExportError("a car has no rim list to fix up");
        for (const auto& rim : *car->_alyAlloyProfiles) {
            if (!rim) throw LegacyExportError("a car's rim list holds an empty rim");
            if (rim->_strAlloyName) rim->_strAlloyName = NormaliseAlloyName(*rim->_strAlloyName);
        }
        // The fitted rim's name has to change in step with the profiles above, or the car could
        // name a rim its own list no longer holds.
        if (car->_strCarAlloyMesh) car->_strCarAlloyMesh = NormaliseAlloyName(*car->_strCarAlloyMesh);
    }
    // Set last, so a throw above leaves the old version in place and a later call goes through the
    // rims again.
    LastGameVersion = running;
}

// The caller chooses the id: ProfileSaveOld::Export passes a unique one, a car purchase passes -1.
// The car's own work items are bound to the same id, and a purchase among them exports its car
// through here again.
std::shared_ptr<CarProfile> CarProfileOld::Export(int32_t carID) const {
    auto car = std::make_shared<CarProfile>();
    car->UniqueID = carID;
    car->_strGivenCarName = _strGivenCarName;
    car->_fCarReputation = _fCarReputation;
    if (_strCarChassisName) car->Set_strCarChassisName(*_strCarChassisName);
    if (_strCarChassisSkin) car->Set_strCarChassisSkin(*_strCarChassisSkin);
    if (_strCarAlloyMesh) car->Set_strCarAlloyMesh(*_strCarAlloyMesh);
    if (_strActiveTire) car->Set_strActiveTire(*_strActiveTire);
    if (_strEngineName) car->Set_strEngineName(*_strEngineName);
    for (const auto& work : _witWorkItems) {
        if (!work) throw LegacyExportError("a car's work list holds an empty item");
        car->_witWorkItems.push_back(work->Export(carID));
    }
    ExportParts(_eprEngineProfiles, &EngineProfileOld::_strEngineName, FactoryType::Engine, car->EngineProfiles,
                [](const EngineProfileOld& e) { return e.Export(); });
    ExportParts(_typTyreProfiles, &TireProfileOld::_strTireName, FactoryType::Tire, car->TireProfiles,
                [](const TireProfileOld& t) { return t.Export(); });
    // Rims are looked up in the same factory as tyres but go to a map of their own, so a rim and a
    // tyre with one id do not displace each other.
    if (_alyAlloyProfiles)
        ExportParts(*_alyAlloyProfiles, &AlloyProfileOld::_strAlloyName, FactoryType::Tire, car->AlloyProfiles,
                    [](const AlloyProfileOld& a) { return a.Export(); });
    ExportParts(_sprSkinProfiles, &SkinProfileOld::_strSkinName, FactoryType::Skin, car->SkinProfiles,
                [this](const SkinProfileOld& s) {
                    // Raised only when a skin is actually exported, so a car without skin profiles
                    // needs no colour list.
                    if (!SkinColorProfiles) throw LegacyExportError("a car has no skin colour list");
                    std::shared_ptr<ColorProfile> colour;
                    // Two absent optionals compare equal, so the test of e.ID stops an entry
                    // without an id from matching a skin without a name.
                    auto match = std::find_if(SkinColorProfiles->begin(), SkinColorProfiles->end(),
                                              [&s](const IDToColorProfileOld& e) { return e.ID && e.ID == s._strSkinName; });
                    if (match != SkinColorProfiles->end()) {
                        if (!match->ColorProfile) throw LegacyExportError("a skin colour entry has no colour");
                        colour = match->ColorProfile->Export();
                    }
                    return s.Export(std::move(colour));
                });
    return car;
}

std::shared_ptr<ProfileSave> ProfileSaveOld::Export() const {
    auto save = std::make_shared<ProfileSave>();

    // Cars, and the map from their old id texts to the new ids. The first taxi is car 0 at the
    // front of the list; a second one is an ordinary car, so ids stay unique.
    std::map<std::string, int32_t, std::less<>> carIds;
    // Starts at 1 because 0 is kept for the first taxi. Cars A, taxi B and C, in that order, get
    // ids 1, 0 and 2, and the list reads B, A, C.
    int32_t counter = 1;
    bool taxiTaken = false;
    for (const auto& old : _crpCarProfile.value_or(std::vector<std::shared_ptr<CarProfileOld>>{})) {
        if (!old) throw LegacyExportError("the car list holds an empty car");
        // Paired by index with the factories below, so a name added here needs its factory at the
        // same place there, and the loop's bound of 5 raised.
        const std::optional<std::string>* names[] = {&old->_strCarChassisName, &old->_strActiveTire,
                                                     &old->_strCarAlloyMesh, &old->_strEngineName,
                                                     &old->_strCarChassisSkin};
        const FactoryType factories[] = {FactoryType::Car, FactoryType::Tire, FactoryType::Tire, FactoryType::Engine,
                                         FactoryType::Skin};
        const std::string* missing = nullptr;
        static const std::string kNone;
        for (size_t i = 0; i < 5 && !missing; ++i)
            if (!*names[i] || !Cat().NameToId(factories[i], **names[i])) missing = *names[i] ? &**names[i] : &kNone;
        if (missing) {
            Platform::Log::Error("Couldn't port car with given name " + old->_strGivenCarName.value_or("") +
                                 ", item not found in factory - " + *missing);
            // A skipped car gets no entry in carIds: its work is then exported with -1, and if it
            // was the active car the whole conversion fails.
            continue;
        }
        if (!old->_strIDString) throw LegacyExportError("a car has no id text");
        // Work and the active car are found by this text, so a second ported car with it would
        // make them ambiguous.
        if (carIds.count(*old->_strIDString))
            throw LegacyExportError("two cars share the id \"" + *old->_strIDString + "\"");
        std::string chassis = *old->_strCarChassisName;
        std::transform(chassis.begin(), chassis.end(), chassis.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!taxiTaken && chassis.find("taxi") != std::string::npos) {
            taxiTaken = true;
            save->_crpCarProfile.insert(save->_crpCarProfile.begin(), old->Export(0));
            carIds[*old->_strIDString] = 0;
        } else {
            save->_crpCarProfile.push_back(old->Export(counter));
            carIds[*old->_strIDString] = counter++;
        }
    }

    // Unlock marks by catalogue id; names the catalogue lacks are left out.
    static const std::string kMissing = "(not in the catalogue's unlock table)";
    for (const auto& [name, data] : _dicUnlockData) {
        if (!data) throw LegacyExportError("the unlock data of \"" + name + "\" is empty");
        std::optional<int32_t> id;
        // Looked up only when a mark is set, so an entry without marks is passed over silently
        // even if its name is unknown.
        if (data->_bIsUnlocked || data->_bIsNewUnlocked || data->_bHasUnlockBeenDisplayed) id = Cat().UnlockNameToId(name);
        if (data->_bIsUnlocked) {
            if (id) save->_unlockedUnlocks.insert(*id);
            else Platform::Log::Error("\nIGNORING MISSING UNLOCK? " + name);
        }
        if (data->_bIsNewUnlocked) {
            if (id) save->_newUnlocks.insert(*id);
            else Platform::Log::Error("IGNORING MISSING UNLOCK? " + name + " " + kMissing);
        }
        if (data->_bHasUnlockBeenDisplayed) {
            if (id) save->_hasUnlockBeenDisplayed.insert(*id);
            else Platform::Log::Error("IGNORING MISSING UNLOCK? " + name + " " + kMissing);
        }
    }

    // The player's work, bound to the new ids of its cars (-1 when its car was not ported).
    for (const auto& work : _witWorkItems) {
        if (!work) throw LegacyExportError("the work list holds an empty item");
        auto it = work->_strCarIDString ? carIds.find(*work->_strCarIDString) : carIds.end();
        // An empty id text gives -1 even if a ported car has an empty id of its own.
        save->_witWorkItems.push_back(work->Export(it != carIds.end() && !work->_strCarIDString->empty() ? it->second : -1));
    }
    for (const auto& receipt : _wrtWorkReceipts) {
        if (!receipt) throw LegacyExportError("the receipts hold an empty entry");
        save->_wrtWorkReceipts.push_back(receipt->Export());
    }
    if (!LastRacePrizeInformation) throw LegacyExportError("the save has no race prize information");
    save->LastRacePrizeInformation = LastRacePrizeInformation->Export();

    SharedProfileMembers::CopyRootMembers(*this, *save);

    if (!Vouchers) throw LegacyExportError("the save has no voucher list");
    save->Vouchers = Vouchers->Export();

    save->Internals = std::make_shared<ProfileSaveInternal>();
    auto active = carIds.find(_strActiveCarProfileID.value_or(""));
    // Also the outcome when no car was ported at all, since the map is then empty.
    if (active == carIds.end())
        throw LegacyExportError("the active car \"" + _strActiveCarProfileID.value_or("") + "\" is not among the ported cars");
    save->Internals->ActiveCarProfileID = active->second;
    save->Internals->PlayerReputation = _fPlayerReputation;
    save->Internals->PlayerMoney = _fPlayerMoney;
    save->Internals->PlayerStarUnlockCount = _iPlayerStarUnlockCount;
    // A missing tracker or level manager is replaced by a new one, unlike the prize information
    // and vouchers, whose absence throws.
    save->Internals->FreestyleStatsTracker =
        _fstFreestyleStatsTracker ? _fstFreestyleStatsTracker->Export() : std::make_shared<FreestyleStatTracker>();
    save->Internals->LevelSaveManger = _lslLevelSaveManger ? _lslLevelSaveManger->Export() : std::make_shared<LevelSaveManager>();
    return save;
}

} // namespace Quarnel::LegacySaveSystem
