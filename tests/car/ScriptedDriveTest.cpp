#include "car/control/ScriptedDrive.h"

#include "car/control/CarLinks.h"
#include "car/control/UIControlInput.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

// The drive `vevozer drive` runs: a fresh profile's car driven through its control.
TEST(ScriptedDrive, FreshProfileCarDrivesThroughItsControlAndPrintsTelemetry)
{
    Platform::Input::Reset();
    Platform::ControllerInput::Reset();
    UIControlInput::ResetShared();
    CarLinks::Reset();
    std::ostringstream out;
    EXPECT_EQ(0, ScriptedDrive::RunFreshProfile(out, ""));
    std::string text = out.str();
    EXPECT_NE(text.find("through its car control"), std::string::npos);
    EXPECT_NE(text.find("t=  1.0 s"), std::string::npos);
    // The automatic gearbox of the control shifts during the launch.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex("gear changes +([0-9]+)")));
    EXPECT_GE(std::stoi(m[1]), 3);
    // The launch's peak, named for what it is: the car is still gaining speed when it ends.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("launch peak +([0-9.]+) km/h after 10 s flat out")));
    EXPECT_GT(std::stof(m[1]), 100.0f);
    EXPECT_EQ(text.find("top speed"), std::string::npos);
    ASSERT_TRUE(std::regex_search(text, m, std::regex("handbrake turn +([0-9]+) degrees")));
    EXPECT_GT(std::stoi(m[1]), 45);
    Platform::ControllerInput::Reset();
}

} // namespace
