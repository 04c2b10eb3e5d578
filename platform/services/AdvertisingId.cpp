/*
 * Hands a preset answer to whoever asks, through the engine's post queue when an engine runs and
 * by a direct call when none does.
 */
#include "platform/services/AdvertisingId.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace Platform {

namespace {

struct State {
    AdvertisingId::Answer answer;
    int requests = 0;
};

State& Current() { return PerEngine<State>(); }

} // namespace

void AdvertisingId::Request(Callback onAnswer)
{
    State& state = Current();
    ++state.requests;
    // Copied now, so a SetAnswer made before the posted reply runs does not change what this
    // request reports.
    const Answer answer = state.answer;
    auto reply = [answer, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer(answer.id, answer.trackingEnabled, answer.error);
    };
    if (Engine* engine = Engine::Current())
        engine->Post(std::move(reply));
    else
        reply();
}

void AdvertisingId::SetAnswer(Answer answer) { Current().answer = std::move(answer); }
int AdvertisingId::Requests() { return Current().requests; }

} // namespace Platform
