#include "car/control/ScriptedDrive.h"

#include "car/control/CarControl.h"
#include "car/control/CarInputMap.h"
#include "car/parts/CarAssembly.h"
#include "car/parts/CarPlacement.h"
#include "catalogue/CarSpawner.h"
#include "catalogue/GameContent.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/SceneObject.h"
#include "profile/ProfileSave.h"
#include "vehicle/CarBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/ControllerInput.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/RUVEXCar.h"
#include "vehicle/scene/SkidMarkImage.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace {

float HeadingDegrees(const Ruvex::RUVEXCar& car)
{
    Platform::Vec3 f = car.getTransform()->Forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

void Axes(float steer, float accelerate, float brake, float handbrake)
{
    using Platform::ControllerInput;
    ControllerInput::SetAxis(0, "Steer", steer);
    ControllerInput::SetAxis(0, "Accelerate", accelerate);
    ControllerInput::SetAxis(0, "Brake", brake);
    ControllerInput::SetAxis(0, "HandBrake", handbrake);
}

} // namespace

int ScriptedDrive::Run(Ruvex::RUVEXCar& car, std::ostream& out, const std::string& imagePath)
{
    Platform::Engine* engine = Platform::Engine::Current();
    CarControl* control = car.GetComponent<CarControl>();
    if (!engine || !control) {
        out << "drive: the car has no car control\n";
        return 1;
    }
    const float step = Platform::Time::FixedDeltaTime();
    Ruvex::AttachSkidMarks(car, 4096);
    Ruvex::SkidMarkImageOptions picture;

    enum class Phase { Settle, Launch, Slow, Handbrake, Power, Straight, Stop, Done };
    Phase phase = Phase::Settle;
    float time = 0.0f, phaseStart = 0.0f;
    float zeroToHundred = -1.0f, launchAt = 0.0f, launchPeak = 0.0f;
    int shifts = 0, lastGear = car.gear();
    float heading = HeadingDegrees(car), turned = 0.0f, turnedInManoeuvre = 0.0f;
    float stopFrom = 0.0f, stopStart = 0.0f, stopDistance = 0.0f, stopTime = 0.0f, travelled = 0.0f;
    Platform::Vec3 stopPosition, last = car.getTransform()->Position();
    int nextLine = 1;
    auto enter = [&](Phase next) {
        phase = next;
        phaseStart = time;
    };

    char line[256];
    const int maxFrames = static_cast<int>(40.0f / step);
    for (int frame = 0; frame < maxFrames && phase != Phase::Done; ++frame) {
        float inPhase = time - phaseStart;
        // Input fed now belongs to the next frame; the control reads it in that frame's routine pass.
        switch (phase) {
        case Phase::Settle:
            Axes(0.0f, 0.0f, 0.0f, 0.0f);
            if (inPhase >= 1.0f) {
                enter(Phase::Launch);
                launchAt = time;
            }
            break;
        case Phase::Launch:
            Axes(0.0f, 1.0f, 0.0f, 0.0f);
            if (zeroToHundred < 0.0f && car.speedKMH() >= 100.0f) zeroToHundred = time - launchAt;
            if (inPhase >= 10.0f) enter(Phase::Slow);
            break;
        case Phase::Slow:
            Axes(0.0f, 0.0f, 0.6f, 0.0f);
            if (car.speedKMH() <= 55.0f) {
                turnedInManoeuvre = 0.0f;
                enter(Phase::Handbrake);
            }
            break;
        case Phase::Handbrake:
            Axes(-1.0f, 0.0f, 0.0f, 1.0f);
            if (inPhase >= 0.5f) enter(Phase::Power);
            break;
        case Phase::Power:
            Axes(-1.0f, 1.0f, 0.0f, 0.0f);
            if (inPhase >= 2.0f) enter(Phase::Straight);
            break;
        case Phase::Straight:
            Axes(0.0f, 0.45f, 0.0f, 0.0f);
            if (inPhase >= 4.0f) {
                stopFrom = car.speedKMH();
                stopStart = time;
                stopPosition = car.getTransform()->Position();
                enter(Phase::Stop);
            }
            break;
        case Phase::Stop:
            Axes(0.0f, 0.0f, 1.0f, 0.0f);
            // Released before the car can roll back: a held brake at a standstill would select reverse.
            if (car.speedMPS() < 0.15f && inPhase > 0.5f) {
                stopDistance = Platform::Vec3::Distance(stopPosition, car.getTransform()->Position());
                stopTime = time - stopStart;
                Axes(0.0f, 0.0f, 0.0f, 0.0f);
                enter(Phase::Done);
            }
            break;
        case Phase::Done: break;
        }

        engine->RunFrame(step);
        time += step;

        float now = HeadingDegrees(car);
        float delta = now - heading;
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
        if (time + 1e-4f >= static_cast<float>(nextLine)) {
            float rearSlip = 0.5f * (car.GetWheel(2)->sr() + car.GetWheel(3)->sr());
            std::snprintf(line, sizeof line,
                          "t=%5.1f s  speed %6.1f km/h  rpm %5.0f  gear %2d  throttle %4.2f  brake %4.2f  steer %5.2f  rear slip %8.2f  position (%7.1f, %5.2f, %7.1f)\n",
                          time, car.speedKMH(), car.rpm(), car.gear(), car.accelerate(), car.brake(), car.GetSteer(), rearSlip,
                          position.x, position.y, position.z);
            out << line;
            ++nextLine;
        }
    }

    out << "summary:\n";
    if (zeroToHundred >= 0.0f)
        std::snprintf(line, sizeof line, "  0-100 km/h        %.2f s\n", zeroToHundred);
    else
        std::snprintf(line, sizeof line, "  0-100 km/h        not reached\n");
    out << line;
    // The launch stops after a fixed time, short of the car's top speed.
    std::snprintf(line, sizeof line, "  launch peak       %.1f km/h after 10 s flat out\n", launchPeak);
    out << line;
    std::snprintf(line, sizeof line, "  gear changes      %d\n", shifts);
    out << line;
    std::snprintf(line, sizeof line, "  handbrake turn    %.0f degrees\n", std::fabs(turnedInManoeuvre));
    out << line;
    std::snprintf(line, sizeof line, "  stop              from %.1f km/h in %.2f s over %.1f m\n", stopFrom, stopTime, stopDistance);
    out << line;
    std::snprintf(line, sizeof line, "  distance driven   %.1f m in %.1f s, heading changed %.0f degrees\n", travelled, time, turned);
    out << line;
    if (!imagePath.empty())
        out << (Ruvex::WriteSkidMarkImage(imagePath, picture) ? "  skid marks        " + imagePath + "\n"
                                                                : std::string("  skid marks        could not be written\n"));
    return phase == Phase::Done ? 0 : 1;
}

int ScriptedDrive::RunFreshProfile(std::ostream& out, const std::string& imagePath)
{
    Platform::Engine engine;
    engine.SetFixedDeltaTime(0.02f);
    std::unique_ptr<GameContent> content = GameContent::Load();
    if (!content) {
        out << "drive: the game's content could not be read\n";
        return 1;
    }
    content->Install();
    PlayerManager::Reset();
    ProfileSave::SetLive(ProfileSave::CreateDefault());
    CarInputMap::Install();
    auto finish = [&](int result) {
        ProfileSave::SetLive(nullptr);
        PlayerManager::Reset();
        content->Uninstall();
        return result;
    };
    Platform::SceneObject* arena = Ruvex::BuildFlatArena(4000.0f);
    if (!arena) {
        out << "drive: no arena\n";
        return finish(1);
    }
    // The road's grip follows the fitted tyres.
    arena->AddComponent<RoadSurfaceControl>();
    auto spawnPoint = Platform::SceneObject::Create("CarSpawner");
    spawnPoint->GetTransform().SetPosition({0.0f, 0.0f, -1900.0f});
    Platform::SceneObject* spawned = spawnPoint->AddComponent<CarSpawner>()->SpawnPlayerCar();
    auto* car = spawned ? spawned->GetComponent<Ruvex::RUVEXCar>() : nullptr;
    if (!car) {
        out << "drive: the profile's car could not be spawned\n";
        return finish(1);
    }
    std::shared_ptr<PlayerManager::Player> player = PlayerManager::GetPlayer(car->playerID, spawned);
    if (!CarAssembly::Assemble(*spawned, player.get())) {
        out << "drive: the car could not be assembled\n";
        return finish(1);
    }
    car->GetComponent<CarControl>()->SetCar(car, false);
    out << "drive: " << spawned->Name() << " of a fresh profile on a flat arena through its car control, physics step "
        << Platform::Time::FixedDeltaTime() << " s, " << car->integrationSteps() << " sub-steps\n";
    return finish(Run(*car, out, imagePath));
}
