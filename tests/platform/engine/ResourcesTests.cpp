/*
 * Checks two kinds of resource: templates, which are built by registered functions and then copied
 * into the scene, and data files read from an assets folder. The template tests register a
 * builder, load the prototype and watch the hook log to see that hooks run for copies but not for
 * the prototype. The data tests write files into a temporary folder, point the loader at it and
 * compare results and log lines. The folder setting is shared by the process, so the fixture saves
 * and restores it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "HookRecorder.h"

using namespace Platform;
using namespace EngineTest;
namespace fs = std::filesystem;

namespace {

class Templates : public ::testing::Test {
protected:
    // Declared before the engine so it is destroyed after it, as recorders may still write while
    // the engine goes down.
    HookLog log;
    Engine engine;
};

TEST_F(Templates, PrototypeIsBuiltOnceLazilyAndNeverGetsHooks)
{
    int builds = 0;
    Resources::RegisterTemplate("UI/UIAlert/Number", [&](SceneObject& root) {
        ++builds;
        root.AddComponent<Recorder>(log);
        MakeRecorded(log, "Label", &root);
    });
    EXPECT_EQ(builds, 0);
    auto prototype = Resources::LoadTemplate("UI/UIAlert/Number");
    ASSERT_TRUE(prototype);
    // The object takes the last part of the template path as its name.
    EXPECT_EQ(prototype->Name(), "Number");
    EXPECT_TRUE(prototype->ActiveSelf());
    // Active by itself but not in the hierarchy. This keeps hooks from running, while a copy
    // becomes active at once.
    EXPECT_FALSE(prototype->ActiveInHierarchy());
    EXPECT_EQ(Resources::LoadTemplate("UI/UIAlert/Number"), prototype);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(SceneObject::Find("Number"), nullptr) << "searches never find templates";
    EXPECT_EQ(SceneObject::FindObjectOfType<Recorder>(true), nullptr);

    auto copy = SceneObject::Instantiate(*prototype);
    EXPECT_EQ(copy->Name(), "Number(Clone)");
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // The root's hooks run before the child's, and the clone suffix goes on the root alone.
    EXPECT_EQ(log.Take(), (Lines{"Number(Clone):Create", "Number(Clone):Enable", "Label:Create", "Label:Enable"}));
    engine.RunFrame(0.02f);
    // Empties the log, so the check after unloading sees just what the unloading itself causes.
    log.Take();

    Resources::UnloadTemplate("UI/UIAlert/Number");
    EXPECT_TRUE(prototype->IsDestroyed());
    EXPECT_TRUE(log.Take().empty()) << "a prototype's components were never created";
    // The old prototype is still held here, so its address cannot be reused and the comparison
    // proves a new build.
    EXPECT_NE(Resources::LoadTemplate("UI/UIAlert/Number"), prototype);
    EXPECT_EQ(builds, 2);
}

TEST_F(Templates, MissingTemplateGivesNoneWithALogLine)
{
    LogCapture capture;
    EXPECT_EQ(Resources::LoadTemplate("Panels/Nope"), nullptr);
    EXPECT_TRUE(capture.Contains("Panels/Nope"));
    EXPECT_FALSE(Resources::HasTemplate("Panels/Nope"));
}

TEST_F(Templates, AsyncTemplateLoadCompletesAtTheNextFrameStart)
{
    Resources::RegisterTemplate("Panels/Shop", [](SceneObject&) {});
    ResourceRequest request = Resources::LoadTemplateAsync("Panels/Shop");
    EXPECT_FALSE(request.IsDone());
    auto host = SceneObject::Create("Host");
    auto r = host->AddComponent<Recorder>(log);
    std::string seen;
    // The request is passed by value and kept in the frame, while the result goes through a
    // reference into the test's string.
    r->StartRoutine([](ResourceRequest request, std::string& seen) -> Routine {
        co_await request;
        seen = request.Asset() ? request.Asset()->Name() : "none";
    }(request, seen));
    engine.RunFrame(0.02f);
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(seen, "Shop");
}

class DataAssets : public ::testing::Test {
protected:
    DataAssets()
    {
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("vevozer-assets-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Data");
        // Must be read before the folder is changed, as the destructor puts this value back for
        // later tests.
        previous = Resources::AssetsDirectory();
        Resources::SetAssetsDirectory(dir.string());
    }
    ~DataAssets() override
    {
        Resources::SetAssetsDirectory(previous);
        fs::remove_all(dir);
    }
    // The target folder has to exist, since a stream does not create one. The temporary stream
    // closes at the end of the statement, so the data is on disk before a load follows.
    void Write(const std::string& relative, const std::string& text)
    {
        std::ofstream(dir / relative, std::ios::binary) << text;
    }
    fs::path dir;
    std::string previous;
};

TEST_F(DataAssets, DefaultFolderIsTheDataFolderOfTheBuild)
{
    EXPECT_EQ(previous, std::string(VEVOZER_SOURCE_DIR) + "/data");
}

TEST_F(DataAssets, ReadsJsonFirstThenThePlainPath)
{
    // Both names exist, so the loads below show that the one with the suffix wins.
    Write("Data/RealLifeEventData.json", R"({"events": [1, 2]})");
    Write("Data/RealLifeEventData", "plain");
    Write("Data/Build.txt", "1234");
    fs::create_directories(dir / "Engine");
    // The length is given because a zero byte would otherwise end the string after one character.
    Write("Engine/v8.mod", std::string("\x01\x00\x02", 3));

    auto json = Resources::LoadJson("Data/RealLifeEventData");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["events"][1], 2);
    EXPECT_EQ(Resources::LoadText("Data/RealLifeEventData"), R"({"events": [1, 2]})");
    // A text asset is also found by its name without .txt.
    EXPECT_EQ(Resources::LoadText("Data/Build"), "1234");
    auto bytes = Resources::LoadBytes("Engine/v8.mod");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{1, 0, 2}));
}

TEST_F(DataAssets, MissingBrokenOrEscapingPathsGiveNoneWithALogLine)
{
    Write("Data/Broken.json", "{ not json");
    fs::create_directories(dir.parent_path() / "outside");
    struct Case {
        const char* path;
        const char* logged;
    };
    for (const Case& c : {Case{"Data/Missing", "no data asset"}, Case{"Data/Broken", "not valid JSON"},
                          Case{"../outside/x", "refused"}, Case{"/etc/passwd", "refused"}, Case{"", "refused"}}) {
        // A new capture for each case, so a message from an earlier path cannot satisfy the check.
        LogCapture capture;
        EXPECT_FALSE(Resources::LoadJson(c.path)) << c.path;
        EXPECT_TRUE(capture.Contains(c.logged)) << c.path;
    }
    EXPECT_FALSE(Resources::LoadText("Data/Missing"));
    // The path starts inside, but the first step up reaches the assets folder and the second
    // leaves it.
    EXPECT_FALSE(Resources::LoadBytes("Data/../../x"));
}

// HasJson finds what LoadJson would read, quietly, and never looks outside the assets folder.
TEST_F(DataAssets, HasJsonFindsWhatLoadJsonReads)
{
    Write("Data/Plain", "{}");
    Write("Data/Suffixed.json", "{}");
    fs::create_directories(dir.parent_path() / "outside");
    // Unlike a path to nothing, this file exists, so a false result shows that the folder limit
    // decides and not a failed lookup.
    std::ofstream(dir.parent_path() / "outside" / "x.json") << "{}";
    const std::string absolute = (dir.parent_path() / "outside" / "x").string();
    LogCapture capture;
    struct Case {
        const char* path;
        bool found;
    };
    // A folder name, an empty path and both ways out of the assets folder count as not found.
    for (const Case& c : {Case{"Data/Plain", true}, Case{"Data/Suffixed", true}, Case{"Data/Missing", false},
                          Case{"Data", false}, Case{"../outside/x", false},
                          Case{absolute.c_str(), false}, Case{"", false}})
        EXPECT_EQ(c.found, Resources::HasJson(c.path)) << c.path;
    EXPECT_TRUE(capture.Entries().empty());
}

} // namespace
