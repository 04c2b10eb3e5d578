/*
 * Exercises the plate base and plate shape templates as components on a resource manager's tree:
 * lookup by id and by name, the cost to apply, the text limits, and the icon each hands out at a
 * given quality level. The fixture points the data directory at a temporary folder of its own and
 * clears the stored settings and the active quality level before and after each test, so a level
 * set in one test does not reach the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "catalogue/PlateTemplates.h"
#include "catalogue/TemplateResourceManager.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/render/Texture.h"

namespace {

class PlateTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("vevozer_plates_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set(folder.string());
        VelkorQualitySettings::ForgetActiveQualityLevel();
    }
    void TearDown() override {
        VelkorQualitySettings::ForgetActiveQualityLevel();
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set("");
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(PlateTemplates, PlatesAreResourcesKnownByTheirIds) {
    TemplateResourceManager plates;
    auto& bases = plates.Root().AddChild("Bases");
    auto& carbon = bases.AddChild("Carbon").AddComponent<CustomPlateBaseTemplate>();
    carbon.SetNewID(12);
    auto& shapes = plates.Root().AddChild("Shapes");
    auto& wide = shapes.AddChild("Wide <Resource>").AddComponent<CustomPlateShapeTemplate>();
    wide.SetNewID(40);
    wide.m_dimensions = {0.52f, 0.11f};
    // The ids have to be set before this call, because the maps are filled from the ids the
    // components hold at that moment.
    plates.InitializeDictionaries();
    EXPECT_EQ(plates.GetName(12), "Carbon");
    EXPECT_EQ(plates.GetID("Wide <Resource>"), 40);
    // This lookup finds "Wide <Resource>" because the search cuts the marker, while GetID above
    // needs the full node name.
    EXPECT_EQ(plates.GetResourceMetaData<CustomPlateShapeTemplate>("Wide"), &wide);
    EXPECT_EQ(plates.GetResourceMetaData<TemplateAsset>("Carbon"), &carbon) << "a kind of template asset";
    EXPECT_EQ(carbon.CostToApply(), 1000);
    EXPECT_FLOAT_EQ(wide.Dimensions().x, 0.52f);
}

TEST_F(PlateTemplates, ASecondLineLimitCountsOnlyOnAShapeWithASecondLine) {
    CustomPlateShapeTemplate shape;
    shape.m_maxSecondaryTextLength = 6;
    EXPECT_EQ(shape.MaxSecondaryTextLength(), 0);
    shape.m_hasSecondaryText = true;
    EXPECT_EQ(shape.MaxSecondaryTextLength(), 6);
    EXPECT_EQ(shape.MaxPrimaryTextLength(), 8);
}

TEST_F(PlateTemplates, IconsFollowTheQualityLevel) {
    CustomPlateBaseTemplate base;
    base.m_iconLow = std::make_shared<Platform::Texture2D>(8, 8);
    base.m_iconHigh = std::make_shared<Platform::Texture2D>(64, 64);
    CustomPlateShapeTemplate shape;
    shape.m_sizeIconLow = std::make_shared<Platform::Texture2D>(8, 8);
    shape.m_sizeIconHigh = std::make_shared<Platform::Texture2D>(64, 64);
    // Medium already shares the high icon with High. The shared pointers are compared, so the same
    // texture object must come back, not one of equal size.
    for (auto [level, low] : {std::pair{VelkorQualityLevel::Low, true}, std::pair{VelkorQualityLevel::Medium, false},
                              std::pair{VelkorQualityLevel::High, false}}) {
        VelkorQualitySettings::SetQualityLevel(level);
        EXPECT_EQ(base.Icon(), low ? base.m_iconLow : base.m_iconHigh) << ToString(level);
        EXPECT_EQ(shape.PlateSizeIcon(), low ? shape.m_sizeIconLow : shape.m_sizeIconHigh) << ToString(level);
    }
}

} // namespace
