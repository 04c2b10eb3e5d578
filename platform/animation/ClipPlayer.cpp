/*
 * Holds named clip states for an object and steps the enabled ones each frame. Play enables one
 * state and disables the others; OnLateUpdate passes the frame time to Advance, which moves the
 * timeline, sends the events it passes as messages, and then samples the curves. Message handlers
 * may call back into the player, so each Play or Stop that takes effect changes m_generation, and
 * Advance compares it after every event to learn that its step is out of date.
 */
#include "platform/animation/ClipPlayer.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Platform {

// Copies share the clips but own their states. Playback isn't carried over: each state starts
// disabled with a new timeline, and m_current stays empty.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Component(other), clip(other.clip), playAutomatically(other.playAutomatically),
      ignoreTimeScale(other.ignoreTimeScale), wrapMode(other.wrapMode)
{
    for (const auto& s : other.m_states) {
        auto copy = std::make_unique<ClipState>(*s);
        copy->enabled = false;
        copy->timeline = ClipTimeline{};
        m_states.push_back(std::move(copy));
    }
}

void ClipPlayer::AddClip(std::shared_ptr<AnimationClip> newClip, std::string_view name)
{
    if (!newClip) return;
    std::string key(name.empty() ? std::string_view(newClip->name) : name);
    // Replacing a clip keeps the state's speed, wrap mode, position and enabled flag.
    if (ClipState* s = State(key)) {
        s->clip = std::move(newClip);
        return;
    }
    auto state = std::make_unique<ClipState>();
    state->name = key;
    state->clip = std::move(newClip);
    m_states.push_back(std::move(state));
}

void ClipPlayer::RemoveClip(std::string_view name)
{
    std::erase_if(m_states, [&](const auto& s) { return s->name == name; });
}

std::shared_ptr<AnimationClip> ClipPlayer::GetClip(std::string_view name) const
{
    const ClipState* s = State(name);
    return s ? s->clip : nullptr;
}

ClipState* ClipPlayer::State(std::string_view name)
{
    for (auto& s : m_states)
        if (s->name == name) return s.get();
    return nullptr;
}

const ClipState* ClipPlayer::State(std::string_view name) const
{
    for (const auto& s : m_states)
        if (s->name == name) return s.get();
    return nullptr;
}

// A state already stored under the name takes precedence over the default clip, which is added
// only when first asked for and then counts in ClipCount.
ClipState* ClipPlayer::EnsureState(std::string_view name)
{
    if (ClipState* s = State(name)) return s;
    // The default clip is playable by its name without being added.
    if (clip && clip->name == name) {
        AddClip(clip);
        return State(name);
    }
    return nullptr;
}

bool ClipPlayer::Play()
{
    if (!clip) {
        Log::Warning("[ClipPlayer] No default clip to play on '" + Object().Name() + "'");
        return false;
    }
    return Play(clip->name);
}

bool ClipPlayer::Play(std::string_view name)
{
    ClipState* state = EnsureState(name);
    if (!state || !state->clip) {
        Log::Warning("[ClipPlayer] The clip '" + std::string(name) + "' is not on '" + Object().Name() + "'");
        return false;
    }
    // Refused before the generation or any enabled flag changes, so a failed call doesn't abort a
    // step in progress.
    if (!Object().ActiveInHierarchy()) return false;
    // Changes even when the same clip is played again, so a handler that restarts its own clip
    // ends the running step instead of having its new position overwritten.
    ++m_generation;
    for (auto& s : m_states) s->enabled = false;
    state->enabled = true;
    // True only for a call made from inside Advance; otherwise the next Advance steps the state
    // normally.
    state->startedInPass = m_advancing;
    state->timeline.Restart(*state->clip, state->speed);
    m_current = state->name;
    return true;
}

void ClipPlayer::Stop()
{
    ++m_generation;
    for (auto& s : m_states) {
        s->enabled = false;
        s->timeline = ClipTimeline{};
    }
}

void ClipPlayer::Stop(std::string_view name)
{
    if (ClipState* s = State(name)) {
        ++m_generation;
        s->enabled = false;
        s->timeline = ClipTimeline{};
    }
}

void ClipPlayer::Rewind(std::string_view name)
{
    // Moves only the position; a stopped clip stays stopped and a playing one keeps playing.
    if (ClipState* s = State(name); s && s->clip) s->timeline.Restart(*s->clip, s->speed);
}

bool ClipPlayer::IsPlaying() const
{
    for (const auto& s : m_states)
        if (s->enabled) return true;
    return false;
}

bool ClipPlayer::IsPlaying(std::string_view name) const
{
    const ClipState* s = State(name);
    return s && s->enabled;
}

std::string ClipPlayer::CurrentClipName() const { return m_current; }

float ClipPlayer::CurrentTime() const
{
    const ClipState* s = State(m_current);
    return s ? s->Time() : 0.0f;
}

void ClipPlayer::Sample()
{
    for (const auto& s : m_states)
        if (s->enabled && s->clip) s->clip->SampleAnimation(Object(), s->Time());
}

void ClipPlayer::OnEnable()
{
    // A clip that is already playing is left alone, not restarted from its beginning.
    if (playAutomatically && clip && !IsPlaying()) Play();
}

void ClipPlayer::OnDisable() { Stop(); }

void ClipPlayer::OnLateUpdate() { Advance(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ClipPlayer::Advance(float deltaTime)
{
    // States are visited by index: a handler may add clips or play another one; a clip played
    // by a handler takes its first step in the next pass, wherever it sits in the list.
    m_advancing = true;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        // The vector holds pointers, so a handler that adds clips may reallocate it without moving
        // the state in use here.
        ClipState* state = m_states[i].get();
        if (!state->enabled || !state->clip || state->startedInPass) continue;
        std::shared_ptr<AnimationClip> playing = state->clip; // kept alive through the handlers
        unsigned generation = m_generation;
        std::shared_ptr<SceneObject> object = Object().shared_from_this();
        auto stillCurrent = [&] {
            return m_generation == generation && !IsDestroyed() && !object->IsDestroyed() &&
                   object->ActiveInHierarchy();
        };
        auto fire = [&](const AnimationEvent& e) {
            object->SendMessage(e.functionName, e.argument);
            return stillCurrent();
        };
        bool aborted = false;
        // The wrap mode is taken from the state, then the player, then the clip, and is Once if
        // all are Default.
        WrapMode wrap = ClipTimeline::Resolve(state->wrapMode != WrapMode::Default ? state->wrapMode : wrapMode, *playing);
        // Speed scales the step and sets its direction: 0.02 s at speed -2 moves the position by
        // -0.04.
        bool ended = state->timeline.Advance(*playing, wrap, deltaTime * state->speed, fire, &aborted);
        // An aborted step writes no curves, so a clip that was stopped or replaced can't overwrite
        // the pose. If the player or object is destroyed the whole pass ends; otherwise the
        // remaining states still get their turn.
        if (aborted) {
            if (IsDestroyed() || object->IsDestroyed()) {
                m_advancing = false;
                return;
            }
            continue;
        }
        // Sampled before the reset below, so a Once clip leaves its end pose on the object,
        // although CurrentTime reads 0 afterwards.
        playing->SampleAnimation(*object, state->Time());
        if (ended) {
            state->enabled = false;
            state->timeline = ClipTimeline{};
        }
    }
    m_advancing = false;
    // Cleared only after the loop; clearing earlier would let a clip started by a handler be
    // stepped later in the same pass.
    for (auto& s : m_states) s->startedInPass = false;
}

} // namespace Platform
