/*
 * Pins down how PlaceCar sets a car on its spawn spot, once by the lowest point rule and once by
 * stored settle offsets. A small component supplies the offsets, and its flag decides which of the
 * two rules applies, so the same car is placed twice. The results are checked against the spot's
 * position.
 */
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/CarSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"

namespace {

class SettledCar : public Platform::Component, public ISettledCar {
public:
    PLATFORM_CLONEABLE(SettledCar)
    SettledCar() = default;
    SettledCar(const SettledCar&) = default;
    // False sends PlaceCar to the lowest point rule, whatever offsets are already stored here.
    bool calculated = false;
    Platform::Vec3 position, rotation;
    bool HasSettlePoint() const override { return calculated; }
    Platform::Vec3 SettlePositionOffset() const override { return position; }
    Platform::Vec3 SettleRotationOffset() const override { return rotation; }
};

TEST(CarSpawnerPlacing, ACarWithASettlePointTakesItsOffsetsElseRestsOnItsLowestPoint) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine engine;
    auto spot = Platform::SceneObject::Create("CarSpawner");
    spot->GetTransform().SetPosition({3, 1, 5});
    spot->GetTransform().SetRotation(Platform::Quat::Euler({0, 90, 0}));
    auto* spawner = spot->AddComponent<CarSpawner>().get();

    auto car = Platform::SceneObject::Create("Car");
    car->GetTransform().SetRotation(Platform::Quat::Euler({0, 90, 0}));
    auto* settle = car->AddComponent<SettledCar>().get();
    settle->position = {0, 0.35f, 0.1f};
    settle->rotation = {2, 0, 0};

    // Not worked out yet: the lowest point rule, the rotation as it was.
    ASSERT_TRUE(spawner->PlaceCar(car.get()));
    const float bottom = CarSpawner::GetObjectBottom(*car);
    EXPECT_NEAR(car->GetTransform().Position().y, 1.0f - bottom, 1e-4f);
    EXPECT_NEAR(car->GetTransform().LocalEulerAngles().x, 0.0f, 1e-3f);

    settle->calculated = true;
    ASSERT_TRUE(spawner->PlaceCar(car.get()));
    const Platform::Vec3 p = car->GetTransform().Position();
    // The offset is added along world axes from the spot at (3, 1, 5): y is 1 + 0.35 and z is 5 +
    // 0.1. Turned by the spot's 90 degree yaw, the 0.1 would have shown up in x.
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.35f, 1e-4f);
    EXPECT_NEAR(p.z, 5.1f, 1e-4f);
    const Platform::Vec3 e = car->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 2.0f, 1e-3f);
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);

    EXPECT_FALSE(spawner->PlaceCar(nullptr));
}

} // namespace
