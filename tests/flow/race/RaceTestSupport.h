#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Log.h"
#include "profile/ProfileSave.h"

// The game started as app/ starts it; every race makes its own engine.
class StartedGameTest : public ::testing::Test {
protected:
    StartedGameTest() { StartGame(); }
    ~StartedGameTest() override
    {
        ProfileSave::SetLive(nullptr);
        StopGame();
    }

    // A race without its move lines or log; it must run.
    static RaceReport Run(RaceOptions options)
    {
        options.printMoves = false;
        std::ostringstream out;
        Platform::LogCapture quiet;
        RaceReport report = RunRace(out, options);
        EXPECT_TRUE(report.ran) << out.str();
        return report;
    }
};
