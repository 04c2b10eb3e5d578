/*
 * Checks the shipped content files and the loader that reads them. The first group runs on
 * installed content and follows its ids, prices and unlocks through the tracker and a fresh
 * profile. The second copies the content into a temporary folder, breaks chosen entries there and
 * loads it without installing, to hold the loader to its rule: a bad entry is refused and logged
 * by name and the rest still loads, while an unreadable index gives no content at all.
 */
#include <filesystem>
#include <fstream>

#include "ContentFixture.h"
#include "catalogue/ProfileCatalogueBridge.h"
#include "platform/engine/Resources.h"
#include "profile/CarProfile.h"

namespace {

using Type = ActionDescription::ActionType;

TEST_F(ContentTest, EveryShippedEntryLoads) {
    // A refused entry does not make the load fail, so the count has to be checked separately.
    EXPECT_EQ(content->RefusedEntries(), 0);
    EXPECT_GE(content->Cars.Parts.size(), 6u);
    EXPECT_EQ(content->Levels.Arenas.size(), 3u);
    // Sets collapse repeats, so this asks that front, rear and four wheel drive are each present
    // in at least one car.
    std::set<Ruvex::GearType> layouts;
    for (const auto& [name, chassis] : content->Cars.Parts) layouts.insert(chassis.Layout.desc.transmission.gearType);
    EXPECT_TRUE(layouts.count(Ruvex::GearType::GEAR_FWD) && layouts.count(Ruvex::GearType::GEAR_RWD) &&
                layouts.count(Ruvex::GearType::GEAR_4WD));
    std::set<Ruvex::TyreType> compounds;
    for (const auto& [name, rubber] : content->Tires.Rubbers) compounds.insert(rubber.Rear.Type);
    EXPECT_EQ(compounds.size(), 5u) << "every compound is sold";
    for (const auto& [scene, arena] : content->Levels.Arenas) {
        int challenges = 0, freestyle = 0;
        for (auto* level : LevelFactory::GetMetadataForAllLevelsInScene(scene)) {
            challenges += level->Challenge ? 1 : 0;
            freestyle += level->Freestyle && !level->Events.empty() ? 1 : 0;
        }
        EXPECT_GE(challenges, 2) << scene;
        EXPECT_LE(challenges, 3) << scene;
        EXPECT_GE(freestyle, 1) << scene;
    }
}

TEST_F(ContentTest, LookupsByNameIdCarAndCategory) {
    const auto& cat = ProfileServices::Catalogue();
    struct Case {
        FactoryType type;
        int32_t id;
        const char* name;
    } cases[] = {{FactoryType::Car, 15, "15_Taxi"},           {FactoryType::Car, 3, "03_Hatch"},
                 {FactoryType::Skin, 150, "15_Taxi_01_Stock"}, {FactoryType::Engine, 1501, "15_Taxi_Engine_V8"},
                 {FactoryType::Alloy, 41, "Alloy_41"},        {FactoryType::Tire, 1, "01_ReTread"},
                 {FactoryType::Level, 111, "ShippingYard_Challenge_01"}};
    // Each pair is looked up in both directions, so a name or id that resolves one way but not the
    // other is caught.
    for (const auto& c : cases) {
        EXPECT_EQ(cat.IdToName(c.type, c.id), c.name);
        EXPECT_EQ(cat.NameToId(c.type, c.name), c.id);
    }
    auto& tracker = *UnlockableItemTracker::Active();
    EXPECT_EQ(tracker.GetUnlock("03_Hatch_Car"), tracker.RetrieveCarUnlockByTargetCarFactoryId(3));
    EXPECT_EQ(tracker.RetrieveCarUnlockByCarGivenName("Metro Cab"), tracker.RetrieveCarUnlockByCarUnlockId("15_Taxi_Car"));
    EXPECT_EQ(tracker.RetrieveTyreUnlockByTyreName("04_Drag")->PersistantID, 3004);
    EXPECT_EQ(tracker.RetrieveCarSkinUnlocks("03_Hatch").size(), 2u);
    EXPECT_EQ(tracker.RetrieveCarEngineUnlocks("03_Hatch").size(), 2u);
    EXPECT_EQ(tracker.RetrieveCarAlloyUnlocks("03_Hatch").size(), 2u);
    EXPECT_EQ(tracker.UnlockNametoID.at("Alloy_07_07_Coupe"), 4107);
    // General entries (tyres, cars, levels) stand under every chassis; level unlocks also under
    // their mode in their arena's category.
    const auto& hatchTyres = tracker.GetUnlocksInCatagory("03_Hatch", WorkCategory::TIRE);
    EXPECT_EQ(hatchTyres.size(), content->Tires.Rubbers.size());
    // The lists hold pointers, so equality here means the very same items in the same order.
    EXPECT_EQ(hatchTyres, tracker.GetUnlocksInCatagory("22_Muscle", WorkCategory::TIRE));
    const auto& challenges = tracker.GetUnlocksInCatagory("CHALLENGE", WorkCategory::SHIPPING_YARD);
    ASSERT_EQ(challenges.size(), 2u);
    EXPECT_EQ(challenges[0]->UnlockName, "ShippingYard_Challenge_01");
    EXPECT_TRUE(tracker.GetUnlocksInCatagory("99_None", WorkCategory::ALL).empty());
    EXPECT_EQ(tracker.GetLowestUnlockLevelInTargetScene(GameMode::CHALLENGE, "ConcreteRiver"), 3);
    // The result for a mode without levels in the scene is INT_MAX, a level no player reaches, and
    // not 0, which would read as open from the start.
    EXPECT_EQ(tracker.GetLowestUnlockLevelInTargetScene(GameMode::TOURNAMENT, "ConcreteRiver"), INT_MAX);
    EXPECT_EQ(tracker.GetLowestUnlockLevelInTargetScene(GameMode::CHALLENGE, ""), 0);
}

TEST_F(ContentTest, AFreshProfileGetsTheTaxiAndTheStarterCarWithTheirParts) {
    ASSERT_EQ(profile->GetNumberOfPlayerCars(), 2);
    auto& taxi = *profile->_crpCarProfile[0];
    auto& starter = *profile->_crpCarProfile[1];
    EXPECT_TRUE(taxi.IsTaxi());
    EXPECT_EQ(taxi._strGivenCarName, "Metro Cab");
    EXPECT_EQ(starter._strCarChassisName(), "03_Hatch");
    EXPECT_EQ(starter._strEngineName(), "03_Hatch_Engine_I4");
    EXPECT_TRUE(starter.HasSkin("03_Hatch_01_Stock"));
    EXPECT_TRUE(starter.GetAlloyProfile("Alloy_07"));
    EXPECT_TRUE(starter.GetActiveTireProfile());
    EXPECT_FALSE(starter.HasSkin("03_Hatch_02_Stripes")) << "a priced skin is not free";
    EXPECT_GT(starter.GetCarWeight(), 1150.0f) << "chassis, engine and rims from the catalogue";
}

TEST_F(ContentTest, PricedEntriesReportCostsTimesAndAffordabilityWithVouchers) {
    auto coupe = std::dynamic_pointer_cast<CarGamePlayItem>(UnlockableItemTracker::Active()->GetUnlock("07_Coupe_Car"));
    ASSERT_TRUE(coupe);
    EXPECT_EQ(coupe->GetItemCost(Type::BUY), 24000.0f);
    EXPECT_EQ(coupe->GetItemCost(Type::BUY_IMMEDIATELY), 31000.0f);
    EXPECT_EQ(coupe->GetActionTime(Type::BUY), 120.0f);
    // 18000 is exactly 24000 * 0.75, so the same money is too little before the voucher and just
    // enough with it; the comparison must accept equality.
    profile->SetPlayerMoney(18000.0f);
    EXPECT_FALSE(coupe->CanPlayerAffordAction(Type::BUY));
    Voucher voucher;
    voucher.Shop = GarageShop::Cars;
    voucher.DiscountPercentage = 0.25f;
    voucher.Duration = 3600.0f;
    ASSERT_TRUE(profile->Vouchers->AddVoucher(voucher));
    EXPECT_TRUE(coupe->CanPlayerAffordAction(Type::BUY)) << "a quarter off 24000 is 18000";
    // Being affordable is not enough for BUY, which also needs the unlock, while TRY is open on a
    // locked car. The order matters, because SetUnlocked below ends the locked state.
    EXPECT_FALSE(coupe->IsItemAvailable(Type::BUY)) << "locked";
    EXPECT_TRUE(coupe->IsItemAvailable(Type::TRY));
    coupe->SetUnlocked(true);
    EXPECT_TRUE(coupe->IsItemAvailable(Type::BUY));
    EXPECT_TRUE(coupe->IsActionUnlocked(Type::BUY));
    auto drag = UnlockableItemTracker::Active()->RetrieveTyreUnlockByTyreName("04_Drag");
    profile->SetPlayerMoney(100000.0f);
    // Money cannot replace reward points: 100000 leaves this action out of reach while the fresh
    // profile has too few points.
    EXPECT_FALSE(drag->CanPlayerAffordRewardPointsAction()) << "it also costs reward points";
}

// A content folder of its own: the shipped files with some entries broken.
class BrokenContent : public ::testing::Test {
protected:
    // The process id keeps test runs in parallel from sharing a folder, and remove_all clears what
    // an earlier run with the same id may have left. The previous assets directory is kept so
    // TearDown can put it back; the shipped files themselves are only read.
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        ProfileServices::Reset();
        original = Platform::Resources::AssetsDirectory();
        root = std::filesystem::temp_directory_path() / ("vevozer_content_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(std::filesystem::path(original) / "Content", root / "Content",
                              std::filesystem::copy_options::recursive);
        Platform::Resources::SetAssetsDirectory(root.string());
    }
    void TearDown() override {
        Platform::Resources::SetAssetsDirectory(original);
        std::filesystem::remove_all(root);
    }
    nlohmann::json Read(const std::string& file) {
        std::ifstream in(root / "Content" / (file + ".json"));
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& file, const nlohmann::json& json) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test calls Load.
        std::ofstream(root / "Content" / (file + ".json")) << json.dump(1);
    }
    // Takes raw text so that a file can hold something that is not valid JSON, which Write cannot
    // produce.
    void WriteText(const std::string& file, const std::string& text) {
        std::ofstream(root / "Content" / (file + ".json")) << text;
    }

    std::string original;
    std::filesystem::path root;
};

TEST_F(BrokenContent, BadEntriesAreRefusedByNameAndTheRestLoads) {
    auto tyres = Read("Tyres");
    // Front pressure is read as a number, so text there refuses the whole tyre 03_Semi.
    tyres["tyres"][2]["front"]["pressure"] = "high";
    tyres["tyres"][3]["id"] = 2; // taken by 02_Street
    Write("Tyres", tyres);
    auto hatch = Read("Cars/03_Hatch");
    // Curve points must rise in their first value; 0.2 after 0.5 breaks that.
    hatch["engines"][1]["performance"]["lowCurve"] = nlohmann::json::array({{0.5, 1}, {0.2, 1}});
    Write("Cars/03_Hatch", hatch);
    WriteText("Cars/22_Muscle", "{ \"chassis\": \"22_Muscle\", ");
    auto yard = Read("Arenas/ShippingYard");
    yard["levels"][1]["mode"] = "RALLY";
    Write("Arenas/ShippingYard", yard);
    auto index = Read("Catalogue");
    index["cars"].push_back("../secrets");
    Write("Catalogue", index);

    Platform::LogCapture log;
    auto content = GameContent::Load();
    ASSERT_TRUE(content);
    // Six broken entries: two tyres, one engine, one car file, one level and one index name. The
    // two rim items for 22_Muscle follow, since their car is gone, which makes 8.
    EXPECT_EQ(content->RefusedEntries(), 8);
    EXPECT_TRUE(log.Contains("Content/Tyres: entry 03_Semi refused: front: pressure is not a finite number"));
    EXPECT_TRUE(log.Contains("Content/Tyres: entry 04_Drag refused: id or name is taken"));
    EXPECT_TRUE(log.Contains("Content/Cars/03_Hatch: entry 03_Hatch_Engine_I4T refused: performance: lowCurve points are not in increasing order"));
    EXPECT_TRUE(log.Contains("Content/Cars/22_Muscle: entry 22_Muscle refused: the file could not be read"));
    EXPECT_TRUE(log.Contains("entry ShippingYard_Freestyle_02 refused: mode is not a game mode"));
    EXPECT_TRUE(log.Contains("\"../secrets\" is not a plain file name"));
    EXPECT_TRUE(log.Contains("Content/Rims: entry Alloy_23_22_Muscle refused: car 22_Muscle is not in the catalogue"));
    // Everything else is whole.
    EXPECT_TRUE(content->Tires.GetRubberData("02_Street"));
    EXPECT_FALSE(content->Tires.Rubbers.count("03_Semi"));
    EXPECT_FALSE(content->Catalogue.GetUnlock("03_Hatch_Engine_I4T")) << "no item of a refused part";
    // Refusal is per entry: the other engine in the same car file still loads.
    EXPECT_TRUE(content->Engines.Get("03_Hatch_Engine_I4"));
    EXPECT_FALSE(content->Cars.Get("22_Muscle"));
    EXPECT_FALSE(content->Catalogue.GetUnlock("Alloy_23_22_Muscle")) << "a rim item for a missing car";
    EXPECT_TRUE(content->Catalogue.GetUnlock("Alloy_23_31_Pickup"));
    EXPECT_EQ(content->Levels.Levels.size(), 11u);
}

// Wrong-typed names in the index aborted the game through an uncaught JSON exception; a file
// nested 200,000 deep overflowed the stack.
TEST_F(BrokenContent, WrongTypedDefaultsAndDeepFilesAreRefusedAndTheRestLoads) {
    auto index = Read("Catalogue");
    index["defaultRim"] = 5;
    index["defaultTyre"] = nlohmann::json::array({"02_Sport"});
    Write("Catalogue", index);
    // The brackets balance, so depth is what the reader objects to: 200000 levels against a limit
    // of 64. One file has the nesting inside a field, the other at its root.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    WriteText("Cars/22_Muscle", "{\"chassis\": " + deep + "}");
    WriteText("Arenas/Rurozazizi", deep);

    Platform::LogCapture log;
    auto content = GameContent::Load();
    ASSERT_TRUE(content);
    // Two default names, one car and one arena make 4, plus the two rims.
    EXPECT_EQ(content->RefusedEntries(), 6) << "and the two rims of the refused car";
    EXPECT_TRUE(log.Contains("'Content/Cars/22_Muscle' nests deeper than 64 levels"));
    EXPECT_TRUE(log.Contains("Content/Catalogue: entry defaultRim refused: not a name; using Alloy_41"));
    EXPECT_TRUE(log.Contains("Content/Catalogue: entry defaultTyre refused: not a name; using 01_ReTread"));
    EXPECT_TRUE(log.Contains("Content/Cars/22_Muscle: entry 22_Muscle refused: the file could not be read"));
    EXPECT_TRUE(log.Contains("Content/Arenas/Rurozazizi: entry Rurozazizi refused: the file could not be read"));
    EXPECT_EQ(content->Tires._pfaDefaultAlloy, "Alloy_41");
    EXPECT_EQ(content->Tires._pfaDefaultRubber, "01_ReTread");
    EXPECT_TRUE(content->Cars.Get("03_Hatch"));
    EXPECT_FALSE(content->Cars.Get("22_Muscle"));

    // These differ from the fallbacks Alloy_41 and 01_ReTread, so the check fails if the index
    // values are ignored. The two deep files are still in place and do not stop this load.
    index["defaultRim"] = "Alloy_07";
    index["defaultTyre"] = "02_Sport";
    Write("Catalogue", index);
    content = GameContent::Load();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->Tires._pfaDefaultAlloy, "Alloy_07");
    EXPECT_EQ(content->Tires._pfaDefaultRubber, "02_Sport");
}

// The index names the files to load, so without it Load returns null, unlike a bad car or arena
// file, which costs only its own entries and those that depend on it.
TEST_F(BrokenContent, AnUnreadableIndexGivesNoContent) {
    WriteText("Catalogue", "[1, 2");
    Platform::LogCapture log;
    EXPECT_FALSE(GameContent::Load());
    EXPECT_TRUE(log.Contains("the catalogue index could not be read"));
}

} // namespace
