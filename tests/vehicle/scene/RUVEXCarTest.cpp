#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "vehicle/scene/KitSceneClasses.h"
#include "vehicle/scene/RUVEXCar.h"
#include "vehicle/scene/WheelAccessor.h"

#include <gtest/gtest.h>

#include <limits>

using Platform::Vec3;
using Ruvex::RUVEXCar;

namespace {

// A car object with accessors at the four corners and two extra rear axles' wheel tops set.
struct CarRig {
    Platform::Engine engine;
    RUVEXCar* car = nullptr;
    Ruvex::RUVEXWheelAccessor* accessors[4] = {};

    CarRig()
    {
        Platform::LogCapture quiet;  // no body: the car says so
        auto object = Platform::SceneObject::Create("Car");
        car = object->AddComponent<RUVEXCar>().get();
        const Vec3 corners[4] = {{-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.75f, 0.3f, -1.2f}, {0.75f, 0.3f, -1.2f}};
        // Listed rear first, so the search must go by place, not by order.
        for (int i : {3, 2, 1, 0}) {
            auto wheel = Platform::SceneObject::Create("Wheel", object.get());
            wheel->GetTransform().SetLocalPosition(corners[i]);
            accessors[i] = wheel->AddComponent<Ruvex::RUVEXWheelAccessor>().get();
        }
        for (int i = 0; i < 8; ++i) car->GetWheel(i)->topPos(Vec3(static_cast<float>(i), 0.4f, 0.5f * static_cast<float>(i)));
    }
};

} // namespace

TEST(RUVEXCar, AxleWidthsPlaceTheirWheelsSymmetrically)
{
    CarRig rig;
    rig.car->rearAxleWidth(1.6f);
    EXPECT_EQ(Vec3(-0.8f, 0.4f, 1.0f), rig.car->GetWheel(2)->topPos());
    EXPECT_EQ(Vec3(0.8f, 0.4f, 1.5f), rig.car->GetWheel(3)->topPos());
    EXPECT_FLOAT_EQ(1.6f, rig.car->rearAxleWidth());

    rig.car->frontAxleWidth(1.52f);
    EXPECT_EQ(Vec3(-0.76f, 0.4f, 0.0f), rig.car->GetWheel(0)->topPos());
    EXPECT_EQ(Vec3(0.76f, 0.4f, 0.5f), rig.car->GetWheel(1)->topPos());
    EXPECT_FLOAT_EQ(1.52f, rig.car->frontAxleWidth());

    // The extra rear axles keep their places.
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(Vec3(static_cast<float>(i), 0.4f, 0.5f * static_cast<float>(i)), rig.car->GetWheel(i)->topPos());
}

TEST(RUVEXCar, AxleWidthsThatAreNotNumbersAreRefused)
{
    CarRig rig;
    rig.car->frontAxleWidth(1.5f);
    rig.car->rearAxleWidth(1.4f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Platform::LogCapture log;
        rig.car->frontAxleWidth(bad);
        rig.car->rearAxleWidth(-bad);
        EXPECT_FALSE(rig.car->SetWheelAxelOffset(1, bad));
        // One line for each refused write, not one for each wheel.
        int lines = 0;
        for (const Platform::LogEntry& e : log.Entries())
            if (e.text.find("[RUVEXCar] Refused a non-finite axle width") != std::string::npos) ++lines;
        EXPECT_EQ(3, lines);
        EXPECT_FLOAT_EQ(1.5f, rig.car->frontAxleWidth());
        EXPECT_FLOAT_EQ(1.4f, rig.car->rearAxleWidth());
        EXPECT_EQ(Vec3(-0.75f, 0.4f, 0.0f), rig.car->GetWheel(0)->topPos());
    }
}

TEST(RUVEXCar, WheelOffsetsNeedAWheel)
{
    CarRig rig;
    EXPECT_TRUE(rig.car->SetWheelAxelOffset(5, -1.1f));
    EXPECT_EQ(Vec3(-1.1f, 0.4f, 2.5f), rig.car->GetWheel(5)->topPos());
    for (int index : {8, 9, -1}) {
        EXPECT_FALSE(rig.car->SetWheelAxelOffset(index, 7.5f)) << index;
    }
    for (int i = 0; i < 8; ++i) EXPECT_NE(7.5f, rig.car->GetWheel(i)->topPos().x);
}

TEST(RUVEXCar, AccessorsAreFoundBySideAndEnd)
{
    CarRig rig;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.accessors[i], rig.car->GetWheelAccessorFromIndex(i)) << i;
    // Other slots count as rear left.
    EXPECT_EQ(rig.accessors[2], rig.car->GetWheelAccessorFromIndex(6));
    // Without a wheel in the slot the width comes from the accessor's place.
    EXPECT_FLOAT_EQ(-1.5f, rig.car->GetAxleWidthSafe(9));

    // None when no accessor sits on that corner.
    Platform::SceneObject::DestroyImmediate(&rig.accessors[1]->Object());
    EXPECT_EQ(nullptr, rig.car->GetWheelAccessorFromIndex(1));
}

TEST(RUVEXCar, CopiesKeepThePlayerSlotAndGearShift)
{
    CarRig rig;
    rig.car->playerID = 3;
    rig.car->gearShiftType = Ruvex::VumoGearShiftType::Manual;
    Platform::LogCapture quiet;
    auto copy = Platform::SceneObject::Instantiate(rig.car->Object());
    auto* copied = copy->GetComponent<RUVEXCar>();
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(3, copied->playerID);
    EXPECT_EQ(Ruvex::VumoGearShiftType::Manual, copied->gearShiftType);
    EXPECT_EQ(1, static_cast<int>(Ruvex::VumoGearShiftType::Manual));
    // The scene classes are their kit classes.
    EXPECT_NE(nullptr, dynamic_cast<Ruvex::Car*>(copied));
    Ruvex::RUVEXSimulator simulator;
    EXPECT_NE(nullptr, dynamic_cast<Ruvex::Simulator*>(&simulator));
}
