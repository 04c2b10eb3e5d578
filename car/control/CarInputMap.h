#pragma once

#include <string_view>
#include <vector>

namespace Platform {
struct ActionElementMap;
}

// The driving actions of the controller layer and their default bindings. The car control
// reads the axes "Steer" (positive right), "Accelerate", "Brake", "HandBrake" and the buttons
// "ChangeCamera", "Nitro", "SlowMo", "GearUp", "GearDown" through the player's remappable maps.
namespace CarInputMap {

inline constexpr std::string_view kActions[] = {"Steer", "Accelerate", "Brake", "HandBrake", "ChangeCamera",
                                                "Nitro", "SlowMo", "GearUp", "GearDown"};

// Adds the actions that are missing, gives every joystick the default pad bindings, fills an
// empty keyboard map of player 0 (arrows or WASD, space handbrake, C camera, N nitro, M slow
// motion, E / Q gears), then loads the player's stored remaps over them.
void Install();

// The default bindings of a game pad (axis 0 steer, triggers on axes 5 and 4, buttons).
std::vector<Platform::ActionElementMap> DefaultJoystickBindings();
std::vector<Platform::ActionElementMap> DefaultKeyboardBindings();

} // namespace CarInputMap
