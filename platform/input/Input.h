#pragma once

#include "platform/engine/Event.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;   // since the last frame
    float deltaTime = 0;  // unscaled time since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    float pressure = 1.0f;
    float maximumPossiblePressure = 1.0f;
    float radius = 0.0f;
    float radiusVariance = 0.0f;
};

// Device input, sampled once per frame. Readers see one consistent state for the whole frame;
// everything fed in (by tests, scripts or a device driver) takes effect at the next sample, in
// the order it was fed. The sample runs at the start of the frame (or, when nothing drives it,
// at the first read of a frame).
class Input {
public:
    // ---- reading
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();
    static std::string InputString(); // characters typed this frame; "\b" for a backspace, "\n" for enter

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 MousePosition();
    static Vec2 MouseScrollDelta();

    static int TouchCount();
    static Touch GetTouch(int index); // a default touch for a bad index
    static const std::vector<Touch>& Touches();
    static bool TouchPressureSupported();
    static Vec3 Acceleration();

    // Named buttons and axes over keys ("Submit", "Horizontal"); unknown names read false / 0.
    static void SetButtonKeys(std::string_view name, std::vector<KeyCode> keys);
    static void SetAxisKeys(std::string_view name, std::vector<KeyCode> negative, std::vector<KeyCode> positive);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);

    // ---- feeding (applies at the next sample)
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void TypeText(std::string_view text);
    static void SetMousePosition(const Vec2& position);
    static void PressMouse(int button);
    static void ReleaseMouse(int button);
    static void Scroll(const Vec2& delta);
    static void BeginTouch(int fingerId, const Vec2& position, float pressure = 1.0f, float radius = 0.0f);
    static void MoveTouch(int fingerId, const Vec2& position, float pressure = 1.0f, float radius = 0.0f);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);
    static void SetTouchPressureSupported(bool supported, float maximumPressure = 1.0f);
    static void SetAcceleration(const Vec3& acceleration);
    // Runs `action` at the sample `framesAhead` frames from now (1 = the next frame), so a test
    // or script can lay out input frame by frame.
    static void Schedule(int framesAhead, std::function<void()> action);

    // ---- sampling
    // Applies everything fed since the last sample. The engine's frame start calls it; a second
    // call in the same frame does nothing.
    static void BeginFrame();
    // Forgets all state and everything queued (tests).
    static void Reset();
    // Raised at the start of every sampled frame, before that frame's changes apply (layers
    // over the input keep their last-frame values here).
    static Event<>& FrameStarted();
};

} // namespace Platform
