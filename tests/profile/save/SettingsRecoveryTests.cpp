#include <gtest/gtest.h>

#include "SaveTestFolder.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/ControllerInput.h"
#include "platform/ui/Localization.h"
#include "profile/save/CorvaneCloud.h"
#include "profile/save/Cryptography.h"
#include "profile/save/GameSettings.h"

using Platform::ControllerInput;
using Platform::ControllerType;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::StoredSettings;

namespace {

Platform::ControllerMap& PlayerOneJoystick() { return ControllerInput::GetMap(0, ControllerType::Joystick, 0); }

} // namespace

// A damaged settings file would take every stored setting with it: the volumes, the language,
// the controller maps and the save bookkeeping. They come back from the previous good file.
TEST(SettingsRecovery, ADamagedSettingsFileRecoversThePreviousGoodSettings)
{
    Platform::Log::SetConsoleEnabled(false);
    Cryptography::UseDefault();
    ControllerInput::Reset();
    SaveTest::DataFolder folder;
    GameSettings::SetGlobalVolume(0.3f);
    GameSettings::SetMusicVolume(0.6f);
    StoredSettings::SetString(Platform::UI::Localization::kLanguageKey, "German");
    PlayerOneJoystick().Bind({7, "Button 3", false, 3}, nullptr);
    ControllerInput::SaveMaps();
    StoredSettings::SetInt(CorvaneCloud::kAnyUnauthenticatedProgressKey, 1);
    StoredSettings::SetString(CorvaneCloud::kLastSaveStoredAsKey, "GPG_p1");
    ASSERT_TRUE(StoredSettings::Save());
    // A later save, the one the damage hits.
    GameSettings::SetFXVolume(0.9f);
    ASSERT_TRUE(StoredSettings::Save());
    const std::string file = folder.File("/settings.json");
    SaveTest::WriteRaw(file, "{\"GlobalVolumeKey\": {\"type\": \"str");

    StoredSettings::Forget();
    ControllerInput::Reset();
    LogCapture log;
    EXPECT_EQ(GameSettings::GlobalVolume(), 0.3f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.json is damaged and kept as settings.json.corrupt; the previous "
                                              "good settings are read from settings.json.bak"));
    EXPECT_EQ(GameSettings::MusicVolume(), 0.6f);
    EXPECT_EQ(StoredSettings::GetString(Platform::UI::Localization::kLanguageKey), "German");
    PlayerOneJoystick();
    ControllerInput::LoadMaps();
    ASSERT_NE(PlayerOneJoystick().FirstBinding(7), nullptr);
    EXPECT_EQ(PlayerOneJoystick().FirstBinding(7)->elementIndex, 3);
    EXPECT_EQ(StoredSettings::GetInt(CorvaneCloud::kAnyUnauthenticatedProgressKey), 1);
    EXPECT_EQ(StoredSettings::GetString(CorvaneCloud::kLastSaveStoredAsKey), "GPG_p1");
    EXPECT_EQ(GameSettings::FXVolume(), GameSettings::kDefaultVolume); // only the last save's change is lost
    EXPECT_EQ(SaveTest::ReadRaw(file + ".corrupt"), "{\"GlobalVolumeKey\": {\"type\": \"str");

    // The recovered settings are written back whole at the next save.
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::Forget();
    EXPECT_EQ(GameSettings::GlobalVolume(), 0.3f);
    EXPECT_EQ(StoredSettings::GetString(CorvaneCloud::kLastSaveStoredAsKey), "GPG_p1");
    ControllerInput::Reset();
}

TEST(SettingsRecovery, EachSaveKeepsTheFileItReplacesAsThePreviousOne)
{
    Platform::Log::SetConsoleEnabled(false);
    SaveTest::DataFolder folder;
    const std::string file = folder.File("/settings.json");
    StoredSettings::SetInt("Step", 1);
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_FALSE(Platform::Files::Exists(file + ".bak")); // nothing before the first file
    for (int step = 2; step <= 3; ++step) {
        const std::string before = SaveTest::ReadRaw(file);
        StoredSettings::SetInt("Step", step);
        ASSERT_TRUE(StoredSettings::Save());
        EXPECT_EQ(SaveTest::ReadRaw(file + ".bak"), before) << step;
    }
    // A file damaged with no previous one to recover reads empty, as before.
    Platform::Files::Delete(file + ".bak");
    SaveTest::WriteRaw(file, "[broken");
    StoredSettings::Forget();
    EXPECT_FALSE(StoredSettings::HasKey("Step"));
}
