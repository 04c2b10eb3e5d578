#pragma once

#include "platform/engine/Event.h"
#include "platform/input/KeyCode.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class ControllerType { Keyboard, Joystick, Custom };
enum class InputActionType { Axis, Button };
enum class AxisRange { Full, Positive, Negative };

struct InputAction {
    int id = 0;
    std::string name;            // "Steer", "Nitro"
    std::string descriptiveName; // shown to the player (a localisation key)
    InputActionType type = InputActionType::Button;
};

// One binding of a controller element to an action.
struct ActionElementMap {
    int actionId = 0;
    std::string elementName; // "Button 3", "Axis 1", "Space"
    bool isAxis = false;
    int elementIndex = 0;    // joystick button or axis; the key code on a keyboard
    AxisRange axisRange = AxisRange::Full;
    bool invert = false;
};

// The bindings of one controller of one player, by category and layout.
struct ControllerMap {
    int playerId = 0;
    ControllerType controllerType = ControllerType::Joystick;
    int controllerId = 0;
    std::string category = "Default";
    std::string layout = "Default";
    bool enabled = true;
    std::vector<ActionElementMap> bindings;

    const ActionElementMap* FirstBinding(int actionId) const;
    // Replaces `replace` (matched by action and element) or adds the binding.
    void Bind(const ActionElementMap& binding, const ActionElementMap* replace);
};

struct Joystick {
    int id = 0;
    std::string name;
    std::vector<float> axes = std::vector<float>(8, 0.0f);
    std::vector<bool> buttons = std::vector<bool>(20, false);
};

// Named actions per player over keys, joysticks and scripted values, with remappable maps
// kept in stored settings. Values fed by scripts and joysticks take effect at the next frame,
// like Input's.
class ControllerInput {
public:
    static void SetActions(std::vector<InputAction> actions);
    static const std::vector<InputAction>& Actions();
    static const InputAction* FindAction(std::string_view name);
    static const InputAction* FindAction(int id);
    static void SetPlayerCount(int count);
    static int PlayerCount();

    // The bound or scripted value with the largest size; 0 for unknown actions.
    static float GetAxis(int player, std::string_view action);
    static bool GetButton(int player, std::string_view action);
    static bool GetButtonDown(int player, std::string_view action);
    static bool GetButtonUp(int player, std::string_view action);

    // Scripted values (a test, a replay, an on-screen control), held by the engine they reach:
    // a new engine starts with none.
    static void SetAxis(int player, std::string_view action, float value);
    static void SetButton(int player, std::string_view action, bool pressed);

    static void ConnectJoystick(int id, std::string name);
    static void DisconnectJoystick(int id);
    static const std::vector<Joystick>& Joysticks();
    static void SetJoystickAxis(int id, int axis, float value);
    static void SetJoystickButton(int id, int button, bool pressed);
    static Event<int>& JoystickConnected();
    static Event<int>& JoystickDisconnected();

    // The player's map for a controller, made empty on first use.
    static ControllerMap& GetMap(int player, ControllerType type, int controllerId,
                                 std::string_view category = "Default", std::string_view layout = "Default");
    static std::vector<ControllerMap*> Maps(int player);
    // The bindings every joystick map starts from; LoadDefaultMaps puts them back.
    static void SetDefaultJoystickBindings(std::vector<ActionElementMap> bindings);
    static void LoadDefaultMaps(int player, ControllerType type);

    // One stored setting per map ("ControllerMap.<player>.<type>.<controller>.<category>.<layout>").
    static void SaveMaps();
    static void LoadMaps();

    // Binds the next pressed joystick button or moved axis (keys for a keyboard map) to one action.
    struct MappingContext {
        int actionId = 0;
        ControllerMap* map = nullptr;
        AxisRange axisRange = AxisRange::Full;
        const ActionElementMap* replace = nullptr;
    };
    static bool StartMapping(const MappingContext& context);
    static void StopMapping();
    static bool IsMapping();
    static Event<const ActionElementMap&>& InputMapped();
    static Event<>& MappingStopped();

    static void Reset();
};

} // namespace Platform
