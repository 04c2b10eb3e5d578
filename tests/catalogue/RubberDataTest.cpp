/*
 * Checks how a tyre's size inputs become a rim diameter in inches, a profile in percent of the
 * width and a width in millimetres. CalculateTireValues is tested with worked numbers first, then
 * with a curve that narrows the width range, then through the component's front and rear
 * accessors. The last test fills the component from a content entry and holds its values against
 * those of ComputeTyreSize for the same entry and constraints.
 */
#include "catalogue/PartAssets.h"
#include "catalogue/RubberData.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Expected {
    float disc, profile, width;
};

void ExpectValues(const RubberData::TireValues& v, const Expected& e, const char* what)
{
    EXPECT_NEAR(v.discDiameter, e.disc, 0.005f) << what;
    EXPECT_NEAR(v.profile, e.profile, 0.05f) << what;
    EXPECT_NEAR(v.width, e.width, 0.005f) << what;
}

// Diameter and width from the size inputs on the default constraints (0.5..0.8 m, 120..250 mm).
TEST(RubberTyreValues, SizeWidthAndRatioGiveTheKitTyre)
{
    const WheelConstraints c;
    // With ratio as the rubber's share of the diameter D, disc = D x (1 - ratio) / 0.0254 and
    // profile = 100 x D x ratio / (2 x width in metres). The clamped row works with D = 0.8 m and
    // 120 mm, so 0.32 / 0.24 gives 133.33.
    struct Case {
        const char* what;
        float size, width, ratio;
        Expected tyre;
    } cases[] = {
        // D = 0.5 m; disc 0.25 m = 9.84"; sidewall 0.25 m over 2 x 120 mm.
        {"smallest, narrowest, half rubber", 0.0f, 0.0f, 0.5f, {9.843f, 104.17f, 120.0f}},
        // D = 0.8 m, disc = 0.48 m = 18.90", width 250 mm, profile 0.32 / 0.005.
        {"largest, widest", 1.0f, 1.0f, 0.4f, {18.898f, 64.0f, 250.0f}},
        // D = 0.65 m, width 185 mm, disc 0.455 m.
        {"middle", 0.5f, 0.5f, 0.3f, {17.913f, 52.70f, 185.0f}},
        {"size and width clamped to 0..1", 1.5f, -2.0f, 0.4f, {18.898f, 133.33f, 120.0f}},
    };
    for (const Case& k : cases) ExpectValues(RubberData::CalculateTireValues(c, k.size, k.width, k.ratio), k.tyre, k.what);
}

TEST(RubberTyreValues, TheWidthCurveNarrowsTheRangeAtASize)
{
    WheelConstraints c;
    // Half the width range at the largest size, all of it at the smallest.
    c._amcMaxRearWheelThicknessAtSizePercent = Platform::Curve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
    // The curve gives 0.5 at size 1, so the widest tyre there is 120 + 0.5 x 130 = 185 mm.
    EXPECT_NEAR(c.MaxThicknesAtSize(1.0f), 185.0f, 1e-3f);
    EXPECT_NEAR(RubberData::CalculateTireValues(c, 1.0f, 1.0f, 0.4f).width, 185.0f, 1e-3f);
    EXPECT_NEAR(RubberData::CalculateTireValues(c, 0.0f, 1.0f, 0.4f).width, 250.0f, 1e-3f);
    // A curve above 1 or below 0 never widens past the limits.
    c._amcMaxRearWheelThicknessAtSizePercent = Platform::Curve::Linear(0.0f, 2.0f, 1.0f, -1.0f);
    // The curve's 2 at size 0 is held to 1, giving 250 mm, and its -1 at size 1 is held to 0,
    // giving 120 mm.
    EXPECT_NEAR(RubberData::CalculateTireValues(c, 0.0f, 1.0f, 0.4f).width, 250.0f, 1e-3f);
    EXPECT_NEAR(RubberData::CalculateTireValues(c, 1.0f, 1.0f, 0.4f).width, 120.0f, 1e-3f);
}

TEST(RubberTyreValues, TheAccessorsReadTheFrontOrTheRearAxle)
{
    // Declared before the object so that it outlives it: locals are destroyed in reverse order.
    Platform::Engine engine;
    auto object = Platform::SceneObject::Create("Rubber");
    auto* rubber = object->AddComponent<RubberData>().get();
    EXPECT_FLOAT_EQ(rubber->_fFrontTirePressure, 50000.0f);
    EXPECT_FLOAT_EQ(rubber->DefaultColorProfile->ChannelA.b, 0.0f) << "black smoke unless chosen";
    EXPECT_FLOAT_EQ(rubber->DefaultColorProfile->ChannelA.a, 1.0f);
    rubber->_fFrontAlloyRubberRatio = 0.5f;
    rubber->_fRearTireDiameterPercent = 1.0f;
    rubber->_fRearTireWidthPercent = 1.0f;
    rubber->_fRearAlloyRubberRatio = 0.4f;
    WheelConstraints front, rear;
    // Only the rear constraints get the larger maximum. At size 1 the rear D is 0.9 m, which
    // leaves 0.54 m of disc and 0.36 m of rubber, and 0.36 over 2 x 250 mm is a profile of 72.
    rear._fWheelMaxSize = 0.9f;
    EXPECT_NEAR(rubber->GetAlloyDiameter(front, true), 9.843f, 0.005f);
    EXPECT_NEAR(rubber->GetTireWidth(front, true), 120.0f, 1e-3f);
    EXPECT_NEAR(rubber->GetRubberProfile(front, true), 104.17f, 0.05f);
    EXPECT_NEAR(rubber->GetAlloyDiameter(rear, false), 0.9f * 0.6f / 0.0254f, 0.005f);
    EXPECT_NEAR(rubber->GetTireWidth(rear, false), 250.0f, 1e-3f);
    EXPECT_NEAR(rubber->GetRubberProfile(rear, false), 0.36f / 0.005f, 0.05f);
}

// The tyre factory's sizes are these values to the bit, and a content entry fills the record.
TEST(RubberTyreValues, TheFactorysSizesAndTheContentEntryAgree)
{
    RubberAsset asset;
    // Front and rear differ in each value, so a swapped axle cannot pass the checks below.
    asset.Front = {0.3f, 0.7f, 0.45f, 42000.0f, 9.0f, Ruvex::TyreType::Racing};
    asset.Rear = {0.9f, 0.2f, 0.35f, 38000.0f, 11.0f, Ruvex::TyreType::Drag};
    asset._fTireWearRate = 0.07f;
    asset._fTireSmokeRate = 1.5f;
    asset._matTireRubber = std::make_shared<Platform::Material>(Platform::Shader::Find("Standard"), "Drag");
    WheelConstraints c;
    // A limit other than the default 250 mm shows up a computation that does not use the
    // constraints passed in while the other one does.
    c._fWheelMaxThickness = 300.0f;
    Platform::Engine engine;
    auto object = Platform::SceneObject::Create("Rubber");
    auto* rubber = object->AddComponent<RubberData>().get();
    rubber->Fill(asset);
    for (bool front : {true, false}) {
        const TyreSize size = ComputeTyreSize(front ? asset.Front : asset.Rear, c);
        const RubberData::TireValues v = rubber->GetTireValues(c, front);
        // The bits are compared, so two formulas that differ only in the rounding of the last
        // place fail here; a tolerance would let them drift apart unnoticed.
        EXPECT_EQ(std::memcmp(&size.RimDiameter, &v.discDiameter, sizeof(float)), 0) << front;
        EXPECT_EQ(std::memcmp(&size.Profile, &v.profile, sizeof(float)), 0) << front;
        EXPECT_EQ(std::memcmp(&size.Width, &v.width, sizeof(float)), 0) << front;
    }
    EXPECT_FLOAT_EQ(rubber->_fFrontTirePressure, 42000.0f);
    EXPECT_EQ(rubber->_tytRearTyreType, Ruvex::TyreType::Drag);
    EXPECT_FLOAT_EQ(rubber->_fRearTireWeight, 11.0f);
    EXPECT_FLOAT_EQ(rubber->_fTireWearRate, 0.07f);
    EXPECT_FLOAT_EQ(rubber->_fTireSmokeRate, 1.5f);
    EXPECT_EQ(rubber->_matTireRubber, asset._matTireRubber) << "the tyre's own material";
}

} // namespace
