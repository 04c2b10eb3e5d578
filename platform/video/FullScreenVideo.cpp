/*
 * Stands in for movie playback with a clock: Play stores a start time and a length, and Tick,
 * subscribed to the engine's render pass, compares them and ends the movie when the length is used
 * up. IsPlaying runs the same check, so polling alone can also end a movie. Natural ends, input
 * and Skip all go through End, which raises the ended event. State is kept per engine, and one
 * movie plays at a time.
 */
#include "platform/video/FullScreenVideo.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

#include <filesystem>
#include <map>

namespace Platform {
namespace {

struct State {
    // The transparent std::less<> lets both maps be searched with a string_view without building a
    // string.
    std::map<std::string, float, std::less<>> durations;
    bool dataRead = false;
    std::map<std::string, float, std::less<>> fromData;
    bool playing = false;
    std::string current;
    double start = 0.0;
    float duration = 0.0f;
    VideoControlMode control = VideoControlMode::Hidden;
    VideoScalingMode scaling = VideoScalingMode::AspectFit;
    Color background = Color::Black();
    int plays = 0;
    Event<const std::string&, bool> ended;
};

// A movie plays in one game client.
State& S() { return PerEngine<State>(); }

// Only its address matters, as the key of the Tick subscription; the value is not read.
int g_tickKey = 0;

void End(bool skipped)
{
    State& s = S();
    if (!s.playing) return;
    // Cleared before the event so that a listener may call Play at once. The name is copied first
    // because such a call overwrites current.
    s.playing = false;
    std::string name = s.current;
    s.ended.Raise(name, skipped);
}

// Checks the clock (and, for skippable movies, the input) once per frame.
void Tick()
{
    State& s = S();
    if (!s.playing) return;
    if (s.control == VideoControlMode::CancelOnInput &&
        (Input::TouchCount() > 0 || Input::AnyKeyDown())) {
        End(true);
        return;
    }
    // With a start of 10.0 and a length of 2.5, the first check at 12.5 or later ends the movie.
    if (Time::RealtimeSinceStartup() - s.start >= s.duration) End(false);
}

} // namespace

void FullScreenVideo::SetDuration(std::string_view name, float seconds)
{
    S().durations[std::string(name)] = seconds < 0.0f ? 0.0f : seconds;
}

std::optional<float> FullScreenVideo::Duration(std::string_view name)
{
    State& s = S();
    if (auto it = s.durations.find(name); it != s.durations.end()) return it->second;
    if (!s.dataRead) {
        // Set before reading, so a missing or malformed file is tried once and not again until
        // Reset.
        s.dataRead = true;
        // Only read when present: a game without movie data gets no log line.
        if (std::filesystem::exists(std::filesystem::path(Resources::AssetsDirectory()) / "Video" / "Videos.json")) {
            if (auto data = Resources::LoadJson("Video/Videos"); data && data->is_object())
                for (auto& [key, value] : data->items())
                    if (value.is_number()) s.fromData[key] = value.get<float>();
        }
    }
    if (auto it = s.fromData.find(name); it != s.fromData.end()) return it->second;
    return std::nullopt;
}

bool FullScreenVideo::Play(std::string_view name, const Color& background, VideoControlMode control,
                           VideoScalingMode scaling)
{
    State& s = S();
    if (s.playing) {
        Log::Warning("[Video] '" + std::string(name) + "' asked to play while '" + s.current + "' plays");
        return false;
    }
    std::optional<float> length = Duration(name);
    if (!length) Log::Warning("[Video] No length known for '" + std::string(name) + "'; it ends at once");
    s.playing = true;
    s.current = std::string(name);
    s.start = Time::RealtimeSinceStartup();
    // An unknown length becomes 0, so the next Tick ends the movie.
    s.duration = length.value_or(0.0f);
    s.control = control;
    s.scaling = scaling;
    s.background = background;
    ++s.plays;
    if (Engine* engine = Engine::Current()) engine->RenderPass().Subscribe(&g_tickKey, [] { Tick(); });
    return true;
}

bool FullScreenVideo::IsPlaying()
{
    // May end the movie and raise Ended inside this call, before the answer is taken.
    Tick();
    return S().playing;
}

std::string FullScreenVideo::Current() { return S().current; }
float FullScreenVideo::Elapsed() { return S().playing ? static_cast<float>(Time::RealtimeSinceStartup() - S().start) : 0.0f; }
VideoControlMode FullScreenVideo::ControlMode() { return S().control; }
VideoScalingMode FullScreenVideo::ScalingMode() { return S().scaling; }
Color FullScreenVideo::Background() { return S().background; }
void FullScreenVideo::Skip() { End(true); }
Event<const std::string&, bool>& FullScreenVideo::Ended() { return S().ended; }
int FullScreenVideo::PlayCount() { return S().plays; }

void FullScreenVideo::Reset()
{
    // Drops a playing movie without raising Ended; listeners stay subscribed.
    State& s = S();
    s.durations.clear();
    s.fromData.clear();
    s.dataRead = false;
    s.playing = false;
    s.current.clear();
    s.plays = 0;
}

} // namespace Platform
