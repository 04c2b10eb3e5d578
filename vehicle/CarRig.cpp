/*
 * Joins a car's simulation core to a physics body and to the stored description the car is tuned
 * from. Create binds the body and wheels, then ApplyCarDesc pushes the description into the body,
 * the core and the steering assistant. In a physics step, SetupRigidbody feeds the body's state
 * and the wheels' ray hits to the core, and ApplyForces hands the resulting impulses back to the
 * body. Tuning setters generally write a value to both m_car and m_carDesc, so a later
 * ApplyCarDesc does not undo it. Bad input is refused with a log line in most places, and whole
 * descriptions go through SanitiseCarDesc before they are stored.
 */
#include "vehicle/CarRig.h"

#include "platform/engine/Log.h"
#include "vehicle/PlaneRayTracer.h"
#include "vehicle/Unbuilt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace Ruvex {

using Platform::Vec3;

namespace {

// Formats with "%g", which gives at most six significant digits and no trailing zeros: 1250
// becomes "1250", not "1250.000000". Even a long result such as "-1.17549e-38" fits the buffer.
std::string Number(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

// Only logs. Keeping the previous value is up to the caller, which must return without storing
// anything.
void Refuse(const char* what, float value)
{
    Platform::Log::Warning(std::string("[Car] Refused ") + what + " " + Number(value) + "; kept the previous value");
}

bool Finite(float value, const char* what)
{
    if (std::isfinite(value)) return true;
    Refuse(what, value);
    return false;
}

// Zero is refused as well as negative values. The finite test is needed beside the comparison
// because infinity is greater than zero.
bool Positive(float value, const char* what)
{
    if (std::isfinite(value) && value > 0.0f) return true;
    Refuse(what, value);
    return false;
}

// Logs without the numbers, since a vector may have several bad components.
bool FiniteVec(const Vec3& v, const char* what)
{
    if (VehicleMath::IsFinite(v)) return true;
    Platform::Log::Warning(std::string("[Car] Refused non-finite ") + what + "; kept the previous value");
    return false;
}

} // namespace

CarRig::CarRig() = default;

// Copies settings and a deep copy of the description, but not the body, the ray tracer, the core
// or the steering assistant. The copy therefore drives nothing until Create is called on it, and
// it does not share torque curve samples with the source.
CarRig::CarRig(const CarRig& other)
    : m_simpleSimulation(other.m_simpleSimulation),
      m_integrationSteps(other.m_integrationSteps),
      m_rayTracerMask(other.m_rayTracerMask),
      m_wheelsFrictionMultiplier(other.m_wheelsFrictionMultiplier),
      m_carDesc(other.m_carDesc.DeepCopy())
{
}

// ---------------------------------------------------------------------------------------------
// Creation and binding

void CarRig::Create(IVehicleBody* body, const WheelMount (&wheels)[maxNumberOfWheels])
{
    // Must be set before ApplyCarDesc below, whose InitRigidbody step returns at once when there
    // is no body.
    m_body = body;
    // A fresh assistant drops any earlier steering state. Its core, angle and maxAngle are filled
    // in by ApplyCarDesc at the end of this method.
    m_steerAssistent = SteerAssistant(0.5235988f);
    // Fixes the wheel numbering the rest of the class relies on: 0 and 1 are the front axle, 2 to
    // 7 the three rear axles. The suspension and tyre loops and the tyre getters use these indices
    // directly.
    m_car.SetAxleWheels(Axle::Front, 0, 1);
    m_car.SetAxleWheels(Axle::Rear, 2, 3);
    m_car.SetAxleWheels(Axle::Rear1, 4, 5);
    m_car.SetAxleWheels(Axle::Rear2, 6, 7);
    // A tracer that is already set is kept; the plane tracer is only the default.
    if (!m_rayTracer) m_rayTracer = std::make_shared<PlaneRayTracer>();
    // Wheels are mounted before the description is applied, because the centre of mass can be
    // asked to follow from the wheels.
    for (int i = 0; i < maxNumberOfWheels; ++i) InitWheel(i, wheels[i]);
    ApplyCarDesc();
}

// Places one wheel, or switches it off when the mount is absent. The wheel is disabled first, so
// calling Create again with fewer wheels turns the missing ones off; SetupRigidbody then casts no
// ray for them.
void CarRig::InitWheel(int wheelIndex, const WheelMount& mount)
{
    if (wheelIndex < 0 || wheelIndex >= maxNumberOfWheels) return;
    WheelSim& wheel = m_car.wheels[static_cast<size_t>(wheelIndex)];
    wheel.m_enabled = false;
    if (!mount.present) return;
    wheel.m_enabled = true;
    wheel.m_leftHanded = mount.leftHanded;
    wheel.frictionMultiplier(m_wheelsFrictionMultiplier);
    wheel.m_topPos = mount.topPos;
}

// Sets up mass, centre of mass and inertia from the description's weight record. Each of the three
// is checked separately, so a refused one leaves the body's own value in place while the others
// still go through.
void CarRig::InitRigidbody()
{
    if (!m_body) return;
    const Weight& w = m_carDesc.weight;
    // The body's gravity stays off because ApplyForces delivers the car's weight as part of the
    // impulse. Leaving it on would count the weight twice.
    m_body->SetUseGravity(false);
    if (Positive(w.mass, "mass")) m_body->SetMass(w.mass);
    Vec3 com = CalcCenterMassLocalSpace(w.rightPercent, w.calcRightCenterMassFromWheels, w.frontPercent,
                                        w.calcFrontCenterMassFromWheels, w.upPercent);
    if (FiniteVec(com, "centre of mass")) m_body->SetCenterOfMass(com);
    Vec3 size = w.bounds.Size();
    // Uses the mass read back from the body rather than w.mass, so the inertia matches the body
    // even when the new mass was refused.
    Vec3 inertia = CalcInertia(m_body->Mass(), size.x, size.y, size.z);
    // The tensor is taken whole or not at all. The checks stop at the first bad component, so only
    // that one is logged.
    if (Positive(inertia.x, "inertia x") && Positive(inertia.y, "inertia y") && Positive(inertia.z, "inertia z"))
        m_body->SetInertiaTensor(inertia);
}

// First half of a physics step: takes a snapshot of the body for the core, then traces the wheels'
// rays in one batch and gives each traced wheel its result. Run it before ApplyForces, so that the
// forces come from the current state. Without a body it does nothing.
void CarRig::SetupRigidbody()
{
    if (!m_body) return;
    // Built member by member in place: a default-built state, then assigned, was cleared first.
    const BodyState state{.mass = m_body->Mass(),
                          .inertia = Inertia(m_body->InertiaTensor()),
                          .localToWorld = m_body->LocalToWorld(),
                          .centerOfMass = m_body->CenterOfMass(),
                          .velocity = m_body->Velocity(),
                          .angularVelocity = m_body->AngularVelocity()};
    m_car.SetBodyState(state);

    // The wheels' rays go to the tracer together; each wheel's ray depends on its own frame only.
    // Only the first count entries are built.
    WheelSim* traced[maxNumberOfWheels];
    Unbuilt<Vec3, maxNumberOfWheels> from;
    Unbuilt<Vec3, maxNumberOfWheels> to;
    int count = 0;
    for (int i = 0; i < maxNumberOfWheels; ++i) {
        WheelSim& wheel = m_car.wheels[static_cast<size_t>(i)];
        if (!wheel.m_enabled) continue;
        Vec3& a = *new (&from.at[count]) Vec3;
        Vec3& b = *new (&to.at[count]) Vec3;
        // When a wheel gives no ray, count does not move on and the next wheel builds its points
        // in the same slot. This keeps from, to and traced packed and in step: if wheel 1 of
        // wheels 0, 1 and 2 gives none, traced holds wheels 0 and 2 and count is 2. The skipped
        // wheel gets no SetRayTraceResult call in this step.
        if (!wheel.GetRayTracePoints(a, b)) continue;
        traced[count++] = &wheel;
    }
    Unbuilt<RayTraceInfo, maxNumberOfWheels> infos;
    for (int i = 0; i < count; ++i) new (&infos.at[i]) RayTraceInfo;
    // Starts out all false, so without a tracer each traced wheel is told it hit nothing instead
    // of reading an unset value.
    bool hits[maxNumberOfWheels] = {};
    if (m_rayTracer && count > 0) m_rayTracer->RayTraceAll(from.at, to.at, count, infos.at, hits);
    for (int i = 0; i < count; ++i) traced[i]->SetRayTraceResult(hits[i], infos.at[i]);
}

// Second half of a physics step: moves the impulses worked out by the core to the body. Linear and
// angular parts are judged together, so one non-finite component in either drops both.
void CarRig::ApplyForces()
{
    if (!m_body) return;
    Vec3 impulse;
    Vec3 angular;
    m_car.GetForces(impulse, angular);
    if (!VehicleMath::IsFinite(impulse) || !VehicleMath::IsFinite(angular)) {
        // Never hand a broken impulse to the physics world. The body's own gravity is off, so
        // it still gets the step's weight (it would glide on weightless otherwise), and the
        // kit's state starts afresh so that the next step gives forces again.
        if (!m_warnedImpulse)
            Platform::Log::Error("[Car] Dropped a non-finite impulse and reset the car's motion");
        // Keeps the log to one line for this rig; later drops still reset the motion but do so
        // silently.
        m_warnedImpulse = true;
        m_car.ResetDynamics();
        // The gravity impulse needs a check of its own, as it may be broken by the same values
        // that spoiled the total.
        if (VehicleMath::IsFinite(m_car.stepGravityImpulse)) m_body->AddForceImpulse(m_car.stepGravityImpulse);
        return;
    }
    m_body->AddTorqueImpulse(angular);
    m_body->AddForceImpulse(impulse);
}

void CarRig::UpdateWheelPoses(const Platform::Mat4& localToWorld) { m_car.UpdateWheelPoses(localToWorld); }

// ---------------------------------------------------------------------------------------------
// Description

void CarRig::GetCarDesc(CarDesc& desc) const
{
    desc = CarDesc();
    desc.CopyFrom(m_carDesc);
}

// Checks a copy, so the caller's description is left unchanged, with the current description as
// the source of replacements. A description with some bad fields is still taken over, with those
// fields at their previous values. With apply false the new values are stored but do not reach the
// core until ApplyCarDesc runs.
void CarRig::SetCarDesc(const CarDesc& desc, bool apply)
{
    CarDesc candidate(desc);
    SanitiseCarDesc(candidate, m_carDesc);
    m_carDesc.CopyFrom(candidate);
    if (apply) ApplyCarDesc();
}

// Puts back stored settings only. The running core and the body are not touched here; ApplyCarDesc
// carries the values over.
void CarRig::Reset()
{
    m_simpleSimulation = false;
    m_integrationSteps = 10;
    m_carDesc.Reset();
}

// Copies one suspension record to one wheel. The index is not checked, so callers must keep it
// within 0 to maxNumberOfWheels - 1. The stabilizer is not copied here, as it belongs to the axle
// and goes to the core directly.
void CarRig::ApplySuspDescToWheel(int index, const Suspension& susp)
{
    WheelSim& wheel = m_car.wheels[static_cast<size_t>(index)];
    wheel.m_maxSpringLen = susp.springLength;
    wheel.m_springCoef = susp.stiffness;
    wheel.m_fastBump = susp.fastBump;
    wheel.m_slowBump = susp.slowBump;
    wheel.m_fastRebound = susp.fastRebound;
    wheel.m_slowRebound = susp.slowRebound;
    wheel.m_camber = susp.camber;
    wheel.m_toeIn = susp.toeIn;
    // Caster exists only in the steering suspension. For any other record the cast gives null and
    // the wheel keeps the caster it has.
    if (const auto* steer = dynamic_cast<const SteerSuspension*>(&susp)) wheel.m_caster = steer->caster;
}

// Derives a wheel's radius and mass from its tyre. Half the rim diameter, converted from inches to
// metres, is added to the sidewall height, which is the profile percentage of the width. With a 16
// inch rim, profile 55 and m_width 0.205 the radius is 0.2032 + 0.11275 = 0.316, and the mass
// about 0.316 * 0.316 * 0.205 * 1000 = 20.5.
void CarRig::ApplyTyreDescToWheel(int index, const Tyre& tyre)
{
    WheelSim& wheel = m_car.wheels[static_cast<size_t>(index)];
    float radius = tyre.discDiam * 0.5f * 0.0254f + wheel.m_width * tyre.profile * 0.01f;
    wheel.radius(radius);
    // Reads m_radius back from the wheel, so it must follow the radius call above; otherwise the
    // mass would belong to the old tyre size.
    wheel.mass(wheel.m_radius * wheel.m_radius * wheel.m_width * 1000.0f);
    wheel.tyrePressure(tyre.pressure);
}

void CarRig::ApplyFrontSuspension()
{
    for (int i = 0; i < 2; ++i) ApplySuspDescToWheel(i, m_carDesc.frontSuspension);
}

// The three rear axles share one suspension record, so wheels 2 to 7 get the same values.
void CarRig::ApplyRearSuspension()
{
    for (int i = 2; i < maxNumberOfWheels; ++i) ApplySuspDescToWheel(i, m_carDesc.rearSuspension);
}

void CarRig::ApplyTyreRecords()
{
    for (int i = 0; i < 2; ++i) ApplyTyreDescToWheel(i, m_carDesc.frontTyre);
    for (int i = 2; i < maxNumberOfWheels; ++i) ApplyTyreDescToWheel(i, m_carDesc.rearTyre);
}

// Pushes the stored description and the rig's own simulation settings into the body, the core and
// the steering assistant. It overwrites values that were set on the core alone. It does not check
// the values again, apart from those passing through InitRigidbody and the turbo setters, so
// m_carDesc has to hold usable values already.
void CarRig::ApplyCarDesc()
{
    CarDesc& d = m_carDesc;
    CarCore& core = m_car;

    InitRigidbody();

    core.integrationSteps = m_integrationSteps;
    core.simpleSimulation = m_simpleSimulation;

    ApplyFrontSuspension();
    ApplyRearSuspension();

    core.SetAxleTyre(Axle::Front, d.frontTyre.tyreType, d.frontTyre.width, d.frontTyre.profile);
    core.SetAxleTyre(Axle::Rear, d.rearTyre.tyreType, d.rearTyre.width, d.rearTyre.profile);
    core.SetAxleTyre(Axle::Rear1, d.rearTyre.tyreType, d.rearTyre.width, d.rearTyre.profile);
    core.SetAxleTyre(Axle::Rear2, d.rearTyre.tyreType, d.rearTyre.width, d.rearTyre.profile);

    // The description holds percentages and the core fractions: an ackerman of 40 becomes 0.4. The
    // brake share below is converted the same way, and the matching setters convert back.
    core.ackerman = d.frontSuspension.ackerman * 0.01f;
    core.frontStabilizer = d.frontSuspension.stabilizer;
    core.rearStabilizer = d.rearSuspension.stabilizer;
    core.frontSuspType = d.frontSuspension.suspType;
    core.rearSuspType = d.rearSuspension.suspType;
    core.brakeFrontShare = d.brakes.frontPercent * 0.01f;
    core.brakeTorque = d.brakes.maxTorque;
    core.useABS = d.brakes.useABS;

    const auto& samples = d.engine.torqueCurveSamples;
    // A torque curve takes precedence over the peak torque pair, which is used only when there are
    // no samples.
    if (!samples.empty()) {
        int n = static_cast<int>(samples.size());
        core.SetTorqueCurveNumSamples(n);
        // Null samples are stepped over without closing the gap, so the others keep their index in
        // the core's curve.
        for (int i = 0; i < n; ++i)
            if (samples[static_cast<size_t>(i)])
                core.SetTorqueCurveSample(i, samples[static_cast<size_t>(i)]->rpm, samples[static_cast<size_t>(i)]->torque);
        // Must come after the last sample, once the curve has its full set of points.
        core.FinalizeTorqueCurve();
    } else {
        core.SetMaxTorque(d.engine.maxTorque, d.engine.maxTorqueRPM);
    }

    core.engineBrakeTorqueRatio = d.engine.brakeTorqueRatio;
    core.engineInertiaRatio = d.engine.inertiaRatio;
    core.revLimiter = d.engine.revLimiter;
    core.idleRPM = d.engine.idleRPM;
    core.engineCutRPM = d.engine.cutRPM;

    // These two setters write back the description's own values, so m_carDesc does not change.
    // They are used because they decide between the pressure and zero for the core.
    engineTurboCharged(d.engine.turboCharged);
    engineTurboPressure(d.engine.turboPressure);
    core.useTC = d.engine.useTC;

    core.gearType = d.transmission.gearType;
    core.gearShiftType = d.transmission.gearShiftType;
    core.gearUpRPM = d.gearBox.gearUpRPM;
    core.gearDownRPM = d.gearBox.gearDownRPM;
    core.gearShiftingDelay = d.gearBox.gearShiftingDelay;
    core.standingStartRPMDown = d.gearBox.standingStartRPMDown;
    core.standingStartRPMUp = d.gearBox.standingStartRPMUp;
    core.diffLockCoef = d.transmission.diffLockCoef;
    core.clutchMaxTorque = d.transmission.clutchMaxTorque;
    core.finalDrive = d.gearBox.finalDrive;

    // The limit is applied while the count is still a size_t, so the conversion to int cannot
    // overflow.
    core.SetNumGears(static_cast<int>(std::min<size_t>(d.gearBox.gears.size(), 1000)));
    // Gear 0 is reverse and always gets a negative ratio here: 3.2 and -3.2 in the description
    // both give -3.2. Forward gears are shifted by one, so gears[0] becomes gear 1.
    core.SetGearRatio(0, -std::fabs(d.gearBox.gearR));
    for (size_t i = 0; i < d.gearBox.gears.size(); ++i) core.SetGearRatio(static_cast<int>(i) + 1, d.gearBox.gears[i]);

    core.cx = d.aero.cx;
    core.sx = d.aero.sx;
    core.frontDownforce = d.aero.frontDownforce;
    core.rearDownforce = d.aero.rearDownforce;

    // Comes after the SetAxleTyre calls because the radius depends on the wheel's width, and the
    // tyre width setters keep the same order.
    ApplyTyreRecords();

    // The assistant is given a pointer to this rig's own m_car, so the pointer holds only while
    // the rig stays at its address.
    m_steerAssistent.SetCore(&core);
    // Takes over the current steering angle, so applying a description while driving does not jerk
    // the wheels back to centre.
    m_steerAssistent.angle = core.steerAngle;
    // Converts the lock from degrees to radians: 35 becomes about 0.611.
    m_steerAssistent.maxAngle = d.frontSuspension.frontLock * 0.017453292f;
}

Vec3 CarRig::CalcCenterMassLocalSpace(float right_percent, bool calc_right_cm_from_wheels, float front_percent,
                                      bool calc_front_cm_from_wheels, float top_percent) const
{
    const Platform::Bounds& b = m_carDesc.weight.bounds;
    return m_car.CalcCenterOfMass(calc_right_cm_from_wheels, calc_front_cm_from_wheels, b.Min(), b.Max(), right_percent,
                                  front_percent, top_percent);
}

Vec3 CarRig::CalcInertia(float mass, float car_width, float car_height, float car_length) const
{
    return m_car.CalcInertia(mass, car_width, car_height, car_length);
}

// ---------------------------------------------------------------------------------------------
// Inputs

void CarRig::accelerate(float value)
{
    if (Finite(value, "throttle")) m_car.accelerate = value;
}

void CarRig::brake(float value)
{
    if (Finite(value, "brake")) m_car.SetBrake(value);
}

void CarRig::handbrake(float value)
{
    if (Finite(value, "handbrake")) m_car.SetHandbrake(value);
}

void CarRig::clutch(float value)
{
    if (Finite(value, "clutch")) m_car.clutch = value;
}

void CarRig::starter(float value)
{
    if (Finite(value, "starter")) m_car.starter = value;
}

void CarRig::starterMaxRPM(float value)
{
    if (Positive(value, "starter speed")) m_car.starterMaxRPM = value;
}

void CarRig::rpm(float value)
{
    if (Finite(value, "engine speed")) m_car.SetRpm(value);
}

void CarRig::SetSteer(float steer, bool useAssistent, float frameTime)
{
    if (!Finite(steer, "steering")) return;
    if (useAssistent) {
        // A broken frame time counts as no time passed, so it cannot spoil the assistant's stored
        // angle.
        m_steerAssistent.Steer(steer, std::isfinite(frameTime) ? frameTime : 0.0f);
    } else {
        m_steerAssistent.angle = m_steerAssistent.maxAngle * steer;
        if (m_steerAssistent.Core()) m_steerAssistent.Core()->SetSteerAngle(m_steerAssistent.angle);
    }
    // Runs for both branches, so the core ends up with the assistant's angle whichever way it was
    // found.
    m_car.SetSteerAngle(m_steerAssistent.angle);
}

// The reverse of the direct path in SetSteer: 0.305 radians is 17.5 degrees, and divided by a lock
// of 35 gives 0.5. The lock must not be zero, which is why SanitiseCarDesc refuses a zero lock.
float CarRig::GetSteer() const { return m_car.steerAngle * 57.29578f / m_carDesc.frontSuspension.frontLock; }

Vec3 CarRig::velocity() const { return m_body ? m_body->Velocity() : Vec3::Zero(); }

void CarRig::velocity(const Vec3& value)
{
    if (m_body && FiniteVec(value, "velocity")) m_body->SetVelocity(value);
}

Vec3 CarRig::angularVelocity() const { return m_body ? m_body->AngularVelocity() : Vec3::Zero(); }

void CarRig::angularVelocity(const Vec3& value)
{
    if (m_body && FiniteVec(value, "angular velocity")) m_body->SetAngularVelocity(value);
}

// Gives 0 when there is no body, since velocity() then returns a zero vector.
float CarRig::speedMPS() const { return VehicleMath::Length(velocity()); }

// ---------------------------------------------------------------------------------------------
// Tuning

void CarRig::simpleSimulationMode(bool value)
{
    m_simpleSimulation = value;
    m_car.simpleSimulation = value;
}

void CarRig::integrationSteps(int value)
{
    // Out-of-range counts are moved to the nearest limit without a log line: 0 becomes 1 and 50
    // becomes 20.
    m_integrationSteps = std::clamp(value, 1, 20);
    m_car.integrationSteps = m_integrationSteps;
}

void CarRig::finaldrive(float value)
{
    if (!Finite(value, "final drive")) return;
    m_car.finalDrive = value;
    m_carDesc.gearBox.finalDrive = value;
}

void CarRig::gearBoxUpLimitRPM(float value)
{
    if (!Finite(value, "up-shift speed")) return;
    m_car.gearUpRPM = value;
    m_carDesc.gearBox.gearUpRPM = value;
}

void CarRig::gearBoxDownLimitRPM(float value)
{
    if (!Finite(value, "down-shift speed")) return;
    m_car.gearDownRPM = value;
    m_carDesc.gearBox.gearDownRPM = value;
}

void CarRig::standingStartRPMDown(float value)
{
    if (!Finite(value, "standing-start lower speed")) return;
    m_car.standingStartRPMDown = value;
    m_carDesc.gearBox.standingStartRPMDown = value;
}

void CarRig::standingStartRPMUp(float value)
{
    if (!Finite(value, "standing-start upper speed")) return;
    m_car.standingStartRPMUp = value;
    m_carDesc.gearBox.standingStartRPMUp = value;
}

void CarRig::gearShiftingDelay(float value)
{
    if (!Finite(value, "shift time")) return;
    // Zero is allowed; only a negative time is refused. SanitiseCarDesc applies the same rule to
    // descriptions.
    if (value < 0.0f) {
        Refuse("shift time", value);
        return;
    }
    m_car.gearShiftingDelay = value;
    m_carDesc.gearBox.gearShiftingDelay = value;
}

void CarRig::gearType(GearType value)
{
    m_car.gearType = value;
    m_carDesc.transmission.gearType = value;
}

void CarRig::gearShifting(GearShiftType value)
{
    m_car.gearShiftType = value;
    m_carDesc.transmission.gearShiftType = value;
}

void CarRig::clutchMaxTorque(float value)
{
    if (!Finite(value, "clutch torque")) return;
    m_car.clutchMaxTorque = value;
    m_carDesc.transmission.clutchMaxTorque = value;
}

void CarRig::viscoDiffCoef(float value)
{
    if (!Finite(value, "differential coefficient")) return;
    m_car.diffLockCoef = value;
    m_carDesc.transmission.diffLockCoef = value;
}

void CarRig::frontStabSpringCoef(float value)
{
    if (!Finite(value, "front anti-roll coefficient")) return;
    m_car.frontStabilizer = value;
    m_carDesc.frontSuspension.stabilizer = value;
    // Writes the front suspension record to its wheels again, which also replaces any spring,
    // damper or angle value set on those wheels directly.
    ApplyFrontSuspension();
}

void CarRig::rearStabSpringCoef(float value)
{
    if (!Finite(value, "rear anti-roll coefficient")) return;
    m_car.rearStabilizer = value;
    m_carDesc.rearSuspension.stabilizer = value;
    ApplyRearSuspension();
}

void CarRig::frontSuspensionType(SuspensionType value)
{
    m_car.frontSuspType = value;
    m_carDesc.frontSuspension.suspType = value;
}

void CarRig::rearSuspensionType(SuspensionType value)
{
    m_car.rearSuspType = value;
    m_carDesc.rearSuspension.suspType = value;
}

void CarRig::useABS(bool value)
{
    m_car.useABS = value;
    m_carDesc.brakes.useABS = value;
}

void CarRig::useTC(bool value)
{
    m_car.useTC = value;
    m_carDesc.engine.useTC = value;
}

void CarRig::engineBrakeTorqueRatio(float value)
{
    if (!Finite(value, "engine braking ratio")) return;
    m_car.engineBrakeTorqueRatio = value;
    m_carDesc.engine.brakeTorqueRatio = value;
}

void CarRig::engineInertiaRatio(float value)
{
    if (!Positive(value, "engine inertia ratio")) return;
    m_car.engineInertiaRatio = value;
    m_carDesc.engine.inertiaRatio = value;
}

void CarRig::engineRevLimiter(float value)
{
    if (!Finite(value, "rev limiter")) return;
    m_car.revLimiter = value;
    m_carDesc.engine.revLimiter = value;
}

void CarRig::engineCutRPM(float value)
{
    if (!Finite(value, "stall speed")) return;
    m_car.engineCutRPM = value;
    m_carDesc.engine.cutRPM = value;
}

void CarRig::engineIdleRPM(float value)
{
    if (!Positive(value, "idle speed")) return;
    m_car.idleRPM = value;
    m_carDesc.engine.idleRPM = value;
}

// The core has no separate turbo switch, only a pressure, so an engine without a turbo gets 0. The
// description keeps the real figure: with 0.8 stored and the turbo off the core holds 0, and
// turning it on brings 0.8 back.
void CarRig::engineTurboPressure(float value)
{
    if (!Finite(value, "turbo pressure")) return;
    m_carDesc.engine.turboPressure = value;
    m_car.turboMaxPressure = m_carDesc.engine.turboCharged ? value : 0.0f;
}

void CarRig::engineTurboCharged(bool value)
{
    m_carDesc.engine.turboCharged = value;
    // Sends the stored pressure through the other setter, which reads the flag just written; the
    // flag must therefore be set first.
    engineTurboPressure(m_carDesc.engine.turboPressure);
}

void CarRig::brakeTorque(float value)
{
    if (!Finite(value, "brake torque")) return;
    m_car.brakeTorque = value;
    m_carDesc.brakes.maxTorque = value;
}

// Takes a fraction but stores a percentage: 0.6 goes to the core as it is and to the description
// as 60.
void CarRig::brakeFrontBalance(float fraction)
{
    if (!Finite(fraction, "front brake share")) return;
    m_car.brakeFrontShare = fraction;
    m_carDesc.brakes.frontPercent = fraction * 100.0f;
}

void CarRig::ackerman(float fraction)
{
    if (!Finite(fraction, "Ackermann share")) return;
    m_car.ackerman = fraction;
    m_carDesc.frontSuspension.ackerman = fraction * 100.0f;
}

void CarRig::aeroCx(float value)
{
    if (!Finite(value, "drag coefficient")) return;
    m_car.cx = value;
    m_carDesc.aero.cx = value;
}

void CarRig::aeroSx(float value)
{
    if (!Finite(value, "frontal area")) return;
    m_car.sx = value;
    m_carDesc.aero.sx = value;
}

void CarRig::aeroFrontDownforce(float value)
{
    if (!Finite(value, "front downforce")) return;
    m_car.frontDownforce = value;
    m_carDesc.aero.frontDownforce = value;
}

void CarRig::aeroRearDownforce(float value)
{
    if (!Finite(value, "rear downforce")) return;
    m_car.rearDownforce = value;
    m_carDesc.aero.rearDownforce = value;
}

// The tyre getters read the running tyres, not the description. One wheel speaks for its group:
// wheel 0 for the front axle and wheel 2 for the three rear axles.
TyreType CarRig::frontTyreType() const { return m_car.wheels[0].m_tyre.tyreType; }
TyreType CarRig::rearTyreType() const { return m_car.wheels[2].m_tyre.tyreType; }
float CarRig::frontTyreWidth() const { return m_car.wheels[0].m_tyre.state.width; }
float CarRig::rearTyreWidth() const { return m_car.wheels[2].m_tyre.state.width; }
float CarRig::frontTyreProfile() const { return m_car.wheels[0].m_tyre.state.profile; }
float CarRig::rearTyreProfile() const { return m_car.wheels[2].m_tyre.state.profile; }

// Sets the tyres again with the values they already have, for the front axle or for the three rear
// axles.
void CarRig::RebuildTyres(bool front)
{
    if (front) {
        m_car.SetAxleTyre(Axle::Front, frontTyreType(), frontTyreWidth(), frontTyreProfile());
        return;
    }
    // Read into locals before the first SetAxleTyre, because the getters look at wheel 2, which
    // that call works on. The three axles thus get the same values. The rear setters below do
    // likewise.
    TyreType type = rearTyreType();
    float width = rearTyreWidth();
    float profile = rearTyreProfile();
    m_car.SetAxleTyre(Axle::Rear, type, width, profile);
    m_car.SetAxleTyre(Axle::Rear1, type, width, profile);
    m_car.SetAxleTyre(Axle::Rear2, type, width, profile);
}

// The compound plays no part in the radius and mass formula, so the tyre records need no second
// pass here.
void CarRig::frontTyreType(TyreType value)
{
    m_carDesc.frontTyre.tyreType = value;
    m_car.SetAxleTyre(Axle::Front, value, frontTyreWidth(), frontTyreProfile());
}

void CarRig::rearTyreType(TyreType value)
{
    m_carDesc.rearTyre.tyreType = value;
    float width = rearTyreWidth();
    float profile = rearTyreProfile();
    m_car.SetAxleTyre(Axle::Rear, value, width, profile);
    m_car.SetAxleTyre(Axle::Rear1, value, width, profile);
    m_car.SetAxleTyre(Axle::Rear2, value, width, profile);
}

// Stores the width, rebuilds the axle's tyres with it, and only then recomputes radius and mass,
// which depend on the width. ApplyTyreRecords covers both axles, so the other axle's radius, mass
// and pressure are written again from the description too.
void CarRig::frontTyreWidth(float mm)
{
    if (!Positive(mm, "front tyre width")) return;
    m_carDesc.frontTyre.width = mm;
    m_car.SetAxleTyre(Axle::Front, frontTyreType(), mm, frontTyreProfile());
    ApplyTyreRecords();
}

void CarRig::rearTyreWidth(float mm)
{
    if (!Positive(mm, "rear tyre width")) return;
    m_carDesc.rearTyre.width = mm;
    TyreType type = rearTyreType();
    float profile = rearTyreProfile();
    m_car.SetAxleTyre(Axle::Rear, type, mm, profile);
    m_car.SetAxleTyre(Axle::Rear1, type, mm, profile);
    m_car.SetAxleTyre(Axle::Rear2, type, mm, profile);
    ApplyTyreRecords();
}

void CarRig::frontTyreProfile(float percent)
{
    if (!Positive(percent, "front tyre profile")) return;
    m_carDesc.frontTyre.profile = percent;
    m_car.SetAxleTyre(Axle::Front, frontTyreType(), frontTyreWidth(), percent);
    ApplyTyreRecords();
}

void CarRig::rearTyreProfile(float percent)
{
    if (!Positive(percent, "rear tyre profile")) return;
    m_carDesc.rearTyre.profile = percent;
    TyreType type = rearTyreType();
    float width = rearTyreWidth();
    m_car.SetAxleTyre(Axle::Rear, type, width, percent);
    m_car.SetAxleTyre(Axle::Rear1, type, width, percent);
    m_car.SetAxleTyre(Axle::Rear2, type, width, percent);
    ApplyTyreRecords();
}

// The rim diameter affects only the radius and mass, so the tyres themselves are not rebuilt. Zero
// is accepted and leaves just the sidewall height as the radius.
void CarRig::frontTyreDiscDiam(float inches)
{
    if (!Finite(inches, "front rim diameter") || inches < 0.0f) return;
    m_carDesc.frontTyre.discDiam = inches;
    ApplyTyreRecords();
}

void CarRig::rearTyreDiscDiam(float inches)
{
    if (!Finite(inches, "rear rim diameter") || inches < 0.0f) return;
    m_carDesc.rearTyre.discDiam = inches;
    ApplyTyreRecords();
}

// ---------------------------------------------------------------------------------------------
// Curve, gears, trailer

void CarRig::SetEngineMaxTorque(float tor, float rpm)
{
    // The core judges the values, and the description follows only if it accepts them, so the two
    // stay in agreement after a refusal.
    if (!m_car.SetMaxTorque(tor, rpm)) return;
    m_carDesc.engine.maxTorque = tor;
    m_carDesc.engine.maxTorqueRPM = rpm;
}

// Changes the running core's curve only. The description keeps its own curve, which the next
// ApplyCarDesc loads over this sample.
void CarRig::SetEngineTorqueCurveSample(int i, float rpm, float tor)
{
    if (!Finite(rpm, "curve speed") || !Finite(tor, "curve torque")) return;
    m_car.SetTorqueCurveSample(i, rpm, tor);
}

void CarRig::SetGearRatio(int num, float val)
{
    if (!Finite(val, "gear ratio")) return;
    m_car.SetGearRatio(num, val);
    // Any number below 1 means reverse in the description, and gear n is stored at index n - 1. A
    // number past the end of the table leaves the description unchanged, because the table is
    // never grown here.
    if (num < 1) {
        m_carDesc.gearBox.gearR = val;
    } else if (static_cast<size_t>(num - 1) < m_carDesc.gearBox.gears.size()) {
        m_carDesc.gearBox.gears[static_cast<size_t>(num - 1)] = val;
    }
}

// Describes the hitch to the core. The coupling refers to the trailer rig's m_car without owning
// it, so the trailer must stay alive and at the same address while it is coupled. A null trailer
// gives a coupling with a null core pointer.
void CarRig::SetTrailer(CarRig* trailer, const Vec3& loc1, const Vec3& loc2, float spring, float damper,
                        float horAngLimit, float screwAngLimit, float hillAngLimit)
{
    CarCoupling coupling;
    coupling.trailer = trailer ? &trailer->m_car : nullptr;
    coupling.hitchOnCar = loc1;
    coupling.hitchOnTrailer = loc2;
    coupling.spring = spring;
    coupling.damper = damper;
    coupling.horAngLimit = horAngLimit;
    coupling.screwAngLimit = screwAngLimit;
    coupling.hillAngLimit = hillAngLimit;
    m_car.SetCoupling(coupling);
}

// ---------------------------------------------------------------------------------------------
// Description checks

namespace {

// Checks description fields one at a time, puts the fallback's value in place of a bad one and
// remembers whether that happened. The fallback values are not checked themselves, so they have to
// be usable already.
struct DescChecker {
    // Cleared by Bad and never set again, so a single refusal decides the final result.
    bool clean = true;

    void Bad(const char* what, float value)
    {
        Platform::Log::Warning(std::string("[Car] Refused ") + what + " " + Number(value) +
                               " in a car description; kept the previous value");
        clean = false;
    }
    void Finite(float& value, float fallback, const char* what)
    {
        if (std::isfinite(value)) return;
        Bad(what, value);
        value = fallback;
    }
    void Positive(float& value, float fallback, const char* what)
    {
        if (std::isfinite(value) && value > 0.0f) return;
        Bad(what, value);
        value = fallback;
    }
    void NotNegative(float& value, float fallback, const char* what)
    {
        if (std::isfinite(value) && value >= 0.0f) return;
        Bad(what, value);
        value = fallback;
    }
    // The types are written as Ruvex::Tyre because inside this struct the plain name means this
    // method.
    void Tyre(Ruvex::Tyre& t, const Ruvex::Tyre& f, const char* axle)
    {
        std::string a(axle);
        Positive(t.width, f.width, (a + " tyre width").c_str());
        Positive(t.profile, f.profile, (a + " tyre profile").c_str());
        Positive(t.pressure, f.pressure, (a + " tyre pressure").c_str());
        NotNegative(t.discDiam, f.discDiam, (a + " rim diameter").c_str());
        // The compound is tested as a number, since an enumeration can hold a value with no name.
        // Accepted are 0 to 4; a 7 is logged and replaced.
        int type = static_cast<int>(t.tyreType);
        if (type < 0 || type > 4) {
            Bad((a + " tyre compound").c_str(), static_cast<float>(type));
            t.tyreType = f.tyreType;
        }
    }
    // Takes the base suspension so that it serves both axles. Caster, ackerman and steering lock
    // exist only at the front and are checked separately in SanitiseCarDesc.
    void Susp(Suspension& s, const Suspension& f, const char* axle)
    {
        std::string a(axle);
        Finite(s.stabilizer, f.stabilizer, (a + " anti-roll coefficient").c_str());
        Positive(s.springLength, f.springLength, (a + " spring travel").c_str());
        Finite(s.stiffness, f.stiffness, (a + " spring rate").c_str());
        Finite(s.absorbCoef, f.absorbCoef, (a + " damper coefficient").c_str());
        Finite(s.slowBump, f.slowBump, (a + " slow bump").c_str());
        Finite(s.fastBump, f.fastBump, (a + " fast bump").c_str());
        Finite(s.slowRebound, f.slowRebound, (a + " slow rebound").c_str());
        Finite(s.fastRebound, f.fastRebound, (a + " fast rebound").c_str());
        Finite(s.toeIn, f.toeIn, (a + " toe").c_str());
        Finite(s.camber, f.camber, (a + " camber").c_str());
    }
};

// A curve is usable when no present sample is non-finite and at least one has positive torque.
// Torques of 0, 180, 0 pass; 0, 0 fails, and so does an empty list or one of nulls only. Samples
// past maxNumberOfTorqueCurveSamples are not looked at.
bool CurveUsable(const std::vector<std::shared_ptr<TorqueCurveSample>>& samples)
{
    bool positive = false;
    size_t n = std::min<size_t>(samples.size(), CarRig::maxNumberOfTorqueCurveSamples);
    for (size_t i = 0; i < n; ++i) {
        if (!samples[i]) continue;
        if (!std::isfinite(samples[i]->torque) || !std::isfinite(samples[i]->rpm)) return false;
        if (samples[i]->torque > 0.0f) positive = true;
    }
    return positive;
}

} // namespace

// Repairs desc in place, field by field, from fallback and returns false when anything was
// replaced. Values that only make sense together, such as the bounds, the gear table and the
// torque data, are replaced as a group.
bool SanitiseCarDesc(CarDesc& desc, const CarDesc& fallback)
{
    DescChecker c;
    Weight& w = desc.weight;
    const Weight& fw = fallback.weight;
    c.Positive(w.mass, fw.mass, "mass");
    c.Finite(w.frontPercent, fw.frontPercent, "front weight percent");
    c.Finite(w.rightPercent, fw.rightPercent, "right weight percent");
    c.Finite(w.upPercent, fw.upPercent, "up weight percent");
    // The comparisons are written as !(x > 0) so that NaN fails them too. Centre and extents are
    // replaced together, as one without the other would describe a different box.
    if (!VehicleMath::IsFinite(w.bounds.center) || !VehicleMath::IsFinite(w.bounds.extents) ||
        !(w.bounds.extents.x > 0.0f) || !(w.bounds.extents.y > 0.0f) || !(w.bounds.extents.z > 0.0f)) {
        // Extents are half sizes, so doubling gives the full width for the log: 0.9 is reported as
        // 1.8.
        c.Bad("body bounds with a size of", w.bounds.extents.x * 2.0f);
        w.bounds = fw.bounds;
    }

    GearBox& g = desc.gearBox;
    const GearBox& fg = fallback.gearBox;
    c.Finite(g.finalDrive, fg.finalDrive, "final drive");
    c.Finite(g.gearR, fg.gearR, "reverse ratio");
    // One non-finite ratio discards the whole table, so ratios from two different gearboxes are
    // never mixed. An empty table passes.
    bool gearsOk = true;
    for (float r : g.gears) gearsOk = gearsOk && std::isfinite(r);
    if (!gearsOk) {
        c.Bad("gear table of size", static_cast<float>(g.gears.size()));
        g.gears = fg.gears;
    }
    c.Finite(g.gearUpRPM, fg.gearUpRPM, "up-shift speed");
    c.Finite(g.gearDownRPM, fg.gearDownRPM, "down-shift speed");
    c.NotNegative(g.gearShiftingDelay, fg.gearShiftingDelay, "shift time");
    c.Finite(g.standingStartRPMDown, fg.standingStartRPMDown, "standing-start lower speed");
    c.Finite(g.standingStartRPMUp, fg.standingStartRPMUp, "standing-start upper speed");

    Transmission& t = desc.transmission;
    c.Finite(t.diffLockCoef, fallback.transmission.diffLockCoef, "differential coefficient");
    c.Finite(t.clutchMaxTorque, fallback.transmission.clutchMaxTorque, "clutch torque");
    int layout = static_cast<int>(t.gearType);
    if (layout < 0 || layout > 6) {
        c.Bad("drive layout", static_cast<float>(layout));
        t.gearType = fallback.transmission.gearType;
    }
    int shifting = static_cast<int>(t.gearShiftType);
    if (shifting < 0 || shifting > 1) {
        c.Bad("shift type", static_cast<float>(shifting));
        t.gearShiftType = fallback.transmission.gearShiftType;
    }

    Engine& e = desc.engine;
    const Engine& fe = fallback.engine;
    if (!e.torqueCurveSamples.empty()) {
        if (!CurveUsable(e.torqueCurveSamples)) {
            c.Bad("torque curve without positive torque, samples", static_cast<float>(e.torqueCurveSamples.size()));
            // Peak torque and its speed come along with the curve, because the fallback may have
            // no samples, and ApplyCarDesc would then use its peak pair. The vector holds shared
            // pointers, so the samples are shared with the fallback at this point.
            e.torqueCurveSamples = fe.torqueCurveSamples;
            e.maxTorque = fe.maxTorque;
            e.maxTorqueRPM = fe.maxTorqueRPM;
        }
    } else {
        if (!(e.maxTorque > 0.0f) || !std::isfinite(e.maxTorque) || !(e.maxTorqueRPM > 0.0f) ||
            !std::isfinite(e.maxTorqueRPM)) {
            c.Bad("peak torque", e.maxTorque);
            e.maxTorque = fe.maxTorque;
            e.maxTorqueRPM = fe.maxTorqueRPM;
            // The fallback's samples are taken as well. If it has a curve, that curve is what its
            // engine really runs on, and it again takes precedence over the peak pair.
            e.torqueCurveSamples = fe.torqueCurveSamples;
        }
    }
    c.Finite(e.brakeTorqueRatio, fe.brakeTorqueRatio, "engine braking ratio");
    c.Positive(e.inertiaRatio, fe.inertiaRatio, "engine inertia ratio");
    c.Finite(e.revLimiter, fe.revLimiter, "rev limiter");
    c.Finite(e.cutRPM, fe.cutRPM, "stall speed");
    c.Positive(e.idleRPM, fe.idleRPM, "idle speed");
    c.Finite(e.turboPressure, fe.turboPressure, "turbo pressure");

    c.Finite(desc.brakes.maxTorque, fallback.brakes.maxTorque, "brake torque");
    c.Finite(desc.brakes.frontPercent, fallback.brakes.frontPercent, "front brake percent");

    c.Tyre(desc.frontTyre, fallback.frontTyre, "front");
    c.Tyre(desc.rearTyre, fallback.rearTyre, "rear");
    c.Susp(desc.frontSuspension, fallback.frontSuspension, "front");
    c.Susp(desc.rearSuspension, fallback.rearSuspension, "rear");
    c.Finite(desc.frontSuspension.caster, fallback.frontSuspension.caster, "caster");
    c.Finite(desc.frontSuspension.ackerman, fallback.frontSuspension.ackerman, "Ackermann percent");
    c.Finite(desc.frontSuspension.frontLock, fallback.frontSuspension.frontLock, "steering lock");
    // Tested after the finite check, so a NaN has already been replaced by now. Zero is finite but
    // would make GetSteer divide by zero.
    if (desc.frontSuspension.frontLock == 0.0f) {
        c.Bad("steering lock", 0.0f);
        desc.frontSuspension.frontLock = fallback.frontSuspension.frontLock;
    }

    c.Finite(desc.aero.cx, fallback.aero.cx, "drag coefficient");
    c.Finite(desc.aero.sx, fallback.aero.sx, "frontal area");
    c.Finite(desc.aero.frontDownforce, fallback.aero.frontDownforce, "front downforce");
    c.Finite(desc.aero.rearDownforce, fallback.aero.rearDownforce, "rear downforce");
    return c.clean;
}

} // namespace Ruvex
