#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"
#include "vehicle/IWheel.h"
#include "vehicle/SinCos.h"
#include "vehicle/Surface.h"
#include "vehicle/TyreModel.h"
#include "vehicle/VehicleMath.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace Ruvex {

class CarCore;

// One simulated wheel: suspension (spring, two-slope dampers, hub mass, bump stop), the tyre's
// vertical spring, ground contact from one ray per physics step, spin and the forces it gives
// the chassis. The car core reads and writes the fields directly; the game goes through IWheel.
class WheelSim final : public IWheel {
public:
    WheelSim() = default;
    WheelSim(const WheelSim&) = delete;
    WheelSim& operator=(const WheelSim&) = delete;

    // IWheel
    bool enabled() const override { return m_enabled; }
    void enabled(bool value) override { m_enabled = value; }
    // Every setter refuses a value that is not finite (and a size that is not positive) with a
    // "[WheelSim]" line, keeping the previous one: one NaN here would spread through the car.
    void frictionMultiplier(float value) override;
    void toeIn(float degrees) override;
    void camber(float degrees) override;
    float caster() const override { return m_caster; }
    void caster(float degrees) override;
    Platform::Vec3 topPos() const override { return m_topPos; }
    void topPos(const Platform::Vec3& local) override;
    float radius() const override { return m_radius; }
    void radius(float value) override;
    float width() const override { return m_width; }
    void mass(float value) override;
    void tyrePressure(float pascals) override;
    void maxSpringLen(float value) override;
    void springCoef(float value) override;
    void slowBump(float value) override;
    void fastBump(float value) override;
    void slowRebound(float value) override;
    void fastRebound(float value) override;
    float rollAngle() const override { return m_rollAngle; }
    float w() const override { return m_w; }
    float w0() const override { return m_w0; }
    float saVol() const override { return m_saVol; }
    float srVol() const override { return m_srVol; }
    float sa() const override { return m_sa; }
    float sr() const override { return m_sr; }
    float bestSlipAngle() const override { return m_tyre.state.bestSlipAngle; }
    Platform::Vec3 longForce() const override { return m_longForce; }
    Platform::Vec3 latForce() const override { return m_latForce; }
    Platform::Vec3 vertForce() const override { return m_vertForce; }
    Platform::Vec3 smokeVelocity() const override { return m_smokeVelocity; }
    const IMaterial* patchMaterial() const override { return m_patchMaterial; }
    bool GetUserData(int& userData) const override;
    bool HasPatch() const override { return m_hasContact; }
    bool GetPatch(Platform::Vec3& a, Platform::Vec3& b, Platform::Vec3& centre,
                  Platform::Vec3& normal) const override;
    bool GetMarkPatch(Platform::Vec3& a, Platform::Vec3& b, Platform::Vec3& point,
                      Platform::Vec3& normal) const override;
    bool GetRayTracePoints(Platform::Vec3& from, Platform::Vec3& to) override;
    void SetRayTraceResult(bool hit, const RayTraceInfo& info) override;
    void GetRotationAndPosition(Platform::Quat& rotation, Platform::Vec3& position) const override;
    void leftHanded(bool value) override { m_leftHanded = value; }

    // Set-up by the car core when an axle's tyre is rebuilt: width in metres (refused unless
    // positive and finite).
    void SetWidth(float metres);

    // Step work, in the order the car core calls it.
    void UpdateRayFrame();
    void UpdateFrame();
    // UpdateFrame of four wheels of one car at once, each with its own results to the bit.
    static void UpdateFrame4(WheelSim* const* wheels);
    template <bool Vex>
    static void UpdateFrame4With(WheelSim* const* wheels);
    static void UpdateFrame4Vex(WheelSim* const* wheels);
    void UpdateFrameSimple();
    void UpdateContact();
    // UpdateContact without its last step, PrepareGroundAxes, which it takes only when the ray
    // hit (then true), so that several wheels' axes can be prepared together.
    bool UpdateContactBeforeAxes();
    void UpdateContactSimple();
    void ApplyAbs();
    void StepSuspension(float h);
    void StepSuspensionSimple(float h);
    void StepTyre(float h);
    // StepTyre in two halves around the tyre evaluation, so several tyres can be evaluated
    // together in between. BeginTyre is false when the tyre gives no force this sub-step.
    bool BeginTyre(float h);
    void EndTyre(float h);
    void StepTyreSimple(float h);
    void StepSoftSurfaceDrag(float h);
    void StepSkidVolumes(float t);
    void IntegrateRollAngle(float h);
    void UpdateWheelMatrix(const Platform::Mat4& body)
    {
#if defined(RUVEX_SINCOS_FMA)
        if (SinCos::fmaBuild) {
            UpdateWheelMatrixFma(body);
            return;
        }
#endif
        UpdateWheelMatrixLibrary(body);
    }
    // UpdateWheelMatrix with the library's sine and cosine, and with their inline copy where the
    // library takes its FMA build (same results).
    void UpdateWheelMatrixLibrary(const Platform::Mat4& body);
    void UpdateWheelMatrixFma(const Platform::Mat4& body);
    void UpdateWheelMatrixSimple(const Platform::Mat4& body);

    // The tyre's ground axes for the step: the force frame's forward axis laid on the contact
    // plane, the side axis and the camber against the ground. Both stay fixed over the sub-steps.
    void PrepareGroundAxes();
    // PrepareGroundAxes of four wheels at once, each with its own results to the bit.
    static void PrepareGroundAxes4(WheelSim* const* wheels);
    template <bool Vex>
    static void PrepareGroundAxes4With(WheelSim* const* wheels);
    static void PrepareGroundAxes4Vex(WheelSim* const* wheels);

    // Camber against the body in radians from the spring position (negated on a right wheel).
    float FrameCamber() const;
    // Steering-pivot offset along the car's right axis.
    float PivotOffset() const { return PivotOffsetOf(m_isLeftSide ? 0 : 1); }
    static float PivotOffsetOf(int side) { return side == 0 ? -0.05f : 0.05f; }
    Platform::Vec3 OutwardOffset() const { return {m_isLeftSide ? -0.3f * m_width : 0.3f * m_width, 0.0f, 0.0f}; }

    // Fields (units as in IWheel; angles in degrees unless said).
    bool m_enabled = false;
    bool m_leftHanded = false;
    bool m_isLeftSide = false;
    bool m_hasContact = false;
    bool m_onSoftSurface = false;
    bool m_stickyGrip = true;
    float m_inertia = 0.0f;
    float m_mass = 0.0f;
    float m_invMass = std::numeric_limits<float>::infinity();  // until a mass is set
    float m_toeIn = 0.0f;
    float m_camber = 0.0f;
    float m_camberCompressed = -3.0f;
    float m_camberExtended = 5.0f;
    float m_axleCamber = 0.0f;
    float m_antiPitchFactor = 0.0f;
    float m_caster = 0.0f;
    float m_addSteerAngle = 0.0f;
    float m_tyrePressure = 200000.0f;
    float m_sidewallHeight = 0.1f;
    float m_verticalStiffness = 150000.0f;
    float m_lateralStiffness = 50000.0f;
    float m_longStiffness = 50000.0f;
    float m_verticalDamping = 0.0f;
    float m_lateralDamping = 0.0f;
    float m_longDamping = 0.0f;
    float m_radius = 0.5f;
    float m_loadedRadius = 0.5f;
    float m_width = 0.2f;
    float m_maxSpringLen = 0.2f;
    float m_springCoef = 10000.0f;
    float m_slowBump = 2000.0f;
    float m_fastBump = 1000.0f;
    float m_slowRebound = 4000.0f;
    float m_fastRebound = 1000.0f;
    float m_rollAngle = 0.0f;      // rad
    float m_rollAnchor = 0.0f;     // rad
    float m_lateralDeflection = 0.0f;
    float m_lateralAnchor = 0.0f;
    float m_steerAngle = 0.0f;     // rad
    float m_steerRate = 0.0f;      // rad/s
    float m_angularAccel = 0.0f;
    float m_brakeTorque = 0.0f;
    float m_brakeTorqueRequest = 0.0f;
    float m_handbrakeTorque = 0.0f;
    float m_springLength = 0.2f / 3.0f;
    float m_rayDistance = 0.7f;
    float m_sinkDepth = 0.0f;
    float m_w0 = 0.0f;
    float m_w = 0.0f;
    float m_hubVelocity = 0.0f;
    float m_srVol = 0.0f;
    float m_saVol = 0.0f;
    float m_srVolTarget = 0.0f;
    float m_saVolTarget = 0.0f;
    float m_sr = 0.0f;
    float m_sa = 0.0f;
    float m_antiRollForce = 0.0f;
    float m_alignMom = 0.0f;
    float m_longForceValue = 0.0f;
    float m_rollResistance = 0.0f;  // rolling-resistance force of the last tyre step, N
    float m_driveTorque = 0.0f;     // drive-train torque of the last sub-step, N m
    // Kept between the halves of the tyre step.
    Platform::Vec3 m_tyreVelocity, m_tyreDirection;
    float m_tyreLateralSpeed = 0.0f;
    float m_tyreSlipRatio = 0.0f;
    float m_tyreLoad = 0.0f;
    // The suspension's impulse on the body, held back while tyres are evaluated together so
    // that the body still receives the impulses in wheel order.
    Platform::Vec3 m_heldImpulse, m_heldImpulsePoint;
    bool m_holdImpulse = false;
    bool m_hasHeldImpulse = false;
    void ReleaseHeldImpulse();
    void PushSuspensionImpulse(const Platform::Vec3& impulse, const Platform::Vec3& point);
    bool m_groundAxesValid = false;
    Platform::Vec3 m_groundForward, m_groundLateral;
    float m_groundCamber = 0.0f;    // rad
    Platform::Vec3 m_markPoint, m_markNormal;
    Platform::Vec3 m_patchCentre, m_patchNormal;
    Platform::Vec3 m_patchVelocity;
    Platform::Vec3 m_topPos;
    Platform::Vec3 m_smokeVelocity;
    Platform::Vec3 m_verticalImpulse;
    Platform::Vec3 m_longForce, m_latForce, m_vertForce;
    Platform::Vec3 m_rayUp, m_rayOrigin;
    VehicleMath::Pose m_wheelLocal;  // the display pose in the car's frame
    // The display pose in the world, as of the last UpdateWheelMatrix.
    const Platform::Mat4& WheelMatrix() const;
    Platform::Vec3 m_frameUp, m_frameForward, m_frameRight, m_frameCentre;
    const IMaterial* m_patchMaterial = nullptr;
    bool m_rayHit = false;
    RayTraceInfo m_rayResult;
    TyreModel m_tyre;
    CarCore* m_car = nullptr;  // the owning core, bound at its construction

private:
    // The steering turns, computed again only when the caster or the steer angle changes:
    // R(right, -caster), R(up, -steer), R(right, caster) and their product, with the vectors
    // the ray and the poses take from them; the pivot terms by side (left, right).
    struct SteerTurns {
        std::uint32_t casterKey = 0;
        std::uint32_t steerKey = 0;
        bool valid = false;
        VehicleMath::Rot3 casterBack, steer, casterOn, turn;
        Platform::Vec3 steerUp;                // steer x up
        Platform::Vec3 steerPivot[2];          // steer x (right c)
        Platform::Vec3 turnPivot[2];           // turn x (right c) - right c
    };
    // Three calls per wheel and step, most finding the turns kept: the check is inline.
    const SteerTurns& Turns() const
    {
        if (m_turns.valid && m_turns.casterKey == Bits(m_caster) && m_turns.steerKey == Bits(m_steerAngle))
            return m_turns;
        return RebuildTurns();
    }
    const SteerTurns& RebuildTurns() const;
    mutable SteerTurns m_turns;
    int Side() const { return m_isLeftSide ? 0 : 1; }

    // R(forward, gamma) for the frame's camber angle; its cosine and sine are kept while the
    // angle stays (the display pose and the next step's force frame mostly take the same one).
    VehicleMath::Rot3 CamberTurn(float gamma) const;
    // The force frame's axle in the car's frame: camber and steering turns on right.
    Platform::Vec3 FrameAxle() const;
    bool CamberKept(float gamma) const { return m_camberValid && m_camberKey == Bits(gamma); }
    void KeepCamber(float gamma, float s, float c) const
    {
        m_camberSin = s;
        m_camberCos = c;
        m_camberKey = Bits(gamma);
        m_camberValid = true;
    }
    VehicleMath::Rot3 CamberRotation() const;
    // UpdateWheelMatrix's steps from the camber and roll turns.
    void WheelMatrixFrom(const Platform::Mat4& body, const VehicleMath::Rot3& camber, const VehicleMath::Rot3& spin);
    mutable std::uint32_t m_camberKey = 0;
    mutable bool m_camberValid = false;
    mutable float m_camberCos = 1.0f, m_camberSin = 0.0f;

    // The world display pose is built from the body matrix of the last UpdateWheelMatrix when
    // it is first read (the car's wheel objects mostly take the car-frame pose instead).
    Platform::Mat4 m_poseBody;
    mutable Platform::Mat4 m_wheelMatrix;
    mutable bool m_wheelMatrixStale = false;

    // The contact normal of the last hit as the ray gave it, and made unit.
    Platform::Vec3 m_hitNormalKey, m_hitNormalUnit;
    bool m_hitNormalValid = false;

    static std::uint32_t Bits(float v)
    {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    }

    void UpdateSidewall() { m_sidewallHeight = m_tyre.state.profile * 0.01f * m_width; }
    bool Footprint(const Platform::Vec3& n, const Platform::Vec3& centre, Platform::Vec3& a,
                   Platform::Vec3& b) const;
};

} // namespace Ruvex
