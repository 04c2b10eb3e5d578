/*
 * Runs the whole drive demo once into a string, then checks its telemetry line by line against a
 * pattern and its other phrases by searching the full text.
 */
#include "vehicle/DriveDemo.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

TEST(DriveDemo, PrintsOneTelemetryLinePerSecondAndASummary)
{
    std::ostringstream out;
    EXPECT_EQ(0, Ruvex::RunDriveDemo(out));
    std::string text = out.str();
    std::istringstream lines(text);
    std::string line;
    // Only the time is captured, as m[1]; the match must span the whole line, so other output is
    // skipped.
    const std::regex telemetry(
        R"(t= *([0-9.]+) s +speed +-?[0-9.]+ km/h +rpm +[0-9]+ +gear +-?[0-9]+ +throttle +[0-9.]+ +brake +[0-9.]+ +steer +-?[0-9.]+ +rear slip +-?[0-9.]+ +position \( *-?[0-9.]+, *-?[0-9.]+, *-?[0-9.]+\))");
    int expectedSecond = 1;
    int seconds = 0;
    bool summary = false;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, telemetry)) {
            // The count moves on only with a match: if the line for 3 s were missing, 4 would be
            // compared with 3 and fail.
            EXPECT_NEAR(static_cast<double>(expectedSecond), std::stod(m[1].str()), 0.011) << line;
            ++expectedSecond;
            ++seconds;
        }
        if (line == "summary:") summary = true;
    }
    // Without any matching line the loop checks no times, so a minimum is needed.
    EXPECT_GE(seconds, 15);
    EXPECT_TRUE(summary);
    EXPECT_NE(std::string::npos, text.find("physics step 0.02 s"));
    EXPECT_NE(std::string::npos, text.find("0-100 km/h "));
    EXPECT_EQ(std::string::npos, text.find("not reached"));
    EXPECT_NE(std::string::npos, text.find("handbrake turn"));
    EXPECT_NE(std::string::npos, text.find("gear changes"));
    // The launch ends after a fixed time, well short of the car's top speed: it is named so.
    EXPECT_NE(std::string::npos, text.find("launch peak "));
    EXPECT_NE(std::string::npos, text.find("km/h after 10 s flat out"));
    EXPECT_EQ(std::string::npos, text.find("top speed"));
}
