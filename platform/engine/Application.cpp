/*
 * Keeps all application and device facts in one process-wide record that the static getters and
 * setters read and write. Most setters store what they are given; setting the screen size also
 * checks it and replaces the safe area. Only two functions reach beyond the record:
 * DetectSystemMemoryMB asks the operating system, and Quit also stops the current engine.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <unistd.h>

namespace Platform {

namespace {

struct Facts {
    AppPlatform platform = AppPlatform::Other;
    bool debugBuild = false;
    std::string version = "1.0.0";
    std::string identifier = "com.vevozer.game";
    int memoryMB = 4096;
    std::string language = "English";
    int width = 1920;
    int height = 1080;
    bool fullScreen = true;
    Rect safeArea{0, 0, 1920, 1080};
    int targetFrameRate = -1;
    std::vector<std::string> openedURLs;
    bool quitRequested = false;
    int exitCode = 0;
    int sleepTimeout = -2;  // the system's setting
    bool cursorVisible = true;
};

// The record is built on first use, so it is ready even when called during another file's static
// initialisation.
Facts& F() {
    static Facts facts;
    return facts;
}

} // namespace

AppPlatform Application::Platform() { return F().platform; }
void Application::SetPlatform(AppPlatform platform) { F().platform = platform; }

std::string Application::PlatformName() {
    switch (F().platform) {
    case AppPlatform::Android: return "Android";
    case AppPlatform::IOS: return "IOS";
    default: return "Other";
    }
}

bool Application::IsDebugBuild() { return F().debugBuild; }
void Application::SetDebugBuild(bool debug) { F().debugBuild = debug; }

std::string Application::Version() { return F().version; }
void Application::SetVersion(std::string_view version) { F().version = std::string(version); }
std::string Application::Identifier() { return F().identifier; }
void Application::SetIdentifier(std::string_view identifier) { F().identifier = std::string(identifier); }

int Application::SystemMemoryMB() { return F().memoryMB; }
void Application::SetSystemMemoryMB(int megabytes) { F().memoryMB = megabytes; }

int Application::DetectSystemMemoryMB() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for a value it cannot supply; the stored figure then stands in.
    if (pages <= 0 || pageSize <= 0) return F().memoryMB;
    // Widened before multiplying because the byte count can exceed a 32-bit long: 1048576 pages of
    // 4096 bytes are 4294967296 bytes, giving 4096 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string Application::SystemLanguage() { return F().language; }
void Application::SetSystemLanguage(std::string_view language) { F().language = std::string(language); }

int Application::ScreenWidth() { return F().width; }
int Application::ScreenHeight() { return F().height; }
float Application::ScreenAspect() {
    return F().height > 0 ? static_cast<float>(F().width) / static_cast<float>(F().height) : 0.0f;
}

void Application::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("[Application] ignoring a screen size of " + std::to_string(width) + "x" +
                     std::to_string(height));
        return;
    }
    F().width = width;
    F().height = height;
    // A custom safe area is lost here, so call SetSafeArea after the size is set. A rejected size
    // returns earlier and leaves the old area in place.
    F().safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
}

void Application::SetResolution(int width, int height, bool fullScreen) {
    SetScreenSize(width, height);
    // Taken even when SetScreenSize rejects the size.
    F().fullScreen = fullScreen;
}

bool Application::FullScreen() { return F().fullScreen; }
Rect Application::SafeArea() { return F().safeArea; }
void Application::SetSafeArea(const Rect& area) { F().safeArea = area; }

int Application::TargetFrameRate() { return F().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { F().targetFrameRate = framesPerSecond; }

// Stores its own copy of the text, so the caller's buffer need not outlive the call.
void Application::OpenURL(std::string_view url) { F().openedURLs.emplace_back(url); }
const std::vector<std::string>& Application::OpenedURLs() { return F().openedURLs; }

void Application::Quit(int exitCode) {
    // Recorded before the engine is told, because quit hooks may run at once and can then read the
    // request and exit code. Without a current engine, the record is all that changes.
    F().quitRequested = true;
    F().exitCode = exitCode;
    // The engine runs the quit hooks (at once, or at the end of the frame inside one) and
    // runs no frame after.
    if (Engine* engine = Engine::Current())
        engine->Quit();
}
bool Application::QuitRequested() { return F().quitRequested; }
int Application::ExitCode() { return F().exitCode; }

int Application::SleepTimeout() { return F().sleepTimeout; }
void Application::SetSleepTimeout(int timeout) { F().sleepTimeout = timeout; }
bool Application::CursorVisible() { return F().cursorVisible; }
void Application::SetCursorVisible(bool visible) { F().cursorVisible = visible; }

// Assigning a fresh record also covers fields added later, and clears the opened URLs and the quit
// request.
void Application::Reset() { F() = Facts{}; }

} // namespace Platform
