#pragma once

#include "platform/math/Rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class AppPlatform { Android, IOS, Other };

// Facts about the application and the device. Every value is settable so that headless runs
// and tests can play any device; the defaults are fixed (not read from this machine) so runs
// repeat exactly.
class Application {
public:
    static AppPlatform Platform();
    static void SetPlatform(AppPlatform platform);
    // "Android", "IOS" or "Other".
    static std::string PlatformName();

    static bool IsPlaying() { return true; }
    static bool IsEditor() { return false; }
    static bool IsDebugBuild();
    static void SetDebugBuild(bool debug);

    static std::string Version();
    static void SetVersion(std::string_view version);
    static std::string Identifier();
    static void SetIdentifier(std::string_view identifier);

    static int SystemMemoryMB();
    static void SetSystemMemoryMB(int megabytes);
    // This machine's physical memory, for the executable to pass to SetSystemMemoryMB.
    static int DetectSystemMemoryMB();

    // A language name such as "English".
    static std::string SystemLanguage();
    static void SetSystemLanguage(std::string_view language);

    static int ScreenWidth();
    static int ScreenHeight();
    static float ScreenAspect();
    // Also resets the safe area to the whole screen.
    static void SetScreenSize(int width, int height);
    // Records the request and takes the size.
    static void SetResolution(int width, int height, bool fullScreen);
    static bool FullScreen();
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);

    // -1 = the platform's default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Recorded, not opened: there is no system browser here.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedURLs();

    // Records the request and quits the current engine (Engine::Quit: quit hooks, no later frame).
    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    static int ExitCode();

    // Screen-sleep and cursor settings have no effect here; they are only kept.
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);
    static bool CursorVisible();
    static void SetCursorVisible(bool visible);

    // Every fact back to its default.
    static void Reset();
};

} // namespace Platform
