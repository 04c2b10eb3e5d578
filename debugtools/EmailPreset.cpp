/*
 * Turns a car's description into one line of text and opens it as a mail draft. EmailCarPreset
 * changes the engine on the live car, reads the description back, has PresetText write it out
 * through Line, and escapes the result for a mailto address. The values carry no labels, so a
 * reader depends entirely on their order and on the counts written before the lists.
 */
#include "debugtools/EmailPreset.h"

#include <cstdio>

#include "core/TextFormat.h"
#include "platform/engine/Application.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/Car.h"
#include "vehicle/CarDesc.h"

namespace {

const char* EnumName(Ruvex::GearType type)
{
    switch (type) {
    case Ruvex::GearType::GEAR_RWD: return "GEAR_RWD";
    case Ruvex::GearType::GEAR_FWD: return "GEAR_FWD";
    case Ruvex::GearType::GEAR_4WD: return "GEAR_4WD";
    case Ruvex::GearType::GEAR_0WD: return "GEAR_0WD";
    case Ruvex::GearType::GEAR_AWD: return "GEAR_AWD";
    case Ruvex::GearType::GEAR_4WDR1: return "GEAR_4WDR1";
    case Ruvex::GearType::GEAR_4WDR2: return "GEAR_4WDR2";
    }
    // Reached only by a value outside the named ones, so the line still gets a field here and
    // later values keep their places.
    return "GEAR_RWD";
}

const char* EnumName(Ruvex::GearShiftType type) { return type == Ruvex::GearShiftType::Manual ? "Manual" : "Auto"; }

const char* EnumName(Ruvex::TyreType type)
{
    switch (type) {
    case Ruvex::TyreType::Sport: return "Sport";
    case Ruvex::TyreType::Racing: return "Racing";
    case Ruvex::TyreType::Drag: return "Drag";
    case Ruvex::TyreType::Snow: return "Snow";
    case Ruvex::TyreType::AllSeason: return "AllSeason";
    }
    return "Sport";
}

// Each value followed by "_".
class Line {
public:
    Line& operator<<(float value) { return Add(TextFormat::FloatText(value)); }
    Line& operator<<(int value) { return Add(std::to_string(value)); }
    // Without this overload a bool would be promoted to int and written as 1 or 0.
    Line& operator<<(bool value) { return Add(value ? "True" : "False"); }
    // Without this overload a string literal would convert to bool and come out as "True".
    Line& operator<<(const char* value) { return Add(value); }
    std::string text;

private:
    // The separator follows the last value too: 3, true and "Sport" give "3_True_Sport_".
    Line& Add(const std::string& value)
    {
        text += value;
        text += '_';
        return *this;
    }
};

// Letters, digits and "-_.~" stay; everything else is %XX, as a mail address line needs.
std::string Escaped(const std::string& text)
{
    std::string out;
    // Read as unsigned so that bytes above 127 stay two hex digits: the UTF-8 bytes C3 A9 become
    // "%C3%A9". A negative char would widen to eight digits and be cut off by the buffer.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the closing null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

std::string EmailPreset::PresetText(const Ruvex::CarDesc& d)
{
    // The order of these lines is the format; moving or adding a value shifts everything behind
    // it.
    Line line;
    line << d.aero.sx << d.aero.cx;
    line << d.brakes.frontPercent << d.brakes.maxTorque << d.brakes.useABS;
    line << d.engine.maxTorque << d.engine.maxTorqueRPM << d.engine.revLimiter << d.engine.idleRPM << d.engine.useTC;
    const Ruvex::SteerSuspension& front = d.frontSuspension;
    line << front.stabilizer << front.springLength << front.stiffness << front.absorbCoef << front.caster << front.frontLock;
    const Ruvex::Suspension& rear = d.rearSuspension;
    line << rear.stabilizer << rear.springLength << rear.stiffness << rear.absorbCoef;
    for (const Ruvex::Tyre* tyre : {&d.frontTyre, &d.rearTyre})
        line << EnumName(tyre->tyreType) << tyre->width << tyre->profile << tyre->discDiam;
    line << EnumName(d.transmission.gearType) << EnumName(d.transmission.gearShiftType) << d.transmission.diffLockCoef;
    line << d.gearBox.finalDrive << d.gearBox.gearR << d.gearBox.gearUpRPM << d.gearBox.gearDownRPM;
    const Ruvex::Weight& w = d.weight;
    line << w.mass << w.frontPercent << w.rightPercent << w.upPercent;
    line << w.bounds.center.x << w.bounds.center.y << w.bounds.center.z;
    line << w.bounds.extents.x << w.bounds.extents.y << w.bounds.extents.z;
    // The count comes first because the curve's length varies: two samples write "2_" and then
    // four numbers. An empty sample pointer still writes two zeros, which keeps the count true.
    line << static_cast<int>(d.engine.torqueCurveSamples.size());
    for (const auto& sample : d.engine.torqueCurveSamples)
        line << (sample ? sample->torque : 0.0f) << (sample ? sample->rpm : 0.0f);
    line << static_cast<int>(d.gearBox.gears.size());
    for (float ratio : d.gearBox.gears)
        line << ratio;
    return line.text;
}

bool EmailPreset::EmailCarPreset()
{
    Ruvex::Car* target = car.Get();
    if (!MayAct() || target == nullptr)
        return false;
    Ruvex::CarDesc desc;
    target->GetCarDesc(desc);
    desc.engine.maxTorque = 500.0f;
    desc.engine.maxTorqueRPM = 4000.0f;
    // The new torque and speed stay on the car after the mail. The description is then read again
    // so that the text shows what the car reports, not the local edit.
    target->SetCarDesc(desc, true);
    target->GetCarDesc(desc);
    const std::string body = PresetText(desc);
    Platform::Log::Info("Emailing Preset...", &Object());
    Platform::Application::OpenURL("mailto:" + Escaped(recipient) + "?subject=Test&body=" + Escaped(body));
    // True means the address was handed to the platform, not that a mail was sent.
    return true;
}

void EmailPreset::RemapReferences(const Platform::CloneMap& map) { car = map.Remap(car); }
