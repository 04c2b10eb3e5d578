#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/PhysicsStepper.h"

namespace Platform {

struct EngineState;

namespace detail {
std::size_t NextEngineLocalIndex();
template <class T>
std::size_t EngineLocalIndex()
{
    static const std::size_t index = NextEngineLocalIndex();
    return index;
}
} // namespace detail

// The engine of one run: scenes, objects, the player loop and its clocks. Tests construct
// their own; Current() is the one made current last (by construction, MakeCurrent or a Scope)
// and still alive; the engine's own frames, quit and teardown run with it current. The
// destructor tears every object down with disable and destroy hooks (quit hooks only if Quit()
// was called).
//
// State that belongs to one game client (registries of cameras, panels and listeners, the
// shared random generator, singleton slots) lives in the engine as Local<T>(), so two engines
// in one process never see each other's.
//
// One frame: scene switch requested last frame → queued pause/focus events, external
// messages and posted tasks → frame time and time scale sampled → fixed physics steps (due
// start hooks, physics-step hooks, PhysicsStepper::Step) → due start hooks → frame hooks →
// routine pass → late hooks → render pass → end-of-frame routines → deferred destroys.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    void MakeCurrent();

    // Process-wide set-up every engine needs of its own (templates, per-engine events): a hook
    // runs in each engine built after it was added, with that engine current. Adding a hook
    // under a key already added replaces it.
    using StartHook = std::function<void()>;
    static void AddStartHook(const void* key, StartHook hook);
    static void RemoveStartHook(const void* key);

    // Makes an engine current until the end of the scope, then the one current before (if it
    // is still alive).
    class Scope {
    public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Engine* m_previous;
    };

    // This engine's one T, made on first use and destroyed after every object is torn down.
    template <class T>
    T& Local()
    {
        const std::size_t index = detail::EngineLocalIndex<T>();
        if (index >= m_locals.size() || !m_locals[index]) [[unlikely]]
            MakeLocal(index, std::make_shared<T>());
        return *static_cast<T*>(m_locals[index].get());
    }

    // One frame with unscaled frame time unscaledDeltaTime; the unscaled and the scaled frame
    // time are each capped at the maximum frame time; headless real time advances by it uncapped.
    void RunFrame(float unscaledDeltaTime);
    void RunFrames(int count, float unscaledDeltaTime);
    // Frames of unscaledDeltaTime until seconds of real time have passed.
    void RunFor(double seconds, float unscaledDeltaTime);
    // Frames by the wall clock for seconds (or until Quit), paced at the target frame rate.
    void RunRealTime(double seconds);
    void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return m_targetFrameRate; }

    // Queued; delivered at the start of the next frame, in arrival order, to every component
    // of every active object.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    // Focus lost then pause on; pause off then focus gained.
    void EnterBackground();
    void ReturnFromBackground();
    // Quit hooks to every component of every active object: at once between frames, at the
    // end of the frame inside one. Later frames do nothing.
    void Quit();
    bool IsQuitting() const { return m_quitting; }
    // True while the destructor tears objects down.
    bool IsTearingDown() const;

    // A named message for the object called objectName, delivered at the next frame start.
    void PostExternalMessage(std::string objectName, std::string method, std::string text);
    // A task for the main loop at the next frame start; callable from any thread.
    void Post(std::function<void()> task);

    void SetPhysicsStepper(std::unique_ptr<PhysicsStepper> stepper);
    PhysicsStepper* GetPhysicsStepper() const;

    // Raised once per frame after the late hooks (cameras render here).
    Event<>& RenderPass();

    void SetFixedDeltaTime(float seconds);
    float FixedDeltaTime() const;
    void SetMaximumDeltaTime(float seconds);
    float MaximumDeltaTime() const;
    // Frames a background scene load takes (at least 1).
    void SetBackgroundLoadFrames(int frames);
    int BackgroundLoadFrames() const;

    std::int64_t FrameCount() const;
    bool InFrame() const;
    // Never shared by two engines of one process: tells a new engine from a destroyed one
    // that lived at the same address.
    std::uint64_t Serial() const { return m_serial; }

    EngineState& State() { return *m_state; }
    const EngineState& State() const { return *m_state; }

private:
    void DeliverQuit();
    void MakeLocal(std::size_t index, std::shared_ptr<void> value);

    // Declared first so that it outlives the teardown of m_state.
    std::vector<std::shared_ptr<void>> m_locals;
    std::unique_ptr<EngineState> m_state;
    int m_targetFrameRate = 60;
    bool m_quitting = false;
    bool m_quitPending = false;
    std::uint64_t m_serial;
};

// The current engine's T; without an engine, one process-wide T.
template <class T>
T& PerEngine()
{
    if (Engine* engine = Engine::Current()) [[likely]]
        return engine->Local<T>();
    static T fallback;
    return fallback;
}

namespace detail {
template <class Tag, class T>
struct TaggedValue {
    T value{};
};
} // namespace detail

// The current engine's value of type T kept for Tag (often the class that owns it).
template <class Tag, class T>
T& PerEngineValue()
{
    return PerEngine<detail::TaggedValue<Tag, T>>().value;
}

} // namespace Platform
