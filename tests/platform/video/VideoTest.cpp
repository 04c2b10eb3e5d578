/*
 * Drives the static video player and the quality settings through their public calls and checks
 * the state and events that come back. The video cases step an Engine by hand, so movie time moves
 * only with the frames a test runs, and a fixture resets the shared player and input state around
 * each case. The quality case needs no engine and resets its own static state at both ends.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/quality/QualitySettings.h"
#include "platform/video/FullScreenVideo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Platform;

namespace {

class VideoTest : public ::testing::Test {
protected:
    // The engine member is built before this body runs and destroyed after the destructor body, so
    // both pairs of resets happen while an Engine exists.
    VideoTest()
    {
        FullScreenVideo::Reset();
        Input::Reset();
    }
    ~VideoTest() override
    {
        FullScreenVideo::Reset();
        Input::Reset();
    }
    Engine engine;
};

TEST_F(VideoTest, PlaysForItsLengthInRealTimeAndReportsTheEndOnce)
{
    FullScreenVideo::SetDuration("Logo_720p.mp4", 1.0f);
    std::vector<std::string> ended;
    // The address of the local vector is the subscription key. The lambda captures the vector by
    // reference, so it must be unsubscribed before the test returns or a later event would write
    // to a dead object.
    FullScreenVideo::Ended().Subscribe(&ended, [&](const std::string& n, bool skipped) {
        ended.push_back(n + (skipped ? " skipped" : ""));
    });
    ASSERT_TRUE(FullScreenVideo::Play("Logo_720p.mp4"));
    EXPECT_FALSE(FullScreenVideo::Play("Other.mp4")) << "one movie at a time";
    // Nine frames of 0.1 s bring the movie to about 0.9 s of its 1.0 s, so it still plays; the
    // tenth frame ends it.
    engine.RunFrames(9, 0.1f);
    EXPECT_TRUE(FullScreenVideo::IsPlaying());
    engine.RunFrame(0.1f);
    EXPECT_FALSE(FullScreenVideo::IsPlaying());
    // These extra frames would expose a second end report, which would add another entry to the
    // list.
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Logo_720p.mp4"}));
    FullScreenVideo::Ended().Unsubscribe(&ended);
}

TEST_F(VideoTest, SkipAndTapEndItEarlyAndUnknownMoviesEndAtOnce)
{
    FullScreenVideo::SetDuration("Ad.mp4", 30.0f);
    bool skipped = false;
    FullScreenVideo::Ended().Subscribe(&skipped, [&](const std::string&, bool s) { skipped = s; });
    FullScreenVideo::Play("Ad.mp4");
    FullScreenVideo::Skip();
    EXPECT_FALSE(FullScreenVideo::IsPlaying());
    EXPECT_TRUE(skipped);
    // Cleared so that the next true can only come from the tap, not from the Skip call above.
    skipped = false;
    FullScreenVideo::Play("Ad.mp4", Color::Black(), VideoControlMode::CancelOnInput);
    engine.RunFrame(0.1f);
    Input::BeginTouch(0, {1, 1});
    engine.RunFrame(0.1f);
    EXPECT_FALSE(FullScreenVideo::IsPlaying());
    EXPECT_TRUE(skipped);
    LogCapture log;
    FullScreenVideo::Play("Unknown.mp4");
    EXPECT_TRUE(log.Contains("[Video]"));
    engine.RunFrame(0.1f);
    EXPECT_FALSE(FullScreenVideo::IsPlaying());
    // The two runs of the advert and the unknown movie all count, so a play is counted even when
    // there is nothing to show.
    EXPECT_EQ(FullScreenVideo::PlayCount(), 3);
    FullScreenVideo::Ended().Unsubscribe(&skipped);
}

TEST(Quality, LevelsAreClampedAndChangesAnnounced)
{
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::Names().front(), "Very Low");
    int changes = 0, last = -1;
    QualitySettings::LevelChanged().Subscribe(&changes, [&](int l) { ++changes; last = l; });
    // The default list has six levels, so 99 is clamped to index 5. The false argument is what
    // LastChangeAppliedExpensive reports afterwards.
    QualitySettings::SetQualityLevel(99, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_FALSE(QualitySettings::LastChangeAppliedExpensive());
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(changes, 1) << "no change, no announcement";
    EXPECT_EQ(last, 5);
    EXPECT_EQ(QualitySettings::Current().antiAliasing, 8);
    ASSERT_TRUE(QualitySettings::LoadJson(nlohmann::json::parse(
        R"({"profiles": [{"name": "Low", "shadows": "Disable", "antiAliasing": 0}, {"name": "High", "antiAliasing": 4}, {"x": 1}]})")));
    // The entry holding only an unknown key is dropped, which leaves two profiles and moves the
    // level from 5 down to 1.
    EXPECT_EQ(QualitySettings::Profiles().size(), 2u);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << "clamped into the shorter list";
    EXPECT_EQ(QualitySettings::Current().name, "High");
    // An empty list is refused, since no level could be clamped into it.
    EXPECT_FALSE(QualitySettings::SetProfiles({}));
    // Fields of the wrong type (they threw out of the reader) keep their defaults.
    ASSERT_TRUE(QualitySettings::LoadJson(nlohmann::json::parse(
        R"({"profiles": [{"name": "Odd", "shadows": 1, "antiAliasing": "8", "pixelLightCount": 1e300, "lodBias": 2, "softParticles": "yes"}]})")));
    ASSERT_EQ(QualitySettings::Profiles().size(), 1u);
    const QualityProfile& odd = QualitySettings::Profiles()[0];
    // The number 1 is not taken as a shadow setting, the text "8" is not converted to 8, and 1e300
    // does not fit an integer, so these fields keep their defaults.
    EXPECT_EQ(odd.shadows, ShadowQuality::All);
    EXPECT_EQ(odd.antiAliasing, 0);
    EXPECT_EQ(odd.pixelLightCount, 1);
    EXPECT_EQ(odd.lodBias, 2.0f) << "a good field beside bad ones is read";
    EXPECT_FALSE(odd.softParticles);
    QualitySettings::LevelChanged().Unsubscribe(&changes);
    QualitySettings::Reset();
}

} // namespace
