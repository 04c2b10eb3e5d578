/*
 * Turns input fed at arbitrary moments into a state that stays fixed for a whole frame. Feeding
 * calls queue closures tagged with a target frame; the first read inside a frame, or the render
 * pass if nobody read, runs the due ones in feeding order. Everything lives in one static State,
 * and reads go through EnsureSampled before touching the sampled part of it. Key and axis bindings
 * are the exception: they change at once and are not queued.
 */
#include "platform/input/Input.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>

namespace Platform {
namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

struct Axis {
    std::vector<KeyCode> negative, positive;
};

struct State {
    // current frame
    std::bitset<kKeys> held, down, up;
    std::string typed;
    Vec2 mouse;
    Vec2 scroll;
    std::vector<Touch> touches;
    std::map<int, float> touchAge; // unscaled time since each touch last changed
    bool pressureSupported = false;
    float maximumPressure = 1.0f;
    Vec3 acceleration{0.0f, 0.0f, -1.0f};

    // Fed, not yet sampled: each change belongs to the frame it takes effect in.
    struct Pending { long long frame; long long order; std::function<void()> action; std::uint64_t engine; };
    std::vector<Pending> pending;
    // Numbers each queued change, so changes due in the same frame run in the order they were fed.
    long long order = 0;
    std::uint64_t lastEngine = 0; // serial: a new engine may take a destroyed one's address
    // -1 means no frame of this engine has been sampled, so even frame 0 counts as new.
    long long lastFrame = -1;
    // The frame being replayed, which can lie behind the engine's own count; Schedule counts from
    // it while sampling is true.
    long long samplingFrame = 0;
    bool sampling = false;

    std::map<std::string, std::vector<KeyCode>, std::less<>> buttons;
    std::map<std::string, Axis, std::less<>> axes;
};

Event<>& FrameStartedEvent()
{
    static Event<> event;
    return event;
}

State& S()
{
    static State state;
    return state;
}

std::size_t Index(KeyCode key)
{
    // A negative code converts to a huge size_t, so one upper-bound test covers both ends; bad
    // codes share slot 0 instead of indexing past the bitset.
    auto i = static_cast<std::size_t>(key);
    return i < kKeys ? i : 0;
}

KeyCode MouseKey(int button)
{
    switch (button) {
    case 0: return KeyCode::Mouse0;
    case 1: return KeyCode::Mouse1;
    case 2: return KeyCode::Mouse2;
    // Other buttons become None, which PressKey and ReleaseKey ignore and the GetKey family
    // reports as false.
    default: return KeyCode::None;
    }
}

std::uint64_t Serial()
{
    const Engine* engine = Engine::Current();
    return engine ? engine->Serial() : 0;
}

// The frame a change fed now takes effect in: the next frame, or the current one when it has
// not been sampled yet.
long long NextFrame()
{
    State& s = S();
    const Engine* engine = Engine::Current();
    // Without an engine the change is tagged 0, so it is due at the first sample that follows.
    if (!engine) return 0;
    long long frame = engine->FrameCount();
    // lastFrame still belongs to the previous engine here, so the two counts must not be compared.
    if (engine->Serial() != s.lastEngine) return engine->InFrame() ? frame : frame + 1;
    // In frame 7 with lastFrame 6, the change still makes frame 7; once 7 has been sampled it
    // waits for 8, so values never shift between two reads of one frame.
    if (engine->InFrame()) return frame > s.lastFrame ? frame : frame + 1;
    return frame + 1;
}

void EnsureSampled();
// Only the address matters: it is the same subscription key on every WatchFrames call.
int g_renderKey = 0;

// Every frame gets sampled, read or not: the render pass samples a frame nobody read, so
// changes (a joystick arriving, a scheduled release) happen in their own frame.
void WatchFrames()
{
    if (Engine* engine = Engine::Current()) engine->RenderPass().Subscribe(&g_renderKey, [] { EnsureSampled(); });
}

void Feed(std::function<void()> action)
{
    State& s = S();
    if (s.sampling) {
        action(); // fed from a scheduled action: part of this sample
        return;
    }
    // The engine serial lets EnsureSampled tell changes fed under an earlier engine, whose frame
    // numbers mean nothing to the new one.
    s.pending.push_back({NextFrame(), s.order++, std::move(action), Serial()});
    WatchFrames();
}

// The pointer goes into the touches vector, so adding or removing a touch invalidates it. A touch
// that ended this frame is still found.
Touch* FindTouch(int fingerId)
{
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// The start of one frame: last frame's edges end; ended touches leave, the rest stand still
// until moved.
void BeginOneFrame(float dt)
{
    FrameStartedEvent().Raise();
    State& s = S();
    s.down.reset();
    s.up.reset();
    s.typed.clear();
    s.scroll = Vec2::Zero();
    // Touches leave one frame after ending, so readers get a full frame with the final phase.
    // Removal comes before the ageing loop, which would otherwise recreate the touchAge entry that
    // EndTouch erased.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2::Zero();
        // Ageing runs before this frame's moves reset the age, so a moved touch reports the time
        // since its previous change. With 0.02 s frames, moves in frames 10 and 12 give a
        // deltaTime of 0.04 in frame 12.
        s.touchAge[t.fingerId] += dt;
        t.deltaTime = s.touchAge[t.fingerId];
    }
}

// Brings the state to `frame`, replaying every frame with changes since the last sample in
// turn, so a press and a release fed for different frames never merge.
void Sample(long long frame)
{
    State& s = S();
    s.sampling = true;
    float dt = Time::UnscaledDeltaTime();
    std::vector<long long> frames;
    // With lastFrame 4, a target of 7 and changes for 5, 5 and 6, the replay list becomes 5, 6, 7.
    // Frames without changes are skipped, and a change tagged at or before lastFrame runs in the
    // first replayed frame.
    for (const auto& p : s.pending)
        if (p.frame < frame && p.frame > s.lastFrame) frames.push_back(p.frame);
    // std::unique drops only neighbouring duplicates, so the list must be sorted first.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    frames.push_back(frame);
    for (long long f : frames) {
        s.samplingFrame = f;
        BeginOneFrame(dt);
        // Actions may schedule more for this very frame; take them until none is left.
        while (true) {
            // Due changes are moved out before any of them runs, because an action may call
            // Schedule and grow pending, which would invalidate an iterator into it.
            std::vector<State::Pending> due;
            for (auto it = s.pending.begin(); it != s.pending.end();) {
                if (it->frame <= f) { due.push_back(std::move(*it)); it = s.pending.erase(it); }
                else ++it;
            }
            if (due.empty()) break;
            // Feeding order decides the outcome: a press then a release in one frame leaves the
            // key up with both edges set, while the reverse order would leave it held.
            std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
            for (auto& d : due) d.action();
        }
    }
    s.lastFrame = frame;
    s.sampling = false;
}

// Reads between frames see the last frame's state; the first read inside a frame samples.
void EnsureSampled()
{
    State& s = S();
    const Engine* engine = Engine::Current();
    // Outside a frame nothing is sampled, so the last state stays readable and queued changes keep
    // waiting.
    if (!engine || !engine->InFrame()) return;
    long long frame = engine->FrameCount();
    if (engine->Serial() != s.lastEngine) {
        // A new engine counts frames from the start again: whatever was fed belongs here.
        s.lastEngine = engine->Serial();
        // Otherwise a new engine whose frame number equals the old lastFrame would go unsampled.
        s.lastFrame = -1;
        // A change tagged 900 under the old engine becomes due now, at frame 1 say, instead of
        // waiting for frame 900. Changes fed under the new engine keep their frame, so a delayed
        // Schedule still waits.
        for (auto& p : s.pending)
            if (p.engine != s.lastEngine) p.frame = std::min(p.frame, frame);
    }
    if (frame != s.lastFrame) Sample(frame);
}

} // namespace

// ---- reading

bool Input::GetKey(KeyCode key) { EnsureSampled(); return S().held[Index(key)] && key != KeyCode::None; }
bool Input::GetKeyDown(KeyCode key) { EnsureSampled(); return S().down[Index(key)] && key != KeyCode::None; }
bool Input::GetKeyUp(KeyCode key) { EnsureSampled(); return S().up[Index(key)] && key != KeyCode::None; }
bool Input::AnyKey() { EnsureSampled(); return S().held.any(); }
bool Input::AnyKeyDown() { EnsureSampled(); return S().down.any(); }
std::string Input::InputString() { EnsureSampled(); return S().typed; }

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
Vec3 Input::MousePosition() { EnsureSampled(); return {S().mouse.x, S().mouse.y, 0.0f}; }
Vec2 Input::MouseScrollDelta() { EnsureSampled(); return S().scroll; }

int Input::TouchCount() { EnsureSampled(); return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index)
{
    EnsureSampled();
    const auto& touches = S().touches;
    // An index out of range yields a default Touch, so a loop with a stale count reads no invalid
    // memory.
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<std::size_t>(index)];
}

// Returns the live vector, which the next sample changes; GetTouch hands out a copy instead.
const std::vector<Touch>& Input::Touches() { EnsureSampled(); return S().touches; }
bool Input::TouchPressureSupported() { EnsureSampled(); return S().pressureSupported; }
Vec3 Input::Acceleration() { EnsureSampled(); return S().acceleration; }

void Input::SetButtonKeys(std::string_view name, std::vector<KeyCode> keys)
{
    // Replaces any earlier list for the name and applies to the very next read, even in the
    // current frame.
    S().buttons[std::string(name)] = std::move(keys);
}

void Input::SetAxisKeys(std::string_view name, std::vector<KeyCode> negative, std::vector<KeyCode> positive)
{
    S().axes[std::string(name)] = Axis{std::move(negative), std::move(positive)};
}

namespace {
// Unknown names give false. Each key is tested on its own, so with two keys bound, pressing the
// second while the first is held makes GetButtonDown true again.
template <typename Test>
bool AnyOf(std::string_view name, Test test)
{
    auto it = S().buttons.find(name);
    if (it == S().buttons.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), test);
}
} // namespace

bool Input::GetButton(std::string_view name) { return AnyOf(name, [](KeyCode k) { return GetKey(k); }); }
bool Input::GetButtonDown(std::string_view name) { return AnyOf(name, [](KeyCode k) { return GetKeyDown(k); }); }
bool Input::GetButtonUp(std::string_view name) { return AnyOf(name, [](KeyCode k) { return GetKeyUp(k); }); }

float Input::GetAxis(std::string_view name)
{
    auto it = S().axes.find(name);
    if (it == S().axes.end()) return 0.0f;
    float v = 0.0f;
    // The break makes several held keys on one side count once, so the result is exactly -1, 0 or
    // 1; one key held on each side gives 0.
    for (KeyCode k : it->second.negative) if (GetKey(k)) { v -= 1.0f; break; }
    for (KeyCode k : it->second.positive) if (GetKey(k)) { v += 1.0f; break; }
    return v;
}

// ---- feeding

void Input::PressKey(KeyCode key)
{
    if (key == KeyCode::None) return;
    Feed([key] {
        State& s = S();
        std::size_t i = Index(key);
        // A repeated press of a held key sets no new down edge, though the two typed characters
        // below are still added each time.
        if (!s.held[i]) s.down[i] = true;
        s.held[i] = true;
        if (key == KeyCode::Backspace) s.typed += '\b';
        if (key == KeyCode::Return) s.typed += '\n';
    });
}

void Input::ReleaseKey(KeyCode key)
{
    if (key == KeyCode::None) return;
    Feed([key] {
        State& s = S();
        std::size_t i = Index(key);
        // Releasing a key that is not held sets no up edge.
        if (s.held[i]) s.up[i] = true;
        s.held[i] = false;
    });
}

void Input::TypeText(std::string_view text)
{
    // The text is copied because the closure runs later, when the caller's view may no longer be
    // valid.
    Feed([t = std::string(text)] { S().typed += t; });
}

void Input::SetMousePosition(const Vec2& position) { Feed([position] { S().mouse = position; }); }
void Input::PressMouse(int button) { PressKey(MouseKey(button)); }
void Input::ReleaseMouse(int button) { ReleaseKey(MouseKey(button)); }
// Scrolls add up within a frame, (0, 1) twice giving (0, 2), whereas for the mouse position the
// last one fed wins.
void Input::Scroll(const Vec2& delta) { Feed([delta] { S().scroll += delta; }); }

void Input::BeginTouch(int fingerId, const Vec2& position, float pressure, float radius)
{
    Feed([=] {
        State& s = S();
        if (Touch* existing = FindTouch(fingerId)) { // a finger that never lifted: treat as a move
            existing->deltaPosition += position - existing->position;
            existing->position = position;
            existing->pressure = pressure;
            existing->radius = radius;
            if (existing->phase == TouchPhase::Stationary) existing->phase = TouchPhase::Moved;
            return;
        }
        Touch t;
        t.fingerId = fingerId;
        t.position = position;
        t.phase = TouchPhase::Began;
        t.pressure = pressure;
        // Fixed when the touch starts: a later SetTouchPressureSupported affects only new touches.
        t.maximumPossiblePressure = s.maximumPressure;
        t.radius = radius;
        s.touchAge[fingerId] = 0.0f;
        s.touches.push_back(t);
    });
}

void Input::MoveTouch(int fingerId, const Vec2& position, float pressure, float radius)
{
    Feed([=] {
        Touch* t = FindTouch(fingerId);
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
        // The delta must be taken before position is overwritten. It accumulates, so moves from 10
        // to 14 to 20 in one frame report 10.
        t->deltaPosition += position - t->position;
        t->position = position;
        t->pressure = pressure;
        t->radius = radius;
        // A touch that starts and moves in one frame stays Began, or readers would miss its start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        S().touchAge[fingerId] = 0.0f;
    });
}

void Input::EndTouch(int fingerId)
{
    Feed([=] {
        // The touch is only marked here and stays in the list until the next frame starts.
        if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Ended;
        S().touchAge.erase(fingerId);
    });
}

void Input::CancelTouch(int fingerId)
{
    Feed([=] {
        if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Canceled;
        S().touchAge.erase(fingerId);
    });
}

void Input::SetTouchPressureSupported(bool supported, float maximumPressure)
{
    Feed([=] {
        S().pressureSupported = supported;
        S().maximumPressure = maximumPressure;
    });
}

void Input::SetAcceleration(const Vec3& acceleration) { Feed([acceleration] { S().acceleration = acceleration; }); }

void Input::Schedule(int framesAhead, std::function<void()> action)
{
    State& s = S();
    if (framesAhead < 1) framesAhead = 1;
    long long base = NextFrame();
    if (s.sampling) base = s.samplingFrame + 1; // from inside a sample: counted from the next frame
    // The count starts at the first frame still open to changes, hence the minus one. With frame
    // 10 already sampled, 1 gives frame 11 and 3 gives 13; zero and negative counts act as 1.
    s.pending.push_back({base + framesAhead - 1, s.order++, std::move(action), Serial()});
    WatchFrames();
}

void Input::BeginFrame()
{
    EnsureSampled();
}

Event<>& Input::FrameStarted() { return FrameStartedEvent(); }

void Input::Reset()
{
    State& s = S();
    // Bindings are moved aside because assigning a fresh State clears everything, queued changes
    // included. FrameStarted subscribers are untouched, as that event lives outside State.
    auto buttons = std::move(s.buttons);
    auto axes = std::move(s.axes);
    s = State{};
    s.buttons = std::move(buttons);
    s.axes = std::move(axes);
}

} // namespace Platform
