#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// Keys and mouse buttons the game reads. Escape is the back button on phones.
enum class KeyCode {
    None,
    Escape, Return, Space, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Question, Slash, Comma, Period, Minus, Equals,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    Count
};

// Key names as written in binding data: "Escape", "A", "Alpha1", "LeftShift", "Mouse0"...
std::string_view KeyName(KeyCode key);
// Also accepts single lower-case letters and digits ("k", "7") and "?".
std::optional<KeyCode> KeyFromName(std::string_view name);

} // namespace Platform
