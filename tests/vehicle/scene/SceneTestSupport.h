/*
 * Stands in for a car's wheels, so that components which read a wheel through its accessor can be
 * tested without a car or physics. FakeWheel answers from public fields that the test writes,
 * FakeAccessor hands that wheel out, and WheelObjectWith builds an object carrying the accessor
 * and the component under test. The test owns the wheel and can change its fields between frames.
 */
#pragma once

#include "platform/engine/SceneObject.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/WheelAccessor.h"

#include <memory>

namespace SceneTest {

// A wheel whose telemetry the test sets directly.
class FakeWheel final : public Ruvex::IWheel {
public:
    bool isEnabled = true;
    Platform::Vec3 top;
    float wValue = 0.0f, w0Value = 0.0f, saValue = 0.0f, srValue = 0.0f, saVolValue = 0.0f, srVolValue = 0.0f;
    Platform::Vec3 longF, latF, vertF, smokeV;
    const Ruvex::IMaterial* material = nullptr;
    // Switches the wheel between ground and air: while false, the material, user data and patch
    // queries report nothing, whatever the other fields hold.
    bool contact = true;
    int userData = 0;
    // Footprint edges, the point below the wheel and the ground normal.
    Platform::Vec3 left, right, point, normal{0.0f, 1.0f, 0.0f};
    // Mutable because GetUserData is const. Calls without contact count too, so a test can check
    // how often a component asks.
    mutable int userDataQueries = 0;

    // A footprint 0.2 m wide across x, centred at (x, 0, z).
    void FootprintAt(float x, float z)
    {
        // FootprintAt(2, 5) puts the edges at x = 1.9 and 2.1 with z = 5. The ground height is 0,
        // and the normal keeps its value.
        left = {x - 0.1f, 0.0f, z};
        right = {x + 0.1f, 0.0f, z};
        point = {x, 0.0f, z};
    }

    bool enabled() const override { return isEnabled; }
    void enabled(bool value) override { isEnabled = value; }
    // Setters with empty bodies drop their value, so the matching getters keep their constants:
    // radius() stays 0.3 after any write.
    void frictionMultiplier(float) override {}
    void toeIn(float) override {}
    void camber(float) override {}
    float caster() const override { return 0.0f; }
    void caster(float) override {}
    Platform::Vec3 topPos() const override { return top; }
    void topPos(const Platform::Vec3& local) override { top = local; }
    float radius() const override { return 0.3f; }
    void radius(float) override {}
    float width() const override { return 0.225f; }
    void mass(float) override {}
    void tyrePressure(float) override {}
    void maxSpringLen(float) override {}
    void springCoef(float) override {}
    void slowBump(float) override {}
    void fastBump(float) override {}
    void slowRebound(float) override {}
    void fastRebound(float) override {}
    float rollAngle() const override { return 0.0f; }
    float w() const override { return wValue; }
    float w0() const override { return w0Value; }
    float saVol() const override { return saVolValue; }
    float srVol() const override { return srVolValue; }
    float sa() const override { return saValue; }
    float sr() const override { return srValue; }
    float bestSlipAngle() const override { return 10.0f; }
    Platform::Vec3 longForce() const override { return longF; }
    Platform::Vec3 latForce() const override { return latF; }
    Platform::Vec3 vertForce() const override { return vertF; }
    Platform::Vec3 smokeVelocity() const override { return smokeV; }
    const Ruvex::IMaterial* patchMaterial() const override { return contact ? material : nullptr; }
    bool GetUserData(int& value) const override
    {
        ++userDataQueries;
        // Written even without contact, as 0, so the caller does not keep an old value.
        value = contact ? userData : 0;
        return contact;
    }
    bool HasPatch() const override { return contact; }
    bool GetPatch(Platform::Vec3& a, Platform::Vec3& b, Platform::Vec3& centre, Platform::Vec3& n) const override
    {
        // Unlike GetUserData, this leaves the outputs as they were when there is no contact, so
        // callers must check the result first.
        if (!contact) return false;
        a = left;
        b = right;
        centre = point;
        n = normal;
        return true;
    }
    bool GetMarkPatch(Platform::Vec3& a, Platform::Vec3& b, Platform::Vec3& p, Platform::Vec3& n) const override
    {
        return GetPatch(a, b, p, n);
    }
    bool GetRayTracePoints(Platform::Vec3&, Platform::Vec3&) override { return false; }
    void SetRayTraceResult(bool, const Ruvex::RayTraceInfo&) override {}
    void GetRotationAndPosition(Platform::Quat& rotation, Platform::Vec3& position) const override
    {
        rotation = Platform::Quat::Identity();
        // The point below the wheel, not top; FootprintAt moves it along with the edges.
        position = point;
    }
    void leftHanded(bool) override {}
};

// The scene's accessor class answering with a test wheel (the car, when set, still counts).
class FakeAccessor final : public Ruvex::RUVEXWheelAccessor {
public:
    explicit FakeAccessor(Ruvex::IWheel* fake) : m_fake(fake) {}
    Ruvex::IWheel* wheel() const override { return m_fake; }

private:
    // Not owned: the wheel must outlive the accessor and the object that carries it.
    Ruvex::IWheel* m_fake;
};

// An object with an accessor over the wheel, then the component under test.
template <class T>
std::shared_ptr<T> WheelObjectWith(Ruvex::IWheel& wheel, const char* name = "Wheel")
{
    std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create(name);
    // The accessor goes on before the component, so a component that looks for it while starting
    // up can find it.
    object->AddComponent<FakeAccessor>(&wheel);
    return object->AddComponent<T>();
}

} // namespace SceneTest
