/*
 * Appends events to a per-engine list that holds at most kMaxKept entries, dropping the oldest to
 * make room.
 */
#include "platform/services/Analytics.h"

#include "platform/engine/Engine.h"

namespace Platform {

namespace {

struct Sent {
    std::vector<Analytics::Event> events;
};

} // namespace

void Analytics::CustomEvent(std::string name, std::vector<std::pair<std::string, Value>> values) {
    auto& events = PerEngine<Sent>().events;
    // With 256 kept, the 257th event pushes out the first, so the size stays at 256.
    if (events.size() >= kMaxKept) events.erase(events.begin());
    events.push_back(Event{std::move(name), std::move(values)});
}

const std::vector<Analytics::Event>& Analytics::Events() { return PerEngine<Sent>().events; }

void Analytics::Clear() { PerEngine<Sent>().events.clear(); }

} // namespace Platform
