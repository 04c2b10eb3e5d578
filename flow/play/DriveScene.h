#pragma once

#include <cstdint>
#include <memory>

namespace Platform {
class Camera;
class SceneObject;
namespace UI {
class Label;
}
} // namespace Platform

namespace Ruvex {
class Car;
}
class CameraManager;

namespace Vevozer {

// What the driver asks of the car for one frame.
struct DriveInput {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f; // -1 left .. 1 right
    float handbrake = 0.0f;
    bool changeCamera = false; // pressed this frame: the next driving camera
};

// The player's driving actions ("Steer", "Accelerate", "Brake", "HandBrake", "ChangeCamera") through the
// controller layer's keyboard and pad maps installed at start-up; without them, the arrows or
// W/A/S/D and space.
DriveInput ReadPlayerInput();
// A fixed drive for recordings and tests: launch, a handbrake turn on power, a long slide.
DriveInput ScriptedInput(float seconds);

// The freestyle drive in the first arena until races exist: the kit's flat arena with walls and
// props, the default car with a body and wheels, skid marks and tyre smoke, the managed race
// cameras (chase first; the driving actions' "ChangeCamera" cycles them) and
// the HUD (speed, gear, time). Built in the current engine; it holds only records, so it runs
// the same with or without a renderer.
class DriveScene {
public:
    static constexpr int kUiLayer = 5;
    static constexpr int kCarLayer = 8;

    // Null with a log line when the car or arena cannot be built.
    static std::unique_ptr<DriveScene> Build();

    void Apply(const DriveInput& input);
    Ruvex::Car& Car() const { return *m_car; }
    Platform::Camera& RaceCamera() const { return *m_raceCamera; }
    Platform::Camera& UiCamera() const { return *m_uiCamera; }
    // The managed race cameras (none when their rig could not be made).
    CameraManager* Cameras() const { return m_cameras; }
    Platform::UI::Label& SpeedLabel() const { return *m_speed; }
    // A hash of the car's physical state (pose, velocities, engine), to show that drawing
    // leaves the simulation alone.
    std::uint64_t StateHash() const;

private:
    DriveScene() = default;

    Ruvex::Car* m_car = nullptr;
    Platform::Camera* m_raceCamera = nullptr;
    Platform::Camera* m_uiCamera = nullptr;
    CameraManager* m_cameras = nullptr;
    Platform::UI::Label* m_speed = nullptr;
};

} // namespace Vevozer
