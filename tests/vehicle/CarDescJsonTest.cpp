/*
 * Parses small JSON texts into car descriptions and layouts and checks what arrives, what is
 * refused and what is logged. ReadCarDesc writes into a CarDesc that already holds its defaults,
 * so a field that is missing or refused simply stays as it was. ReadCarLayout does the same for
 * the wheel positions and the step count around a description. The two load functions go through
 * stored car files and return an optional that is empty when the layout can't be had.
 */
#include "vehicle/CarBuilder.h"
#include "vehicle/CarDescJson.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Ruvex;
using nlohmann::json;

TEST(CarDescJson, ReadsEveryRecordByFieldName)
{
    // The enum fields come in two forms here: gearType by name, gearShiftType by number, where 1
    // must read as Manual. The aero record leaves out frontDownforce on purpose for the last check
    // below.
    json j = json::parse(R"({
        "weight": {"mass": 1250, "frontPercent": 55, "calcFrontCenterMassFromWheels": false,
                   "bounds": {"center": [0, 0.6, 0.1], "size": [1.9, 1.2, 4.4]}},
        "gearBox": {"finalDrive": 4.1, "gearR": 3.2, "gears": [3.2, 2.1, 1.4, 1.0], "gearShiftingDelay": 0.2},
        "transmission": {"gearType": "GEAR_AWD", "gearShiftType": 1, "clutchMaxTorque": 650},
        "engine": {"torqueCurveSamples": [{"torque": 150, "rpm": 1500}, {"torque": 210, "rpm": 4500}],
                   "turboCharged": true, "turboPressure": 0.8, "useTC": true},
        "brakes": {"maxTorque": 2400, "useABS": false},
        "frontTyre": {"tyreType": "Racing", "width": 235},
        "rearTyre": {"tyreType": "Snow", "discDiam": 17},
        "frontSuspension": {"suspType": "Doublewishbone", "caster": 5.5, "frontLock": 33},
        "rearSuspension": {"suspType": "Dependent", "stiffness": 38000},
        "aero": {"cx": 0.31, "rearDownforce": 25}
    })");
    CarDesc d;
    EXPECT_TRUE(ReadCarDesc(j, d));
    EXPECT_FLOAT_EQ(1250.0f, d.weight.mass);
    EXPECT_FALSE(d.weight.calcFrontCenterMassFromWheels);
    EXPECT_EQ(Platform::Vec3(1.9f, 1.2f, 4.4f), d.weight.bounds.Size());
    EXPECT_EQ(4u, d.gearBox.gears.size());
    EXPECT_EQ(GearType::GEAR_AWD, d.transmission.gearType);
    EXPECT_EQ(GearShiftType::Manual, d.transmission.gearShiftType);
    ASSERT_EQ(2u, d.engine.torqueCurveSamples.size());
    EXPECT_FLOAT_EQ(4500.0f, d.engine.torqueCurveSamples[1]->rpm);
    EXPECT_TRUE(d.engine.turboCharged);
    EXPECT_FALSE(d.brakes.useABS);
    EXPECT_EQ(TyreType::Racing, d.frontTyre.tyreType);
    EXPECT_FLOAT_EQ(235.0f, d.frontTyre.width);
    EXPECT_FLOAT_EQ(60.0f, d.frontTyre.profile);  // untouched fields keep their defaults
    EXPECT_EQ(TyreType::Snow, d.rearTyre.tyreType);
    EXPECT_EQ(SuspensionType::Doublewishbone, d.frontSuspension.suspType);
    EXPECT_FLOAT_EQ(5.5f, d.frontSuspension.caster);
    EXPECT_EQ(SuspensionType::Dependent, d.rearSuspension.suspType);
    EXPECT_FLOAT_EQ(0.31f, d.aero.cx);
    // The aero record was present but did not name this field, so defaults survive field by field
    // and not just for whole missing records.
    EXPECT_FLOAT_EQ(10.0f, d.aero.frontDownforce);
}

// A refused field makes ReadCarDesc return false, yet the description must still be usable, with
// defaults where the bad values would have gone.
TEST(CarDescJson, BadFieldsAreSkippedWithALogLine)
{
    struct Row {
        const char* text;
        const char* logged;
    };
    // Each row spoils one thing, and the logged text carries the path of the field, so nested
    // fields such as weight.bounds.size can be found in a car file.
    const Row rows[] = {
        {R"({"weight": {"mass": "heavy"}})", "weight.mass: not a number"},
        {R"({"weight": 5})", "weight: not an object"},
        {R"({"transmission": {"gearType": "GEAR_6WD"}})", "transmission.gearType: unknown name"},
        {R"({"transmission": {"gearType": 9}})", "transmission.gearType: not a known value"},
        {R"({"gearBox": {"gears": [3.1, "x"]}})", "gearBox.gears: not a list of numbers"},
        {R"({"gearBox": {"gears": []}})", "gearBox.gears"},
        {R"({"engine": {"torqueCurveSamples": [{"torque": 100}]}})", "engine.torqueCurveSamples"},
        {R"({"engine": {"useTC": 1}})", "engine.useTC: not true or false"},
        {R"({"weight": {"bounds": {"size": [1, 2]}}})", "weight.bounds.size: not three numbers"},
        {R"([1, 2, 3])", "car description: not an object"},
    };
    // The log and the description are new for each row, so a warning or value left by one row
    // cannot satisfy the checks of the next.
    for (const Row& r : rows) {
        Platform::LogCapture log;
        CarDesc d;
        EXPECT_FALSE(ReadCarDesc(json::parse(r.text), d)) << r.text;
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, r.logged)) << r.text;
        EXPECT_TRUE(log.Contains("[CarDesc]")) << r.text;
        // What was skipped keeps the default.
        EXPECT_FLOAT_EQ(1100.0f, d.weight.mass) << r.text;
        EXPECT_EQ(GearType::GEAR_FWD, d.transmission.gearType) << r.text;
        // Guards against half-read lists: [3.1, "x"] must leave the five default gears, not one
        // gear, and an empty list must not clear them.
        EXPECT_EQ(5u, d.gearBox.gears.size()) << r.text;
        EXPECT_TRUE(d.engine.torqueCurveSamples.empty()) << r.text;
    }
}

TEST(CarDescJson, LayoutsNeedWheelsAndShippedCarsLoad)
{
    Platform::LogCapture log;
    CarLayout layout;
    // Middle is not a known wheel name, so it is skipped with a warning. That leaves the layout
    // with no wheel at all, which is what makes the read fail.
    EXPECT_FALSE(ReadCarLayout(json::parse(R"({"name": "Sledge", "wheels": {"Middle": [0, 0, 0]}})"), layout));
    EXPECT_TRUE(log.Contains("Skipped wheel Middle of Sledge"));
    EXPECT_TRUE(log.Contains("has no wheels"));

    CarLayout three;
    // Wheel names map to slots in left and right pairs: FrontLeft is 0, RearLeft is 2 and
    // Rear2Right is 7. Slots without an entry stay empty, so three wheels are enough.
    EXPECT_TRUE(ReadCarLayout(json::parse(R"({"wheels": {"FrontLeft": [-0.7, 0.4, 1.2], "RearLeft": [-0.7, 0.4, -1.2],
        "Rear2Right": [0.7, 0.4, -2.0]}, "integrationSteps": 40})"), three));
    EXPECT_TRUE(three.wheels[0].has_value());
    EXPECT_FALSE(three.wheels[1].has_value());
    EXPECT_TRUE(three.wheels[7].has_value());
    // The text asked for 40 steps; the reader caps the count at 20.
    EXPECT_EQ(20, three.integrationSteps);

    for (const char* path : {"vehicle/Cars/Bruiser", "vehicle/Cars/Kestrel"}) {
        std::optional<CarLayout> car = LoadCarLayout(path);
        ASSERT_TRUE(car.has_value()) << path;
        EXPECT_EQ(4, std::count_if(car->wheels.begin(), car->wheels.end(), [](const auto& w) { return w.has_value(); }));
    }
    std::optional<CarLayout> standard = LoadDefaultCarLayout();
    ASSERT_TRUE(standard.has_value());
    // A fresh CarDesc is front-driven, so rear drive here shows that the value came from the
    // loaded layout and not from the defaults.
    EXPECT_EQ(GearType::GEAR_RWD, standard->desc.transmission.gearType);
    EXPECT_FALSE(LoadCarLayout("vehicle/Cars/Missing").has_value());
}
