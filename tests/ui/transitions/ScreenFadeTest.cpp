/*
 * Drives the static fade-to-black and fade-from-black calls frame by frame and checks when the
 * completion, the quick save, the progress flag and the animator's "Reveal" bool change. Each test
 * builds on a fresh world with one fade object and a save system that counts requests. A fade to
 * black leaves the progress flag set on purpose; a later fade from black clears it, so the two
 * calls form a pair.
 */
#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "ui/transitions/UITestWorld.h"

namespace UITest {
namespace {

using Platform::SceneObject;

class ScreenFade : public World {
protected:
    ScreenFade()
    {
        UIUniversalFade::SetSaveSystem(&saves);
        black = MakeScreenFade("Hidden");
        animator = black->GetComponent<Platform::Animator>();
        fade = black->GetComponent<UIUniversalFade>();
    }

    RecordingSaves saves;
    std::shared_ptr<SceneObject> black;
    Platform::Animator* animator = nullptr;
    UIUniversalFade* fade = nullptr;
    int done = 0;
};

TEST_F(ScreenFade, FadingToBlackTakesHalfASecondThenSavesThenCompletes)
{
    EXPECT_EQ(UIUniversalFade::Instance(), fade);
    UIUniversalFade::FadeToBlack([this] {
        ++done;
        EXPECT_EQ(saves.quickSaves, 1) << "the save comes before the completion";
    });
    EXPECT_TRUE(UIUniversalFade::FadeInProgress);
    EXPECT_TRUE(animator->GetBool("Reveal"));
    Frames(16, 0.03f); // 0.48 s
    EXPECT_EQ(done, 0);
    EXPECT_EQ(saves.quickSaves, 0);
    // These five frames bring the total to 21 * 0.03 = 0.63 s, so the half second falls between
    // the two groups of checks.
    Frames(5, 0.03f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(saves.quickSaves, 1);
    EXPECT_TRUE(UIUniversalFade::FadeInProgress) << "until the fade from black ends";

    UIUniversalFade::FadeFromBlack([this] { ++done; });
    // Three frames are 0.09 s and six are 0.18 s, which puts the tenth of a second between the two
    // "Reveal" checks.
    Frames(3, 0.03f);
    EXPECT_TRUE(animator->GetBool("Reveal")) << "revealed only after a tenth of a second";
    Frames(3, 0.03f);
    EXPECT_FALSE(animator->GetBool("Reveal"));
    Frames(30, 0.03f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(UIUniversalFade::FadeInProgress);
    EXPECT_EQ(saves.quickSaves, 1) << "a fade from black saves nothing";
}

TEST_F(ScreenFade, EveryFadeToBlackAsksForAQuickSaveUnlessTheAppRestarts)
{
    for (int i = 0; i < 3; ++i) {
        UIUniversalFade::FadeToBlack([this] { ++done; });
        // 30 frames are 0.9 s, so each fade has completed before the next one is asked for.
        Frames(30, 0.03f);
    }
    EXPECT_EQ(saves.quickSaves, 3);
    UIUniversalFade::FadeToBlack([this] { ++done; }, true);
    Frames(30, 0.03f);
    EXPECT_EQ(saves.quickSaves, 3);
    EXPECT_EQ(done, 4);
}

TEST_F(ScreenFade, TheFadeRunsInRealTimeWhileTheGameIsPaused)
{
    Platform::Time::SetTimeScale(0.0f);
    UIUniversalFade::FadeToBlack([this] { ++done; });
    Frames(30, 0.03f);
    EXPECT_EQ(done, 1);
}

TEST_F(ScreenFade, WithoutAFadeComponentTheCompletionRunsAtOnceAndNoFadeIsLeftInProgress)
{
    SceneObject::DestroyImmediate(black.get());
    UIUniversalFade::FadeToBlack([this] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(UIUniversalFade::FadeInProgress);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Couldn't find UIUniversalFade"));
    EXPECT_EQ(saves.quickSaves, 0);

    // Raised by hand, since the call above left it clear; this shows that a fade from black lowers
    // it even with no component to run the fade.
    UIUniversalFade::FadeInProgress = true;
    UIUniversalFade::FadeFromBlack([this] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(UIUniversalFade::FadeInProgress);
}

TEST_F(ScreenFade, AnInactiveFadeCountsAsNone)
{
    black->SetActive(false);
    UIUniversalFade::FadeToBlack([this] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(UIUniversalFade::FadeInProgress);
}

TEST_F(ScreenFade, QuittingCountsASessionOnlyWithTheSaveSystemReady)
{
    Platform::StoredSettings::DeleteKey("UniqueSessionCount");
    saves.initialized = false;
    // The first quit is a direct call with the save system not ready, so the count stays 0. The
    // second goes through the engine and must reach the component by itself.
    fade->OnQuit();
    EXPECT_EQ(Platform::StoredSettings::GetInt("UniqueSessionCount", 0), 0);
    saves.initialized = true;
    engine->Quit();
    EXPECT_EQ(Platform::StoredSettings::GetInt("UniqueSessionCount", 0), 1);
    Platform::StoredSettings::DeleteKey("UniqueSessionCount");
}

} // namespace
} // namespace UITest
