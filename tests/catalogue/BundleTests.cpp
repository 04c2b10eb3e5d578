/*
 * Checks how bundle versions are ordered, looked up, stored and fetched. Hand-made tables cover
 * sorting and lookups, and a tracker saves records that a second tracker loads again. The manager
 * then downloads a table from a temporary file while the test runs frames, and direct fetches show
 * which addresses each kind of source may use. Settings are shared by all tests here, so they are
 * wiped around each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "catalogue/bundles/AssetBundleManager.h"
#include "catalogue/bundles/AssetBundleTracker.h"
#include "catalogue/bundles/AssetVersionControl.h"
#include "catalogue/bundles/BundleDownloader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "profile/save/PlayerPrefsEncrypted.h"

namespace {

using Platform::SceneObject;

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        // Wiped before as well as after, so settings left by an earlier run cannot reach the test.
        Platform::StoredSettings::DeleteAll();
    }
    void TearDown() override { Platform::StoredSettings::DeleteAll(); }
    // As a member it is built before SetUp and destroyed after TearDown, so the scene objects and
    // settings calls of a test run while it exists.
    Platform::Engine engine;
};

// Builds a table whose parallel lists can be traced back to their row: Table({1, 5}) gives P2 the
// address ending in p2, version 11 and priority 5.
AssetVersionControl Table(std::vector<int> priorities) {
    AssetVersionControl t;
    for (size_t i = 0; i < priorities.size(); ++i) {
        t._strPackageName.push_back("P" + std::to_string(i + 1));
        t._strPackageAddress.push_back("file:///bundles/p" + std::to_string(i + 1));
        t._intPackageVersion.push_back(static_cast<int>(10 + i));
        t._iPackagePriority.push_back(priorities[i]);
    }
    return t;
}

TEST_F(BundleTest, TheTableIsOrderedByDescendingPriorityKeepingTiesInOrder) {
    struct Case {
        std::vector<int> priorities;
        std::vector<std::string> order;
    } cases[] = {{{1, 5, 5, 2}, {"P2", "P3", "P4", "P1"}},
                 {{3, 3, 3}, {"P1", "P2", "P3"}},
                 {{-1, 0, 7}, {"P3", "P2", "P1"}},
                 {{}, {}}};
    for (const auto& c : cases) {
        auto t = Table(c.priorities);
        t.SortListByPriority();
        EXPECT_EQ(t._strPackageName, c.order);
        for (size_t i = 0; i < c.order.size(); ++i) {
            // Each package keeps its own address, version and priority.
            const int original = std::stoi(c.order[i].substr(1)) - 1;
            // The name tells where the row began: "P3" gives 2, so its version must be 12. A sort
            // that moved the names but not the other lists would fail here.
            EXPECT_EQ(t._strPackageAddress[i], "file:///bundles/p" + std::to_string(original + 1));
            EXPECT_EQ(t._intPackageVersion[i], 10 + original);
            EXPECT_EQ(t._iPackagePriority[i], c.priorities[original]);
        }
    }
}

TEST_F(BundleTest, AnInconsistentTableAnswersNeutrallyAndKeepsItsOrder) {
    auto t = Table({1, 5});
    EXPECT_EQ(t.GetAssetAddress("P2"), "file:///bundles/p2");
    EXPECT_EQ(t.GetAssetVersion("P2"), 11);
    EXPECT_EQ(t.GetAssetPriority("P9"), 0);
    // Starts as true, so the false below must have been written by the call.
    bool exists = true;
    // A missing package gives index 0, which is also the first row's index; only the flag tells
    // the two apart.
    EXPECT_EQ(t.GetPackageIndex("P9", exists), 0);
    EXPECT_FALSE(exists);
    // The version list is now shorter than the others. From here lookups give empty or 0 even for
    // P1, and sorting leaves P1 first although P2 has the higher priority.
    t._intPackageVersion.pop_back();
    EXPECT_FALSE(t.CheckIntegrity());
    t.SortListByPriority();
    EXPECT_EQ(t._strPackageName, (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(t.GetAssetAddress("P1"), "");
    EXPECT_EQ(t.GetAssetVersion("P1"), 0);
    EXPECT_EQ(t.GetAssetPriority("P1"), 0);
    auto empty = Table({1});
    // Lists of equal length are not enough: an empty address also breaks the table.
    empty._strPackageAddress[0].clear();
    EXPECT_FALSE(empty.CheckIntegrity());
}

TEST_F(BundleTest, RecordsAreKeptInTheEncryptedSettingsAndReadBack) {
    {
        AssetBundleTracker tracker;
        tracker.TrackNewBundle("A");
        tracker.TrackNewBundle("B");
        tracker.TrackNewBundle("A");
        ASSERT_EQ(tracker._trbBundleState.size(), 2u);
        // -1 marks a tracked bundle without a saved version, while 0 is the answer for an unknown
        // name.
        EXPECT_EQ(tracker.GetVersionNumber("A"), -1) << "tracked, never saved";
        EXPECT_EQ(tracker.GetVersionNumber("Z"), 0) << "not tracked";
        tracker.SetVersionNumber("A", 3);
        tracker.SetBundleDownloadState("A", true);
        tracker.SetBundleLoadedState("A", true);
        tracker.SaveBundleDetails();
        // The second save must not add the names to the index again.
        tracker.SaveBundleDetails();
    }
    EXPECT_EQ(PlayerPrefsEncrypted::GetString(TrackedBundle::kIndexKey), ",A,B") << "one A, and an empty first piece";
    EXPECT_NE(Platform::StoredSettings::GetString(TrackedBundle::VersionKey("A")), "3") << "stored encrypted";
    // The first tracker is gone by now, so whatever this one knows comes from the settings. It
    // must also skip the empty piece before the first comma, or there would be three records.
    AssetBundleTracker next;
    next.LoadBundleDetails();
    ASSERT_EQ(next._trbBundleState.size(), 2u);
    EXPECT_EQ(next.GetVersionNumber("A"), 3);
    EXPECT_TRUE(next.GetBundleDownloadState("A"));
    EXPECT_FALSE(next.GetBundleLoadedState("A")) << "loaded lives in memory only";
    EXPECT_EQ(next.GetVersionNumber("B"), -1);
}

TEST_F(BundleTest, TheIntroFlagIsCreatedFalseOnItsFirstRead) {
    auto object = SceneObject::Create("Bundles");
    auto manager = object->AddComponent<AssetBundleManager>();
    // Has to come before the first read, because IsIntroDownloaded itself creates the key.
    EXPECT_FALSE(PlayerPrefsEncrypted::HasKey(AssetBundleManager::kIntroKey));
    EXPECT_FALSE(manager->IsIntroDownloaded());
    EXPECT_TRUE(PlayerPrefsEncrypted::HasKey(AssetBundleManager::kIntroKey));
    PlayerPrefsEncrypted::SetBool(AssetBundleManager::kIntroKey, true);
    EXPECT_TRUE(manager->IsIntroDownloaded());
}

// The version table fetched from a bundle at a file address, through libcurl.
TEST_F(BundleTest, TheVersionControlComesFromTheDownloadedBundle) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("vevozer_bundles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything downloads it.
    std::ofstream(dir / "server.bundle") << R"({"AssetVersionControl": {"packages": [
        {"name": "Intro", "address": "file:///x/intro", "version": 2, "priority": 1},
        {"name": "Cars", "address": "file:///x/cars", "version": 5, "priority": 9}]}})";
    std::ofstream(dir / "other.bundle") << R"({"Something": {}})";
    auto object = SceneObject::Create("Bundles");
    auto manager = object->AddComponent<AssetBundleManager>();
    // The good address comes last, so the table examined after the loop is the one it delivered.
    struct Case {
        std::string address;
        bool available;
    } cases[] = {{"file://" + (dir / "missing.bundle").string(), false},
                 {"file://" + (dir / "other.bundle").string(), false},
                 {"gopher://localhost/bundle", false},
                 {"file://" + (dir / "server.bundle").string(), true}};
    for (const auto& c : cases) {
        manager->_strAssetServerAddress = c.address;
        manager->DownloadVersionControl();
        // The download runs on libcurl's worker: frames go on until it has ended (2 s at most).
        for (int i = 0; i < 400 && !manager->IsVersionControlAvailable(); ++i) {
            engine.RunFrame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // A failing download never makes the table available, so the wait is cut off after
            // about 0.2 s.
            if (!c.available && i > 40) break;
        }
        EXPECT_EQ(manager->IsVersionControlAvailable(), c.available) << c.address;
    }
    engine.RunFrame(0.02f); // the table's start hook orders it
    auto* table = manager->_avcVersionControl.Get();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(&table->Object().GetTransform().Parent()->Object(), object.get()) << "under the manager";
    // Cars has priority 9 and Intro 1, so the order is the reverse of the one in the file.
    EXPECT_EQ(table->_strPackageName, (std::vector<std::string>{"Cars", "Intro"}));
    EXPECT_EQ(table->GetAssetVersion("Intro"), 2);
    std::filesystem::remove_all(dir);
}

// A table served over http must not make the game read local files: file addresses are for the
// configured source only.
TEST_F(BundleTest, FileAddressesAreFetchedForTheConfiguredSourceOnly) {
    const auto dir = std::filesystem::temp_directory_path() / ("vevozer_bundles_file_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "local.bundle") << "local bytes";
    const std::string address = "file://" + (dir / "local.bundle").string();
    BundleDownload configured;
    // Called directly, without the manager or any frames, so the result can be read as soon as it
    // returns.
    CurlBundleDownloader::Fetch(address, BundleSource::Configured, configured);
    EXPECT_EQ(configured.error, "");
    EXPECT_EQ(configured.bytes, "local bytes");
    // The first two name the file that was just read successfully, so a failure there comes from
    // the source kind and not from a missing file. The upper-case form matters because URL schemes
    // ignore case.
    for (const std::string& from : {address, std::string("FILE://") + (dir / "local.bundle").string(),
                                     std::string("gopher://localhost/bundle")}) {
        BundleDownload table;
        CurlBundleDownloader::Fetch(from, BundleSource::Table, table);
        EXPECT_NE(table.error, "") << from;
        EXPECT_EQ(table.bytes, "") << from;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
