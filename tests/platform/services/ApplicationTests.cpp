/*
 * Checks the application facts that the rest of the platform reads: platform, version, screen,
 * safe area, opened addresses and the request to quit. They are static, so every test holds an
 * AppReset that restores the defaults on entry and on exit. The second test changes the facts step
 * by step, and its later checks depend on the sizes set before them.
 */
#include "platform/engine/Application.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Resets on both sides, so a test neither inherits facts nor leaves any behind, even when an
// assertion ends it early.
struct AppReset {
    AppReset() { Application::Reset(); }
    ~AppReset() { Application::Reset(); }
};

} // namespace

TEST(Application, HeadlessDefaults) {
    AppReset reset;
    EXPECT_EQ(Application::Platform(), AppPlatform::Other);
    EXPECT_EQ(Application::PlatformName(), "Other");
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_TRUE(Application::IsPlaying());
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(Application::OpenedURLs().empty());
    EXPECT_EQ(Application::SafeArea(), Rect(0, 0, static_cast<float>(Application::ScreenWidth()),
                                            static_cast<float>(Application::ScreenHeight())));
    // The real amount depends on the machine, so only its sign can be checked.
    EXPECT_GT(Application::DetectSystemMemoryMB(), 0);
}

TEST(Application, FactsAreSettable) {
    AppReset reset;
    Application::SetPlatform(AppPlatform::Android);
    EXPECT_EQ(Application::PlatformName(), "Android");
    Application::SetDebugBuild(true);
    Application::SetVersion("2.3.1");
    Application::SetIdentifier("com.example.other");
    Application::SetSystemMemoryMB(1100);
    Application::SetSystemLanguage("German");
    Application::SetTargetFrameRate(30);
    EXPECT_TRUE(Application::IsDebugBuild());
    EXPECT_EQ(Application::Version(), "2.3.1");
    EXPECT_EQ(Application::Identifier(), "com.example.other");
    EXPECT_EQ(Application::SystemMemoryMB(), 1100);
    EXPECT_EQ(Application::SystemLanguage(), "German");
    EXPECT_EQ(Application::TargetFrameRate(), 30);

    Application::SetScreenSize(2400, 1080);
    // Leaves 80 units free on the left and, as 80 + 2240 = 2320, another 80 on the right.
    Application::SetSafeArea(Rect(80, 0, 2240, 1080));
    EXPECT_FLOAT_EQ(Application::ScreenAspect(), 2400.0f / 1080.0f);
    EXPECT_EQ(Application::SafeArea(), Rect(80, 0, 2240, 1080));
    // A new size resets the safe area to the whole screen.
    Application::SetResolution(1920, 864, false);
    EXPECT_EQ(Application::ScreenWidth(), 1920);
    EXPECT_FALSE(Application::FullScreen());
    EXPECT_EQ(Application::SafeArea(), Rect(0, 0, 1920, 864));
    // A zero width is refused, and the earlier width stays.
    Application::SetScreenSize(0, 100);
    EXPECT_EQ(Application::ScreenWidth(), 1920);

    Application::OpenURL("https://example.com/a");
    Application::OpenURL("market://details?id=x");
    // Addresses are recorded in the order of the calls.
    EXPECT_EQ(Application::OpenedURLs(),
              (std::vector<std::string>{"https://example.com/a", "market://details?id=x"}));
    // Quit records the request and the exit code; the process runs on, so both can be read.
    Application::Quit(3);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), 3);

    // Called by hand, since the guard's own reset comes too late to be checked here.
    Application::Reset();
    EXPECT_EQ(Application::Platform(), AppPlatform::Other);
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(Application::OpenedURLs().empty());
}
