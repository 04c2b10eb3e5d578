/*
 * Drives a car through a fixed manoeuvre and reports how it went. RunDriveDemo builds the engine,
 * arena and default car, then passes RunDemoDriveOf a callback that writes controls to the car.
 * RunDemoDriveOf is a state machine stepped once per frame: the current phase picks the controls,
 * the callback applies them, the engine runs one frame, and the car is then measured. Phases end
 * on elapsed time or on speed, and a step budget bounds the whole drive. The measurements feed the
 * telemetry lines, the summary and the optional picture.
 */
#include "vehicle/DriveDemo.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/SkidMarkImage.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

namespace Ruvex {

namespace {

constexpr float kStep = 0.02f;
constexpr float kLaunchSeconds = 10.0f;

// Declared apart from the definition because GCC does not accept the attribute after the
// declarator of a definition. It lets the compiler check arguments against the format. Output
// beyond 255 characters is cut off.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Yaw of the forward axis in the ground plane: 0 along +z, 90 along +x, within -180 to 180. The
// sum of changes therefore has to be unwrapped by the caller.
float HeadingDegrees(const Car& car)
{
    Platform::Vec3 f = car.getTransform()->Forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

} // namespace

int RunDemoDriveOf(Platform::Engine& engine, Car& car, std::ostream& out, const std::string& imagePath,
                   const std::function<void(const DriveDemoControls&)>& apply, float stopSpeed)
{
    // The frame time equals the engine's own fixed step, so the time counted here advances in step
    // with the physics; kStep only stands in when the engine reports none.
    const float step = Platform::Time::FixedDeltaTime() > 0.0f ? Platform::Time::FixedDeltaTime() : kStep;
    // A long ring so the whole drive's marks survive to the picture.
    AttachSkidMarks(car, 4096);
    SkidMarkImageOptions picture;

    enum class Phase { Settle, Launch, Slow, Handbrake, Power, Straight, Stop, Done };
    Phase phase = Phase::Settle;
    float time = 0.0f, phaseStart = 0.0f;
    // Negative means 100 km/h has not been reached; the summary tests the same sign.
    float zeroToHundred = -1.0f, launchAt = 0.0f;
    float launchPeak = 0.0f; // the fastest of the fixed-time launch, short of the top speed
    int shifts = 0, lastGear = car.gear();
    float heading = HeadingDegrees(car), turned = 0.0f, turnedInManoeuvre = 0.0f;
    float stopFrom = 0.0f, stopStart = 0.0f, stopDistance = 0.0f, stopTime = 0.0f, travelled = 0.0f;
    Platform::Vec3 stopPosition, last = car.getTransform()->Position();
    int nextLine = 1;
    // Switches phase at once, but the controls already chosen in this pass still go to the car, so
    // the new phase's own controls start one step later. The measurements after the frame already
    // see the new phase.
    auto enter = [&](Phase next) {
        phase = next;
        phaseStart = time;
    };

    // Budget of 40 simulated seconds, 2000 steps at 0.02 s. A car that never reaches a speed
    // threshold ends the loop here with the phase short of Done.
    const int maxSteps = static_cast<int>(40.0f / step);
    for (int i = 0; i < maxSteps && phase != Phase::Done; ++i) {
        const float inPhase = time - phaseStart;
        DriveDemoControls controls;
        switch (phase) {
        case Phase::Settle:
            if (inPhase >= 1.0f) {
                enter(Phase::Launch);
                launchAt = time;
            }
            break;
        case Phase::Launch:
            controls.throttle = 1.0f;
            // The sign test keeps the first crossing only, so later dips and climbs through 100
            // km/h do not overwrite the time.
            if (zeroToHundred < 0.0f && car.speedKMH() >= 100.0f) zeroToHundred = time - launchAt;
            if (inPhase >= kLaunchSeconds) enter(Phase::Slow);
            break;
        case Phase::Slow:
            controls.brake = 0.6f;
            // Ends on speed alone, so the turn starts from about the same speed whatever the
            // launch reached. The turn sum is cleared just before the phase whose steps it counts.
            if (car.speedKMH() <= 55.0f) {
                controls.brake = 0.0f;
                turnedInManoeuvre = 0.0f;
                enter(Phase::Handbrake);
            }
            break;
        case Phase::Handbrake:
            controls.handbrake = 1.0f;
            controls.steer = 1.0f;
            if (inPhase >= 0.5f) enter(Phase::Power);
            break;
        case Phase::Power:
            controls.throttle = 1.0f;
            controls.steer = 1.0f;
            if (inPhase >= 2.0f) enter(Phase::Straight);
            break;
        case Phase::Straight:
            controls.throttle = 0.45f;
            if (inPhase >= 4.0f) {
                controls.throttle = 0.0f;
                // Speed, time and position are taken together before the frame runs, as the common
                // starting point for the stop's figures.
                stopFrom = car.speedKMH();
                stopStart = time;
                stopPosition = car.getTransform()->Position();
                enter(Phase::Stop);
            }
            break;
        case Phase::Stop:
            controls.brake = 1.0f;
            // Released before the car can roll back: a held brake at a standstill may select reverse.
            if (car.speedMPS() < stopSpeed && inPhase > 0.5f) {
                // Straight-line distance between the two ends of the stop, unlike the travelled
                // total, which adds up every step's movement.
                stopDistance = Platform::Vec3::Distance(stopPosition, car.getTransform()->Position());
                stopTime = time - stopStart;
                controls.brake = 0.0f;
                enter(Phase::Done);
            }
            break;
        case Phase::Done: break;
        }
        apply(controls);

        engine.RunFrame(step);
        time += step;

        float now = HeadingDegrees(car);
        float delta = now - heading;
        // Takes the short way round the ±180 seam: from 179 to -179 the raw difference is -358,
        // which becomes 2. This holds while the car turns less than 180 degrees in a step.
        if (delta > 180.0f) delta -= 360.0f;
        if (delta < -180.0f) delta += 360.0f;
        heading = now;
        turned += delta;
        if (phase == Phase::Handbrake || phase == Phase::Power) turnedInManoeuvre += delta;

        Platform::Vec3 position = car.getTransform()->Position();
        travelled += Platform::Vec3::Distance(position, last);
        picture.path.push_back(position);
        last = position;
        if (phase == Phase::Launch) launchPeak = std::fmax(launchPeak, car.speedKMH());
        if (car.gear() != lastGear) {
            ++shifts;
            lastGear = car.gear();
        }

        // The small tolerance absorbs rounding in the summed time, so a total just under a whole
        // second still prints on that step instead of the next.
        if (time + 1e-4f >= static_cast<float>(nextLine)) {
            // Mean of the rear pair, slots 2 and 3; the car must have both wheels.
            float rearSlip = 0.5f * (car.GetWheel(2)->sr() + car.GetWheel(3)->sr());
            out << Format("t=%5.1f s  speed %6.1f km/h  rpm %5.0f  gear %2d  throttle %4.2f  brake %4.2f  steer %5.2f  rear slip %8.2f  "
                          "position (%7.1f, %5.2f, %7.1f)\n",
                          time, car.speedKMH(), car.rpm(), car.gear(), car.accelerate(), car.brake(), car.GetSteer(), rearSlip,
                          position.x, position.y, position.z);
            ++nextLine;
        }
    }

    out << "summary:\n";
    if (zeroToHundred >= 0.0f)
        out << Format("  0-100 km/h        %.2f s\n", zeroToHundred);
    else
        out << "  0-100 km/h        not reached\n";
    out << Format("  launch peak       %.1f km/h after %.0f s flat out\n", launchPeak, kLaunchSeconds);
    out << Format("  gear changes      %d\n", shifts);
    // The sign is dropped here, so the turn reads the same to either side; the total heading
    // change below keeps it.
    out << Format("  handbrake turn    %.0f degrees\n", std::fabs(turnedInManoeuvre));
    out << Format("  stop              from %.1f km/h in %.2f s over %.1f m\n", stopFrom, stopTime, stopDistance);
    out << Format("  distance driven   %.1f m in %.1f s, heading changed %.0f degrees\n", travelled, time, turned);
    // Stays true when no image path is given, so a drive without a picture can still succeed.
    bool written = true;
    if (!imagePath.empty()) {
        written = WriteSkidMarkImage(imagePath, picture);
        if (written)
            out << "  skid marks        " << imagePath << "\n";
        else
            out << "  skid marks        could not be written to " << imagePath << "\n";
    }
    return phase == Phase::Done && written ? 0 : 1;
}

int RunDriveDemo(std::ostream& out, const std::string& imagePath)
{
    Platform::Engine engine;
    // Set before the drive starts, because RunDemoDriveOf reads the step back from the engine.
    engine.SetFixedDeltaTime(kStep);
    if (!BuildFlatArena(4000.0f)) {
        out << "drive: no arena\n";
        return 1;
    }
    std::optional<CarLayout> layout = LoadDefaultCarLayout();
    if (!layout) {
        out << "drive: the default car could not be read\n";
        return 1;
    }
    Car* car = BuildCar(*layout, {0.0f, 0.1f, -1900.0f}, Platform::Quat::Identity(), 8, ~(1u << 8));
    if (!car) {
        out << "drive: the car could not be built\n";
        return 1;
    }
    out << "drive: " << layout->name << " on a flat arena, physics step " << kStep << " s, " << car->integrationSteps()
        << " sub-steps\n";
    // The exact comparison with zero works because the phases set steer only to literal 0 or 1.
    auto direct = [car](const DriveDemoControls& c) {
        car->accelerate(c.throttle);
        car->brake(c.brake);
        car->handbrake(c.handbrake);
        // The straights hold the wheel through the assistant; the turn is full lock without it.
        car->SetSteer(c.steer, c.steer == 0.0f);
    };
    return RunDemoDriveOf(engine, *car, out, imagePath, direct, 0.1f);
}

} // namespace Ruvex
