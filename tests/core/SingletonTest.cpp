/*
 * Checks three singleton bases and the loader for persistent assets. The plain base lets the first
 * copy win and does not create one on lookup; the other two create an object when none is found
 * and run Init once for each instance. Duplicates are made deliberately and a frame is run
 * afterwards, by which time their objects are gone. Instances belong to the current engine, so
 * each test builds its own Engine before it looks anything up. The asset tests point the asset
 * directory at a temporary one and write the JSON that the loader reads.
 */
#include "core/PersistantProjectScriptableAsset.h"
#include "core/Singleton.h"
#include "core/SondriSingleton.h"
#include "core/TavikSingleton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace CoreTests {

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SceneObject;

// Records whether it lost the contest at the moment of creation, because a losing copy does not
// outlive the next frame.
class FirstWins : public Singleton<FirstWins> {
public:
    void OnCreate() override
    {
        // The base has to run first: it settles which copy is the instance, and IsInstance is
        // asked right after it.
        Singleton<FirstWins>::OnCreate();
        lostOnCreate = !IsInstance();
    }
    bool lostOnCreate = false;
};

class TavikManager : public Tavik::Patterns::Singleton<TavikManager> {
public:
    // Public so that the tests can tell one initialisation from a repeated one.
    int initCount = 0;

protected:
    void Init() override { ++initCount; }
};

class SondriManager : public Sondri::Singleton<SondriManager> {
public:
    int initCount = 0;

protected:
    void Init() override { ++initCount; }
};

// A second type, so its static slot starts empty in its own test.
class SondriCreated : public Sondri::Singleton<SondriCreated> {
public:
    int initCount = 0;

protected:
    void Init() override { ++initCount; }
};

struct WithLocation {
    // Relative to the assets directory and without the extension; the fixture writes the matching
    // file with .json added.
    static constexpr PersistentAssetLocator kPersistentAssetLocator{"Config/CoreTestAsset"};
    int value = 0;
    static std::shared_ptr<WithLocation> FromJson(const nlohmann::json& json)
    {
        auto asset = std::make_shared<WithLocation>();
        // A file without the key gives -1, which cannot be mistaken for the default of 0.
        asset->value = json.value("value", -1);
        return asset;
    }
};
// Declares no locator of its own, so the loader has to find the inherited one. Doubling the value
// shows that this FromJson ran and not the one in the base.
struct DerivedLocation : WithLocation {
    static std::shared_ptr<DerivedLocation> FromJson(const nlohmann::json& json)
    {
        auto asset = std::make_shared<DerivedLocation>();
        asset->value = json.value("value", -1) * 2;
        return asset;
    }
};
// Has no locator, its own or inherited, which is the case the loader must report.
struct WithoutLocation {
    static std::shared_ptr<WithoutLocation> FromJson(const nlohmann::json&) { return std::make_shared<WithoutLocation>(); }
};

TEST(Singleton, FirstCopyWinsAndLaterCopiesGoSilently)
{
    Platform::Engine engine;
    LogCapture log;
    auto first = SceneObject::Create("First");
    FirstWins* winner = first->AddComponent<FirstWins>().get();
    auto second = SceneObject::Create("Second");
    FirstWins* loser = second->AddComponent<FirstWins>().get();

    EXPECT_EQ(FirstWins::Instance(), winner);
    EXPECT_FALSE(winner->lostOnCreate);
    EXPECT_TRUE(loser->lostOnCreate);
    // The losing copy could still be read above; its whole object, not just the component, is gone
    // once the frame has run.
    engine.RunFrame(0.02f);
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_EQ(FirstWins::Instance(), winner);
    // This base removes duplicates without a log entry, unlike the Sondri one.
    EXPECT_TRUE(log.Entries().empty());

    // A destroyed instance reads as none; the next copy to be created takes over.
    SceneObject::DestroyImmediate(first.get());
    EXPECT_EQ(FirstWins::Instance(), nullptr);
    auto third = SceneObject::Create("Third");
    FirstWins* next = third->AddComponent<FirstWins>().get();
    EXPECT_EQ(FirstWins::Instance(), next);
}

TEST(Singleton, LookupNeverCreates)
{
    Platform::Engine engine;
    EXPECT_EQ(FirstWins::Instance(), nullptr);
    // Inactive objects are included here, so a hidden object made by the lookup would be found as
    // well.
    EXPECT_EQ(SceneObject::FindObjectOfType<FirstWins>(true), nullptr);
}

TEST(Singleton, EachEngineInOneProcessHasItsOwnInstances)
{
    Platform::Engine a;
    // The handle is dropped at once, yet the object lives on in its engine, as the lookup under
    // the scope below shows.
    FirstWins* inA = SceneObject::Create("InA")->AddComponent<FirstWins>().get();
    TavikManager* tavikA = TavikManager::Instance();
    SondriManager* sondriA = SondriManager::Instance();
    // Constructing b makes it the current engine, so the objects and lookups that follow belong to
    // it.
    Platform::Engine b;
    auto objectB = SceneObject::Create("InB");
    FirstWins* inB = objectB->AddComponent<FirstWins>().get();
    EXPECT_FALSE(inB->lostOnCreate) << "another engine's instance is no rival";
    TavikManager* tavikB = TavikManager::Instance();
    SondriManager* sondriB = SondriManager::Instance();
    // Both engines get a frame, so a copy wrongly taken for a duplicate would be gone before the
    // next check.
    a.RunFrame(0.02f);
    b.RunFrame(0.02f);
    EXPECT_FALSE(objectB->IsDestroyed());
    EXPECT_EQ(FirstWins::Instance(), inB);
    EXPECT_NE(tavikB, tavikA);
    EXPECT_NE(sondriB, sondriA);
    EXPECT_EQ(&tavikB->Object().GetEngine(), &b);
    // Makes a current again until the end of the test; the lookups below must then return the
    // instances made before b existed.
    Platform::Engine::Scope scope(a);
    EXPECT_EQ(FirstWins::Instance(), inA);
    EXPECT_EQ(TavikManager::Instance(), tavikA);
    EXPECT_EQ(SondriManager::Instance(), sondriA);
    EXPECT_EQ(tavikA->initCount, 1);
}

TEST(TavikSingleton, LookupCreatesOneObjectAndInitsOnce)
{
    Platform::Engine engine;
    LogCapture log;
    TavikManager* created = TavikManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Object().Name(), "Singleton (CoreTests.TavikManager)");
    EXPECT_EQ(created->initCount, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't find an instance of Singleton (CoreTests.TavikManager)"));

    EXPECT_EQ(TavikManager::Instance(), created);
    EXPECT_EQ(created->initCount, 1);
    EXPECT_EQ(SceneObject::FindObjectsOfType<TavikManager>(true).size(), 1u);
    // Still one warning after two lookups: the second found the instance and had nothing to
    // create.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(TavikSingleton, FindsASceneCopyAndRemovesDuplicates)
{
    Platform::Engine engine;
    LogCapture log;
    auto placed = SceneObject::Create("Placed");
    TavikManager* copy = placed->AddComponent<TavikManager>().get();
    EXPECT_EQ(copy->initCount, 0); // Init waits for the first lookup
    EXPECT_EQ(TavikManager::Instance(), copy);
    EXPECT_EQ(copy->initCount, 1);
    // The warning belongs to creating an instance, so finding a copy already in the scene gives
    // none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    auto extra = SceneObject::Create("Extra");
    extra->AddComponent<TavikManager>();
    engine.RunFrame(0.02f);
    EXPECT_TRUE(extra->IsDestroyed());
    EXPECT_EQ(TavikManager::Instance(), copy);

    // After the instance is gone a new one is created and initialised again.
    SceneObject::DestroyImmediate(placed.get());
    TavikManager* again = TavikManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Object().Name(), "Singleton (CoreTests.TavikManager)");
    EXPECT_EQ(again->initCount, 1);
}

TEST(SondriSingleton, FirstCopySurvivesLoadsAndLaterCopiesAreRemoved)
{
    Platform::Engine engine;
    // Each scene is a function that builds its objects on loading, so loading both in turn brings
    // in two rival managers.
    Platform::Scenes::Register("CoreSingletonA", [] { SceneObject::Create("Manager A")->AddComponent<SondriManager>(); });
    Platform::Scenes::Register("CoreSingletonB", [] { SceneObject::Create("Manager B")->AddComponent<SondriManager>(); });
    Platform::Scenes::Load("CoreSingletonA");
    engine.RunFrame(0.02f);
    SondriManager* first = SondriManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Object().Name(), "Manager A");
    EXPECT_EQ(first->initCount, 1);

    // Opened after the first load, so the warning checked at the end can only come from the second
    // scene.
    LogCapture log;
    Platform::Scenes::Load("CoreSingletonB");
    // By the end of these frames the new scene is active and its duplicate manager has been
    // removed.
    engine.RunFrames(2, 0.02f);
    EXPECT_EQ(Platform::Scenes::ActiveSceneName(), "CoreSingletonB");
    // Fatal if it fails, since the lines below read through first, which must have survived the
    // change of scene.
    ASSERT_EQ(SondriManager::Instance(), first);
    EXPECT_EQ(first->Object().Name(), "Manager A");
    EXPECT_EQ(first->initCount, 1);
    EXPECT_EQ(SceneObject::Find("Manager B"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Warning: Found and removed duplicate of type: (CoreTests.SondriManager)"));
}

TEST(SondriSingleton, LookupCreatesAKeptInstanceInitialisedOnce)
{
    Platform::Engine engine;
    Platform::Scenes::Register("CoreSingletonEmpty", [] {});
    LogCapture log;
    SondriCreated* created = SondriCreated::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Object().Name(), "CoreTests.SondriCreated");
    EXPECT_EQ(created->initCount, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Trying to create an instance of Singleton (CoreTests.SondriCreated)"));
    EXPECT_EQ(SondriCreated::Instance(), created);

    // The new scene holds no manager, so an instance found afterwards can only be the old one
    // carried over or a fresh one; the pointer check tells them apart.
    Platform::Scenes::Load("CoreSingletonEmpty");
    engine.RunFrames(2, 0.02f);
    EXPECT_EQ(SondriCreated::Instance(), created);
    EXPECT_EQ(created->initCount, 1);
}

// Gives each test an assets directory of its own and puts the previous one back afterwards.
class PersistentAsset : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = Platform::Resources::AssetsDirectory();
        // The process id keeps test processes that run at the same time out of each other's files.
        m_dir = std::filesystem::temp_directory_path() / ("vevozer_core_assets_" + std::to_string(::getpid()));
        // Config is created as well, because an output file stream does not make missing
        // directories.
        std::filesystem::create_directories(m_dir / "Config");
        Platform::Resources::SetAssetsDirectory(m_dir.string());
        // Empties both caches, so that the first lookup in a test has to go to the file and not to
        // an asset left by an earlier test.
        PersistantProjectScriptableAsset<WithLocation>::SetInstance(nullptr);
        PersistantProjectScriptableAsset<DerivedLocation>::SetInstance(nullptr);
    }
    void TearDown() override
    {
        Platform::Resources::SetAssetsDirectory(m_previous);
        std::filesystem::remove_all(m_dir);
    }
    void WriteAsset(int value)
    {
        // The stream is a temporary, so the file is closed and complete when the statement ends. A
        // second call replaces the earlier content.
        std::ofstream(m_dir / "Config/CoreTestAsset.json") << "{\"value\": " << value << "}";
    }
    std::string m_previous;
    std::filesystem::path m_dir;
};

TEST_F(PersistentAsset, LoadsFromTheDeclaredPathOnce)
{
    Platform::Engine engine;
    WriteAsset(7);
    WithLocation* asset = PersistantProjectScriptableAsset<WithLocation>::Instance();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->value, 7);
    // The file now says 8, but the lookup must return the asset already loaded with 7.
    WriteAsset(8);
    EXPECT_EQ(PersistantProjectScriptableAsset<WithLocation>::Instance(), asset);
    // The path is inherited from a base.
    DerivedLocation* derived = PersistantProjectScriptableAsset<DerivedLocation>::Instance();
    ASSERT_NE(derived, nullptr);
    // The derived type has its own cache and reads the file afresh: 8 from the second write,
    // doubled by its FromJson.
    EXPECT_EQ(derived->value, 16);
}

TEST_F(PersistentAsset, MissingAssetIsTriedAgain)
{
    Platform::Engine engine;
    LogCapture log;
    // A failed load is not remembered, so the same call succeeds once the file exists.
    EXPECT_EQ(PersistantProjectScriptableAsset<WithLocation>::Instance(), nullptr);
    WriteAsset(3);
    WithLocation* asset = PersistantProjectScriptableAsset<WithLocation>::Instance();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->value, 3);
}

TEST_F(PersistentAsset, NoLocationLogsEveryTime)
{
    Platform::Engine engine;
    LogCapture log;
    EXPECT_EQ(PersistantProjectScriptableAsset<WithoutLocation>::Instance(), nullptr);
    EXPECT_EQ(PersistantProjectScriptableAsset<WithoutLocation>::Instance(), nullptr);
    // One error for each lookup, so the report is not limited to the first.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Persistent Asset Script does not define its location using the PersistentAssetLocator "
                             "attribute - fix this"));
}

} // namespace CoreTests
