/*
 * Checks that unsaved settings reach the disk when a scene load takes effect and when the engine
 * quits, and that neither creates a file if no setting was used. Each test points the data
 * directory at its own folder, lets the engine act, then drops the values in memory so that the
 * next read has to come from the file.
 */
#include <gtest/gtest.h>

#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"
#include "platform/services/TempFolder.h"

using namespace Platform;

namespace {

// Points the stored settings at a fresh folder for one test and restores the default after.
struct SettingsFolder {
    ServicesTest::TempFolder tmp;
    SettingsFolder()
    {
        // Values already in memory belong to the previous directory, so they are dropped before
        // the switch.
        StoredSettings::Forget();
        DataDirectory::Set(tmp.Path());
    }
    ~SettingsFolder()
    {
        StoredSettings::Forget();
        DataDirectory::Set("");
    }
    // What a new run would read from disk.
    int ReadBack(const char* key)
    {
        StoredSettings::Forget();
        // The fallback of -1 tells a value that was never written from the 7 and 9 the tests
        // store.
        return StoredSettings::GetInt(key, -1);
    }
};

} // namespace

TEST(SettingsFlush, ASceneLoadWritesUnsavedSettings)
{
    SettingsFolder folder;
    Engine engine;
    Scenes::Register("Next", [] {});
    StoredSettings::SetInt("Coins", 7);
    Scenes::Load("Next");
    engine.RunFrame(0.02f);
    EXPECT_EQ(folder.ReadBack("Coins"), 7);
}

TEST(SettingsFlush, QuitWritesUnsavedSettings)
{
    SettingsFolder folder;
    Engine engine;
    StoredSettings::SetInt("Coins", 9);
    engine.Quit();
    EXPECT_EQ(folder.ReadBack("Coins"), 9);
}

TEST(SettingsFlush, NoStoreOpenTouchesNothing)
{
    SettingsFolder folder;
    Engine engine;
    Scenes::Register("Next", [] {});
    Scenes::Load("Next");
    engine.RunFrame(0.02f);
    engine.Quit();
    EXPECT_FALSE(std::filesystem::exists(folder.tmp / StoredSettings::kFileName));
}
