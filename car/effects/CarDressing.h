#pragma once

#include <memory>
#include <string>

class ColorProfile;
namespace Platform {
class SceneObject;
}

// What a driven car shows and sounds like beyond its body: the synthesised engine, the tyre,
// turbo and exhaust sounds, the tyre smoke and the blob shadow. Nothing here touches the
// simulation: a race runs to the same state with or without it.
namespace CarDressing {

struct Sounds {
    bool engine = true;     // the synthesised engine (REVEngineControl)
    bool tyres = true;      // skid and roll on each wheel
    bool turbo = true;      // whine and blow-off (silent on engines without a turbo)
    bool exhaust = true;    // pops when the throttle lifts
};

struct Options {
    std::string engineModel = "Muscle_V8";
    float engineVolume = 1.0f, enginePitch = 1.0f;
    std::shared_ptr<ColorProfile> smokeColour;
    Sounds sounds;
    bool smoke = true;
    bool shadow = true;
};

// Adds what the car lacks (once; a second call updates the engine model and the smoke colour).
// The car is the object carrying the kit car.
void Fit(Platform::SceneObject& car, const Options& options);
// A scene surface table for the tyre sounds when the scene has none: every surface index reads
// the asphalt recordings, loose surfaces the dirt ones by their material's own table.
void EnsureSurfaceSounds();

} // namespace CarDressing
