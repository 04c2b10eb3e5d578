/*
 * Steps the physics of one car and computes its set-up values such as inertia and centre of mass.
 * The chassis state goes in through SetBodyState, SubStepsFor picks a sub-step count n, and
 * PreStep, SubStep (or SubStepPair for two cars) and PostStep follow in that order with the same
 * dt and n. PreStep finds the wheel contacts and fixes the impulses that stay constant over the
 * step. The sub-steps turn suspension and tyre forces into impulses on the shared chassis body,
 * then hand over to the drive train and the body's integration. PostStep averages the reported
 * wheel forces and runs the slower logic, after which GetForces gives the result. Wheels are
 * reached through a table of axle slots, two per axle, from which a cached layout of bars, driven
 * wheels and free wheels is built.
 */
#include "vehicle/CarCore.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace Ruvex {

using Platform::Vec3;
using namespace VehicleMath;

// Static, so it switches all cars at once. When off, HubTermsOf takes a fixed tyre pressure of
// 200000 in place of the wheel's own, and PostStep leaves out StallAndRestart.
bool CarCore::extended = true;
bool CarCore::batchTyres = true;
bool CarCore::batchDrive = true;

CarCore::CarCore()
{
    // The wheels keep a plain pointer to their car, which stays right because CarCore cannot be
    // copied.
    for (WheelSim& wheel : wheels) wheel.m_car = this;
    // A negative index marks an unbound slot, for which SlotWheel returns null.
    wheelIndexOf.fill(-1);

    const float defaults[8] = {-3.0f, 0.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.7f, 0.5f};
    gearRatios.fill(0.0f);
    // Slot 0 gets the negative ratio -3.9, slot 1 zero, and slots 2 to 7 run from 5.2 down to
    // 0.65. The other slots stay at zero.
    for (int i = 0; i < 8; ++i) gearRatios[static_cast<size_t>(i)] = defaults[i] * 1.3f;

    SetDefaultTorqueCurve();
}

// ---------------------------------------------------------------------------------------------
// Set-up

void CarCore::SetAxleWheels(Axle axle, int left, int right)
{
    static const float kAntiPitch[4] = {0.2f, -0.2f, -0.0f, -0.0f};
    int a = static_cast<int>(axle);
    // Checked before anything is written, so a bad axle or wheel index leaves the previous binding
    // whole.
    if (a < 0 || a > 3 || left < 0 || left >= kMaxWheels || right < 0 || right >= kMaxWheels) return;
    // Axle a owns slots 2a (left) and 2a + 1 (right): axle 1 with wheels 2 and 3 fills slots 2 and
    // 3. The slots hold indices into the wheels array, so wheel numbers need not follow axle
    // order.
    wheelIndexOf[static_cast<size_t>(a * 2)] = left;
    wheelIndexOf[static_cast<size_t>(a * 2 + 1)] = right;
    WheelSim& l = wheels[static_cast<size_t>(left)];
    WheelSim& r = wheels[static_cast<size_t>(right)];
    l.m_isLeftSide = true;
    r.m_isLeftSide = false;
    l.m_antiPitchFactor = kAntiPitch[a];
    r.m_antiPitchFactor = kAntiPitch[a];
}

void CarCore::SetAxleTyre(Axle axle, TyreType type, float widthMm, float profilePercent)
{
    // Written as a negated test of good values, so zero, negative, infinite and NaN sizes are all
    // refused before a tyre is built from them.
    if (!(std::isfinite(widthMm) && widthMm > 0.0f && std::isfinite(profilePercent) && profilePercent > 0.0f)) {
        char text[128];
        std::snprintf(text, sizeof text, "[Car] Refused axle tyre %g mm at %g %%; kept the previous tyres",
                      static_cast<double>(widthMm), static_cast<double>(profilePercent));
        Platform::Log::Warning(text);
        return;
    }
    int a = static_cast<int>(axle);
    // The axle needs no range check here: SlotWheel gives null for a slot outside the table as
    // well as for an unbound one, and both are passed over.
    for (int slot = a * 2; slot <= a * 2 + 1; ++slot) {
        WheelSim* wheel = SlotWheel(slot);
        if (!wheel) continue;
        // The tyre is built around the radius the wheel has at this moment, so the radius must be
        // set first, and a later change of it calls for building the tyre again.
        wheel->m_tyre.Build(type, widthMm, profilePercent, wheel->m_radius);
        // Millimetres to metres: 205 becomes 0.205.
        wheel->SetWidth(widthMm * 0.001f);
    }
}

void CarCore::SetCoupling(const CarCoupling&)
{
    // Trailers are not coupled: the hitch is accepted and ignored.
}

IWheel* CarCore::GetWheel(int index)
{
    // A valid index gives a wheel even when that wheel is disabled or bound to no axle.
    if (index < 0 || index >= kMaxWheels) return nullptr;
    return &wheels[static_cast<size_t>(index)];
}

const IWheel* CarCore::GetWheel(int index) const
{
    if (index < 0 || index >= kMaxWheels) return nullptr;
    return &wheels[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// Step

void CarCore::SetBodyState(const BodyState& state) { body.SetState(state); }

namespace {

// A hub of mass m between stiffness K and damping C, stepped velocity first and then position
// from the new velocity, stays stable while h^2 K + 2 h C < 4 m. The stiffness is the tyre's
// vertical spring and the suspension spring; the damping the tyre's own and the steepest
// damper slope. Kept a tenth clear of the edge: close to it a disturbance dies away ever more
// slowly, and the two dampers' slopes change with the hub's speed.
constexpr float kStableShare = 0.9f;

// The m held here is already reduced by kStableShare, so callers compare against 4 m without a
// margin of their own.
struct HubTerms {
    float K, C, m;
};

inline HubTerms HubTermsOf(const WheelSim& w)
{
    float p = CarCore::extended ? w.m_tyrePressure : 200000.0f;
    // Pressure times half the width over the sidewall height: 200000 with a 0.2 m width and a 0.1
    // m sidewall gives 200000 N/m. The tyre's own damping below is a hundredth of that number,
    // here 2000.
    float tyre = p * (w.m_width * 0.5f) / w.m_sidewallHeight;
    // The hub may move either way and at any speed within the step, so the steepest of the four
    // slopes is taken as the worst case.
    float damper = std::max(std::max(w.m_slowBump, w.m_fastBump), std::max(w.m_slowRebound, w.m_fastRebound));
    return {tyre + w.m_springCoef, 0.01f * tyre + damper, w.m_mass * kStableShare};
}

} // namespace

// Solves the stability limit for each enabled wheel and keeps the shortest result. With K =
// 250000, C = 5000 and m = 36 the root is 144 / (5000 + 7810), about 11.2 ms. Without an enabled
// wheel of positive mass the result stays infinite, which SubStepsFor must allow for.
float CarCore::MaxStableSubStep() const
{
    float longest = std::numeric_limits<float>::infinity();
    if (simpleSimulation) return longest;
    for (const WheelSim& w : wheels) {
        // The negated comparison also passes over a NaN mass.
        if (!w.m_enabled || !(w.m_mass > 0.0f)) continue;
        HubTerms t = HubTermsOf(w);
        // The positive root of K h^2 + 2 C h - 4 m, in the form that needs no K > 0.
        float h = 4.0f * t.m / (t.C + std::sqrt(t.C * t.C + 4.0f * t.K * t.m));
        if (h < longest) longest = h;
    }
    return longest;
}

// Checks the requested count first and solves for a longer one only when a hub would be unstable.
// The result is never below the clamped request, and the caller must use it for both PreStep and
// SubStep.
int CarCore::SubStepsFor(float dt)
{
    const int asked = std::clamp(integrationSteps, 1, 20);
    // Stored ahead of the early returns, so that they report the right count too.
    lastSubSteps = asked;
    if (simpleSimulation) return asked;
    // The usual case costs a product per wheel: the asked sub-step is checked, not solved for.
    const float h = dt / static_cast<float>(asked);
    bool stable = true;
    for (const WheelSim& w : wheels) {
        if (!w.m_enabled || !(w.m_mass > 0.0f)) continue;
        HubTerms t = HubTermsOf(w);
        // A NaN on the left fails the comparison and so counts as unstable, not as stable.
        if (!(h * (t.K * h + 2.0f * t.C) < 4.0f * t.m)) stable = false;
    }
    if (stable) {
        // Forgetting the last raise lets the warning appear again if the car becomes unstable
        // later.
        m_raisedFrom = m_raisedTo = 0;
        return asked;
    }
    const float longest = MaxStableSubStep();
    int n = asked;
    // With dt = 20 ms and a limit of 11.2 ms the quotient is 1.78, so n becomes 2. The cap is
    // applied while the value is still a float, because a huge quotient would not fit an int. An
    // infinite limit leaves n at the requested count.
    if (std::isfinite(longest) && longest > 0.0f)
        n = static_cast<int>(std::min(std::ceil(dt / longest), static_cast<float>(kMaxSubSteps)));
    n = std::clamp(n, asked, kMaxSubSteps);
    // Without this test the same warning would be written at each physics step for as long as the
    // car stays in this state.
    if (m_raisedFrom != asked || m_raisedTo != n) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "[Car] %d sub-steps of the %g s physics step are too long for this car's tyres and springs "
                      "(stable up to %.1f ms); stepping %d",
                      asked, static_cast<double>(dt), static_cast<double>(longest * 1000.0f), n);
        Platform::Log::Warning(text);
        m_raisedFrom = asked;
        m_raisedTo = n;
    }
    lastSubSteps = n;
    return n;
}

// Prepares what the sub-steps take as fixed. n must be above zero and the same as the one given to
// SubStep, since the impulses below are sized for one sub-step of dt / n.
void CarCore::PreStep(const Vec3& gravity, float dt, float invDt, int n)
{
    body.BeginStep();

    for (int i = 0; i < kMaxWheels; ++i) {
        WheelSim& wheel = wheels[static_cast<size_t>(i)];
        // Cleared ahead of the enabled test, so a disabled wheel reports zero force. PostStep
        // later divides these values by the number of sub-steps in contact.
        wheel.m_longForce = Vec3::Zero();
        wheel.m_latForce = Vec3::Zero();
        wheel.m_vertForce = Vec3::Zero();
        wheel.m_alignMom = 0.0f;
        contactSubSteps[static_cast<size_t>(i)] = 0;
        if (!wheel.m_enabled) continue;
        // The steering angle changes between steps, so its rate is the difference from the last
        // step: 0.01 rad over 0.02 s gives 0.5 rad/s.
        wheel.m_steerRate = (wheel.m_steerAngle - prevSteerAngle[static_cast<size_t>(i)]) * invDt;
        prevSteerAngle[static_cast<size_t>(i)] = wheel.m_steerAngle;
    }

    const Vec3 up = body.up();
    const Vec3 right = body.right();

    // The engine speed before the sub-steps, from which PostStep works out rpmRate.
    stepRPM = engineSpeed * kRadPerSecToRpm;
    const Vec3 v = body.velocity();
    speed = Length(v);

    // Aerodynamics and gravity, once per step from the step-start state.
    float h = dt / static_cast<float>(n);
    float V = speed;
    // Grows with the square of speed. At 27.8 m/s V * V is 772.84, so the force there is ten times
    // the coefficient, and at twice that speed it is four times as large.
    float Ff = V * V * frontDownforce * 10.0f / 772.84f;
    float Fr = V * V * rearDownforce * 10.0f / 772.84f;
    // Drag multiplies the velocity vector by its own length, which gives a force against the
    // motion growing with V squared and needs no division at standstill. With cx 0.35 and sx 2.2
    // it is about 447 N at 30 m/s.
    aeroImpulse = (-(up * (Ff + Fr)) - v * (0.5f * cx * sx * 1.29f * V)) * h;
    // Only the difference between front and rear downforce turns the body, about its right axis;
    // equal values give no pitching impulse.
    aeroTorqueImpulse = right * (h * 2.0f * (Ff - Fr));
    gravityImpulse = gravity * body.mass() * h;
    stepGravityImpulse = gravity * body.mass() * dt;

    // Solid axles.
    auto solid = [this](Axle axle, SuspensionType type, bool needPair) {
        int a = static_cast<int>(axle);
        WheelSim* left = SlotWheel(a * 2);
        WheelSim* right = SlotWheel(a * 2 + 1);
        if (!left || !right) return;
        // PairExists asks for an enabled left wheel as well as two bound slots. The front and rear
        // axles skip this test and need just the two bindings.
        if (needPair && !PairExists(axle)) return;
        ApplySolidAxle(*left, *right, type);
    };
    solid(Axle::Rear, rearSuspType, false);
    solid(Axle::Front, frontSuspType, false);
    // Both further rear axles follow the rear suspension type; they have no setting of their own.
    solid(Axle::Rear1, rearSuspType, true);
    solid(Axle::Rear2, rearSuspType, true);

    // The full model's frames and ground axes go four wheels at a time: each wheel's depend on
    // its own fields only, and the contact reads neither.
    if (simpleSimulation) {
        for (int i = 0; i < kMaxWheels; ++i) {
            WheelSim& wheel = wheels[static_cast<size_t>(i)];
            if (!wheel.m_enabled) continue;
            wheel.UpdateFrameSimple();
            wheel.UpdateContactSimple();
            // The contact found here serves the whole step: the sub-steps copy it back into the
            // wheel before stepping its suspension.
            wheelContact[static_cast<size_t>(i)] = wheel.m_hasContact;
        }
    } else {
        WheelSim* enabled[kMaxWheels];
        WheelSim* axes[kMaxWheels];
        int count = 0, axesCount = 0;
        for (int i = 0; i < kMaxWheels; ++i) {
            WheelSim& wheel = wheels[static_cast<size_t>(i)];
            if (!wheel.m_enabled) continue;
            enabled[count++] = &wheel;
            // Ground axes are prepared just for the wheels that return true here, so this list can
            // be shorter than the enabled one.
            if (wheel.UpdateContactBeforeAxes()) axes[axesCount++] = &wheel;
            wheelContact[static_cast<size_t>(i)] = wheel.m_hasContact;
        }
        int first = 0;
        // Whole groups of four go first and the rest one by one: six enabled wheels make one group
        // and two single calls.
        for (; first + 4 <= count; first += 4) WheelSim::UpdateFrame4(enabled + first);
        for (; first < count; ++first) enabled[first]->UpdateFrame();
        for (first = 0; first + 4 <= axesCount; first += 4) WheelSim::PrepareGroundAxes4(axes + first);
        for (; first < axesCount; ++first) axes[first]->PrepareGroundAxes();
    }

    if (!simpleSimulation) UpdateTurbo(dt);
}

// One call runs all n sub-steps, so it is made once per physics step, after PreStep has set the
// contacts and impulses.
void CarCore::SubStep(const Vec3& /*gravity*/, float dt, int n)
{
    float h = dt / static_cast<float>(n);
    float invH = 1.0f / h;
    // The lanes are tried only for the full model with batching on. If Begin refuses, the wheels
    // fall back to StepWheelsBatched, and End below is called only after a Begin that succeeded.
    bool lanes = !simpleSimulation && batchTyres && m_wheelLanes.Begin(*this, h);
    const Slots& slots = TakeSlots();
    StepTerms terms = TermsNow(slots);
    ChassisBody::SubSteps integration = BodySubSteps();
    auto wheelsStep = [&]() RUVEX_SUBSTEP_INLINE_LAMBDA {
        // Comes before the wheels move, so that both sides of an axle get their bar force from the
        // same pair of spring lengths.
        ApplyAntiRoll(slots);
        if (lanes)
            m_wheelLanes.SubStep();
        else if (simpleSimulation || !batchTyres)
            StepWheelsInOrder(h);
        else
            StepWheelsBatched(h);
    };
    // The last sub-step apart, so that the others are built without the reported values.
    for (int step = 0; step + 1 < n; ++step) {
        wheelsStep();
        StepAfterWheels(h, invH, slots, terms, integration, false);
    }
    if (n > 0) {
        wheelsStep();
        StepAfterWheels(h, invH, slots, terms, integration, true);
    }
    integration.End();
    if (lanes) m_wheelLanes.End();
}

bool CarCore::SubStepPair(CarCore& a, CarCore& b, float dt, int n)
{
    // Each refusal comes before any sub-step has run, so after false the caller can still step the
    // two cars separately.
    if (a.simpleSimulation || b.simpleSimulation || !batchTyres) return false;
    float h = dt / static_cast<float>(n);
    float invH = 1.0f / h;
    // The wheels of both cars go through the lanes owned by the first car; those of the second are
    // not used here.
    WheelLanes& lanes = a.m_wheelLanes;
    if (!lanes.BeginPair(a, b, h)) return false;
    const Slots& slotsA = a.TakeSlots();
    const Slots& slotsB = b.TakeSlots();
    StepTerms termsA = a.TermsNow(slotsA);
    StepTerms termsB = b.TermsNow(slotsB);
    ChassisBody::SubSteps integrationA = a.BodySubSteps();
    ChassisBody::SubSteps integrationB = b.BodySubSteps();
    // Each car's work keeps its order; the cars share nothing within a step.
    auto subStep = [&](bool last) RUVEX_SUBSTEP_INLINE_LAMBDA {
        a.ApplyAntiRoll(slotsA);
        b.ApplyAntiRoll(slotsB);
        lanes.SubStep();
        a.StepAfterWheels(h, invH, slotsA, termsA, integrationA, last);
        b.StepAfterWheels(h, invH, slotsB, termsB, integrationB, last);
    };
    for (int step = 0; step + 1 < n; ++step) subStep(false);
    if (n > 0) subStep(true);
    integrationA.End();
    integrationB.End();
    lanes.End();
    return true;
}

const CarCore::Slots& CarCore::TakeSlots()
{
    // Comparing bits instead of values lets a NaN stiffness match itself, where a float comparison
    // would rebuild the slots each time.
    auto bits = [](float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    SlotsKey key;
    key.index = wheelIndexOf;
    key.enabled = 0;
    // One bit per wheel: with wheels 0 to 3 enabled the mask is 15.
    for (int i = 0; i < kMaxWheels; ++i) key.enabled |= static_cast<std::uint32_t>(wheels[static_cast<size_t>(i)].m_enabled) << i;
    key.gear = gearType;
    key.frontBar = bits(frontStabilizer);
    key.rearBar = bits(rearStabilizer);
    key.batchDrive = batchDrive;
    // The key must hold everything BuildSlots reads. A new setting used there but missing here
    // would leave the sub-steps on an outdated layout. The cached wheel pointers themselves stay
    // valid because the wheels live inside the car.
    if (!m_slotsValid || !(key == m_slotsKey)) {
        BuildSlots(m_slots);
        m_slotsKey = key;
        m_slotsValid = true;
    }
    return m_slots;
}

void CarCore::BuildSlots(Slots& slots)
{
    for (int slot = 0; slot < kMaxWheels; ++slot) slots.wheel[slot] = SlotWheel(slot);
    bool pair[4];
    for (int a = 0; a < 4; ++a) pair[a] = PairExists(static_cast<Axle>(a));

    slots.bars = 0;
    for (int a = 0; a < 4; ++a) {
        // Axles without a pair are left out and the arrays stay packed, so ApplyAntiRoll can
        // follow the pointers without testing for null.
        if (!pair[a]) continue;
        slots.barLeft[slots.bars] = slots.wheel[a * 2];
        slots.barRight[slots.bars] = slots.wheel[a * 2 + 1];
        // Every axle behind the front one uses the rear stiffness.
        slots.barStiffness[slots.bars] = static_cast<Axle>(a) == Axle::Front ? frontStabilizer : rearStabilizer;
        ++slots.bars;
    }

    // Which axles the engine drives.
    const bool front = pair[0], rear = pair[1], rear1 = pair[2], rear2 = pair[3];
    bool driveFront = false, driveRear = false, driveRear1 = false, driveRear2 = false;
    slots.drive = Drive::None;
    // A layout counts only if all the axles it drives have their pair. Otherwise drive stays None
    // and the flags stay false: GEAR_4WD with a front pair alone drives nothing, and its wheels
    // end up in the free list below.
    switch (gearType) {
    case GearType::GEAR_RWD:
        if (rear) {
            slots.drive = Drive::RearAxle;
            driveRear = true;
        }
        break;
    case GearType::GEAR_FWD:
        if (front) {
            slots.drive = Drive::FrontAxle;
            driveFront = true;
        }
        break;
    case GearType::GEAR_4WD:
        if (front && rear) {
            slots.drive = Drive::FourWheel;
            driveFront = driveRear = true;
        }
        break;
    case GearType::GEAR_0WD:
        break;
    case GearType::GEAR_AWD:
        if (front && rear) {
            slots.drive = Drive::AllWheel;
            driveFront = driveRear = true;
        }
        break;
    case GearType::GEAR_4WDR1:
        if (rear && rear1) {
            slots.drive = Drive::Rear1Four;
            driveRear = driveRear1 = true;
        }
        break;
    case GearType::GEAR_4WDR2:
        if (rear1 && rear2) {
            slots.drive = Drive::Rear2Four;
            driveRear1 = driveRear2 = true;
        }
        break;
    }

    slots.drivenLeft = slots.drive == Drive::FrontAxle ? slots.wheel[0]
                       : slots.drive == Drive::RearAxle ? slots.wheel[2]
                                                        : nullptr;

    // Undriven wheels roll freely, in slot order. A slot without an enabled wheel is skipped.
    slots.freeCount = 0;
    auto freeWheel = [&slots](int slot) {
        WheelSim* wheel = slots.wheel[slot];
        if (wheel && wheel->m_enabled) slots.freeWheel[slots.freeCount++] = wheel;
    };
    // Front and rear slots are offered even without a pair, so a single bound wheel there still
    // rolls. With GEAR_FWD on a normal four-wheel car the free list is slots 2 and 3.
    if (!driveFront) {
        freeWheel(0);
        freeWheel(1);
    }
    if (!driveRear) {
        freeWheel(2);
        freeWheel(3);
    }
    // Unlike the first two axles, the further rear ones are considered only when their pair
    // exists.
    if (rear1 && !driveRear1) {
        freeWheel(4);
        freeWheel(5);
    }
    if (rear2 && !driveRear2) {
        freeWheel(6);
        freeWheel(7);
    }

    // Stays false in a build without SSE2, whatever batchDrive says.
    slots.quad = false;
#if defined(__SSE2__)
    if (batchDrive && slots.drivenLeft && slots.freeCount == 2) {
        WheelSim* four[4] = {slots.drivenLeft, slots.drive == Drive::FrontAxle ? slots.wheel[1] : slots.wheel[3],
                             slots.freeWheel[0], slots.freeWheel[1]};
        // SetAxleWheels lets two slots name the same wheel. Worked out side by side, both would
        // start from the same old state, whereas in turn the second sees what the first did, so
        // such a layout is kept out.
        bool apart = true;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) apart = apart && four[i] != four[j];
        slots.quad = apart;
        for (int i = 0; i < 4; ++i) slots.quadWheel[i] = four[i];
    }
#endif
}

// Takes each wheel through its whole sub-step before the next one. It serves the simple model, and
// the full model when batchTyres is off.
void CarCore::StepWheelsInOrder(float h)
{
    for (int i = 0; i < kMaxWheels; ++i) {
        WheelSim& wheel = wheels[static_cast<size_t>(i)];
        if (!wheel.m_enabled) continue;
        wheel.ApplyAbs();
        // Starts again from the contact PreStep found, so a change made to the flag during the
        // suspension step holds for this sub-step alone. The test below reads it after that step.
        wheel.m_hasContact = wheelContact[static_cast<size_t>(i)];
        if (simpleSimulation)
            wheel.StepSuspensionSimple(h);
        else
            wheel.StepSuspension(h);
        if (wheel.m_hasContact) {
            ++contactSubSteps[static_cast<size_t>(i)];
            if (simpleSimulation) {
                wheel.StepTyreSimple(h);
            } else {
                wheel.StepTyre(h);
                wheel.StepSoftSurfaceDrag(h);
            }
        }
        // The simple model does this once per step in PostStep instead, with the full dt.
        if (!simpleSimulation) wheel.StepSkidVolumes(h);
        wheel.IntegrateRollAngle(h);
    }
}

// The same work as StepWheelsInOrder for the full model. The wheels do not see each other
// within a sub-step (the body takes their impulses but changes its velocity only when it is
// integrated), so the tyres can be evaluated together between the two passes; the body still
// receives the impulses in wheel order.
void CarCore::StepWheelsBatched(float h)
{
    // Remembers which wheels put a tyre in the batch, since only those may be finished with
    // EndTyre in the second pass.
    bool tyre[kMaxWheels] = {};
    for (int i = 0; i < kMaxWheels; ++i) {
        WheelSim& wheel = wheels[static_cast<size_t>(i)];
        if (!wheel.m_enabled) continue;
        wheel.ApplyAbs();
        wheel.m_hasContact = wheelContact[static_cast<size_t>(i)];
        // The suspension's impulse is held back until the second pass. Otherwise the body would
        // receive the suspension impulses of all wheels before the first tyre's, and float sums
        // taken in another order can differ in their last digits.
        wheel.m_holdImpulse = true;
        wheel.StepSuspension(h);
        wheel.m_holdImpulse = false;
        if (wheel.m_hasContact && wheel.BeginTyre(h)) {
            tyre[i] = true;
            // When the batch takes no more, the queued tyres are evaluated and the refused one is
            // added again. The last argument is the tread's speed from the wheel's spin: 50 rad/s
            // at a 0.3 m loaded radius gives 15 m/s.
            if (!m_tyreBatch.Add(wheel.m_tyre, *wheel.m_patchMaterial, wheel.m_w * wheel.m_loadedRadius)) {
                m_tyreBatch.Evaluate();
                m_tyreBatch.Add(wheel.m_tyre, *wheel.m_patchMaterial, wheel.m_w * wheel.m_loadedRadius);
            }
        }
    }
    // Evaluates what is still queued; this must happen before the first EndTyre below.
    m_tyreBatch.Evaluate();
    for (int i = 0; i < kMaxWheels; ++i) {
        WheelSim& wheel = wheels[static_cast<size_t>(i)];
        if (!wheel.m_enabled) continue;
        // Done for wheels without contact too, as their suspension step was also run with the
        // impulse held.
        wheel.ReleaseHeldImpulse();
        if (wheel.m_hasContact) {
            ++contactSubSteps[static_cast<size_t>(i)];
            // A wheel on the ground whose BeginTyre returned false skips the tyre but still counts
            // as in contact and still gets the soft-surface drag.
            if (tyre[i]) wheel.EndTyre(h);
            wheel.StepSoftSurfaceDrag(h);
        }
        wheel.StepSkidVolumes(h);
        wheel.IntegrateRollAngle(h);
    }
}

// Closes the step once the sub-steps are done. invDt must be 1 / dt, as it turns the changes over
// the step into rates.
void CarCore::PostStep(const Vec3& /*gravity*/, float dt, float invDt)
{
    body.EndStep(invDt);

    for (int i = 0; i < kMaxWheels; ++i) {
        WheelSim& wheel = wheels[static_cast<size_t>(i)];
        if (!wheel.m_enabled) continue;
        int count = contactSubSteps[static_cast<size_t>(i)];
        // Averages over the sub-steps in contact and not over n: a wheel down for 4 of 10 has its
        // sums divided by 4. Without contact there is nothing to divide, and the zeros from
        // PreStep stand.
        if (count > 0) {
            float inv = 1.0f / static_cast<float>(count);
            wheel.m_longForce *= inv;
            wheel.m_latForce *= inv;
            wheel.m_vertForce *= inv;
            wheel.m_alignMom *= inv;
        }
        // Every enabled wheel, so a wheel that left the ground stops smoking too.
        if (simpleSimulation) wheel.StepSkidVolumes(dt);
    }

    shiftTimer = FMax(shiftTimer - dt, 0.0f);
    clutchShiftTimer = FMax(clutchShiftTimer - dt, 0.0f);

    float rpm = engineSpeed * kRadPerSecToRpm;
    // Half the old rate plus half the new one, to smooth it. A rise of 20 rpm in 0.02 s is 1000
    // rpm/s, so from zero the value goes to 500 and, if the rise goes on, to 750 in the next step.
    rpmRate = rpmRate * 0.5f + (rpm - stepRPM) * invDt * 0.5f;

    if (gearShiftType == GearShiftType::Auto) AutoGearbox(dt);
    // The idle share is settled here, between steps, because the sub-steps take it as constant.
    IdleThrottle();
    if (extended) StallAndRestart(dt);

    float yawRate = body.angularVelocity().y;
    // The mean yaw acceleration over the step, from the change in yaw rate since the previous
    // PostStep.
    angAccel = (yawRate - prevYawRate) * invDt;
    prevYawRate = yawRate;
}

void CarCore::GetForces(Vec3& impulse, Vec3& angularImpulse) const
{
    impulse = body.stepImpulse();
    angularImpulse = body.stepAngularImpulse();
}

void CarCore::UpdateWheelPoses(const Platform::Mat4& bodyMatrix)
{
    for (WheelSim& wheel : wheels) {
        // A disabled wheel keeps the matrix it last had.
        if (!wheel.m_enabled) continue;
        if (simpleSimulation)
            wheel.UpdateWheelMatrixSimple(bodyMatrix);
        else
            wheel.UpdateWheelMatrix(bodyMatrix);
    }
}

void CarCore::ResetDynamics()
{
    // Runs before the repairs below, so that they also catch a value it leaves non-finite.
    ResetTransmission();
    auto finiteOr = [](float& value, float fallback) {
        if (!std::isfinite(value)) value = fallback;
    };
    // Covers disabled wheels as well, so that one enabled later does not bring a NaN back.
    for (int i = 0; i < kMaxWheels; ++i) {
        WheelSim& wheel = wheels[static_cast<size_t>(i)];
        wheel.m_hubVelocity = 0.0f;
        // A finite spring length is kept, so a healthy wheel holds its position. A broken one
        // falls back to the fully extended spring, and the ray distance to that length plus the
        // radius.
        finiteOr(wheel.m_springLength, wheel.m_maxSpringLen);
        finiteOr(wheel.m_rayDistance, wheel.m_maxSpringLen + wheel.m_radius);
        finiteOr(wheel.m_loadedRadius, wheel.m_radius);
        finiteOr(wheel.m_steerAngle, 0.0f);
        // Must follow the repair of the steering angle, which is its fallback. If both were NaN,
        // both become zero and the next PreStep sees no sudden steering rate.
        finiteOr(prevSteerAngle[static_cast<size_t>(i)], wheel.m_steerAngle);
        finiteOr(wheel.m_brakeTorqueRequest, 0.0f);
        finiteOr(wheel.m_handbrakeTorque, 0.0f);
        wheel.m_w0 = 0.0f;
        wheel.m_steerRate = 0.0f;
        wheel.m_alignMom = 0.0f;
        wheel.m_longForce = wheel.m_latForce = wheel.m_vertForce = Vec3::Zero();
        wheel.m_verticalImpulse = Vec3::Zero();
        wheel.m_rollAngle = wheel.m_rollAnchor = 0.0f;
        wheel.m_lateralDeflection = wheel.m_lateralAnchor = 0.0f;
        wheel.m_angularAccel = 0.0f;
        wheel.m_longForceValue = 0.0f;
        wheel.m_rollResistance = 0.0f;
        wheel.m_antiRollForce = 0.0f;
        wheel.m_sr = wheel.m_sa = 0.0f;
        wheel.m_srVol = wheel.m_saVol = wheel.m_srVolTarget = wheel.m_saVolTarget = 0.0f;
        TyreState& ts = wheel.m_tyre.state;
        ts.kappa = ts.alpha = ts.gamma = ts.fz = ts.fx = ts.fy = 0.0f;
        ts.normSlipAngle = ts.normSlipRatio = 0.0f;
        // The tyre's slips and forces are cleared outright, while these four values are replaced
        // only when they are not finite.
        if (!std::isfinite(ts.bestSlipAngle)) ts.bestSlipAngle = 10.0f;
        if (!std::isfinite(ts.bestSlipRatio)) ts.bestSlipRatio = 10.0f;
        if (!std::isfinite(ts.longShape)) ts.longShape = ts.longShapeLow;
        if (!std::isfinite(ts.longFriction)) ts.longFriction = ts.longFrictionLow;
    }
    // A finite engine speed survives the reset, although the wheels are stopped. The fallback is
    // idle speed in rad/s: 500 rpm is about 52.4.
    if (!std::isfinite(engineSpeed)) engineSpeed = idleRPM / kRadPerSecToRpm;
    if (!std::isfinite(throttle)) throttle = 0.0f;
    if (!std::isfinite(clutch)) clutch = 1.0f;
    if (!std::isfinite(turboPressure)) turboPressure = 0.0f;
    finiteOr(steerAngle, 0.0f);
    finiteOr(engineTorque, 0.0f);
    finiteOr(load, 0.0f);
    finiteOr(limiterTime, 0.0f);
    finiteOr(shiftTimer, 0.0f);
    finiteOr(clutchShiftTimer, 0.0f);
    finiteOr(autoShiftLock, 0.0f);
    finiteOr(idleThrottle, 0.0f);
    rpmRate = 0.0f;
    angAccel = 0.0f;
    // Goes to zero together with the body's angular velocity below; an old value here would show
    // up as a jump in angAccel at the next PostStep.
    prevYawRate = 0.0f;
    body.SetVelocity(Vec3::Zero());
    body.SetAngularVelocity(Vec3::Zero());
}

// ---------------------------------------------------------------------------------------------
// Chassis, anti-roll bars, solid axles

void CarCore::ApplyAntiRoll() { ApplyAntiRoll(TakeSlots()); }

// The two forces of a bar are equal and opposite, so they add nothing to the axle's total. With
// springs of 0.10 m on the left and 0.15 m on the right and a stiffness of 20000, the left wheel
// gets -1000 and the right one 1000.
void CarCore::ApplyAntiRoll(const Slots& slots)
{
    for (int i = 0; i < slots.bars; ++i) {
        WheelSim& left = *slots.barLeft[i];
        WheelSim& right = *slots.barRight[i];
        float force = (right.m_springLength - left.m_springLength) * slots.barStiffness[i];
        left.m_antiRollForce = -force;
        right.m_antiRollForce = force;
    }
}

void CarCore::ApplySolidAxle(WheelSim& left, WheelSim& right, SuspensionType type)
{
    if (type != SuspensionType::Dependent) return;
    // Wheel centre heights in body space.
    float leftHeight = left.m_topPos.y - left.m_springLength;
    float rightHeight = right.m_topPos.y - right.m_springLength;
    // The tilt of the line through the two wheel centres, in degrees: a height difference of 0.1 m
    // across 1.5 m gives about 3.8. One wheel takes the angle and the other its negative, as their
    // sides mirror each other. Using atan2 also copes with mounts at the same x.
    float x = std::atan2(leftHeight - rightHeight, std::fabs(left.m_topPos.x - right.m_topPos.x)) * kRadToDeg;
    left.m_axleCamber = x;
    right.m_axleCamber = -x;
    // The axle's tilt replaces the wheels' own camber. The settings are overwritten here, not just
    // ignored, so they must be set again if the suspension type changes later.
    for (WheelSim* wheel : {&left, &right}) {
        wheel->m_camber = 0.0f;
        wheel->m_camberCompressed = 0.0f;
        wheel->m_camberExtended = 0.0f;
    }
}

// Projects the enabled wheels' mounting points on the axis and gives the least and greatest value.
// A single wheel gives low equal to high, and without one the span is -2 to 2, so the outputs are
// always set.
void CarCore::GetWheelSpan(const Vec3& axis, float& low, float& high) const
{
    bool any = false;
    for (const WheelSim& wheel : wheels) {
        if (!wheel.m_enabled) continue;
        float d = Dot(wheel.m_topPos, axis);
        if (!any) {
            low = high = d;
            any = true;
        } else {
            low = FMin(low, d);
            high = FMax(high, d);
        }
    }
    if (!any) {
        low = -2.0f;
        high = 2.0f;
    }
}

// Treats the car as a solid box a little smaller than its outer size, using m (a^2 + b^2) / 12
// about each axis. The components follow the body axes: right, up, forward.
Vec3 CarCore::CalcInertia(float mass, float width, float height, float length) const
{
    float low;
    float high;
    GetWheelSpan(Vec3::Forward(), low, high);
    float s = high - low;
    float w = 0.9f * width;
    float h = 0.8f * height;
    // Blends wheelbase and body length: 2.7 m and 4.5 m give 7.2 / 1.6 = 4.5, then 4.05 after the
    // factor. A wheelbase under half the length is disregarded and the body length used alone.
    float l = 0.9f * (s < 0.5f * length ? length : (s + length) / 1.6f);
    return {mass * (h * h + l * l) / 12.0f, mass * (w * w + l * l) / 12.0f, mass * (w * w + h * h) / 12.0f};
}

Vec3 CarCore::CalcCenterOfMass(bool rightFromWheels, bool frontFromWheels, const Vec3& boundsMin,
                               const Vec3& boundsMax, float rightPercent, float frontPercent, float upPercent) const
{
    auto ordered = [](float& a, float& b) {
        // Bounds handed over in reverse are put in order, so that 0 percent always means the lower
        // end.
        if (a > b) std::swap(a, b);
    };
    float rightLow = boundsMin.x, rightHigh = boundsMax.x;
    // Replaces the bounds with the wheels' span, which is -2 to 2 when no wheel is enabled. Height
    // has no such choice and comes from the bounds.
    if (rightFromWheels) GetWheelSpan(Vec3::Right(), rightLow, rightHigh);
    ordered(rightLow, rightHigh);
    float frontLow = boundsMin.z, frontHigh = boundsMax.z;
    if (frontFromWheels) GetWheelSpan(Vec3::Forward(), frontLow, frontHigh);
    ordered(frontLow, frontHigh);
    float upLow = boundsMin.y, upHigh = boundsMax.y;
    ordered(upLow, upHigh);
    // Linear between the two ends: 30 percent of 0.2 to 1.4 is 0.56. The percentage is not
    // limited, so 120 lies beyond the high end.
    auto at = [](float low, float high, float p) { return (1.0f - p * 0.01f) * low + p * 0.01f * high; };
    return {at(rightLow, rightHigh, rightPercent), at(upLow, upHigh, upPercent), at(frontLow, frontHigh, frontPercent)};
}

// These three split the body's acceleration along its own axes. The sign follows the axis, so
// braking while driving forward gives a negative value here.
float CarCore::GetLongAccel() const { return Dot(body.acceleration(), body.forward()); }
float CarCore::GetSideAccel() const { return Dot(body.acceleration(), body.right()); }
float CarCore::GetVertAccel() const { return Dot(body.acceleration(), body.up()); }

} // namespace Ruvex
