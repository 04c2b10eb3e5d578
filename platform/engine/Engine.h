#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/PhysicsStepper.h"

namespace Platform {

struct EngineState;

// The engine of one run: scenes, objects, the player loop and its clocks. Tests construct
// their own; Current() is the one constructed last and still alive. The destructor tears
// every object down with disable and destroy hooks (quit hooks only if Quit() was called).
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

    // One frame with unscaled frame time unscaledDeltaTime (capped at the maximum frame time);
    // headless real time advances by it.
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

    EngineState& State() { return *m_state; }
    const EngineState& State() const { return *m_state; }

private:
    void DeliverQuit();

    std::unique_ptr<EngineState> m_state;
    Engine* m_previous = nullptr;
    int m_targetFrameRate = 60;
    bool m_quitting = false;
    bool m_quitPending = false;
};

} // namespace Platform
