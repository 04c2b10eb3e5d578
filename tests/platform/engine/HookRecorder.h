/*
 * Turns engine hooks into text lines so that a test can compare a whole call sequence with one
 * assertion. A recorder component writes to a log owned by the test and reaches it through a plain
 * pointer, so the log must outlive the components that use it. Create, frame and teardown hooks
 * can also run a callback set by the test, which lets the scene be changed from inside a hook. A
 * test usually acts, takes the lines, and acts again.
 */
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace EngineTest {

// Shared log of "Label:Hook" lines; hooks listed in `ignored` are not written.
struct HookLog {
    std::vector<std::string> lines;
    std::set<std::string> ignored;

    void Add(const std::string& label, const std::string& hook)
    {
        // The bare hook name is matched, so ignoring "Update" silences it for every label at once.
        if (!ignored.count(hook))
            lines.push_back(label + ":" + hook);
    }
    // Bypasses the filter, so a test's own marks show up whatever is ignored.
    void Note(const std::string& line) { lines.push_back(line); }
    // The exchange leaves an empty vector behind, so the next call returns only what was written
    // since this one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    // Adds to the set; assigning `ignored` afterwards would drop these three again.
    void IgnoreFrameHooks() { ignored.insert({"PhysicsStep", "Update", "LateUpdate"}); }
};

// Writes every hook it receives; a test may hang behaviour on any hook.
class Recorder : public Platform::Component {
public:
    explicit Recorder(HookLog& log, std::string label = "") : m_log(&log), m_label(std::move(label)) {}
    PLATFORM_CLONEABLE(Recorder)

    std::function<void(Recorder&)> onCreate, onEnable, onStart, onUpdate, onLateUpdate, onPhysicsStep, onDisable,
        onDestroy;

    void OnCreate() override { Hook("Create", onCreate); }
    void OnEnable() override { Hook("Enable", onEnable); }
    void OnStart() override { Hook("Start", onStart); }
    void OnUpdate() override { Hook("Update", onUpdate); }
    void OnLateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnPhysicsStep() override { Hook("PhysicsStep", onPhysicsStep); }
    void OnDisable() override { Hook("Disable", onDisable); }
    void OnDestroy() override { Hook("Destroy", onDestroy); }
    void OnPause(bool paused) override { m_log->Add(Label(), paused ? "Pause(true)" : "Pause(false)"); }
    void OnFocus(bool focused) override { m_log->Add(Label(), focused ? "Focus(true)" : "Focus(false)"); }
    void OnQuit() override { m_log->Add(Label(), "Quit"); }
    bool OnMessage(std::string_view name, std::string_view argument) override
    {
        m_log->Add(Label(), "Message(" + std::string(name) + "," + std::string(argument) + ")");
        return true;
    }

    // An empty label falls back to the object's name, read at the time of the hook, so a copied
    // object logs under its own name.
    std::string Label() const { return m_label.empty() ? Object().Name() : m_label; }
    HookLog& Log() const { return *m_log; }

private:
    void Hook(const char* name, const std::function<void(Recorder&)>& extra)
    {
        // Written before the callback runs, so hooks the callback triggers are listed after the
        // one that caused them.
        m_log->Add(Label(), name);
        if (extra)
            extra(*this);
    }

    HookLog* m_log;
    std::string m_label;
};

// An object with one recorder.
inline std::shared_ptr<Platform::SceneObject> MakeRecorded(HookLog& log, const std::string& name,
                                                           Platform::SceneObject* parent = nullptr,
                                                           bool active = true)
{
    auto object = Platform::SceneObject::Create(name, parent);
    // Must precede the add: with `active` false the recorder then logs nothing until the object is
    // first activated.
    object->SetActive(active);
    object->AddComponent<Recorder>(log);
    return object;
}

using Lines = std::vector<std::string>;

} // namespace EngineTest
