/*
 * Checks a typed key/value store that persists to one JSON file, both as a SettingsStore built on
 * a path and through the static StoredSettings. A restart is imitated by building another
 * SettingsStore on the same path, so whatever it returns must have come from the disk. Damage and
 * interrupted saves are imitated by writing raw bytes to the file, or to its ".tmp" neighbour,
 * before the store is built. Where the log is checked, the LogCapture is made before the store,
 * because loading happens during construction and its messages would otherwise be missed.
 */
#include "TempFolder.h"

#include "platform/engine/DataDirectory.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace Platform;
using namespace ServicesTest;

TEST(StoredSettings, TypedValuesDefaultsAndKeys) {
    TempFolder tmp;
    SettingsStore s(tmp / "settings.json");
    EXPECT_EQ(s.GetInt("Missing"), 0);
    // The caller's default is returned but not stored: HasKey still reports the key as missing a
    // few lines below.
    EXPECT_EQ(s.GetInt("Missing", 7), 7);
    EXPECT_EQ(s.GetFloat("Missing", 1.5f), 1.5f);
    EXPECT_EQ(s.GetString("Missing"), "");
    EXPECT_EQ(s.GetString("Missing", "dflt"), "dflt");
    EXPECT_FALSE(s.HasKey("Missing"));

    s.SetInt("Level", 3);
    s.SetFloat("Volume", 0.25f);
    s.SetString("Language", "English");
    EXPECT_EQ(s.GetInt("Level"), 3);
    EXPECT_EQ(s.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(s.GetString("Language"), "English");
    EXPECT_TRUE(s.HasKey("Level"));

    // Asking for another type gives the default; a set of another type replaces the value.
    EXPECT_EQ(s.GetFloat("Level", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("Level", "d"), "d");
    EXPECT_EQ(s.GetInt("Language", 9), 9);
    s.SetString("Level", "three");
    EXPECT_EQ(s.GetInt("Level", -1), -1);
    EXPECT_EQ(s.GetString("Level"), "three");

    s.DeleteKey("Level");
    EXPECT_FALSE(s.HasKey("Level"));
    // The key is already gone here, and deleting it again must do nothing.
    s.DeleteKey("Level");
    s.DeleteAll();
    // "Volume" and "Language" are still stored before DeleteAll, so a zero count shows that it
    // removed them.
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_FALSE(s.HasKey("Volume"));
}

TEST(StoredSettings, SavedValuesSurviveARestart) {
    TempFolder tmp;
    const std::string file = tmp / "settings.json";
    const std::string longText(100000, 'Q');
    // Quotes, backslashes, newlines and tabs need escaping inside a JSON string, the accented
    // letters are multi-byte text, and the braces must not be taken for structure.
    const std::string tricky = "quote \" back\\slash\nnew line, tab\t, ünïcødé, {json}";
    {
        SettingsStore s(file);
        // The lowest int is written as a subtraction because 2147483648 does not fit an int, so it
        // cannot be negated as an int literal.
        s.SetInt("Int", -2147483647 - 1);
        s.SetInt("Big", 2147483647);
        // 0.1f has no exact binary form, so the exact comparison after reloading fails if the file
        // keeps too few digits.
        s.SetFloat("Tenth", 0.1f);
        // 1e-40f lies below the smallest normal float, about 1.18e-38, so it is lost if subnormal
        // values are turned into zero.
        s.SetFloat("Tiny", 1e-40f);
        // JSON has no number for NaN or infinity, so these two survive only if the store writes
        // them in some other form.
        s.SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
        s.SetFloat("Inf", -std::numeric_limits<float>::infinity());
        s.SetString("Long", longText);
        s.SetString("Tricky", tricky);
        s.SetString("", "empty key");
        EXPECT_TRUE(s.HasUnsavedChanges());
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.HasUnsavedChanges());
        s.SetInt("NotSaved", 1);  // lost with the "crash" below
    }
    SettingsStore again(file);
    EXPECT_EQ(again.GetInt("Int"), -2147483647 - 1);
    EXPECT_EQ(again.GetInt("Big"), 2147483647);
    EXPECT_EQ(again.GetFloat("Tenth"), 0.1f);
    EXPECT_EQ(again.GetFloat("Tiny"), 1e-40f);
    // NaN compares unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(again.GetFloat("Nan")));
    EXPECT_EQ(again.GetFloat("Inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(again.GetString("Long"), longText);
    EXPECT_EQ(again.GetString("Tricky"), tricky);
    EXPECT_EQ(again.GetString(""), "empty key");
    // This holds only if destroying a store does not save it: the first store still had this
    // change pending when its scope closed.
    EXPECT_FALSE(again.HasKey("NotSaved"));
    EXPECT_FALSE(Files::Exists(file + ".tmp"));

    // The file is a JSON object of typed entries.
    auto json = nlohmann::json::parse(ReadRaw(file));
    // The whole entry is compared, so an additional field in it would fail too. The outer
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(json["Big"], (nlohmann::json{{"type", "int"}, {"value", 2147483647}}));
    EXPECT_EQ(json["Tenth"]["type"], "float");
    EXPECT_EQ(json["Tricky"]["value"], tricky);

    // Deleting everything must reach the disk too.
    again.DeleteAll();
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(SettingsStore(file).Count(), 0u);
}

TEST(StoredSettings, ACrashDuringSaveKeepsTheLastGoodStore) {
    TempFolder tmp;
    const std::string file = tmp / "settings.json";
    {
        SettingsStore s(file);
        s.SetInt("Coins", 500);
        s.SetString("Car", "Dune");
        ASSERT_TRUE(s.Save());
    }
    // The exact bytes are kept so that each case below can show that loading left the real file
    // untouched.
    const std::string good = ReadRaw(file);
    struct Case { const char* what; std::string tmpContents; };
    const Case cases[] = {
        {"truncated temporary", good.substr(0, good.size() / 2)},
        {"empty temporary", ""},
        {"complete temporary never renamed", "{\"Coins\":{\"type\":\"int\",\"value\":1}}"},
    };
    // The real file is never rewritten in this loop, so each case starts from the same good store
    // with Coins at 500. The third temporary is valid JSON with Coins at 1, yet 500 must still
    // win: a save counts only once its temporary has been renamed over the real file.
    for (const Case& c : cases) {
        WriteRaw(file + ".tmp", c.tmpContents);
        LogCapture log;
        SettingsStore s(file);
        EXPECT_EQ(s.GetInt("Coins"), 500) << c.what;
        EXPECT_EQ(s.GetString("Car"), "Dune") << c.what;
        EXPECT_FALSE(Files::Exists(file + ".tmp")) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "[StoredSettings]")) << c.what;
        EXPECT_EQ(ReadRaw(file), good) << c.what;
    }

    // The first save ever crashed: no store yet, and no garbage read from the temporary.
    TempFolder fresh;
    WriteRaw(fresh / "settings.json.tmp", "{\"Coi");
    SettingsStore s(fresh / "settings.json");
    EXPECT_EQ(s.Count(), 0u);
    s.SetInt("Coins", 1);
    // The leftover temporary from the crashed save must not get in the way of a new one.
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(SettingsStore(fresh / "settings.json").GetInt("Coins"), 1);
}

TEST(StoredSettings, ADamagedFileReadsEmptyAndIsKeptAside) {
    struct Case { const char* what; std::string contents; };
    // Deep nesting overflowed the stack in a recursive copy of the parsed tree.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const Case cases[] = {
        {"truncated", "{\"Coins\":{\"type\":\"int\",\"va"},
        {"not json", "\x01\x02garbage"},
        {"not an object", "[1,2,3]"},
        {"empty file", ""},
        {"200,000 nested arrays", deep},
        {"an entry nested 200,000 deep", "{\"Deep\": {\"type\": \"string\", \"value\": " + deep + "}}"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the plain ".corrupt" name free; in a shared folder the
        // later copies would get numbered names.
        TempFolder tmp;
        const std::string file = tmp / "settings.json";
        WriteRaw(file, c.contents);
        LogCapture log;
        SettingsStore s(file);
        EXPECT_EQ(s.Count(), 0u) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.json is damaged")) << c.what;
        EXPECT_EQ(ReadRaw(file + ".corrupt"), c.contents) << c.what;
        // The damaged file is moved, not copied, which leaves its path free for the next save.
        EXPECT_FALSE(Files::Exists(file)) << c.what;

        // Saving afterwards writes a new store and leaves the damaged copy alone.
        s.SetInt("Coins", 2);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(SettingsStore(file).GetInt("Coins"), 2) << c.what;
        EXPECT_EQ(ReadRaw(file + ".corrupt"), c.contents) << c.what;
    }

    // A second damaged file does not overwrite the first kept copy.
    TempFolder tmp;
    const std::string file = tmp / "settings.json";
    WriteRaw(file, "{first");
    // Building the store is what moves the damaged file aside, so the file must be written again
    // before the second store is built.
    SettingsStore first(file);
    WriteRaw(file, "{second");
    SettingsStore second(file);
    EXPECT_EQ(ReadRaw(file + ".corrupt"), "{first");
    EXPECT_EQ(ReadRaw(file + ".corrupt.1"), "{second");
}

TEST(StoredSettings, UnreadableEntriesAreSkippedOthersKept) {
    TempFolder tmp;
    const std::string file = tmp / "settings.json";
    WriteRaw(file, R"({
        "Good": {"type": "int", "value": 4},
        "WrongType": {"type": "int", "value": "four"},
        "TooBig": {"type": "int", "value": 99999999999},
        "Unknown": {"type": "bool", "value": true},
        "Bare": 5,
        "Text": {"type": "string", "value": "ok"},
        "Flt": {"type": "float", "value": 2}
    })");
    LogCapture log;
    SettingsStore s(file);
    // Of the seven entries, "Good", "Text" and "Flt" load. The other four each give one warning: a
    // string under type int, a number above the int limit of 2147483647, a type the store does not
    // know, and a bare 5 with no type at all.
    EXPECT_EQ(s.Count(), 3u);
    EXPECT_EQ(s.GetInt("Good"), 4);
    EXPECT_EQ(s.GetString("Text"), "ok");
    // The value is written as the whole number 2 in the file, and a float entry must accept that.
    EXPECT_EQ(s.GetFloat("Flt"), 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST(StoredSettings, EngineStoreLivesInTheDataFolder) {
    TempFolder tmp;
    // The store and the data folder are global, so they are put back even when an ASSERT leaves
    // the test early. Being declared after tmp, this object is destroyed first, while the folder
    // still exists.
    struct Reset {
        ~Reset() {
            StoredSettings::Forget();
            DataDirectory::Set("");
        }
    } reset;
    DataDirectory::Set(tmp / "data");
    // Drops whatever an earlier test left loaded, so that the next access reads from the folder
    // just set.
    StoredSettings::Forget();
    StoredSettings::SetInt("Coins", 10);
    StoredSettings::SetFloat("Volume", 0.5f);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 10);
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_TRUE(Files::Exists(tmp / "data/settings.json"));

    StoredSettings::Forget();  // a new run
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 10);
    EXPECT_EQ(StoredSettings::GetFloat("Volume"), 0.5f);

    // Moving to another folder saves what the old one had pending, then reads the new one.
    StoredSettings::SetInt("Pending", 1);
    DataDirectory::Set(tmp / "other");
    EXPECT_FALSE(StoredSettings::HasKey("Coins"));
    // "Pending" was never saved explicitly, so finding it in the old folder shows that the move
    // wrote it. A separate SettingsStore reads the file because StoredSettings now looks at the
    // other folder.
    EXPECT_EQ(SettingsStore(tmp / "data/settings.json").GetInt("Pending"), 1);

    StoredSettings::SetString("Name", "x");
    StoredSettings::DeleteKey("Name");
    EXPECT_FALSE(StoredSettings::HasKey("Name"));
    StoredSettings::SetInt("A", 1);
    StoredSettings::DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("A"));
}

TEST(StoredSettings, SaveFailureKeepsChangesInMemory) {
    TempFolder tmp;
    // The store's file path is taken by a folder, so the rename must fail.
    Files::CreateDirectory(tmp / "settings.json");
    LogCapture log;
    SettingsStore s(tmp / "settings.json");
    s.SetInt("Coins", 3);
    EXPECT_FALSE(s.Save());
    // The flag must stay set after a failure; if it were cleared, the change would look saved
    // while existing only in memory.
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_EQ(s.GetInt("Coins"), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[StoredSettings] saving failed"));
}
