/*
 * Checks how the data folder is chosen and how file paths are built from it. Each case sets the
 * environment and the explicit folder, then compares Location, which only names the folder, with
 * Path, which also creates it. The explicit folder is static and is cleared at the end of each
 * test.
 */
#include "TempFolder.h"

#include "platform/engine/DataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Platform;
using namespace ServicesTest;

namespace {

// An empty string clears the explicit folder, so later tests do not point into a deleted temporary
// one.
struct ExplicitReset {
    ~ExplicitReset() { DataDirectory::Set(""); }
};

} // namespace

TEST(DataDirectory, ChoosesExplicitThenEnvironmentThenXdgThenHome) {
    TempFolder tmp;
    ExplicitReset reset;
    const std::string root = tmp.Path();
    struct Case {
        const char* what;
        // nullopt leaves a source out, while an empty string is passed on as a value; the two must
        // lead to the same choice.
        std::optional<std::string> explicitDir, dataDir, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"explicit wins", root + "/given", root + "/env", root + "/xdg", root + "/home", root + "/given"},
        {"environment next", std::nullopt, root + "/env", root + "/xdg", root + "/home", root + "/env"},
        {"xdg next", std::nullopt, std::nullopt, root + "/xdg", root + "/home", root + "/xdg/vevozer"},
        {"empty values count as unset", std::nullopt, "", "", root + "/home", root + "/home/.local/share/vevozer"},
        {"relative xdg is ignored", std::nullopt, std::nullopt, "relative/xdg", root + "/home",
         root + "/home/.local/share/vevozer"},
        {"trailing separators dropped", root + "/given///", std::nullopt, std::nullopt, root + "/home",
         root + "/given"},
        {"trailing separator on the environment", std::nullopt, root + "/env/", std::nullopt, root + "/home",
         root + "/env"},
        {"xdg with a trailing separator", std::nullopt, std::nullopt, root + "/xdg/", root + "/home",
         root + "/xdg/vevozer"},
    };
    for (const Case& c : cases) {
        ScopedEnv dataDir("VEVOZER_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        DataDirectory::Set(c.explicitDir.value_or(""));
        // Location has to be asked before Path: once Path has run, the folder exists and the next
        // check would prove nothing.
        EXPECT_EQ(DataDirectory::Location(), c.expected) << c.what;
        EXPECT_FALSE(std::filesystem::exists(c.expected)) << c.what << ": Location must not create it";
        EXPECT_EQ(DataDirectory::Path(), c.expected) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.what << ": Path creates it";
        // Several cases expect the same folder, so it is removed before the next one checks that
        // it is absent.
        std::filesystem::remove_all(c.expected);
    }
}

TEST(DataDirectory, DataPathAppendsNamesAsGiven) {
    TempFolder tmp;
    ExplicitReset reset;
    DataDirectory::Set(tmp / "data");
    // The slash comes from the name itself; DataPath adds none.
    EXPECT_EQ(DataDirectory::DataPath("/Save.dat"), tmp / "data/Save.dat");
    // Replay names are glued on with no separator.
    EXPECT_EQ(DataDirectory::DataPath("save1.qvr"), tmp / "datasave1.qvr");
    // Asking for a file path was enough to create the folder.
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "data"));
    EXPECT_TRUE(DataDirectory::HasExplicit());
    DataDirectory::Set("");
    EXPECT_FALSE(DataDirectory::HasExplicit());
}
