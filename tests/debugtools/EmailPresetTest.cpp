/*
 * Checks the text a car description is turned into and the mail that carries it. The first test
 * fills a description by hand and compares the whole text; the second runs the mail component on a
 * scene car and reads back the address that Application recorded. That record is shared static
 * state, so the mail test resets it before it begins and after its checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "debugtools/EmailPreset.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Car.h"
#include "vehicle/CarDesc.h"

using namespace Platform;

namespace {

// Cuts the text at each underscore, so "500_4000_" gives the two fields 500 and 4000. An enum name
// such as GEAR_RWD would be cut in two and shift the positions after it, so index only into the
// part before the first such name.
std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> out;
    std::string field;
    for (char c : text) {
        if (c == '_') {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // Characters left over here came after the last underscore, which means the text did not end
    // with one.
    EXPECT_TRUE(field.empty()) << "every value ends with _";
    return out;
}

TEST(EmailPresetText, ValuesComeInTheirOrderEachFollowedByAnUnderscore)
{
    // Front and rear parts get different numbers (stabilizer 11 and 12, width 205 and 245), so
    // text that took one axle's values for the other would not match.
    Ruvex::CarDesc d;
    d.aero.sx = 2.5f;
    d.aero.cx = 0.3f;
    d.brakes.frontPercent = 65;
    d.brakes.maxTorque = 2500;
    d.brakes.useABS = false;
    d.engine.maxTorque = 321;
    d.engine.maxTorqueRPM = 4500;
    d.engine.revLimiter = 7000;
    d.engine.idleRPM = 900;
    d.engine.useTC = true;
    d.frontSuspension.stabilizer = 11;
    d.frontSuspension.springLength = 0.2f;
    d.frontSuspension.stiffness = 40000;
    d.frontSuspension.absorbCoef = 3000;
    d.frontSuspension.caster = 5;
    d.frontSuspension.frontLock = 35;
    d.rearSuspension.stabilizer = 12;
    d.rearSuspension.springLength = 0.25f;
    d.rearSuspension.stiffness = 41000;
    d.rearSuspension.absorbCoef = 3100;
    d.frontTyre.tyreType = Ruvex::TyreType::Racing;
    d.frontTyre.width = 205;
    d.frontTyre.profile = 55;
    d.frontTyre.discDiam = 15;
    d.rearTyre.tyreType = Ruvex::TyreType::Drag;
    d.rearTyre.width = 245;
    d.rearTyre.profile = 45;
    d.rearTyre.discDiam = 17;
    d.transmission.gearType = Ruvex::GearType::GEAR_RWD;
    d.transmission.gearShiftType = Ruvex::GearShiftType::Manual;
    d.transmission.diffLockCoef = 8;
    d.gearBox.finalDrive = 3.7f;
    d.gearBox.gearR = 3.2f;
    d.gearBox.gearUpRPM = 6000;
    d.gearBox.gearDownRPM = 2500;
    d.weight.mass = 1200;
    d.weight.frontPercent = 55;
    d.weight.rightPercent = 50;
    d.weight.upPercent = 30;
    // The text holds the centre and then half the size: a size of 2, 1, 4 is expected as 1, 0.5,
    // 2.
    d.weight.bounds = Bounds(Vec3(0, 0.5f, 0.25f), Vec3(2, 1, 4));
    // Lists of variable length are written with their count first, so these two samples become 2,
    // 150, 2000, 200, 5000, torque before RPM.
    d.engine.torqueCurveSamples = {std::make_shared<Ruvex::TorqueCurveSample>(150, 2000),
                                   std::make_shared<Ruvex::TorqueCurveSample>(200, 5000)};
    d.gearBox.gears = {3.5f, 2.1f, 1.4f};

    const std::vector<std::string> expected = {
        "2.5", "0.3",                                      // aero
        "65", "2500", "False",                             // brakes
        "321", "4500", "7000", "900", "True",              // engine
        "11", "0.2", "40000", "3000", "5", "35",           // front suspension
        "12", "0.25", "41000", "3100",                     // rear suspension
        "Racing", "205", "55", "15", "Drag", "245", "45", "17", // tyres
        "GEAR_RWD", "Manual", "8",                         // transmission
        "3.7", "3.2", "6000", "2500",                      // gearbox
        "1200", "55", "50", "30", "0", "0.5", "0.25", "1", "0.5", "2", // weight and bounds
        "2", "150", "2000", "200", "5000",                 // torque curve
        "3", "3.5", "2.1", "1.4",                          // gears
    };
    // Enum names keep their own "_" (GEAR_RWD), so the text is compared whole.
    std::string text;
    for (const std::string& value : expected) text += value + "_";
    EXPECT_EQ(EmailPreset::PresetText(d), text);
}

// The tool is called twice: without a car it has to return false and open nothing, and with a car
// it has to change that car's engine and open exactly one address.
TEST(EmailPresetMail, TheCarGetsFiveHundredAtFourThousandAndTheComposerOpensWithThePreset)
{
    Application::Reset();
    Application::SetDebugBuild(true);
    Engine engine;
    auto carObject = SceneObject::Create("Car");
    carObject->AddComponent<Rigidbody>();
    auto* car = carObject->AddComponent<Ruvex::Car>().get();
    auto toolObject = SceneObject::Create("Mailer");
    auto* tool = toolObject->AddComponent<EmailPreset>().get();
    tool->recipient = "dev@example.com";
    EXPECT_FALSE(tool->EmailCarPreset()) << "no car, no mail";
    EXPECT_TRUE(Application::OpenedURLs().empty());

    tool->car = Ref<Ruvex::Car>(car);
    LogCapture log;
    ASSERT_TRUE(tool->EmailCarPreset());
    // Read from the car itself, which shows that the new torque is applied to the car and not just
    // written into the mail.
    EXPECT_FLOAT_EQ(car->Desc().engine.maxTorque, 500.0f);
    EXPECT_FLOAT_EQ(car->Desc().engine.maxTorqueRPM, 4000.0f);
    EXPECT_TRUE(log.Contains("Emailing Preset..."));
    ASSERT_EQ(Application::OpenedURLs().size(), 1u);
    const std::string& url = Application::OpenedURLs()[0];
    const std::string head = "mailto:dev%40example.com?subject=Test&body=";
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    ASSERT_EQ(url.rfind(head, 0), 0u) << url;
    const std::string body = url.substr(head.size());
    // In a mailto address a bare ampersand starts the next header field, so one inside the preset
    // would cut the body short.
    EXPECT_EQ(body.find('&'), std::string::npos) << "the preset cannot end the body early";
    const std::vector<std::string> fields = Fields(body);
    ASSERT_GT(fields.size(), 7u);
    // Two aero and three brake values take indices 0 to 4, which puts engine torque at 5 and its
    // RPM at 6. No enum name comes before them, so the split cannot have shifted them.
    EXPECT_EQ(fields[5], "500");
    EXPECT_EQ(fields[6], "4000");
    Application::Reset();
}

} // namespace
