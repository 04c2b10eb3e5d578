/*
 * Tests the JSON form of a profile in both directions. A full fixture must read back equal and
 * keep the class names, member names and nesting that stored saves rely on. Damaged texts must
 * yield null with a telling error; they are made by editing one spot of a valid document or by
 * breaking its syntax or depth. The last tests cover exact float values and the comparison of
 * whole saves by content.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <bit>
#include <string>

#include "ProfileFixtures.h"
#include "ProfileTestSupport.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSaveJson.h"
#include "profile/WorkItems.h"
#include "profile/save/VelkorSaveUtils.h"

namespace {

using nlohmann::json;

// Compares twice: the objects by deep equality, then the second text against the first, which also
// demands a stable member order and number format.
TEST(ProfileSaveJson, FullyPopulatedProfileReadsBackEqual)
{
    ProfileTestEnvironment env;
    auto profile = MakeFullyPopulatedProfile();
    const std::string text = ProfileSaveJson::Serialize(*profile);
    std::string error;
    auto back = ProfileSaveJson::Deserialize(text, &error);
    // ASSERT, not EXPECT, because the lines after it dereference back.
    ASSERT_NE(back, nullptr) << error;
    EXPECT_TRUE(ProfilesEqual(*profile, *back));
    EXPECT_EQ(ProfileSaveJson::Serialize(*back), text);
    // JSON escapes a line break inside a text, so a raw one could only come from layout.
    EXPECT_EQ(text.find('\n'), std::string::npos) << "no indentation";
}

// Stored copies rely on the names and the nesting: classes on objects and dictionaries, not on
// lists; economy values inside Internals; dictionaries keyed by id.
TEST(ProfileSaveJson, TextCarriesClassNamesAndFieldNames)
{
    ProfileTestEnvironment env;
    auto profile = MakeFullyPopulatedProfile();
    // Const on purpose: operator[] on a const json cannot add a missing member, so a wrong name
    // cannot quietly create a null.
    const json j = json::parse(ProfileSaveJson::Serialize(*profile));
    EXPECT_EQ(j["$type"], "ProfileSave, Vevozer");
    EXPECT_EQ(j["Internals"]["$type"], "ProfileSaveInternal, Vevozer");
    EXPECT_FLOAT_EQ(j["Internals"]["PlayerMoney"].get<float>(), profile->GetPlayerMoney());
    // Enumerations are stored as their number, not their name, so renumbering one changes what
    // existing saves mean.
    EXPECT_EQ(j["Internals"]["PortInfo"]["CurrentPortProgress"],
              static_cast<int>(profile->Internals->PortInfo->CurrentPortProgress));
    ASSERT_TRUE(j["_crpCarProfile"].is_array());
    const json& car = j["_crpCarProfile"][0];
    EXPECT_EQ(car["$type"], "CarProfile, Vevozer");
    EXPECT_EQ(car["UniqueID"], profile->_crpCarProfile[0]->UniqueID);
    ASSERT_TRUE(car["EngineProfiles"].is_object());
    // A dictionary's class name sits in the same object as its entries, so a reader has to skip
    // "$type" when it turns keys into ids.
    EXPECT_TRUE(car["EngineProfiles"]["$type"].get<std::string>().starts_with("System.Collections.Generic.Dictionary"));
    const auto& engines = profile->_crpCarProfile[0]->EngineProfiles;
    ASSERT_FALSE(engines.empty());
    // The key comes from the fixture's map, written as decimal text because JSON object keys are
    // strings.
    EXPECT_EQ(car["EngineProfiles"][std::to_string(engines.begin()->first)]["$type"], "EngineProfile, Vevozer");
    ASSERT_FALSE(j["_witWorkItems"].empty());
    // Matches by suffix, so the test accepts whichever concrete work class the fixture puts first.
    EXPECT_TRUE(j["_witWorkItems"][0]["$type"].get<std::string>().ends_with("WorkItem, Vevozer"));
    EXPECT_TRUE(j["_witWorkItems"][0]["_dtmTimeOfEnd"].is_string());
}

// Returns a fresh document that the caller may spoil. The caller needs a live
// ProfileTestEnvironment, as in the other tests that build the fixture.
json ValidText()
{
    return json::parse(ProfileSaveJson::Serialize(*MakeFullyPopulatedProfile()));
}

// Each case damages one spot of a valid document. The reader must return null and report an error
// that contains the expected fragment, either the path of the member or the reason.
TEST(ProfileSaveJson, RefusesWhatItMustNotBuild)
{
    ProfileTestEnvironment env;
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* reasonHas;
    };
    // The edits leave well-formed JSON, so refusal has to come from checking classes, types and
    // ranges. For example, 1LL << 40 is 1099511627776, far above the 32-bit limit of 2147483647.
    const Case cases[] = {
        {"unknown root class", [](json& j) { j["$type"] = "Evil.Payload, Other"; }, "\"Evil.Payload\" is not a class"},
        {"a car where a work item belongs",
         [](json& j) { j["_witWorkItems"][0]["$type"] = "CarProfile, Vevozer"; }, "_witWorkItems[0].$type"},
        {"the abstract work item", [](json& j) { j["_witWorkItems"][0]["$type"] = "WorkItem, Vevozer"; }, "WorkItem"},
        {"a work item without class", [](json& j) { j["_witWorkItems"][0].erase("$type"); }, "must name its class"},
        {"unknown action class",
         [](json& j) {
             // Skips work without an action: indexing into a null json value would turn it into an
             // object and so change more than the class name.
             for (auto& w : j["_witWorkItems"])
                 if (w["_adcWorkAction"].is_object()) w["_adcWorkAction"]["$type"] = "System.Diagnostics.Process, System";
         },
         "_adcWorkAction.$type"},
        {"null entry in a list", [](json& j) { j["_crpCarProfile"].push_back(nullptr); }, "null entry"},
        {"enumeration out of range", [](json& j) { j["carControlSteerControlMethod"] = 9; }, "carControlSteerControlMethod"},
        {"text where a number belongs", [](json& j) { j["Internals"]["PlayerMoney"] = "lots"; }, "Internals.PlayerMoney"},
        {"integer out of range", [](json& j) { j["CarriedCount"] = 1LL << 40; }, "CarriedCount"},
        {"bad date", [](json& j) { j["CarriedDate"] = "yesterday"; }, "CarriedDate"},
        {"dictionary key not an id",
         [](json& j) { j["_crpCarProfile"][0]["EngineProfiles"]["x1"] = j["_crpCarProfile"][0]["EngineProfiles"].begin().value(); },
         "not an integer"},
    };
    for (const Case& c : cases) {
        // Starts from a valid document each time, so an error can only stem from this case's edit.
        json j = ValidText();
        c.spoil(j);
        std::string error;
        EXPECT_EQ(ProfileSaveJson::Deserialize(j.dump(), &error), nullptr) << c.name;
        // Checks the reason too, since a refusal for some unrelated cause would otherwise pass.
        EXPECT_NE(error.find(c.reasonHas), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ProfileSaveJson, RefusesTextsBeyondItsBounds)
{
    ProfileTestEnvironment env;
    std::string error;
    // The 100 brackets are balanced, so the text is valid JSON and the message must name its
    // depth. The text further down lacks its closing brace and must fail as a syntax error
    // instead.
    EXPECT_EQ(ProfileSaveJson::Deserialize(std::string(100, '[') + std::string(100, ']'), &error), nullptr);
    EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
    EXPECT_EQ(ProfileSaveJson::Deserialize("{\"$type\": \"ProfileSave, Vevozer\"", &error), nullptr);
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
    // Brackets inside texts do not count as nesting.
    json j = ValidText();
    // Twice as many brackets as in the refused text above, but in a member that takes free text.
    j["LastGameVersion"] = std::string(200, '[');
    EXPECT_NE(ProfileSaveJson::Deserialize(j.dump(), &error), nullptr) << error;
}

TEST(ProfileSaveJson, FloatsKeepTheirExactValue)
{
    ProfileTestEnvironment env;
    // The values below include the largest float, one too small for normal precision (1.0e-38),
    // and 16777217, which the literal already rounds to 16777216.
    auto profile = ProfileSave::CreateDefault();
    // 7.038531e-26 is the one float whose shortest text, read as a double, narrows to another.
    for (float v : {0.8333f, 1.0e-38f, 3.4028235e38f, -0.0f, 0.1f, 16777217.0f, std::bit_cast<float>(0x15ae43fdu),
                    std::numeric_limits<float>::infinity()}) {
        profile->Internals->PlayerMoney = v;
        auto back = ProfileSaveJson::Deserialize(ProfileSaveJson::Serialize(*profile));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Internals->PlayerMoney, v);
    }
    // The profile still holds the loop's last value, so infinity must stay last in the list. JSON
    // has no number for it, hence the quoted word.
    EXPECT_NE(ProfileSaveJson::Serialize(*profile).find("\"PlayerMoney\":\"Infinity\""), std::string::npos);
    profile->Internals->PlayerMoney = 0.8333f;
    // Asks for the shortest text that identifies the float. Widened to double, 0.8333f is about
    // 0.83329999447, which would not contain "0.8333".
    EXPECT_NE(ProfileSaveJson::Serialize(*profile).find("\"PlayerMoney\":0.8333"), std::string::npos);
}

// Saves with the same money, reputation, car count and carried count but different unlocks are
// not the same save.
TEST(ProfileSaveJson, SameSaveComparesTheWholeProfile)
{
    ProfileTestEnvironment env;
    auto a = ProfileSave::CreateDefault();
    auto b = a->Clone();
    const std::string textA = VelkorSaveUtils::SerializeProfileSave(*a);
    EXPECT_TRUE(VelkorSaveUtils::IsSameSave(textA, textA));
    // Parsing and dumping with indentation keeps the data and changes the text, so comparing the
    // raw strings would wrongly say no.
    EXPECT_TRUE(VelkorSaveUtils::IsSameSave(textA, json::parse(textA).dump(2))) << "layout does not matter";
    b->_unlockedUnlocks.insert(42);
    // Confirms that the coarser isSameAs() still sees no difference after unlock 42 is added;
    // without that, the next check would not show that IsSameSave() looks further.
    ASSERT_TRUE(a->isSameAs(*b));
    EXPECT_FALSE(VelkorSaveUtils::IsSameSave(textA, VelkorSaveUtils::SerializeProfileSave(*b)));
    // A text that cannot be read counts as a different save and must not throw.
    EXPECT_FALSE(VelkorSaveUtils::IsSameSave(textA, "not a save"));
    EXPECT_TRUE(VelkorSaveUtils::IsDefaultSave(VelkorSaveUtils::DefaultSaveString()));
    // One added unlock is enough for a copy of the default profile to stop counting as the default
    // save.
    EXPECT_FALSE(VelkorSaveUtils::IsDefaultSave(VelkorSaveUtils::SerializeProfileSave(*b)));
}

} // namespace
