#pragma once

#include "platform/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Engine;
class GlRenderer;

// The platform's screen on a desktop: an SDL2 window with an OpenGL 3.3 context. Its size is
// the application's screen size (safe area = the whole window); focus changes reach the game
// as focus and pause events; the mouse acts as touch 0 (and as the mouse), keys reach Input,
// game controllers reach ControllerInput as joysticks. SDL types stay in Window.cpp.
class Window {
public:
    struct Options {
        std::string title = "Vevozer";
        int width = 1280;
        int height = 720;
        bool vsync = true;
    };

    // Null, with an error line, when there is no display to open a window on.
    static std::unique_ptr<Window> Open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Moves this frame's window events into the platform; false once the window was closed.
    bool PollEvents(Engine& engine);
    // Shows the screen image the renderer drew this frame.
    void Present(GlRenderer& renderer);
    // The window's back buffer, rows from the bottom: what the next swap shows (present the
    // renderer's image first).
    std::vector<Color32> ReadPixels() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Display refresh rate in hertz (60 when the display does not say).
    int RefreshRate() const;

private:
    Window() = default;
    void Resized(int width, int height);

    struct Sdl;
    std::unique_ptr<Sdl> m;
    int m_width = 0, m_height = 0;
};

} // namespace Platform
