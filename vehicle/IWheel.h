/*
 * Declares the contract between a wheel and the code that drives it, with no state or behaviour of
 * its own. Set-up goes in through the setters, and telemetry and the contact patch come out
 * through const queries. Ground contact is a two-way exchange: the caller takes a segment from
 * GetRayTracePoints, traces it and hands the outcome back through SetRayTraceResult.
 */
#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "vehicle/Surface.h"

namespace Ruvex {

// One wheel's set-up and telemetry, as the car component and the game see it. Angular speeds
// in rad/s, slips normalised to the tyre's peak, forces in newtons in world space averaged over
// the sub-steps with contact, lengths in metres.
class IWheel {
public:
    virtual ~IWheel() = default;

    virtual bool enabled() const = 0;
    virtual void enabled(bool value) = 0;
    virtual void frictionMultiplier(float value) = 0;
    // Like several of the setters, this one has no matching getter, so a caller that needs the
    // value later must keep its own copy.
    virtual void toeIn(float degrees) = 0;
    virtual void camber(float degrees) = 0;
    virtual float caster() const = 0;
    virtual void caster(float degrees) = 0;
    virtual Platform::Vec3 topPos() const = 0;
    virtual void topPos(const Platform::Vec3& local) = 0;
    virtual float radius() const = 0;
    virtual void radius(float value) = 0;
    virtual float width() const = 0;
    virtual void mass(float value) = 0;
    virtual void tyrePressure(float pascals) = 0;
    virtual void maxSpringLen(float value) = 0;
    virtual void springCoef(float value) = 0;
    virtual void slowBump(float value) = 0;
    virtual void fastBump(float value) = 0;
    virtual void slowRebound(float value) = 0;
    virtual void fastRebound(float value) = 0;
    virtual float rollAngle() const = 0;
    virtual float w() const = 0;
    virtual float w0() const = 0;
    virtual float saVol() const = 0;
    virtual float srVol() const = 0;
    virtual float sa() const = 0;
    virtual float sr() const = 0;
    virtual float bestSlipAngle() const = 0;
    virtual Platform::Vec3 longForce() const = 0;
    virtual Platform::Vec3 latForce() const = 0;
    virtual Platform::Vec3 vertForce() const = 0;
    virtual Platform::Vec3 smokeVelocity() const = 0;
    // A tracer can report a hit that carries no material, so use HasPatch, not a null here, to ask
    // about contact.
    virtual const IMaterial* patchMaterial() const = 0;
    virtual bool GetUserData(int& userData) const = 0;
    virtual bool HasPatch() const = 0;
    virtual bool GetPatch(Platform::Vec3& a, Platform::Vec3& b, Platform::Vec3& centre,
                          Platform::Vec3& normal) const = 0;
    virtual bool GetMarkPatch(Platform::Vec3& a, Platform::Vec3& b, Platform::Vec3& point,
                              Platform::Vec3& normal) const = 0;
    // Not const, unlike the other queries, so an implementer may update its own state while it
    // works out the segment.
    virtual bool GetRayTracePoints(Platform::Vec3& from, Platform::Vec3& to) = 0;
    virtual void SetRayTraceResult(bool hit, const RayTraceInfo& info) = 0;
    virtual void GetRotationAndPosition(Platform::Quat& rotation, Platform::Vec3& position) const = 0;
    virtual void leftHanded(bool value) = 0;
};

} // namespace Ruvex
