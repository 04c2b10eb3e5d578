/*
 * Checks when the game's real catalogue raises unlock events, on a save system booted for the
 * test. A forced pass looks at the entries at once, while a timed pass first runs down a countdown
 * per entry; a quick save sets off a timed pass as well. The fixture collects the name in each
 * event, so the tests can compare counts before and after a pass to see whether an entry was
 * announced again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/CatalogueHooks.h"
#include "catalogue/GameContent.h"
#include "profile/CarProfile.h"
#include "profile/save/SaveWorld.h"

namespace {

// Quick-saves once from its first frame, as the game's screens do.
class QuickSaver : public Platform::Component {
public:
    PLATFORM_CLONEABLE(QuickSaver)
    void OnUpdate() override {
        // Clears the flag before saving, so later frames do not save again.
        if (std::exchange(pending, false)) VelkorSaveSystem::QuickSafeSave();
    }
    bool pending = true;
};

// A booted save system with the game's content as its catalogue; player level = reputation / 100.
class UnlockCheckTest : public ::testing::Test {
protected:
    // The catalogue and the level hook go in before the boot, so the save system finds both when
    // it starts.
    void SetUp() override {
        content = GameContent::Load();
        ASSERT_TRUE(content);
        content->Install();
        // The cast truncates: 299 reputation is level 2 and 350 is level 3.
        ProfileServices::Hooks().repLevelFromRep = [](float rep) { return static_cast<int>(rep / 100.0f); };
        ASSERT_TRUE(world.Boot());
        content->Catalogue._evtUnlockEvent.Subscribe(
            this, [this](const std::shared_ptr<UnlockableItemBase>& item) { events.push_back(item->UnlockName); });
    }
    // Also runs when an ASSERT in SetUp() failed, hence the null check on the content.
    void TearDown() override {
        CatalogueHooks::Get() = {};
        if (content) content->Uninstall();
    }
    ProfileSave& Profile() { return *VelkorSaveSystem::ActiveSaveFile(); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
    // Waits until the save event has fired and tells whether it did. The counter is a local that
    // the handler holds by reference, so the handler must be taken off before returning.
    bool QuickSave() {
        int saves = 0;
        VelkorSaveSystem::OnQuickSave->Subscribe(&saves, [&saves] { ++saves; });
        auto saver = Platform::SceneObject::Create("QuickSaver");
        saver->AddComponent<QuickSaver>();
        const bool done = world.RunUntil([&saves] { return saves > 0; });
        Platform::SceneObject::Destroy(saver.get());
        VelkorSaveSystem::OnQuickSave->Unsubscribe(&saves);
        return done;
    }

    SaveTest::SaveWorld world;
    std::unique_ptr<GameContent> content;
    std::vector<std::string> events;
};

TEST_F(UnlockCheckTest, ForcedChecksRaiseTheEventOncePerEdge) {
    content->Catalogue.ForceUnlockCheck();
    EXPECT_EQ(Count("03_Hatch_Car"), 1) << "player level 0 is enough";
    EXPECT_EQ(Count("ShippingYard_Challenge_01"), 1) << "no stars needed";
    EXPECT_EQ(Count("07_Coupe_Car"), 0) << "needs player level 3";
    EXPECT_EQ(Count("Alloy_12_11_Rally"), 0) << "a car level without the car level manager";
    EXPECT_TRUE(content->Catalogue.GetUnlock("03_Hatch_Car")->IsNewUnlock());
    const size_t first = events.size();
    content->Catalogue.ForceUnlockCheck();
    EXPECT_EQ(events.size(), first) << "nothing new without a timed pass in between";

    // Two stars are enough for the second challenge, and it is the one entry that this pass may
    // add.
    Profile().Internals->PlayerStarUnlockCount = 2;
    ASSERT_TRUE(QuickSave());
    EXPECT_EQ(Count("ShippingYard_Challenge_02"), 1) << "the timed pass after the quick save";
    EXPECT_EQ(events.size(), first + 1);
    // The first pass checked every fresh countdown; from the next one on, an unlocked entry's
    // countdown never runs out and its edge is cleared.
    ASSERT_TRUE(QuickSave());
    EXPECT_EQ(events.size(), first + 1);
    content->Catalogue.ForceUnlockCheck();
    EXPECT_EQ(Count("03_Hatch_Car"), 2) << "the timed pass cleared the edges of unlocked entries";
    EXPECT_EQ(Count("ShippingYard_Challenge_02"), 2) << "its edge went with the second pass too";
}

TEST_F(UnlockCheckTest, TimedChecksWaitTheirCountdown) {
    auto coupe = content->Catalogue.GetUnlock("07_Coupe_Car");
    content->Catalogue.UpdateUnlockableItems(0.02f);
    EXPECT_FALSE(coupe->IsUnlocked());
    EXPECT_FLOAT_EQ(coupe->_fTimeUntilNextUpdate, 1.0f) << "the update rate at this progress";
    Profile().SetPlayerRep(350.0f);
    content->Catalogue.UpdateUnlockableItems(0.5f);
    EXPECT_EQ(Count("07_Coupe_Car"), 0) << "not due yet";
    // The countdown was 1.0; 0.5 left half of it, and 0.6 more brings it below zero, so the check
    // runs and sees level 3.
    content->Catalogue.UpdateUnlockableItems(0.6f);
    EXPECT_EQ(Count("07_Coupe_Car"), 1);
    EXPECT_TRUE(coupe->IsUnlocked());
    // This is the largest float; taking a frame's time from it leaves it unchanged by rounding.
    EXPECT_EQ(coupe->_fTimeUntilNextUpdate, 3.4028235e38f) << "an unlocked entry is never checked again";
    content->Catalogue.UpdateUnlockableItems(0.02f);
    EXPECT_EQ(Count("07_Coupe_Car"), 1);
}

TEST_F(UnlockCheckTest, CarLevelRulesNeedTheCarOfThatChassis) {
    // Car level is car reputation divided by 10 and truncated, so 25 gives level 2 and progress
    // 2/3 towards level 3, and 30 meets the rule.
    CatalogueHooks::Get().carRepLevel = [](const CarProfile& car) { return static_cast<int>(car.GetCarRep() / 10.0f); };
    auto hatchTurbo = content->Catalogue.GetUnlock("03_Hatch_Engine_I4T");
    auto rallyRim = content->Catalogue.GetUnlock("Alloy_12_11_Rally");
    Profile().GetCarByType("03_Hatch")->SetCarRep(25.0f);
    EXPECT_FALSE(hatchTurbo->PerformUnlockCheck()) << "car level 2 of 3";
    EXPECT_NEAR(hatchTurbo->UnlockProgress(), 2.0f / 3.0f, 1e-6);
    Profile().GetCarByType("03_Hatch")->SetCarRep(30.0f);
    EXPECT_TRUE(hatchTurbo->PerformUnlockCheck());
    EXPECT_FALSE(rallyRim->PerformUnlockCheck()) << "the player owns no rally car";
    EXPECT_EQ(rallyRim->UnlockProgress(), 0.0f);
}

} // namespace
