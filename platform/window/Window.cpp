/*
 * Opens an SDL window with an OpenGL context and turns its events into calls on Input,
 * ControllerInput, Application and Engine. Open builds everything or returns null; after that
 * PollEvents drains the event queue, Present draws the renderer's image and swaps, and ReadPixels
 * copies the back buffer. The stored width and height are the drawable size, and the pointer flip,
 * presenting and reading back all depend on them, so size changes go through Resized.
 */
#include "platform/window/Window.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "platform/math/Rect.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderer.h"

#include <SDL.h>

#include <map>
#include <optional>

namespace Platform {
namespace {

// Letters, digits and F1 to F12 are mapped by offset, so KeyCode must keep each of those runs
// contiguous and in order: SDLK_c is two past SDLK_a and gives KeyCode::A + 2. Other keys come
// from the table, and a key in neither gives nullopt, which PollEvents ignores.
std::optional<KeyCode> KeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    static const std::map<SDL_Keycode, KeyCode> named = {
        {SDLK_ESCAPE, KeyCode::Escape},     {SDLK_RETURN, KeyCode::Return},       {SDLK_SPACE, KeyCode::Space},
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},           {SDLK_DELETE, KeyCode::Delete},
        {SDLK_LSHIFT, KeyCode::LeftShift},  {SDLK_RSHIFT, KeyCode::RightShift},   {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_LALT, KeyCode::LeftAlt},       {SDLK_RALT, KeyCode::RightAlt},
        {SDLK_UP, KeyCode::UpArrow},        {SDLK_DOWN, KeyCode::DownArrow},      {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},  {SDLK_QUESTION, KeyCode::Question},   {SDLK_SLASH, KeyCode::Slash},
        {SDLK_COMMA, KeyCode::Comma},       {SDLK_PERIOD, KeyCode::Period},       {SDLK_MINUS, KeyCode::Minus},
        {SDLK_EQUALS, KeyCode::Equals}};
    auto it = named.find(key);
    return it == named.end() ? std::nullopt : std::optional<KeyCode>(it->second);
}

} // namespace

struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    bool mouseDown = false;
    // Releases in reverse order of creation: controllers, then the context, then its window, and
    // SDL itself last. The null checks matter because this also runs when Open fails halfway.
    ~Sdl()
    {
        for (auto& [id, c] : controllers) SDL_GameControllerClose(c);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

std::unique_ptr<Window> Window::Open(const Options& options)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("[Window] No display to open a window on: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // Created straight after SDL_Init succeeds, so each early return below destroys w and thereby
    // shuts SDL down.
    w->m = std::make_unique<Sdl>();
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w->m->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                    options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!w->m->window) {
        Log::Error(std::string("[Window] The window could not be opened: ") + SDL_GetError());
        return nullptr;
    }
    w->m->context = SDL_GL_CreateContext(w->m->window);
    if (!w->m->context) {
        Log::Error(std::string("[Window] No OpenGL 3.3 context for the window: ") + SDL_GetError());
        return nullptr;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just made current.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w->m->window, &width, &height);
    w->Resized(width, height);
    return w;
}

// Defined here because unique_ptr needs the complete Sdl type to delete it, and the header only
// declares that type.
Window::~Window() = default;

void Window::Resized(int width, int height)
{
    m_width = width;
    m_height = height;
    Application::SetScreenSize(width, height);
    Application::SetSafeArea(Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

int Window::RefreshRate() const
{
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(m->window);
    // SDL returns a negative index on failure and a rate of 0 when it is unspecified; both lead to
    // the fallback of 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

bool Window::PollEvents(Engine& engine)
{
    SDL_Event e;
    bool open = true;
    // SDL counts y down from the top, while Input gets y counted up from the bottom. At a height
    // of 720, y = 0 becomes 719 and y = 719 becomes 0.
    auto pointer = [&](int x, int y) { return Vec2(static_cast<float>(x), static_cast<float>(m_height - 1 - y)); };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // The loop goes on after a quit, so events queued behind it are still delivered.
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int width = 0, height = 0;
                SDL_GL_GetDrawableSize(m->window, &width, &height);
                Resized(width, height);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Losing focus sends focus before pause; gaining it undoes the two in reverse
                // order.
                engine.SendFocus(false);
                engine.SendPause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                engine.SendPause(false);
                engine.SendFocus(true);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key counts as one press.
            if (e.key.repeat) break;
            if (auto key = KeyOf(e.key.keysym.sym)) {
                if (e.type == SDL_KEYDOWN) Input::PressKey(*key);
                else Input::ReleaseKey(*key);
            }
            break;
        case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
        case SDL_MOUSEMOTION:
            Input::SetMousePosition(pointer(e.motion.x, e.motion.y));
            // Touch 0 exists only while the left button is held; plain hovering moves just the
            // mouse position.
            if (m->mouseDown) Input::MoveTouch(0, pointer(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Left is 0, right is 1, and the middle and any extra buttons share 2.
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Vec2 p = pointer(e.button.x, e.button.y);
            Input::SetMousePosition(p);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                Input::PressMouse(button);
                if (button == 0) {
                    m->mouseDown = true;
                    Input::BeginTouch(0, p);
                }
            } else {
                Input::ReleaseMouse(button);
                // The flag pairs each EndTouch with an earlier BeginTouch, so a release without a
                // seen press ends no touch.
                if (button == 0 && m->mouseDown) {
                    m->mouseDown = false;
                    Input::EndTouch(0);
                }
            }
            break;
        }
        case SDL_MOUSEWHEEL: Input::Scroll(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y))); break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event, which is a device index; the later controller events carry the
            // instance id. The map and ControllerInput are therefore keyed by the id looked up
            // here.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                m->controllers[id] = c;
                ControllerInput::ConnectJoystick(id, SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "Controller");
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here which is already the instance id. A controller that was never opened is not in
            // the map and is skipped.
            if (auto it = m->controllers.find(e.cdevice.which); it != m->controllers.end()) {
                SDL_GameControllerClose(it->second);
                m->controllers.erase(it);
                ControllerInput::DisconnectJoystick(e.cdevice.which);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Scales SDL's signed 16-bit value: 32767 becomes 1.0 and 16384 about 0.5.
            ControllerInput::SetJoystickAxis(e.caxis.which, e.caxis.axis, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ControllerInput::SetJoystickButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
        }
    }
    return open;
}

void Window::Present(GlRenderer& renderer)
{
    renderer.PresentScreen(m_width, m_height);
    SDL_GL_SwapWindow(m->window);
}

std::vector<Color32> Window::ReadPixels() const
{
    std::vector<Color32> pixels(std::size_t(m_width) * std::size_t(m_height));
    // Framebuffer 0 is the window itself. An alignment of 1 means no padding between rows, as the
    // packed vector expects, and the copy relies on Color32 being four bytes in RGBA order.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace Platform
