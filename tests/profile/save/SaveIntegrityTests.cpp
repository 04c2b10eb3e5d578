#include <gtest/gtest.h>

#include <filesystem>

#include "SaveWorld.h"
#include "profile/ProfileFixtures.h"

using Integrity = Nembi::SaveSystems::Full::SaveGenerations::Integrity;
using Platform::Files;
using Platform::LogCapture;
using Platform::LogLevel;
using SaveTest::SaveWorld;

namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

float MoneyIn(const std::string& path)
{
    auto save = SaveTest::DecodeFile(path);
    return save ? save->GetPlayerMoney() : -1.0f;
}

// A populated profile saved twice: money 7000 is the previous generation, 8000 the current.
struct TwoGenerations {
    explicit TwoGenerations(SaveWorld& world, bool signedIn = false)
    {
        EXPECT_TRUE(world.BootSignedIn(signedIn));
        auto populated = MakeFullyPopulatedProfile();
        populated->SetPlayerMoney(7000.0f);
        bool done = false;
        world.saves->OverrideSave(populated, [&done](Nembi::SaveSystems::Full::SaveSystemOperationResult) { done = true; });
        EXPECT_TRUE(world.RunUntil([&] { return done; }));
        previous = SaveTest::Encode(*VelkorSaveSystem::ActiveSaveFile());
        VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(8000.0f);
        EXPECT_TRUE(world.SaveNow());
        current = *Files::ReadAllBytes(world.SavePath());
    }
    std::vector<uint8_t> previous;
    std::vector<uint8_t> current;
};

} // namespace

TEST(GameSaveGenerations, EachSaveMakesTheFileItReplacesThePreviousGeneration)
{
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        SaveWorld world;
        ASSERT_TRUE(world.BootSignedIn(signedIn));
        auto live = VelkorSaveSystem::ActiveSaveFile();
        for (const float money : {2000.0f, 3000.0f}) {
            live->SetPlayerMoney(money);
            ASSERT_TRUE(world.SaveNow());
            // The save file itself stays the plain wire form.
            EXPECT_EQ(*Files::ReadAllBytes(world.SavePath()), SaveTest::Encode(*live));
            EXPECT_EQ(world.Generations().ReadCurrent().integrity, Integrity::Verified);
            EXPECT_EQ(world.Generations().ReadPrevious().integrity, Integrity::Verified);
            EXPECT_EQ(MoneyIn(world.SavePath() + ".bak"), money == 2000.0f ? 1500.0f : 2000.0f);
        }
        // The same bytes again keep the older generation.
        ASSERT_TRUE(world.SaveNow());
        EXPECT_EQ(MoneyIn(world.SavePath() + ".bak"), 2000.0f);
        EXPECT_TRUE(Files::Exists(world.SavePath() + ".sum"));
    }
}

// Bits of a populated save flipped in turn, and the save cut short: the damage is caught
// before decoding, the damaged file is kept aside, the player is told, and the previous
// generation loads.
TEST(GameSaveGenerations, ABitFlipAnywhereInAPopulatedSaveIsCaughtKeptAsideAndThePreviousGenerationLoads)
{
    SaveWorld world;
    const TwoGenerations saved(world);
    ASSERT_GT(saved.current.size(), 1000u);
    std::vector<std::vector<uint8_t>> damaged;
    // A dense sample: every third bit, so every byte, with the bit's place moving along.
    for (size_t bit = 0; bit < saved.current.size() * 8; bit += 3) {
        auto bytes = saved.current;
        bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        damaged.push_back(std::move(bytes));
    }
    for (const size_t cut : {size_t(0), size_t(1), saved.current.size() / 2, saved.current.size() - 1})
        damaged.emplace_back(saved.current.begin(), saved.current.begin() + static_cast<std::ptrdiff_t>(cut));

    int decodedAnyway = 0; // damage the wire form alone would have let through
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE("damage " + std::to_string(i));
        decodedAnyway += SaveTest::Decode(damaged[i]) != nullptr;
        world.Restart();
        SaveTest::WriteRaw(world.SavePath(), Text(damaged[i]));
        std::vector<std::string> told;
        int key = 0;
        VelkorSaveSystem::OnUnreadableSave->Subscribe(&key, [&](const std::string& path) { told.push_back(path); });
        ASSERT_TRUE(world.Boot());
        ASSERT_EQ(SaveTest::Encode(*VelkorSaveSystem::ActiveSaveFile()), saved.previous);
        const auto kept = world.KeptFiles("local");
        ASSERT_EQ(kept.size(), 1u);
        ASSERT_EQ(SaveTest::ReadRaw(kept[0]), Text(damaged[i]));
        ASSERT_EQ(told, kept);
        // Back to the two good generations for the next damage.
        Files::Delete(kept[0]);
        VelkorSaveSystem::OnUnreadableSave->Clear();
        VelkorSaveSystem::ClearUnreadableSaveNotice();
        SaveTest::WriteRaw(world.SavePath(), Text(saved.current));
    }
    EXPECT_GT(decodedAnyway, 0);
}

TEST(GameSaveGenerations, ADamagedChecksumFileLeavesTheDecodingToDecide)
{
    SaveWorld world;
    const TwoGenerations saved(world);
    const std::string sums = SaveTest::ReadRaw(world.SavePath() + ".sum");
    for (size_t at = 0; at < sums.size(); at += 7) {
        SCOPED_TRACE("byte " + std::to_string(at));
        world.Restart();
        std::string flipped = sums;
        flipped[at] ^= 0x04;
        SaveTest::WriteRaw(world.SavePath() + ".sum", flipped);
        LogCapture log;
        ASSERT_TRUE(world.Boot());
        ASSERT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 8000.0f);
        ASSERT_TRUE(log.Contains(LogLevel::Warning, "is damaged; the save copies are checked by decoding alone"));
        ASSERT_TRUE(VelkorSaveSystem::UnreadableSavesKept().empty());
    }
}

// Without its checksum file a save cut at a field boundary decodes; the next save made it the
// previous generation over the good one, and what the cut dropped was lost for good.
TEST(GameSaveGenerations, ACutSaveWithoutItsChecksumNeverBecomesTheOnlyGenerationLeft)
{
    SaveWorld probe;
    const TwoGenerations good(probe);
    std::vector<size_t> cuts; // lengths that decode to less than was saved
    for (size_t n = good.current.size() - 1; n > 0 && cuts.size() < 3; --n) {
        const std::vector<uint8_t> cut(good.current.begin(), good.current.begin() + static_cast<std::ptrdiff_t>(n));
        if (auto decoded = SaveTest::Decode(cut); decoded && SaveTest::Encode(*decoded) != good.current)
            cuts.push_back(n);
    }
    ASSERT_FALSE(cuts.empty());
    for (const bool sumDeleted : {true, false}) {
        for (const size_t n : cuts) {
            SCOPED_TRACE(std::string(sumDeleted ? "checksum file deleted" : "checksum file damaged") + ", cut at " +
                         std::to_string(n));
            SaveWorld world;
            const TwoGenerations saved(world);
            world.Restart();
            SaveTest::WriteRaw(world.SavePath(), Text(std::vector<uint8_t>(saved.current.begin(),
                                                                           saved.current.begin() + static_cast<std::ptrdiff_t>(n))));
            if (sumDeleted)
                Files::Delete(world.SavePath() + ".sum");
            else
                SaveTest::WriteRaw(world.SavePath() + ".sum", "vevozer save checksums 1\ncurrent 1 x\n");
            ASSERT_TRUE(world.Boot());
            VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(9000.0f);
            ASSERT_TRUE(world.SaveNow());
            EXPECT_EQ(MoneyIn(world.SavePath()), 9000.0f);
            EXPECT_EQ(*Files::ReadAllBytes(world.SavePath() + ".bak"), saved.previous) << "the good generation stays";
        }
    }
}

// A save from a build without checksums: "Save.dat" and its byte-identical "Save.dat.bak".
TEST(GameSaveGenerations, SavesWithoutAChecksumFileStillLoad)
{
    SaveWorld world;
    const auto older = SaveTest::Encode(*SaveTest::ProfileWithMoney(2500.0f));
    SaveTest::WriteRaw(world.SavePath(), Text(older));
    SaveTest::WriteRaw(world.SavePath() + ".bak", Text(older));
    ASSERT_TRUE(world.Boot());
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 2500.0f);
    EXPECT_TRUE(VelkorSaveSystem::UnreadableSavesKept().empty());
    EXPECT_EQ(world.Generations().ReadCurrent().integrity, Integrity::Unchecked);

    VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(2600.0f);
    ASSERT_TRUE(world.SaveNow());
    EXPECT_EQ(world.Generations().ReadCurrent().integrity, Integrity::Verified);
    EXPECT_EQ(world.Generations().ReadPrevious().integrity, Integrity::Verified);
    EXPECT_EQ(*world.Generations().ReadPrevious().bytes, older);
}

TEST(GameSaveGenerations, SignedInADamagedLocalCopyIsKeptAsideWhenTheServerCopyLoads)
{
    struct Case {
        const char* name;
        std::function<void(SaveWorld&, const std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"a bit flipped",
         [](SaveWorld& w, const std::vector<uint8_t>& good) {
             auto bytes = good;
             bytes[bytes.size() / 3] ^= 0x10;
             SaveTest::WriteRaw(w.SavePath(), Text(bytes));
         }},
        {"undecodable, without checksums",
         [](SaveWorld& w, const std::vector<uint8_t>&) {
             SaveTest::WriteRaw(w.SavePath(), "not a profile");
             Files::Delete(w.SavePath() + ".sum");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveWorld world;
        const TwoGenerations saved(world, true);
        world.Restart();
        world.SignIn("p1");
        c.damage(world, saved.current);
        const std::string damaged = SaveTest::ReadRaw(world.SavePath());
        ASSERT_TRUE(world.Boot());
        EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 8000.0f); // the server's copy
        const auto kept = world.KeptFiles("local");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(VelkorSaveSystem::UnreadableSavesKept(), kept);
        // The next save neither overwrites the kept copy nor makes the damage the previous one.
        VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(8100.0f);
        ASSERT_TRUE(world.SaveNow());
        EXPECT_EQ(SaveTest::ReadRaw(kept[0]), damaged);
        EXPECT_EQ(MoneyIn(world.SavePath()), 8100.0f);
        EXPECT_EQ(MoneyIn(world.SavePath() + ".bak"), 7000.0f);
    }
}

// Valid wire form under the input limit, from a disk or a server, that would decode into
// millions of cars: refused with its reason, kept aside, and a fresh profile starts.
TEST(GameSaveUnreadable, ASaveOfMillionsOfEmptyCarsIsRefusedWithItsReason)
{
    SaveWorld world;
    std::string cars;
    while (cars.size() < (16u << 20))
        cars += std::string("\x0A\x00", 2);
    SaveTest::WriteRaw(world.SavePath(), cars);
    LogCapture log;
    ASSERT_TRUE(world.Boot());
    EXPECT_TRUE(log.Contains("more than 1024 cars"));
    EXPECT_EQ(world.KeptFiles("local").size(), 1u);
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 1500.0f);
}

// A file larger than any save is refused before it is read (a sparse 600 MiB file used to be
// read whole, twice, before the decoder's limit refused it): kept aside, a fresh profile starts.
TEST(GameSaveUnreadable, ASaveOverTheSizeLimitIsKeptAsideUnread)
{
    SaveWorld world;
    std::filesystem::create_directories(std::filesystem::path(world.SavePath()).parent_path());
    SaveTest::WriteRaw(world.SavePath(), "x");
    std::filesystem::resize_file(world.SavePath(), std::uintmax_t(600) << 20);
    LogCapture log;
    ASSERT_TRUE(world.Boot());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "larger than the limit of 67108864 bytes"));
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 1500.0f);
    const auto kept = world.KeptFiles("local");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(kept[0]), std::uintmax_t(600) << 20);
}
