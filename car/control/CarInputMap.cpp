/*
 * Registers the driving actions with the controller layer and supplies their default bindings.
 * Three small builders turn an action name and a physical axis, button or key into a binding, and
 * the two default lists are made with them. A binding stores the action's id, looked up at the
 * moment it is built, so the actions have to be registered before either list is made. Install
 * keeps that order and loads the stored maps last, over the defaults.
 */
#include "car/control/CarInputMap.h"

#include "platform/input/ControllerInput.h"
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <string>

namespace CarInputMap {

namespace {

using Platform::ActionElementMap;
using Platform::AxisRange;
using Platform::ControllerInput;
using Platform::KeyCode;

// Gives -1 for a name that is not registered; a binding built then keeps the -1, as nothing here
// looks the id up again.
int ActionId(std::string_view name)
{
    const Platform::InputAction* action = ControllerInput::FindAction(name);
    return action ? action->id : -1;
}

ActionElementMap Axis(std::string_view action, int axis, AxisRange range)
{
    ActionElementMap b;
    b.actionId = ActionId(action);
    b.elementName = "Axis " + std::to_string(axis);
    b.isAxis = true;
    b.elementIndex = axis;
    b.axisRange = range;
    return b;
}

ActionElementMap Button(std::string_view action, int button)
{
    ActionElementMap b;
    b.actionId = ActionId(action);
    b.elementName = "Button " + std::to_string(button);
    b.elementIndex = button;
    return b;
}

// The invert flag lets two keys drive one axis in opposite directions: D and A are both bound to
// Steer, A with invert set.
ActionElementMap Key(std::string_view action, KeyCode key, bool invert = false)
{
    ActionElementMap b;
    b.actionId = ActionId(action);
    b.elementName = std::string(Platform::KeyName(key));
    b.elementIndex = static_cast<int>(key);
    b.invert = invert;
    return b;
}

void AddMissingActions()
{
    // Works on a copy of the list, which goes back as a whole and only when something was added.
    std::vector<Platform::InputAction> actions = ControllerInput::Actions();
    int next = 0;
    // New ids continue above the highest one in use and do not fill gaps: ids 0, 3 and 7 make the
    // next one 8, and an empty list starts at 0.
    for (const auto& a : actions) next = std::max(next, a.id + 1);
    bool added = false;
    for (std::string_view name : kActions) {
        if (ControllerInput::FindAction(name)) continue;
        Platform::InputAction action;
        action.id = next++;
        action.name = std::string(name);
        action.descriptiveName = "Controls_" + std::string(name);
        bool axis = name == "Steer" || name == "Accelerate" || name == "Brake" || name == "HandBrake";
        action.type = axis ? Platform::InputActionType::Axis : Platform::InputActionType::Button;
        actions.push_back(std::move(action));
        added = true;
    }
    if (added) ControllerInput::SetActions(std::move(actions));
}

} // namespace

std::vector<ActionElementMap> DefaultJoystickBindings()
{
    return {Axis("Steer", 0, AxisRange::Full),     Axis("Accelerate", 5, AxisRange::Positive),
            Axis("Brake", 4, AxisRange::Positive), Button("HandBrake", 0),
            Button("Nitro", 1),                    Button("SlowMo", 2),
            Button("ChangeCamera", 3),             Button("GearDown", 4),
            Button("GearUp", 5)};
}

std::vector<ActionElementMap> DefaultKeyboardBindings()
{
    return {Key("Steer", KeyCode::RightArrow),      Key("Steer", KeyCode::D),
            Key("Steer", KeyCode::LeftArrow, true), Key("Steer", KeyCode::A, true),
            Key("Accelerate", KeyCode::UpArrow),    Key("Accelerate", KeyCode::W),
            Key("Brake", KeyCode::DownArrow),       Key("Brake", KeyCode::S),
            Key("HandBrake", KeyCode::Space),       Key("ChangeCamera", KeyCode::C),
            Key("Nitro", KeyCode::N),               Key("SlowMo", KeyCode::M),
            Key("GearUp", KeyCode::E),              Key("GearDown", KeyCode::Q)};
}

void Install()
{
    AddMissingActions();
    ControllerInput::SetDefaultJoystickBindings(DefaultJoystickBindings());
    for (const Platform::Joystick& joystick : ControllerInput::Joysticks()) {
        Platform::ControllerMap& map = ControllerInput::GetMap(0, Platform::ControllerType::Joystick, joystick.id);
        // The map is held by reference, so this fills it in place; a map that already has bindings
        // keeps them.
        if (map.bindings.empty()) map.bindings = DefaultJoystickBindings();
    }
    Platform::ControllerMap& keyboard = ControllerInput::GetMap(0, Platform::ControllerType::Keyboard, 0);
    if (keyboard.bindings.empty()) keyboard.bindings = DefaultKeyboardBindings();
    ControllerInput::LoadMaps();
}

} // namespace CarInputMap
