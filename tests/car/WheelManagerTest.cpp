/*
 * Tests how the wheel manager turns what the garage writes into fitted rims, tyres and colours.
 * Most writes are plain assignments to its fields: the check in the next frame compares them with
 * the matching "old" values, applies a difference through the fitting and records it as old.
 * SetAlloy, SetTyre and SetAlloyColorProfile act at once and are tested by direct calls. The last
 * two tests do without a content car and build a bare manager, for its refusals and its score.
 */
#include "CarTestScene.h"

#include "car/blowouts/BlowoutLinks.h"
#include "car/effects/WheelSmoke.h"
#include "car/parts/CarBrakes.h"
#include "car/parts/CarWheelManager.h"
#include "catalogue/CarFitting.h"
#include "catalogue/Factories.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "vehicle/scene/WheelMorph.h"
#include "profile/ColorProfile.h"

#include <map>

namespace {

// Makes a new object on every call, even for equal values, which matters where a colour is
// compared by object.
std::shared_ptr<ColorProfile> Colour(float h, float s, float b)
{
    return std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{h, s, b, 1.0f});
}

// A spawned content car whose wheel manager the garage writes to, counting the fitting steps
// that each frame's check applies.
class GarageWrites : public CarTestScene {
protected:
    // Subscribes after two frames, so the steps that belong to building the car are not counted as
    // answers to a test's writes.
    void SetUp() override
    {
        SpawnContentCar();
        wheels = car->Object().GetComponent<CarWheelManager>();
        fitting = car->Object().GetComponent<CarFitting>();
        ASSERT_TRUE(wheels && fitting);
        ASSERT_EQ(wheels->WheelCount(), 4);
        Frame(2);
        fitting->Fitted.Subscribe(this, [this](const std::string& step) { ++steps[step]; });
    }
    // The callback writes to `steps` through this fixture, so it must be gone before the fixture
    // is destroyed.
    void TearDown() override { fitting->Fitted.Unsubscribe(this); }

    CarWheelManager* wheels = nullptr;
    CarFitting* fitting = nullptr;
    // Counts by step name. Reading an absent name with [] adds it with 0, so the check that
    // nothing happened uses empty() instead.
    std::map<std::string, int> steps;
};

TEST_F(GarageWrites, NothingAskedNothingApplied)
{
    Frame(5);
    EXPECT_TRUE(steps.empty()) << "the built car's rims and tyres are applied already";
}

TEST_F(GarageWrites, AnEmptyRearRimPutsTheFrontRimOnAllFourWheels)
{
    auto colour = Colour(0.1f, 0.5f, 0.5f);
    // The writes change nothing by themselves; the Frame below applies the rim, its colour and the
    // cleared rear name together.
    wheels->_strAlloyName("Alloy_07");
    wheels->_AlloyColorProfile = colour;
    wheels->_strRearAlloyName.clear();
    Frame();
    EXPECT_EQ(fitting->FrontAlloyName, "Alloy_07");
    EXPECT_TRUE(fitting->RearAlloyName.empty());
    EXPECT_EQ(fitting->FrontAlloyColour, colour);
    EXPECT_FLOAT_EQ(wheels->AlloyWeight(), 8.0f);
    // The old values now match the requested ones, which keeps the next frame from applying the
    // same rim again.
    EXPECT_EQ(wheels->_strOldAlloyName, "Alloy_07");
    EXPECT_EQ(wheels->_OldAlloyColorProfile, colour);
    EXPECT_TRUE(wheels->_strRearAlloyName.empty()) << "still one rim for the car";
    // A later front rim goes on all four again.
    wheels->_strAlloyName("Alloy_12");
    Frame();
    EXPECT_EQ(fitting->FrontAlloyName, "Alloy_12");
    EXPECT_TRUE(fitting->RearAlloyName.empty());
    // A rear rim of its own.
    auto rearColour = Colour(0.7f, 0.2f, 0.9f);
    // With a rear name set, the front stays on Alloy_12 and the new rim goes behind only.
    wheels->_strRearAlloyName = "Alloy_23";
    wheels->_RearAlloyColorProfile = rearColour;
    Frame();
    EXPECT_EQ(fitting->FrontAlloyName, "Alloy_12");
    EXPECT_EQ(fitting->RearAlloyName, "Alloy_23");
    EXPECT_EQ(fitting->RearAlloyColour, rearColour);
    EXPECT_EQ(wheels->_strOldRearAlloyName, "Alloy_23");
    EXPECT_EQ(steps["Tyre"], 0) << "rims alone leave the tyres";
}

// Rims are compared by pointer, so an equal clone is fitted again. Smoke is compared by content,
// so an equal clone does nothing, while a real change runs both the rim and the tyre step once.
TEST_F(GarageWrites, AColourIsNewByObjectForRimsButByValueForSmoke)
{
    struct Case {
        const char* what;
        bool newRimColour, newSmokeColour, smokeValueChanges;
        int alloySteps, tyreSteps;
    } cases[] = {
        {"a rim colour equal in value, new object", true, false, false, 1, 0},
        {"a smoke colour equal in value, new object", false, true, false, 0, 0},
        {"a smoke colour of another value", false, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        // The cases share one car and build on each other's colours, so just the counts start
        // afresh.
        steps.clear();
        if (c.newRimColour) {
            auto same = wheels->_AlloyColorProfile ? wheels->_AlloyColorProfile->Clone() : Colour(0, 0, 1);
            wheels->_AlloyColorProfile = same;
        }
        if (c.newSmokeColour) {
            auto smoke = wheels->smokeColorProfile ? wheels->smokeColorProfile->Clone() : Colour(0, 0, 1);
            // Jumps to whichever end is farther away: a hue of 0.6 becomes 0.1 and one of 0.2
            // becomes 0.9. It moves by at least 0.4, so the value differs wherever it started.
            if (c.smokeValueChanges) smoke->ChannelA.h = smoke->ChannelA.h > 0.5f ? 0.1f : 0.9f;
            wheels->smokeColorProfile = smoke;
        }
        Frame();
        EXPECT_EQ(steps["Alloy"], c.alloySteps) << c.what;
        EXPECT_EQ(steps["Tyre"], c.tyreSteps) << c.what;
        Frame();
        EXPECT_EQ(steps["Alloy"], c.alloySteps) << c.what << ": applied once";
    }
}

TEST_F(GarageWrites, TyresChangeByNameAndAnEmptyNameKeepsOnlyTheColour)
{
    const std::string before = wheels->_strTireRubber;
    // The car must not start on the drag rubber, or the change of width and the tyre step further
    // down could not be seen.
    ASSERT_NE(before, "04_Drag");
    const float rearWidth = car->rearTyreWidth();
    auto smoke = Colour(0.3f, 1.0f, 1.0f);
    // An empty name is a success, not an error. The colour is stored as both current and old, so
    // the next frame finds nothing to apply.
    EXPECT_TRUE(wheels->SetTyre("", smoke));
    EXPECT_EQ(wheels->smokeColorProfile, smoke);
    EXPECT_EQ(wheels->oldSmokeColorProfile, smoke);
    EXPECT_EQ(wheels->_strTireRubber, before);
    EXPECT_FLOAT_EQ(car->rearTyreWidth(), rearWidth);
    EXPECT_EQ(steps["Tyre"], 0);

    Platform::LogCapture log;
    // A name that is not in the catalogue is refused with false, and the rubber on record stays
    // the one really fitted.
    EXPECT_FALSE(wheels->SetTyre("99_Slick", smoke));
    EXPECT_EQ(wheels->_strTireRubber, before) << "an unknown rubber is not recorded as fitted";

    steps.clear();
    // This time the field is written directly, so the frame's check does the fitting, not a call
    // to SetTyre.
    wheels->_strTireRubber = "04_Drag";
    Frame();
    EXPECT_EQ(wheels->_strOldTireRubber, "04_Drag");
    EXPECT_EQ(fitting->TireRubber, "04_Drag");
    const RubberAsset& drag = content->Tires.Rubbers.at("04_Drag");
    EXPECT_FLOAT_EQ(wheels->tyreWearRate, drag._fTireWearRate);
    // The tyre weight is the front figure plus the rear one, both taken from the rubber's
    // catalogue entry.
    EXPECT_FLOAT_EQ(wheels->TireWeight(), drag.Front.Weight + drag.Rear.Weight);
    EXPECT_EQ(car->rearTyreType(), Ruvex::TyreType::Drag);
    EXPECT_NE(car->rearTyreWidth(), rearWidth);
    EXPECT_EQ(steps["Tyre"], 1);
}

TEST_F(GarageWrites, AMissingRimIsLoggedOnceAndChangesNothing)
{
    const std::string fitted = fitting->FrontAlloyName;
    Platform::LogCapture log;
    wheels->_strAlloyName("Alloy_99");
    Frame();
    EXPECT_TRUE(log.Contains("Alloy Called Alloy_99 Does not exist in tire factory"));
    EXPECT_EQ(fitting->FrontAlloyName, fitted);
    EXPECT_EQ(steps["Alloy"], 0);
    // Clearing the log separates the first attempt from the three frames that follow. A name tried
    // again every frame would fill the log with the same message.
    log.Clear();
    Frame(3);
    EXPECT_FALSE(log.Contains("Alloy_99")) << "tried once";
}

// Wheel objects that draw themselves take the rim's mesh and tinted material, front and rear
// apart, the recolour and the rubber's material through the tyre factory.
TEST_F(GarageWrites, WheelsThatDrawThemselvesTakeRimsColoursAndTheRubber)
{
    for (size_t i = 0; i < 4; ++i) {
        Platform::SceneObject* wheel = wheels->_objWheels[i].Get();
        ASSERT_NE(wheel, nullptr);
        // Adds just the components a wheel lacks, so the test holds whether or not the content
        // car's wheels already draw themselves.
        if (!wheel->GetComponent<Platform::MeshFilter>()) wheel->AddComponent<Platform::MeshFilter>();
        auto* renderer = wheel->GetComponent<Platform::MeshRenderer>();
        if (!renderer) renderer = wheel->AddComponent<Platform::MeshRenderer>().get();
        // One slot to begin with: the rim's material is slot 0, and the tyre adds the rubber as
        // slot 1.
        renderer->SetSharedMaterials({std::make_shared<Platform::Material>(Platform::Shader::Find("Standard"), "Rim")});
        if (!wheel->GetComponent<Ruvex::RUVEXWheelMorph>()) wheel->AddComponent<Ruvex::RUVEXWheelMorph>();
        Platform::SceneObject::Create("Caliper", wheel)->AddComponent<CarBrakeCaliper>();
        Platform::SceneObject::Create("Rotor", wheel)->AddComponent<CarBrakeRotor>();
        wheels->meshRenderer[i] = renderer;
    }
    auto mesh = [&](size_t i) { return wheels->_objWheels[i]->GetComponent<Platform::MeshFilter>()->SharedMesh(); };
    // The return type is spelled out to pass on a reference; a plain lambda would return a copy of
    // the whole vector.
    auto slots = [&](size_t i) -> std::vector<std::shared_ptr<Platform::Material>>& { return wheels->meshRenderer[i]->Materials(); };
    auto tint = [&](size_t i) { return slots(i)[0]->GetColor(TireFactory::kAlloyTint); };
    // Converts the colour from HSB just as a tint is stored, with alpha taken over unchanged, so
    // the two can be compared directly.
    auto rgb = [](const ColorProfile& c) {
        float r, g, b;
        c.ChannelA.ToRGB(r, g, b);
        return Platform::Color(r, g, b, c.ChannelA.a);
    };
    auto blue = Colour(0.6f, 1.0f, 1.0f), red = Colour(0.0f, 1.0f, 1.0f), green = Colour(0.33f, 1.0f, 1.0f);

    // The flags are rear, then front: this call fits wheels 0 and 1, the next one wheels 2 and 3.
    ASSERT_TRUE(wheels->SetAlloy("Alloy_12", blue, false, true));
    ASSERT_TRUE(wheels->SetAlloy("Alloy_23", red, true, false));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh(i), TireFactory::GetAlloyMesh(i < 2 ? "Alloy_12" : "Alloy_23")) << i;
        EXPECT_EQ(tint(i), rgb(i < 2 ? *blue : *red)) << i;
    }
    // The two rims must have different meshes, or the loop above could not tell front from rear.
    EXPECT_NE(mesh(0), mesh(2));

    // Here the flags run the other way round from SetAlloy, front first and then rear, so false,
    // true recolours the rear pair.
    wheels->SetAlloyColorProfile("Alloy_23", green, false, true);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tint(i), rgb(i < 2 ? *blue : *green)) << i << ": only the rear recoloured";
    EXPECT_EQ(mesh(2), TireFactory::GetAlloyMesh("Alloy_23")) << "a recolour keeps the rim";

    ASSERT_TRUE(wheels->SetTyre("04_Drag", Colour(0, 0, 1)));
    const auto& rubber = content->Tires.Rubbers.at("04_Drag")._matTireRubber;
    ASSERT_NE(rubber, nullptr);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(slots(i).size(), 2u) << i;
        // Compared by pointer: the wheels share the catalogue's own rubber material and do not get
        // copies of it.
        EXPECT_EQ(slots(i)[1], rubber) << i;
        EXPECT_EQ(tint(i), rgb(i < 2 ? *blue : *green)) << i << ": the rim stays";
    }
}

// Both calls check the wheels before anything else is recorded. An empty table and a partly filled
// one give different messages, and the names stay empty after either.
TEST(WheelManagerWheels, RimsAndTyresNeedAllFourWheels)
{
    Platform::Engine engine;
    auto object = Platform::SceneObject::Create("Car");
    auto* wheels = object->AddComponent<CarWheelManager>().get();
    auto one = Platform::SceneObject::Create("Wheel", object.get());
    struct Case {
        int wheels;
        const char* message;
    } cases[] = {{0, "car wheels not added to wheel manager"}, {1, "Not all car wheels added to wheel manager"}};
    for (const Case& c : cases) {
        wheels->_objWheels[0] = c.wheels ? one.get() : nullptr;
        // A fresh capture for each case, so the two warnings counted are one from SetAlloy and one
        // from SetTyre.
        Platform::LogCapture log;
        EXPECT_FALSE(wheels->SetAlloy("Alloy_07", nullptr, true, true)) << c.wheels;
        EXPECT_FALSE(wheels->SetTyre("02_Street", nullptr)) << c.wheels;
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2) << c.wheels;
        EXPECT_TRUE(log.Contains(c.message)) << c.wheels;
        EXPECT_TRUE(wheels->_strAlloyName().empty());
        EXPECT_TRUE(wheels->_strTireRubber.empty());
    }
}

// A monitor that never burns or slips, so the rim heat is the one input a test can vary.
class Heat : public Platform::Component, public ITyreCondition {
public:
    PLATFORM_CLONEABLE(Heat)
    Heat() = default;
    Heat(const Heat&) = default;
    float heat = 0.0f;
    bool TyreOnFire() const override { return false; }
    float SmoothedTyreSlip() const override { return 0.0f; }
    float AlloyHeat() const override { return heat; }
};

TEST(WheelManagerScore, RimHeatTimesTheCurveAtTheWidestSpin)
{
    Platform::Engine engine;
    auto object = Platform::SceneObject::Create("Car");
    auto* wheels = object->AddComponent<CarWheelManager>().get();
    auto* heat = object->AddComponent<Heat>().get();
    std::array<WheelSmokeManager*, 4> smoke{};
    for (size_t i = 0; i < 4; ++i) {
        auto holder = Platform::SceneObject::Create("WheelSmoke", object.get());
        holder->SetActive(false); // a record only: no wheel to follow
        smoke[i] = holder->AddComponent<WheelSmokeManager>().get();
        wheels->_wsmWheelSmokeManager[i] = smoke[i];
    }
    // Spin above the no-skid spin: 10, 30 (the widest), 0 and -20 rad/s.
    const float spins[4] = {10.0f, 30.0f, 0.0f, -20.0f};
    for (size_t i = 0; i < 4; ++i) {
        // The offset of 5 is added here and must be taken off again by the score: without that the
        // widest spin would read 35 instead of 30.
        smoke[i]->_fWheelSpinRate = spins[i] + 5.0f;
        smoke[i]->_fNoSkidWheelSpinRate = 5.0f;
    }
    wheels->_fSmokeOutput = 2.0f;
    // The range maps spins of 0 to 40 onto 0 to 1, and the linear curve returns that point itself,
    // so a spin of 30 gives 0.75.
    ScaledAnimationCurve curve(0.0f, 40.0f);
    curve._AniamtionCurve = Platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    wheels->_sacTireSlipScoreMultiplyer = curve;
    EXPECT_FLOAT_EQ(wheels->UpdateScoreMultiplyerAmount(), 0.0f) << "no monitor: no rim heat";
    wheels->carMoniter = heat;
    heat->heat = 0.5f;
    // s = 30 / 40; heat 0.5 x curve 0.75 x output 2.
    EXPECT_FLOAT_EQ(wheels->UpdateScoreMultiplyerAmount(), 0.75f);
    // The largest size of the spin counts, whichever way the wheel turns.
    smoke[3]->_fWheelSpinRate = -35.0f + 5.0f;
    EXPECT_FLOAT_EQ(wheels->UpdateScoreMultiplyerAmount(), 0.5f * (35.0f / 40.0f) * 2.0f);
    // No curve, or a curve of no range (every spin the same point): nothing.
    wheels->_sacTireSlipScoreMultiplyer._AniamtionCurve.reset();
    EXPECT_FLOAT_EQ(wheels->UpdateScoreMultiplyerAmount(), 0.0f);
    // A range from 3 to 3 has no width to scale a spin by, and the score must come out as 0, not
    // as infinity or NaN.
    wheels->_sacTireSlipScoreMultiplyer = ScaledAnimationCurve(3.0f, 3.0f);
    EXPECT_FLOAT_EQ(wheels->UpdateScoreMultiplyerAmount(), 0.0f);
}

} // namespace
