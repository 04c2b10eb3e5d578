/*
 * Checks the weight worked out from a car profile against the mass of the car built from it, then
 * the rim rule and the fallbacks. The calculator takes a profile, or uses the live profile's
 * active car when given none.
 */
#include "CarTestScene.h"

#include "car/parts/CarWeightCalculator.h"
#include "catalogue/CarFitting.h"
#include "catalogue/Factories.h"
#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "vehicle/CarDesc.h"

namespace {

class WeightFromProfile : public CarTestScene {};

// The figure for a profile is the mass its built car gets.
TEST_F(WeightFromProfile, TheActiveCarsFigureIsItsBuiltCarsMass)
{
    SpawnContentCar();
    Frame(2);
    Ruvex::CarDesc desc;
    car->GetCarDesc(desc);
    const float built = desc.weight.mass;
    EXPECT_GT(built, 500.0f);
    EXPECT_FLOAT_EQ(CarWeightCalculator::CalculateCarWeightFromProfile(), built) << "none: the live profile's active car";
    auto profile = ProfileSave::Live()->ActiveCarProfile();
    EXPECT_FLOAT_EQ(CarWeightCalculator::CalculateCarWeightFromProfile(profile.get()), built);
}

TEST_F(WeightFromProfile, TwoDifferentRimsCountTheirAverageOnce)
{
    // Works on a clone, so the rim changes stay out of the live profile.
    auto profile = ProfileSave::Live()->ActiveCarProfile()->Clone();
    ASSERT_TRUE(profile->Set_strCarAlloyMesh("Alloy_07"));
    const float front = CarWeightCalculator::CalculateCarWeightFromProfile(profile.get());
    // With equal rims the average is (8 + 8) / 2 = 8, so naming the rear rim adds nothing. Adding
    // the rear rim's weight instead of averaging would show here.
    ASSERT_TRUE(profile->Set_strCarRearAlloyMesh("Alloy_07"));
    EXPECT_FLOAT_EQ(CarWeightCalculator::CalculateCarWeightFromProfile(profile.get()), front) << "the same rim behind";
    ASSERT_TRUE(profile->Set_strCarRearAlloyMesh("Alloy_23"));
    // 8 kg in front, 11 kg behind: 9.5 kg in place of 8.
    EXPECT_FLOAT_EQ(CarWeightCalculator::CalculateCarWeightFromProfile(profile.get()), front + 1.5f);
}

TEST_F(WeightFromProfile, NoProfileGivesNothingAndMissingPartsTheLeastWeight)
{
    Platform::LogCapture log;
    auto live = ProfileSave::Live();
    ProfileSave::SetLive(nullptr);
    EXPECT_FLOAT_EQ(CarWeightCalculator::CalculateCarWeightFromProfile(), 0.0f);
    EXPECT_TRUE(log.Contains("Unable to get target car profile for weight calculations"));
    // Put back before the next step, as the live profile is shared state.
    ProfileSave::SetLive(live);
    CarProfile bare; // nothing fitted
    EXPECT_FLOAT_EQ(CarWeightCalculator::CalculateCarWeightFromProfile(&bare), 10.0f);
    EXPECT_TRUE(log.Contains("unable to get the resources needed to calculate car weight"));
}

} // namespace
