/*
 * Checks the helpers around the save system: choosing between two profiles, keeping an encrypted
 * backup on disk, and granting gifts to the live profile. The choice rules compare profiles built
 * in memory, while the tests that touch files or the active save set up a SaveWorld first. Grants
 * go through ActiveSaveModifications to the active save, so the world must be booted before them.
 * Unlocks also need a catalogue, played here by FakeGifts, which has to be registered before the
 * grant and taken back before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <map>

#include "SaveWorld.h"
#include "profile/CarProfile.h"
#include "profile/PlayerPlateStorage.h"
#include "profile/save/ActiveSaveModifications.h"
#include "profile/save/VelkorBackupHelper.h"
#include "profile/save/VelkorSaveUtils.h"

using Platform::LogCapture;
using Platform::LogLevel;
using SaveTest::ProfileWithMoney;
using SaveTest::SaveWorld;

namespace {

// extraCars counts cars added on top of what ProfileWithMoney already gives, not the total.
std::shared_ptr<ProfileSave> Save(int carried, float rep, int extraCars, float money)
{
    auto p = ProfileWithMoney(money);
    p->CarriedCount = carried;
    p->SetPlayerRep(rep);
    for (int i = 0; i < extraCars; ++i)
        p->AddCarToPlayer(CarProfile::CreateDefault());
    return p;
}

} // namespace

TEST(SaveHelpersChoice, TheBetterSaveWinsInOrderAndTiesKeepTheFirst)
{
    ProfileTestEnvironment env;
    Platform::Log::SetConsoleEnabled(false);
    struct Case {
        const char* name;
        std::shared_ptr<ProfileSave> a, b;
        bool expectA;
    };
    // A later figure counts when the earlier ones are equal: 2 carried beats 1 even against 999
    // reputation and 1e6 money. In the last row, floats near 1500 are about 0.00012 apart, so
    // 1500.0001f is the very next value above 1500, and that single step already decides.
    const Case cases[] = {
        {"carried count first", Save(2, 0, 0, 0), Save(1, 999, 5, 1e6f), true},
        {"then reputation over money", Save(1, 10, 0, 0), Save(1, 9.99f, 0, 1e6f), true},
        {"then cars", Save(1, 10, 0, 0), Save(1, 10, 1, 0), false},
        {"then money", Save(1, 10, 1, 5), Save(1, 10, 1, 5.5f), false},
        {"tie keeps the first", Save(1, 10, 1, 5), Save(1, 10, 1, 5), true},
        {"no tolerance", Save(0, 0, 0, 1500.0f), Save(0, 0, 0, 1500.0001f), false},
    };
    for (const Case& c : cases) {
        const auto best = VelkorSaveUtils::ChooseBestSave(c.a, c.b);
        // Compares pointers: the winner is one of the two objects passed in, which is also how a
        // tie shows which one was kept.
        EXPECT_EQ(best, c.expectA ? c.a : c.b) << c.name;
    }
    LogCapture log;
    VelkorSaveUtils::ChooseBestSave(Save(0, 0, 0, 0), Save(0, 0, 0, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DECIDING BETWEEN EITHER THIS:"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AND THIS:"));
}

TEST(SaveHelpersChoice, DefaultMeansANewPlayersFourFigures)
{
    ProfileTestEnvironment env;
    Platform::Log::SetConsoleEnabled(false);
    EXPECT_TRUE(VelkorSaveUtils::IsDefaultSave(*ProfileSave::CreateDefault()));
    auto unlocked = ProfileSave::CreateDefault();
    // An extra unlock leaves the save a default one, while one more money or one carried does not.
    unlocked->_unlockedUnlocks.insert(5);
    EXPECT_TRUE(VelkorSaveUtils::IsDefaultSave(*unlocked));
    EXPECT_FALSE(VelkorSaveUtils::IsDefaultSave(*ProfileWithMoney(1501.0f)));
    auto carried = ProfileSave::CreateDefault();
    carried->CarriedCount = 1;
    EXPECT_FALSE(VelkorSaveUtils::IsDefaultSave(*carried));
}

TEST(SaveHelpersBackup, EncryptedRoundTripButNoBackupOfANewSave)
{
    SaveWorld world;
    const std::string text = R"({"$type":"ProfileSave, Assembly-CSharp","money":2000})";
    LogCapture log;
    // The profile decides whether a backup is made, and the text is what gets encrypted and
    // written; the two are separate arguments.
    EXPECT_FALSE(VelkorBackupHelper::BackupSaveToDisk(*ProfileSave::CreateDefault(), text, "/GPGSBackup.dat"));
    EXPECT_TRUE(log.Contains("Attempted to backup a new save file, ignoring"));
    EXPECT_FALSE(VelkorBackupHelper::HasBackup("/GPGSBackup.dat"));
    EXPECT_EQ(VelkorBackupHelper::ReadBackupData("/GPGSBackup.dat"), "");

    ASSERT_TRUE(VelkorBackupHelper::BackupSaveToDisk(*ProfileWithMoney(2000.0f), text, "/GPGSBackup.dat"));
    EXPECT_EQ(SaveTest::ReadRaw(world.folder.File("/GPGSBackup.dat")), Cryptography::Encrypt(text));
    EXPECT_EQ(VelkorBackupHelper::ReadBackupData("/GPGSBackup.dat"), text);

    // The backup is wanted when the current save is a new one; a current save with progress is
    // kept.
    EXPECT_TRUE(VelkorBackupHelper::ShouldUseBackup(*ProfileSave::CreateDefault(), "/GPGSBackup.dat"));
    EXPECT_FALSE(VelkorBackupHelper::ShouldUseBackup(*ProfileWithMoney(2000.0f), "/GPGSBackup.dat"));
    VelkorBackupHelper::DeleteBackup("/GPGSBackup.dat");
    EXPECT_FALSE(VelkorBackupHelper::HasBackup("/GPGSBackup.dat"));
}

TEST(SaveHelpersBackup, ANewSaveFileIsJudgedByMoneyAndReputationOnly)
{
    ProfileTestEnvironment env;
    Platform::Log::SetConsoleEnabled(false);
    // Seven carried and three extra cars still count as new here, whereas IsDefaultSave above
    // already rejects one carried.
    auto p = Save(7, 0, 3, 1500.0f);
    EXPECT_TRUE(VelkorBackupHelper::IsNewSaveFile(*p));
    EXPECT_FALSE(VelkorBackupHelper::IsNewSaveFile(*Save(0, 1, 0, 1500.0f)));
    // Less than the starting 1500 is not new either, so the test is for equality and not for
    // having more.
    EXPECT_FALSE(VelkorBackupHelper::IsNewSaveFile(*Save(0, 0, 0, 1400.0f)));
}

TEST(SaveHelpersBackup, AnUnreadableBackupIsKeptAsideNotDeleted)
{
    SaveWorld world;
    const std::string path = world.folder.File("/GPGSBackup.dat");
    // Each one is kept: a second unreadable backup does not replace the first one kept.
    const std::pair<const char*, const char*> cases[] = {{"not base64 at all!", ".unreadable"},
                                                         {"QUJD", ".unreadable.1"}};
    for (const auto& [content, keptAs] : cases) {
        // Both rounds use the same path, so the second finds .unreadable taken and goes to
        // .unreadable.1. Its content is valid Base64 but 3 bytes long, less than a cipher block.
        SaveTest::WriteRaw(path, content);
        LogCapture log;
        EXPECT_EQ(VelkorBackupHelper::ReadBackupData("/GPGSBackup.dat"), "") << content;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Something went wrong reading backing..")) << content;
        EXPECT_FALSE(VelkorBackupHelper::HasBackup("/GPGSBackup.dat")) << content;
        EXPECT_EQ(SaveTest::ReadRaw(path + keptAs), content) << content;
    }
}

namespace {

// Records the work it is asked to do instead of doing it, so the test can compare the lists
// afterwards.
class FakeGifts : public UnlockGiftCatalogue {
public:
    std::map<std::string, Item, std::less<>> items;
    std::vector<std::pair<std::string, ActionDescription::ActionType>> carWork;
    std::vector<std::string> levels;

    Item Find(std::string_view name) const override
    {
        auto it = items.find(name);
        // An unknown name gives a default Item, which the grant code reports as a null unlock and
        // skips.
        return it == items.end() ? Item{} : it->second;
    }
    void CreateCarBuyWorkItem(std::string_view name, ActionDescription::ActionType type) override
    {
        carWork.emplace_back(std::string(name), type);
    }
    void MarkLevelUnlocked(std::string_view name) override { levels.emplace_back(name); }
};

} // namespace

TEST(SaveHelpersGrants, UnlocksGoToTheirKindAndMissingOnesAreSkipped)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    using Kind = UnlockGiftCatalogue::ItemKind;
    using Type = ActionDescription::ActionType;
    FakeGifts gifts;
    gifts.items["NewCar"] = {Kind::Car, "Racer", "07_Racer"};
    gifts.items["OwnedCar"] = {Kind::Car, "Hatchback", "03_Hatch"};
    gifts.items["Level"] = {Kind::Level, "Docks", ""};
    gifts.items["Sticker"] = {Kind::Other, "Sticker", ""};

    LogCapture log;
    ActiveSaveModifications::AddUnlocks({"Gone"}, Type::VOUCHER_GIFT);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Couldn't give unlocks, no active unlock tracker"));

    // Registers a pointer to a local object; the call with nullptr below takes it back before
    // gifts is destroyed.
    ActiveSaveModifications::SetUnlockCatalogue(&gifts);
    auto hatch = VelkorSaveSystem::ActiveSaveFile()->GetCarByType("03_Hatch");
    ASSERT_TRUE(hatch);
    const float rep = hatch->GetCarRep();
    int quickSaves = 0;
    int key = 0;
    VelkorSaveSystem::OnQuickSave->Subscribe(&key, [&] { ++quickSaves; });
    // The maximum reputation is what a voucher for an already owned car pays out: 250 for
    // 03_Hatch.
    ProfileServices::Hooks().carMaxRep = [](std::string_view chassis) -> std::optional<float> {
        return chassis == "03_Hatch" ? std::optional<float>(250.0f) : std::nullopt;
    };

    ActiveSaveModifications::AddUnlocks({"Gone", "NewCar", "OwnedCar", "Level", "Sticker"}, Type::VOUCHER_GIFT);
    ActiveSaveModifications::AddUnlocks({"OwnedCar"}, Type::BUY); // owned, not a voucher: nothing
    ActiveSaveModifications::SetUnlockCatalogue(nullptr);

    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tried to gift unlock that was null...: Gone"));
    EXPECT_TRUE(log.Contains("Gifting the player Racer"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cant gift Sticker: unsupported"));
    // The catalogue is called with the item's key, NewCar or Level, while the log line above uses
    // the second field, Racer.
    EXPECT_EQ(gifts.carWork, (std::vector<std::pair<std::string, Type>>{{"NewCar", Type::VOUCHER_GIFT}}));
    // Raised once by 250: the voucher counts, the later BUY of the same car does not.
    EXPECT_EQ(hatch->GetCarRep(), rep + 250.0f);
    EXPECT_EQ(gifts.levels, std::vector<std::string>{"Level"});
    // One quick save in all: the grants of the batch share it, and the BUY call adds none.
    EXPECT_EQ(quickSaves, 1);
}

TEST(SaveHelpersGrants, EconomyDoublersMechanicAndPlateSlots)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    int refreshed = 0;
    SaveFlow::Hooks().refreshReputationWidgets = [&] { ++refreshed; };
    auto live = VelkorSaveSystem::ActiveSaveFile();
    const float carRep = live->ActiveCarProfile()->GetCarRep();

    ActiveSaveModifications::AddCredits(250);
    ActiveSaveModifications::AddRewardPoints(30);
    // Goes to the player and to the active car alike, with one refresh of the widgets.
    ActiveSaveModifications::AddRep(12.5f);
    EXPECT_EQ(live->GetPlayerMoney(), 1750.0f);
    EXPECT_EQ(live->GetPlayerRewardPoints(), 30.0f);
    EXPECT_EQ(live->GetPlayerRep(), 12.5f);
    EXPECT_EQ(live->ActiveCarProfile()->GetCarRep(), carRep + 12.5f);
    EXPECT_EQ(refreshed, 1);

    ActiveSaveModifications::AddDoublers(true, false);
    // A false argument leaves a doubler as it is, so the one granted by the first call stays.
    ActiveSaveModifications::AddDoublers(false, true);
    EXPECT_TRUE(live->ReputationDoubler);
    EXPECT_TRUE(live->CreditDoubler);
    ActiveSaveModifications::AddMechanic();
    EXPECT_TRUE(live->Mechanic());

    const int slots = live->PlayerPlates->PlateSlots;
    LogCapture log;
    ActiveSaveModifications::AddPlateSlot();
    EXPECT_EQ(live->PlayerPlates->PlateSlots, slots + 1);
    EXPECT_TRUE(log.Contains("Incremented Custom Plate Slots: from " + std::to_string(slots) + "   to " +
                             std::to_string(slots + 1)));
}
