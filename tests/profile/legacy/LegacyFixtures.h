#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "profile/ProfileServices.h"
#include "profile/ProfileTestSupport.h"

namespace LegacyTest {

// A hand-written older save from tests/profile/legacy/fixtures/.
inline std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(VEVOZER_SOURCE_DIR) + "/tests/profile/legacy/fixtures/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rims and unlocks the fixtures name, beyond the standard fake catalogue.
inline void AddFixtureCatalogue(FakeCatalogue& catalogue)
{
    catalogue.Name(FactoryType::Tire, 3, "Alloy_03");
    catalogue.Name(FactoryType::Tire, 10, "Alloy_10");
    catalogue.unlockIds["Unlock_Flame"] = 70;
    catalogue.unlockIds["Unlock_Turbo"] = 71;
    catalogue.unlockIds["Unlock_Locked"] = 72;
}

} // namespace LegacyTest
