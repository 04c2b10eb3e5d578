/*
 * Runs two jobs on an engine that lives as long as the call, and hands a third to ScriptedDrive.
 * The demonstration registers a scene builder, loads the scene by name and steps it headless,
 * while a routine inside the scene writes to the caller's stream. The car trials run between
 * installing and removing the game links.
 */
#include "app/Demo.h"

#include <cstdio>
#include <ostream>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "car/control/ScriptedDrive.h"
#include "catalogue/CarTrial.h"
#include "flow/GameLinks.h"

namespace Vevozer {
namespace {

// Turns its object about +y at a fixed rate in scaled time.
class Spinner : public Platform::Component {
public:
    float degreesPerSecond = 90.0f;
    void OnUpdate() override
    {
        auto& t = GetTransform();
        // The turn for this frame goes on the left of the current rotation. At 90 degrees a second
        // and a 1/60 s step it is 1.5 degrees, and half that at time scale 0.5.
        t.SetLocalRotation(Platform::Quat::AngleAxis(degreesPerSecond * Platform::Time::DeltaTime(), Platform::Vec3::Up()) *
                           t.LocalRotation());
    }
};

// Reports once a second of scaled time, then slows the game down half way through.
class Reporter : public Platform::Component {
public:
    std::ostream* out = nullptr;
    // May be empty: Report tests it and prints yaw 0.
    Platform::Ref<Platform::SceneObject> spinning;

    void OnStart() override { StartRoutine(Report()); }

    Platform::Routine Report()
    {
        for (int second = 1; second <= 4; ++second) {
            // Two waits at full speed and two at half speed take 1 + 1 + 2 + 2 = 6 s, the length
            // RunDemo asks of the engine.
            co_await Platform::Wait::Seconds(1.0);
            if (second == 2)
                Platform::Time::SetTimeScale(0.5f);
            // The scale is set before the line is made, so the line of second 2 already reports
            // the new one.
            char line[160];
            std::snprintf(line, sizeof line, "t=%.2fs real=%.2fs frame=%lld yaw=%.1f scale=%.2f\n", Platform::Time::Time(),
                          Platform::Time::RealtimeSinceStartup(), static_cast<long long>(Platform::Time::FrameCount()),
                          spinning ? spinning->GetTransform().EulerAngles().y : 0.0f, Platform::Time::TimeScale());
            *out << line;
        }
    }
};

} // namespace

int RunDemo(std::ostream& out)
{
    Platform::Engine engine;
    Platform::Scenes::Register("Demo", [&out] {
        auto spinner = Platform::SceneObject::Create("Spinner");
        spinner->AddComponent<Spinner>();
        auto reporter = Platform::SceneObject::Create("Reporter");
        auto r = reporter->AddComponent<Reporter>();
        // Set after AddComponent has returned, which is early enough because Report first uses the
        // stream after its one-second wait.
        r->out = &out;
        r->spinning = spinner.get();
    });
    Platform::Scenes::Load("Demo");

    // Stored before the scene runs, so a run that is cut short still counts.
    int runs = Platform::StoredSettings::GetInt("DemoRuns") + 1;
    Platform::StoredSettings::SetInt("DemoRuns", runs);
    Platform::StoredSettings::Save();

    out << "Vevozer demo (run " << runs << "): a spinning object, a routine on scaled time, time scale 0.5 after 2 s\n";
    engine.RunFor(6.0, 1.0f / 60.0f);
    out << "scene \"" << Platform::Scenes::ActiveSceneName() << "\" ran " << Platform::Time::FrameCount() << " frames\n";
    return 0;
}

int RunDrive(std::ostream& out, const std::string& imagePath) { return ScriptedDrive::RunFreshProfile(out, imagePath); }

int RunCars(std::ostream& out)
{
    Platform::Engine engine;
    engine.SetFixedDeltaTime(0.02f);
    InstallGameLinks();
    // Kept in a variable so that the links come out after the trials and before the engine is
    // destroyed.
    const int result = RunCatalogueCarTrials(engine, out);
    RemoveGameLinks();
    return result;
}

} // namespace Vevozer
