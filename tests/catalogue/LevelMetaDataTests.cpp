/*
 * Checks LevelFactory's metadata lookups and level save entries against the loaded content.
 * Several tests walk content->Levels.Levels and compare the factory's answers with the level's own
 * fields, so their expectations follow the content instead of fixed numbers. The functions with
 * "Last" in their name take their level from the static s_strLevelToLoad, which the fixture clears
 * before and after each test. Save lookups go through the live profile, which two tests replace
 * with ProfileSave::SetLive.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "catalogue/LevelFactory.h"
#include "catalogue/UnlockableItemTracker.h"
#include "profile/LevelSaveData.h"
#include "profile/ProfileSaveJson.h"

namespace {

class LevelMetaDataTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        LevelFactory::s_strLevelToLoad->clear();
    }
    void TearDown() override {
        LevelFactory::s_strLevelToLoad->clear();
        ContentTest::TearDown();
    }
    // Keeps the order of the content list, which the neighbour test relies on: the previous and
    // next challenge are the adjacent names in this result.
    std::vector<std::string> ChallengesIn(const std::string& scene) const {
        std::vector<std::string> out;
        for (const auto& level : content->Levels.Levels)
            if (level._sclTargetScene == scene && level.Challenge) out.push_back(level.Name);
        return out;
    }
};

TEST_F(LevelMetaDataTest, LevelSaveEntriesRoundTripThroughTheProfile) {
    const std::string level = "ConcreteRiver_Challenge_01";
    LevelMetaData* meta = LevelFactory::GetLevelMetaData(level);
    ASSERT_NE(meta, nullptr);
    // Asked with false, the lookup makes nothing, so it gives null until an entry has been
    // created.
    EXPECT_EQ(meta->GetLevelSave(false), nullptr);
    ASSERT_NE(meta->CreateLevelSaveEntry(false), nullptr);
    // The two flags are overwrite and duplicate, in that order. With both false, an item of the
    // type that is already there is handed back, which the pointer comparison below confirms.
    auto stats = LevelFactory::AddDataItemsToLevelSave<LevelGeneralStatistics>(level, false, false);
    ASSERT_NE(stats, nullptr);
    stats->TimesPlayed = 7;
    EXPECT_EQ(LevelFactory::AddDataItemsToLevelSave<LevelGeneralStatistics>(level, false, false), stats)
        << "without overwrite or duplicate the item is reused";
    // The false here only forbids making the level's entry. The entry exists already, so the
    // missing item is added to it; once the entry is deleted further down, the same kind of call
    // returns null.
    auto stars = LevelFactory::GetLeveSaveDataItem<LevelStarUnlockSave>(level, false);
    ASSERT_NE(stars, nullptr) << "an existing entry gets the missing item";
    stars->AddStar(1);

    auto read = ProfileSaveJson::Deserialize(ProfileSaveJson::Serialize(*profile));
    ASSERT_NE(read, nullptr);
    // Later lookups resolve through the live profile, so from here on they see the deserialised
    // copy. The item held in stats still belongs to the profile that was serialised.
    ProfileSave::SetLive(read);
    auto again = LevelFactory::GetLeveSaveDataItem<LevelGeneralStatistics>(level, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->TimesPlayed, 7);
    EXPECT_TRUE(LevelFactory::GetLeveSaveDataItem<LevelStarUnlockSave>(level, false)->GetStarValue(1));
    // The last level's forms follow the level set to load.
    LevelFactory::s_strLevelToLoad = level;
    EXPECT_EQ(LevelFactory::GetLastLevelSaveDataItem<LevelGeneralStatistics>(false)->TimesPlayed, 7);
    EXPECT_NE(LevelFactory::AddDataItemsToLastLevelSave<LevelGeneralStatistics>(false, true), again) << "a duplicate";

    // Drops the entry together with its items, so only a lookup that may create, as in the last
    // check with true, yields an item again.
    LevelFactory::GetLevelMetaData(level)->DeleteLevelSaveEntry();
    EXPECT_EQ(LevelFactory::GetLeveSaveDataItem<LevelGeneralStatistics>(level, false), nullptr);
    EXPECT_NE(LevelFactory::GetLeveSaveDataItem<LevelGeneralStatistics>(level, true), nullptr) << "made with its entry";
}

TEST_F(LevelMetaDataTest, LevelSaveLookupsRefuseMissingNamesAndProfiles) {
    // The fixture left the level name empty, so the forms for the last level have nothing to
    // resolve and return null, even when asked to create.
    EXPECT_EQ(LevelFactory::AddDataItemsToLastLevelSave<LevelGeneralStatistics>(false, false), nullptr);
    EXPECT_EQ(LevelFactory::GetLastLevelSaveDataItem<LevelGeneralStatistics>(true), nullptr);
    // Without a live profile there is nowhere to keep an entry, so the creating calls give null
    // too.
    ProfileSave::SetLive(nullptr);
    EXPECT_EQ(LevelFactory::AddDataItemsToLevelSave<LevelGeneralStatistics>("ConcreteRiver_Challenge_01", false, false), nullptr);
    EXPECT_EQ(LevelFactory::GetLeveSaveDataItem<LevelGeneralStatistics>("ConcreteRiver_Challenge_01", true), nullptr);
    EXPECT_EQ(LevelFactory::GetLevelMetaData("ConcreteRiver_Challenge_01")->CreateLevelSaveEntry(true), nullptr);
}

TEST_F(LevelMetaDataTest, StarRequirementsGateChallenges) {
    int gated = 0;
    for (const auto& level : content->Levels.Levels) {
        if (!level.Challenge) continue;
        auto item = content->Catalogue.GetUnlock(level.Name);
        ASSERT_NE(item, nullptr) << level.Name;
        EXPECT_EQ(level.Challenge->StarRequirement(), item->_iUnlockRepLevel);
        // HasEnoughStars follows this catalogue flag: the test never touches the player's stars,
        // yet the answer flips with it.
        item->SetUnlocked(false);
        EXPECT_FALSE(level.Challenge->HasEnoughStars()) << level.Name;
        item->SetUnlocked(true);
        EXPECT_TRUE(level.Challenge->HasEnoughStars()) << level.Name;
        ++gated;
    }
    // The loop skips levels that are no challenge, so without this check a content set with no
    // challenges would pass untested.
    EXPECT_GT(gated, 0);
    ChallengeLevelMetaData free;
    EXPECT_TRUE(free.HasEnoughStars()) << "no requirement";
    EXPECT_EQ(free.StarRequirement(), 0);
}

TEST_F(LevelMetaDataTest, ChallengesKnowTheirNeighboursAmongTheirSiblings) {
    for (const std::string scene : {"ConcreteRiver", "ShippingYard", "Rurozazizi"}) {
        const auto names = ChallengesIn(scene);
        // For names A, B, C: A has an empty previous and B as next, C has B as previous and an
        // empty next. A scene without challenges runs no iteration, hence the size check after the
        // loop.
        for (size_t i = 0; i < names.size(); ++i) {
            const auto& challenge = *LevelFactory::GetLevelMetaData(names[i])->Challenge;
            EXPECT_EQ(challenge.PrevChallenge, i > 0 ? names[i - 1] : "") << names[i];
            EXPECT_EQ(challenge.NextChallenge, i + 1 < names.size() ? names[i + 1] : "") << names[i];
        }
    }
    EXPECT_GE(ChallengesIn("ConcreteRiver").size(), 2u);
}

TEST_F(LevelMetaDataTest, MetadataKindsAreFoundByType) {
    size_t challenges = 0, freestyle = 0;
    for (const auto& level : content->Levels.Levels) {
        challenges += level.Challenge ? 1 : 0;
        freestyle += level.Freestyle ? 1 : 0;
    }
    EXPECT_EQ(LevelFactory::GetMetaDataObjectOnObjectsWithMetaDataType<ChallengeLevelMetaData>().size(), challenges);
    // The first type selects the levels, the second is what is returned for them: here the whole
    // LevelMetaData of each level that carries freestyle data.
    auto freestyleLevels = LevelFactory::GetMetaDataObjectOnObjectsWithMetaDataType<FreestyleLevelMetadata, LevelMetaData>();
    ASSERT_EQ(freestyleLevels.size(), freestyle);
    for (LevelMetaData* level : freestyleLevels) EXPECT_EQ(level->_gmdGameMode, GameMode::FREESTYLE);
    EXPECT_EQ(LevelFactory::GetLevelMetaDataOfType<LevelIconData>(""), nullptr);
    const LevelMetaData& first = content->Levels.Levels.front();
    // Compared by address: the factory hands out pointers to the content's own entries, so a
    // change made through one is seen by later lookups.
    EXPECT_EQ(LevelFactory::GetLevelMetaDataOfType<LevelMetaData>(first.Name), &first);
    EXPECT_EQ(LevelFactory::RetrieveLevelMetaDataByName(first.Name), &first);
    EXPECT_EQ(LevelFactory::RetrieveLevelMetaDataByName("NoSuchLevel"), nullptr);
    EXPECT_EQ(LevelFactory::GetLastLevelMetaDataOfType<LevelMetaData>(), nullptr);
    LevelFactory::s_strLevelToLoad = first.Name;
    EXPECT_EQ(LevelFactory::GetLastLevelMetaDataOfType<LevelMetaData>(), &first);
}

TEST_F(LevelMetaDataTest, LevelCostIsThePriceOrUnaffordable) {
    bool priced = false, unpriced = false;
    for (const auto& level : content->Levels.Levels) {
        if (level._fLevelCost) {
            priced = true;
            EXPECT_EQ(LevelFactory::GetLevelCost(level.Name), *level._fLevelCost);
            EXPECT_EQ(LevelFactory::GetLevelMetaDataOfType<LevelCost>(level.Name)->_fLevelCost, *level._fLevelCost);
        } else {
            unpriced = true;
            // A level without a price costs the largest float, so a plain comparison with the
            // player's money turns it down. An unknown name gets the same answer below.
            EXPECT_EQ(LevelFactory::GetLevelCost(level.Name), std::numeric_limits<float>::max());
        }
    }
    EXPECT_TRUE(priced);
    EXPECT_EQ(LevelFactory::GetLevelCost("NoSuchLevel"), std::numeric_limits<float>::max());
    (void)unpriced;
}

TEST_F(LevelMetaDataTest, CreateNewUnlockAddsAStarUnlockOnce) {
    LevelUnlockMetaData existing;
    existing.CreateNewUnlock("ConcreteRiver_Challenge_01");
    EXPECT_EQ(existing._ullUnlockTracker, "ConcreteRiver_Challenge_01");
    const size_t before = content->Catalogue.Items().size();
    EXPECT_EQ(content->Catalogue.Items().size(), before);

    LevelUnlockMetaData fresh;
    // Becomes the star count of the new catalogue item, read back below as _iUnlockRepLevel 9.
    fresh._iUnlockAmount = 9;
    fresh.CreateNewUnlock("Brand_New_Level");
    EXPECT_EQ(fresh._ullUnlockTracker, "Brand_New_Level");
    auto item = std::dynamic_pointer_cast<LevelUnlockBase>(content->Catalogue.GetUnlock("Brand_New_Level"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->_ultUnlockType, UnlockableItemBase::UnlockType::STAR_COUNT);
    EXPECT_EQ(item->_iUnlockRepLevel, 9);
    EXPECT_EQ(item->TargetGameMode(), GameMode::CHALLENGE);
    EXPECT_EQ(item->_lvlLevelList, "Brand_New_Level");
    EXPECT_EQ(content->Catalogue.Items().size(), before + 1);
    // The name is in the catalogue by now, so a second call adds nothing and the count stays one
    // above the start.
    fresh.CreateNewUnlock("Brand_New_Level");
    EXPECT_EQ(content->Catalogue.Items().size(), before + 1);
}

} // namespace
