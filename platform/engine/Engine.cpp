/*
 * Runs engines frame by frame and tracks which one is current for static look-ups. RunFrame makes
 * its engine current, then takes scene requests, posted work, frame time, physics steps, frame
 * hooks, rendering and deferred destroys in a fixed order that components rely on. Work from
 * outside, such as pause, focus and external messages, enters through Post's locked queue and is
 * handled at the start of a later frame. The current pointer and the list of live engines have no
 * lock, so engines belong on one thread.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/EngineState.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

namespace {
Engine* g_current = nullptr;
std::uint64_t g_lastSerial = 0;
// In construction order; the current engine falls back to the latest one still alive.
std::vector<Engine*> g_live;
// A function-local static is built on first use, so hooks can be added from other files' static
// initialisers in whatever order those run.
std::vector<std::pair<const void*, Engine::StartHook>>& StartHooks()
{
    static std::vector<std::pair<const void*, Engine::StartHook>> hooks;
    return hooks;
}

bool Alive(const Engine* engine) { return std::find(g_live.begin(), g_live.end(), engine) != g_live.end(); }
// Absorbs the rounding of summed float frame times in the physics accumulator.
constexpr double kStepTolerance = 1e-6;
} // namespace

SceneData& EngineState::KeptScene()
{
    if (!keptScene) {
        keptScene = std::make_unique<SceneData>();
        keptScene->name = "KeptAcrossLoads";
        keptScene->kept = true;
    }
    return *keptScene;
}

// Holds templates in a scene marked not live, created the first time it is asked for.
SceneData& EngineState::TemplateScene()
{
    if (!templateScene) {
        templateScene = std::make_unique<SceneData>();
        templateScene->live = false;
    }
    return *templateScene;
}

const EngineState::RegisteredScene* EngineState::FindScene(std::string_view name) const
{
    for (const auto& s : sceneRegistry)
        if (s.name == name)
            return &s;
    return nullptr;
}

int EngineState::SceneIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < sceneRegistry.size(); ++i)
        if (sceneRegistry[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Each call hands out a new index, shared by all engines, so one index means the same slot in
// every engine's m_locals.
std::size_t detail::NextEngineLocalIndex()
{
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::MakeLocal(std::size_t index, std::shared_ptr<void> value)
{
    // The table grows to fit, leaving empty slots for indices this engine has not used yet.
    if (index >= m_locals.size())
        m_locals.resize(index + 1);
    m_locals[index] = std::move(value);
}

// Scopes nest: each remembers the engine that was current before it and hands back to it at the
// end.
Engine::Scope::Scope(Engine& engine) : m_previous(g_current) { g_current = &engine; }

Engine::Scope::~Scope()
{
    // Mostly the scope's engine was current already (one engine running its own frames).
    if (m_previous == g_current || m_previous == nullptr || Alive(m_previous))
        g_current = m_previous;
    else
        g_current = g_live.empty() ? nullptr : g_live.back();
}

// A new engine starts with one empty active scene and becomes current before the start hooks run,
// so a hook can already use Engine::Current.
Engine::Engine() : m_state(std::make_unique<EngineState>(*this)), m_serial(++g_lastSerial)
{
    auto first = std::make_unique<SceneData>();
    m_state->activeScene = first.get();
    m_state->scenes.push_back(std::move(first));
    g_live.push_back(this);
    g_current = this;
    // A copy: a hook may add or remove hooks.
    const auto hooks = StartHooks();
    for (const auto& [key, hook] : hooks)
        hook();
}

void Engine::AddStartHook(const void* key, StartHook hook)
{
    auto& hooks = StartHooks();
    // One hook per key: adding again replaces the hook in its old place, so the running order does
    // not change.
    for (auto& entry : hooks)
        if (entry.first == key) {
            entry.second = std::move(hook);
            return;
        }
    hooks.emplace_back(key, std::move(hook));
}

void Engine::RemoveStartHook(const void* key)
{
    std::erase_if(StartHooks(), [key](const auto& entry) { return entry.first == key; });
}

void Engine::MakeCurrent() { g_current = this; }

Engine::~Engine()
{
    EngineState& s = *m_state;
    // Taken off the list first, so neither the fallback below nor a Scope ending during teardown
    // can pick this engine as a live one.
    std::erase(g_live, this);
    Engine* outer = g_current == this ? (g_live.empty() ? nullptr : g_live.back()) : g_current;
    g_current = this; // the teardown's hooks see their own engine
    s.tearingDown = true;
    // Destroy hooks may create new objects, so scenes are swept until a round starts with no roots
    // left. The limit of 16 ends the teardown even when hooks keep creating.
    for (int round = 0; round < 16; ++round) {
        bool any = false;
        for (std::size_t i = 0; i < s.scenes.size(); ++i) {
            any = any || !s.scenes[i]->roots.empty();
            Lifecycle::DestroyScene(*s.scenes[i]);
        }
        if (s.keptScene) {
            any = any || !s.keptScene->roots.empty();
            Lifecycle::DestroyScene(*s.keptScene);
        }
        if (!any)
            break;
    }
    s.templates.clear();
    if (s.templateScene)
        Lifecycle::DestroyScene(*s.templateScene);
    // The scheduler, queues and hook lists are emptied after the scenes, since the destroy hooks
    // that run above may still use them.
    s.routines.Clear();
    s.destroyObjects.clear();
    s.destroyComponents.clear();
    s.startQueue.clear();
    s.physicsHooks.Clear();
    s.updateHooks.Clear();
    s.lateHooks.Clear();
    s.stepper.reset();
    g_current = outer;
}

Engine* Engine::Current() { return g_current; }

void Engine::RunFrame(float unscaledDeltaTime)
{
    EngineState& s = *m_state;
    if (m_quitting)
        return;
    if (s.inFrame) {
        Log::Error("[Engine] RunFrame called from inside a frame; ignored");
        return;
    }
    Scope scope(*this);
    // The negated comparison also catches NaN, which would otherwise spread into every summed time
    // for good.
    if (!(unscaledDeltaTime >= 0.0f) || !std::isfinite(unscaledDeltaTime)) {
        Log::Error("[Engine] frame time must be a finite value >= 0; using 0");
        unscaledDeltaTime = 0.0f;
    }
    s.inFrame = true;
    TimeState& t = s.time;
    ++t.frameCount;

    // 1. Scene switch requested last frame.
    ProcessSceneRequests(s);

    // 2. Queued events, messages and tasks, in arrival order.
    if (s.anyPosted.load(std::memory_order_acquire)) {
        // The lock covers only the swap, so a running task can call Post without deadlock; what it
        // posts waits for the next frame. The flag is cleared under the same lock that Post sets
        // it under, so no posted task is missed.
        std::lock_guard lock(s.postMutex);
        std::swap(s.posted, s.postedScratch);
        s.anyPosted.store(false, std::memory_order_relaxed);
    }
    for (auto& task : s.postedScratch)
        if (task)
            task();
    s.postedScratch.clear();

    // 3. Frame time, time scale sampled once. The maximum frame time caps the unscaled and the
    // scaled frame time alike (D-2), so one slow frame runs at most max / dt physics steps
    // at any time scale.
    const float scale = t.timeScale;
    t.unscaledDeltaTime = std::fmin(unscaledDeltaTime, t.maximumDeltaTime);
    // With a maximum of 0.25 and scale 2, a 0.5 s frame gives 0.25 unscaled; doubled to 0.5, it is
    // capped to 0.25 again.
    t.deltaTime = std::fmin(t.unscaledDeltaTime * scale, t.maximumDeltaTime);
    t.unscaledTime += t.unscaledDeltaTime;
    t.time += t.deltaTime;
    t.timeSinceLevelLoad += t.deltaTime;
    // Realtime takes the uncapped frame time, so it keeps pace with the caller's clock through
    // slow frames.
    t.realtime += unscaledDeltaTime;

    // 4. Fixed physics steps.
    t.accumulator += t.deltaTime;
    const double dt = t.fixedDeltaTime;
    // With dt 0.02, a 0.05 s frame runs two steps and carries about 0.01 over. The tolerance lets
    // a sum that falls a hair short of dt step now instead of a frame late.
    while (t.accumulator + kStepTolerance >= dt) {
        t.inPhysics = true;
        t.fixedTime += dt;
        ++t.physicsSteps;
        // Start hooks run before each step, so a component enabled in the previous step is started
        // before its first physics hook.
        Lifecycle::RunStarts(s);
        s.physicsHooks.Run([](Component& c) { c.OnPhysicsStep(); });
        if (s.stepper)
            s.stepper->Step(t.fixedDeltaTime);
        t.accumulator -= dt;
        // Routines waiting for the step go on in its time, as its hooks do.
        s.routines.RunPhysicsStepPass();
        t.inPhysics = false;
    }

    // 5-8. Start hooks due, frame hooks, routines, late hooks.
    Lifecycle::RunStarts(s);
    s.updateHooks.Run([](Component& c) { c.OnUpdate(); });
    s.routines.RunFramePass();
    s.lateHooks.Run([](Component& c) { c.OnLateUpdate(); });

    // 9-11. Render pass, end-of-frame routines, deferred destroys.
    s.renderPass.Raise();
    s.routines.RunEndOfFramePass();
    // Destroys wait until here, so objects destroyed during the frame stay valid for its remaining
    // hooks, rendering and routines.
    Lifecycle::RunDeferredDestroys(s);

    s.inFrame = false;
    // A quit asked for inside the frame is delivered only now, once the frame has run to its end.
    if (m_quitPending)
        DeliverQuit();
}

void Engine::RunFrames(int count, float unscaledDeltaTime)
{
    for (int i = 0; i < count && !m_quitting; ++i)
        RunFrame(unscaledDeltaTime);
}

void Engine::RunFor(double seconds, float unscaledDeltaTime)
{
    // A zero frame time would never move realtime, and the loop below would not end.
    if (!(unscaledDeltaTime > 0.0f)) {
        Log::Error("[Engine] RunFor needs a frame time > 0");
        return;
    }
    const double end = m_state->time.realtime + seconds;
    // RunFor(1, 0.25) runs four frames; the tolerance stops rounding from adding a fifth.
    while (!m_quitting && m_state->time.realtime + kStepTolerance < end)
        RunFrame(unscaledDeltaTime);
}

void Engine::RunRealTime(double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    while (!m_quitting) {
        auto now = Clock::now();
        // Each frame gets the wall time since the previous one began, sleep included, so the first
        // gets almost none. At least one frame runs, even for 0 seconds.
        RunFrame(std::chrono::duration<float>(now - last).count());
        last = now;
        if (std::chrono::duration<double>(Clock::now() - start).count() >= seconds)
            break;
        // At a target of 50 the next frame begins 20 ms after this one began; a frame that took
        // longer is followed at once. A target of 0 or less means no waiting.
        if (m_targetFrameRate > 0)
            std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(1.0 / m_targetFrameRate)));
    }
}

void Engine::SendPause(bool paused)
{
    // Posted rather than called, so the hooks run inside a frame with this engine current.
    Post([this, paused] {
        Lifecycle::ForEachActiveComponent(*m_state, [paused](Component& c) { c.OnPause(paused); });
    });
}

void Engine::SendFocus(bool focused)
{
    Post([this, focused] {
        Lifecycle::ForEachActiveComponent(*m_state, [focused](Component& c) { c.OnFocus(focused); });
    });
}

void Engine::EnterBackground()
{
    // Focus goes before the pause, and ReturnFromBackground undoes them in reverse; the queue
    // keeps that order.
    SendFocus(false);
    SendPause(true);
}

void Engine::ReturnFromBackground()
{
    SendPause(false);
    SendFocus(true);
}

bool Engine::IsTearingDown() const { return m_state->tearingDown; }

void Engine::Quit()
{
    if (m_quitting || m_quitPending)
        return;
    if (m_state->inFrame) {
        m_quitPending = true;
    } else {
        // Outside a frame nothing has made this engine current, and the quit hooks expect it to
        // be.
        Scope scope(*this);
        DeliverQuit();
    }
}

void Engine::DeliverQuit()
{
    m_quitPending = false;
    // Set before the hooks, so a Quit or RunFrame called from one of them does nothing.
    m_quitting = true;
    Lifecycle::ForEachActiveComponent(*m_state, [](Component& c) { c.OnQuit(); });
    // Flushed after the hooks, so settings stored in OnQuit are written too.
    StoredSettings::Flush();
}

void Engine::PostExternalMessage(std::string objectName, std::string method, std::string text)
{
    // The strings are moved into the task because it runs in a later frame; the object is looked
    // up then, not when the message is posted.
    Post([name = std::move(objectName), method = std::move(method), text = std::move(text)] {
        SceneObject* target = SceneObject::Find(name, false);
        if (target == nullptr) {
            // The text may carry tokens; only the names go to the log.
            Log::Warning("[Engine] message " + method + " for '" + name + "': no active object of that name");
            return;
        }
        target->SendMessage(method, text);
    });
}

void Engine::Post(std::function<void()> task)
{
    std::lock_guard lock(m_state->postMutex);
    m_state->posted.push_back(std::move(task));
    m_state->anyPosted.store(true, std::memory_order_release);
}

void Engine::SetPhysicsStepper(std::unique_ptr<PhysicsStepper> stepper) { m_state->stepper = std::move(stepper); }

PhysicsStepper* Engine::GetPhysicsStepper() const { return m_state->stepper.get(); }

Event<>& Engine::RenderPass() { return m_state->renderPass; }

void Engine::SetFixedDeltaTime(float seconds)
{
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Error("[Engine] fixed step must be > 0; kept " + std::to_string(m_state->time.fixedDeltaTime));
        return;
    }
    m_state->time.fixedDeltaTime = seconds;
}

float Engine::FixedDeltaTime() const { return m_state->time.fixedDeltaTime; }

void Engine::SetMaximumDeltaTime(float seconds)
{
    // Infinity passes this test and lifts the cap, while NaN is refused.
    if (!(seconds > 0.0f)) {
        Log::Error("[Engine] maximum frame time must be > 0");
        return;
    }
    m_state->time.maximumDeltaTime = seconds;
}

float Engine::MaximumDeltaTime() const { return m_state->time.maximumDeltaTime; }

// Values below 1 are raised to 1 without a log message.
void Engine::SetBackgroundLoadFrames(int frames) { m_state->backgroundLoadFrames = frames < 1 ? 1 : frames; }

int Engine::BackgroundLoadFrames() const { return m_state->backgroundLoadFrames; }

std::int64_t Engine::FrameCount() const { return m_state->time.frameCount; }

bool Engine::InFrame() const { return m_state->inFrame; }

} // namespace Platform
