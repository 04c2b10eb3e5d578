/*
 * Maps named actions to keys, joystick elements and values fed by scripts, per player. Setters
 * queue their changes through Input, and a frame-start handler first copies the current values to
 * "before", so the Down and Up queries can compare two frames. Evaluate combines all sources of an
 * action into one value. Bindings live in controller maps, which can be saved to and loaded from
 * StoredSettings, or changed by interactive mapping, where PollMapper watches for the next press.
 */
#include "platform/input/ControllerInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/Input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>

namespace Platform {
namespace {

using Key = std::pair<int, std::string>;

struct Values {
    std::vector<Joystick> joysticks;
};

// What scripts fed belongs to the run of one engine: a new engine starts with nothing held.
struct ScriptedValues {
    // A value stays until it is fed again, so a scripted press is held until a release is fed.
    std::map<Key, float> now, before;
};

ScriptedValues& Scripted() { return PerEngine<ScriptedValues>(); }

// One instance for the process: unlike the scripted values, actions, maps and subscribers carry
// over to the next engine unless Reset is called.
struct State {
    std::vector<InputAction> actions;
    int players = 1;
    Values now, before;
    std::deque<ControllerMap> maps; // stable addresses
    std::vector<ActionElementMap> defaults;
    Event<int> connected, disconnected;
    bool mapping = false;
    ControllerInput::MappingContext context;
    std::unique_ptr<ActionElementMap> replaceCopy;
    Event<const ActionElementMap&> mapped;
    Event<> stopped;
    bool hooked = false;
};

State& S()
{
    static State s;
    return s;
}

// Only the addresses of these two matter, as subscriber keys; the values are not read.
int g_mapperKey = 0;
int g_frameKey = 0;

void Hook()
{
    State& s = S();
    // Reset leaves this flag set, so the frame handler is not subscribed a second time.
    if (s.hooked) return;
    s.hooked = true;
    // Last frame's values become "before" as each frame starts, before its changes apply.
    Input::FrameStarted().Subscribe(&g_frameKey, [] {
        S().before = S().now;
        Scripted().before = Scripted().now;
    });
}

// Hooking comes first, so that the handler which copies the old values is in place before any
// change is queued.
void Feed(std::function<void()> change)
{
    Hook();
    Input::Schedule(1, std::move(change));
}

// The result points into the joystick list and holds only until a joystick is connected or
// disconnected.
Joystick* FindJoystick(Values& v, int id)
{
    for (Joystick& j : v.joysticks)
        if (j.id == id) return &j;
    return nullptr;
}

// Inverts first and then cuts to the range. With Positive, -0.8 gives 0, but inverted it gives
// 0.8. Negative returns the lower half as a positive amount, so -0.8 gives 0.8; only Full can
// return a negative value.
float Ranged(float v, AxisRange range, bool invert)
{
    if (invert) v = -v;
    switch (range) {
    case AxisRange::Full: return v;
    case AxisRange::Positive: return std::max(v, 0.0f);
    case AxisRange::Negative: return std::max(-v, 0.0f);
    }
    return v;
}

// The source with the largest magnitude wins and keeps its sign: a scripted 0.3 and an axis at
// -0.8 give -0.8. Callers must pass the snapshot that fits the current flag, because joysticks
// come from values while scripted values and keys are chosen by the flag. Maps are not kept per
// frame, so the previous frame is judged by today's bindings.
float Evaluate(const Values& values, int player, const InputAction& action, bool current)
{
    float best = 0.0f;
    auto take = [&](float v) {
        if (std::fabs(v) > std::fabs(best)) best = v;
    };
    const std::map<Key, float>& scripted = current ? Scripted().now : Scripted().before;
    if (auto it = scripted.find({player, action.name}); it != scripted.end()) take(it->second);
    for (const ControllerMap& m : S().maps) {
        if (m.playerId != player || !m.enabled) continue;
        for (const ActionElementMap& b : m.bindings) {
            if (b.actionId != action.id) continue;
            if (m.controllerType == ControllerType::Keyboard) {
                // For keyboard maps the element index is the key code. The previous frame's state
                // is worked out from the edges: a key was held before if it is down now without
                // having been pressed this frame, or if it was released this frame.
                auto key = static_cast<KeyCode>(b.elementIndex);
                // Keys keep their own frame edges in Input.
                bool held = current ? Input::GetKey(key) : (Input::GetKey(key) != Input::GetKeyDown(key)) || Input::GetKeyUp(key);
                take(held ? (b.invert ? -1.0f : 1.0f) : 0.0f);
                continue;
            }
            const Joystick* j = nullptr;
            for (const Joystick& x : values.joysticks)
                if (x.id == m.controllerId) j = &x;
            // A map can outlive its joystick; while that is unplugged, its bindings add nothing.
            if (!j) continue;
            // The index is checked against the device because bindings loaded from storage or
            // given as defaults may name an element it does not have.
            if (b.isAxis && b.elementIndex >= 0 && b.elementIndex < static_cast<int>(j->axes.size()))
                take(Ranged(j->axes[static_cast<std::size_t>(b.elementIndex)], b.axisRange, b.invert));
            else if (!b.isAxis && b.elementIndex >= 0 && b.elementIndex < static_cast<int>(j->buttons.size()))
                take(j->buttons[static_cast<std::size_t>(b.elementIndex)] ? 1.0f : 0.0f);
        }
    }
    return best;
}

// Built from the same five fields that identify a map in GetMap. The controller type goes in as
// its number, so renumbering that enum would cut stored bindings off from their maps.
std::string MapKey(const ControllerMap& m)
{
    return "ControllerMap." + std::to_string(m.playerId) + "." + std::to_string(static_cast<int>(m.controllerType)) + "." +
           std::to_string(m.controllerId) + "." + m.category + "." + m.layout;
}

// Runs on each render pass once mapping has been started, and returns at once while no mapping is
// active. It listens only to the kind of device the target map belongs to and binds the first
// element found, buttons before axes.
void PollMapper()
{
    State& s = S();
    if (!s.mapping || !s.context.map) return;
    Input::BeginFrame();
    ControllerMap& map = *s.context.map;
    ActionElementMap found;
    bool any = false;
    if (map.controllerType == ControllerType::Keyboard) {
        for (int k = 1; k < static_cast<int>(KeyCode::Count) && !any; ++k) {
            if (Input::GetKeyDown(static_cast<KeyCode>(k))) {
                found.elementName = std::string(KeyName(static_cast<KeyCode>(k)));
                found.elementIndex = k;
                any = true;
            }
        }
    } else if (const Joystick* j = FindJoystick(s.now, map.controllerId)) {
        const Joystick* was = FindJoystick(s.before, map.controllerId);
        for (std::size_t b = 0; b < j->buttons.size() && !any; ++b) {
            // Only a fresh press counts, so a button still held from before the mapping does not
            // bind itself. If the joystick was not there last frame, a held button counts as
            // fresh.
            if (j->buttons[b] && !(was && b < was->buttons.size() && was->buttons[b])) {
                found.elementName = "Button " + std::to_string(b);
                found.elementIndex = static_cast<int>(b);
                any = true;
            }
        }
        for (std::size_t a = 0; a < j->axes.size() && !any; ++a) {
            // Axes are judged by position, not by change; the high limit keeps a slightly drifting
            // stick from binding.
            if (std::fabs(j->axes[a]) >= 0.7f) {
                found.elementName = "Axis " + std::to_string(a);
                found.elementIndex = static_cast<int>(a);
                found.isAxis = true;
                // Pushed the other way: the axis binds inverted.
                found.invert = s.context.axisRange != AxisRange::Full && j->axes[a] < 0.0f;
                any = true;
            }
        }
    }
    if (!any) return;
    found.actionId = s.context.actionId;
    found.axisRange = s.context.axisRange;
    // The binding is stored and the mapping ended before the event is raised, so a handler sees
    // the new binding in the map and can start the next mapping at once without having it
    // cancelled here.
    map.Bind(found, s.replaceCopy.get());
    s.mapping = false;
    s.mapped.Raise(found);
}

} // namespace

// Null when the action is unbound. The pointer goes into the bindings list, so do not keep it
// across Bind, LoadMaps or LoadDefaultMaps.
const ActionElementMap* ControllerMap::FirstBinding(int actionId) const
{
    for (const ActionElementMap& b : bindings)
        if (b.actionId == actionId) return &b;
    return nullptr;
}

// The old binding is found by action and element name and overwritten in place, which keeps its
// rank for FirstBinding. If it is no longer in the map, the new one is added at the end.
void ControllerMap::Bind(const ActionElementMap& binding, const ActionElementMap* replace)
{
    if (replace) {
        for (ActionElementMap& b : bindings) {
            if (b.actionId == replace->actionId && b.elementName == replace->elementName) {
                b = binding;
                return;
            }
        }
    }
    bindings.push_back(binding);
}

// Replaces the whole list, so pointers from FindAction become invalid.
void ControllerInput::SetActions(std::vector<InputAction> actions) { S().actions = std::move(actions); }
const std::vector<InputAction>& ControllerInput::Actions() { return S().actions; }

const InputAction* ControllerInput::FindAction(std::string_view name)
{
    for (const auto& a : S().actions)
        if (a.name == name) return &a;
    return nullptr;
}

const InputAction* ControllerInput::FindAction(int id)
{
    for (const auto& a : S().actions)
        if (a.id == id) return &a;
    return nullptr;
}

// At least 1. The queries do not check their player number against this count.
void ControllerInput::SetPlayerCount(int count) { S().players = std::max(count, 1); }
int ControllerInput::PlayerCount() { return S().players; }

// Hooks even when nothing has been fed, so that the "before" values are tracked from the first
// query on. An unknown action reads as 0.
float ControllerInput::GetAxis(int player, std::string_view action)
{
    Hook();
    Input::BeginFrame();
    const InputAction* a = FindAction(action);
    return a ? Evaluate(S().now, player, *a, true) : 0.0f;
}

bool ControllerInput::GetButton(int player, std::string_view action) { return std::fabs(GetAxis(player, action)) >= 0.5f; }

bool ControllerInput::GetButtonDown(int player, std::string_view action)
{
    Hook();
    Input::BeginFrame();
    const InputAction* a = FindAction(action);
    if (!a) return false;
    // True only in the frame where the magnitude crosses 0.5: going from 0.3 to 0.6 is a press,
    // from 0.6 to 0.9 is not. A stick thrown from 0.8 to -0.8 within one frame gives no press
    // either, as the sign is dropped.
    return std::fabs(Evaluate(S().now, player, *a, true)) >= 0.5f && std::fabs(Evaluate(S().before, player, *a, false)) < 0.5f;
}

bool ControllerInput::GetButtonUp(int player, std::string_view action)
{
    Hook();
    Input::BeginFrame();
    const InputAction* a = FindAction(action);
    if (!a) return false;
    return std::fabs(Evaluate(S().now, player, *a, true)) < 0.5f && std::fabs(Evaluate(S().before, player, *a, false)) >= 0.5f;
}

void ControllerInput::SetAxis(int player, std::string_view action, float value)
{
    // The name is copied because the caller's text may be gone by the time the change runs. The
    // scripted store is looked up at that time too, not at the call.
    Feed([player, name = std::string(action), value] { Scripted().now[{player, name}] = value; });
}

void ControllerInput::SetButton(int player, std::string_view action, bool pressed) { SetAxis(player, action, pressed ? 1.0f : 0.0f); }

void ControllerInput::ConnectJoystick(int id, std::string name)
{
    Feed([id, name] {
        State& s = S();
        // A second connect with the same id is ignored and raises no event.
        if (FindJoystick(s.now, id)) return;
        Joystick j;
        j.id = id;
        j.name = name;
        s.now.joysticks.push_back(j);
        // A new joystick gets the default bindings for every player that has none for it.
        ControllerMap& m = GetMap(0, ControllerType::Joystick, id);
        // Bindings already in the map stay, so plugging a joystick in again does not undo what the
        // player rebound.
        if (m.bindings.empty()) m.bindings = s.defaults;
        // Raised last, so handlers find the joystick listed and its map filled.
        s.connected.Raise(id);
    });
}

// Removes only the device; its maps stay and work again once the same id reconnects.
void ControllerInput::DisconnectJoystick(int id)
{
    Feed([id] {
        State& s = S();
        if (!FindJoystick(s.now, id)) return;
        std::erase_if(s.now.joysticks, [id](const Joystick& j) { return j.id == id; });
        s.disconnected.Raise(id);
    });
}

const std::vector<Joystick>& ControllerInput::Joysticks()
{
    Input::BeginFrame();
    return S().now.joysticks;
}

// The id and index are checked when the change runs, not at the call, and a change for an unknown
// one is dropped without a message.
void ControllerInput::SetJoystickAxis(int id, int axis, float value)
{
    Feed([=] {
        Joystick* j = FindJoystick(S().now, id);
        if (j && axis >= 0 && axis < static_cast<int>(j->axes.size())) j->axes[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
    });
}

void ControllerInput::SetJoystickButton(int id, int button, bool pressed)
{
    Feed([=] {
        Joystick* j = FindJoystick(S().now, id);
        if (j && button >= 0 && button < static_cast<int>(j->buttons.size())) j->buttons[static_cast<std::size_t>(button)] = pressed;
    });
}

Event<int>& ControllerInput::JoystickConnected() { return S().connected; }
Event<int>& ControllerInput::JoystickDisconnected() { return S().disconnected; }

// Creates the map on the first request, so asking for one is also how it becomes known to LoadMaps
// and SaveMaps. The reference stays valid while further maps are added, until Reset.
ControllerMap& ControllerInput::GetMap(int player, ControllerType type, int controllerId, std::string_view category,
                                       std::string_view layout)
{
    for (ControllerMap& m : S().maps)
        if (m.playerId == player && m.controllerType == type && m.controllerId == controllerId && m.category == category &&
            m.layout == layout)
            return m;
    ControllerMap m;
    m.playerId = player;
    m.controllerType = type;
    m.controllerId = controllerId;
    m.category = std::string(category);
    m.layout = std::string(layout);
    S().maps.push_back(std::move(m));
    return S().maps.back();
}

std::vector<ControllerMap*> ControllerInput::Maps(int player)
{
    std::vector<ControllerMap*> out;
    for (ControllerMap& m : S().maps)
        if (m.playerId == player) out.push_back(&m);
    return out;
}

void ControllerInput::SetDefaultJoystickBindings(std::vector<ActionElementMap> bindings) { S().defaults = std::move(bindings); }

// Changes only maps that already exist. Joystick maps get the default bindings; maps of other
// types are emptied, as no defaults are kept for them.
void ControllerInput::LoadDefaultMaps(int player, ControllerType type)
{
    for (ControllerMap& m : S().maps)
        if (m.playerId == player && m.controllerType == type) m.bindings = type == ControllerType::Joystick ? S().defaults : std::vector<ActionElementMap>{};
}

// Puts the text into the settings store only; the file is written by a later save of that store. A
// map without bindings is stored as well, so an emptied map stays empty after loading.
void ControllerInput::SaveMaps()
{
    for (const ControllerMap& m : S().maps) {
        nlohmann::json list = nlohmann::json::array();
        for (const ActionElementMap& b : m.bindings)
            list.push_back({{"action", b.actionId}, {"element", b.elementName}, {"axis", b.isAxis}, {"index", b.elementIndex},
                            {"range", static_cast<int>(b.axisRange)}, {"invert", b.invert}});
        StoredSettings::SetString(MapKey(m), nlohmann::json{{"bindings", list}}.dump());
    }
}

// Fills only maps that already exist, so get them with GetMap first. A map with nothing stored, or
// with unreadable text, keeps its current bindings.
void ControllerInput::LoadMaps()
{
    for (ControllerMap& m : S().maps) {
        std::string key = MapKey(m);
        if (!StoredSettings::HasKey(key)) continue;
        nlohmann::json data = JsonText::Parse(StoredSettings::GetString(key));
        if (!data.is_object() || !data.contains("bindings") || !data["bindings"].is_array()) {
            Log::Warning("[ControllerInput] Stored bindings under " + key + " are unreadable; keeping the current ones");
            continue;
        }
        std::vector<ActionElementMap> bindings;
        int unreadable = 0;
        for (const auto& b : data["bindings"]) {
            // A missing field keeps its default; one of the wrong type drops the binding, since
            // reading it as the default would bind another element.
            const auto action = JsonText::Int(b, "action");
            const bool has = b.is_object();
            const auto field = [&](const char* name) { return has && b.contains(name); };
            const auto element = JsonText::String(b, "element");
            const auto axis = JsonText::Bool(b, "axis");
            const auto index = JsonText::Int(b, "index");
            const auto range = JsonText::Int(b, "range");
            const auto invert = JsonText::Bool(b, "invert");
            // The action is the one required field. An entry with only an action reads as button 0
            // with an empty element name.
            if (!action || (field("element") && !element) || (field("axis") && !axis) || (field("index") && !index) ||
                (field("range") && !range) || (field("invert") && !invert)) {
                ++unreadable;
                continue;
            }
            ActionElementMap e;
            e.actionId = *action;
            e.elementName = element.value_or(std::string());
            e.isAxis = axis.value_or(false);
            e.elementIndex = index.value_or(0);
            // Clamped before the cast, so a stored 7 becomes 2.
            e.axisRange = static_cast<AxisRange>(std::clamp(range.value_or(0), 0, 2));
            e.invert = invert.value_or(false);
            bindings.push_back(std::move(e));
        }
        if (unreadable > 0)
            Log::Warning("[ControllerInput] Skipped " + std::to_string(unreadable) + " unreadable bindings under " + key);
        // Replaces the list as a whole, even when entries were skipped; if none could be read, the
        // map ends up empty.
        m.bindings = std::move(bindings);
    }
}

// Fails only without a target map. Calling it during a mapping replaces the context and goes on
// with the new one, without raising the stopped event.
bool ControllerInput::StartMapping(const MappingContext& context)
{
    State& s = S();
    if (!context.map) return false;
    Hook();
    s.context = context;
    // Copied because the caller's pointer may go into the very bindings list that changes before
    // the press arrives; the original pointer is then dropped so nothing can follow it.
    s.replaceCopy = context.replace ? std::make_unique<ActionElementMap>(*context.replace) : nullptr;
    s.context.replace = nullptr;
    s.mapping = true;
    // The subscription is not removed when mapping ends; PollMapper then finds the flag off and
    // returns.
    if (Engine* engine = Engine::Current()) engine->RenderPass().Subscribe(&g_mapperKey, [] { PollMapper(); });
    return true;
}

void ControllerInput::StopMapping()
{
    State& s = S();
    // A mapping that already ended with a press raises no stopped event, so listeners hear of each
    // outcome once.
    if (!s.mapping) return;
    s.mapping = false;
    s.stopped.Raise();
}

bool ControllerInput::IsMapping() { return S().mapping; }
Event<const ActionElementMap&>& ControllerInput::InputMapped() { return S().mapped; }
Event<>& ControllerInput::MappingStopped() { return S().stopped; }

// Drops all maps, which ends the references and pointers handed out by GetMap and Maps. Mapping is
// switched off as well, since the context would still point to a map that is gone. Subscribers of
// the four events are removed, while scripted values are cleared only for the current engine.
void ControllerInput::Reset()
{
    State& s = S();
    s.actions.clear();
    s.players = 1;
    s.now = Values{};
    s.before = Values{};
    Scripted() = ScriptedValues{};
    s.maps.clear();
    s.defaults.clear();
    s.mapping = false;
    s.replaceCopy.reset();
    s.connected.Clear();
    s.disconnected.Clear();
    s.mapped.Clear();
    s.stopped.Clear();
}

} // namespace Platform
