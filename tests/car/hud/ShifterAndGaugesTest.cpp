/*
 * Drives the dashboard widgets of a car through small scenes and reads the results back from
 * transforms, labels, alphas and audio sources. A test sets an input (a gear, an rpm, a language
 * or a condition value), runs frames or calls the widget's update directly, then compares what is
 * shown. Frames are run where movement or timing is under test; direct updates are used where the
 * rpm must stay exactly as set. Car-based tests call BuildCar before handing the car to a widget.
 * The gauge tests feed their readings through the global HudLinks functions, which have to be
 * cleared after each test.
 */
#include "../CarTestScene.h"

#include <cmath>
#include <string>

#include "car/hud/HudLinks.h"
#include "vehicle/CarDesc.h"
#include "car/hud/UICarMeter.h"
#include "car/hud/UIEngineHeat.h"
#include "car/hud/UIGear.h"
#include "car/hud/UIShiftIndicator.h"
#include "car/hud/UIShifter.h"
#include "car/hud/UISpeedometer.h"
#include "car/hud/UITachometer.h"
#include "car/hud/UITyreWear.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/language/LocalizationControl.h"

namespace {

using Platform::SceneObject;
using Platform::Vec3;
namespace UI = Platform::UI;

class HudScene : public CarTestScene {
protected:
    // HudLinks is shared by the whole process, and GaugeScene stores lambdas there that hold its
    // this pointer. Without the reset they would outlive the fixture and the next test could call
    // into a destroyed object.
    ~HudScene() override { HudLinks::Reset(); }

    // Puts a new T on its own scene object, at the root when no parent is given. The returned raw
    // pointer does not keep the component alive.
    template <class T>
    T* Add(const char* name, SceneObject* parent = nullptr)
    {
        return SceneObject::Create(name, parent)->AddComponent<T>().get();
    }
};

// A shifter on a six-slot gate: reverse at the far left, gears in pairs up and down.
class ShifterScene : public HudScene {
protected:
    // The object stays inactive while it is wired, so the shifter wakes only at SetActive(true),
    // with its sprites, slots and clips in place.
    ShifterScene()
    {
        auto object = SceneObject::Create("Shifter");
        object->SetActive(false);
        shifter = object->AddComponent<UIShifter>().get();
        shifter->label = Platform::Ref<UI::Label>(Add<UI::Label>("Gear", object.get()));
        shifter->plateSprite = Platform::Ref<UI::Sprite>(Add<UI::Sprite>("Plate", object.get()));
        shifter->shaftSprite = Platform::Ref<UI::Sprite>(Add<UI::Sprite>("Shaft", object.get()));
        shifter->knobSprite = Platform::Ref<UI::Sprite>(Add<UI::Sprite>("Knob", object.get()));
        // Index 0 is reverse and index n is forward gear n, so gear -1 goes to (-30, 20) and gear
        // 3 to (30, 20). Every slot lies 20 away from y = 0, the line along which the lever moves
        // across.
        shifter->gearPositions = {Vec3{-30, 20, 0}, Vec3{0, 20, 0}, Vec3{0, -20, 0}, Vec3{30, 20, 0},
                                  Vec3{30, -20, 0}, Vec3{60, 20, 0}, Vec3{60, -20, 0}};
        shifter->shiftTime = 0.2f;
        shifter->knobOffset = 5.0f;
        shifter->knobOffsetMultiplier = 1.0f;
        // The two sources are not assigned to any field of the shifter; they only sit on its
        // object. The tests expect the first to sound on leaving a slot and the second on
        // arriving, so keep this order.
        start = object->AddComponent<Platform::AudioSource>().get();
        end = object->AddComponent<Platform::AudioSource>().get();
        // Sources that started by themselves on activation would spoil the IsPlaying checks.
        start->playOnAwake = end->playOnAwake = false;
        start->clip = Platform::AudioClip::Create("leave", 0.1f);
        end->clip = Platform::AudioClip::Create("arrive", 0.1f);
        object->SetActive(true);
    }
    // Local position of the shaft, in the same coordinates as gearPositions, so the two can be
    // compared directly.
    Vec3 Lever() const { return shifter->shaftSprite.Get()->GetTransform().LocalPosition(); }
    std::string Label() const { return shifter->label.Get()->Text(); }

    UIShifter* shifter = nullptr;
    Platform::AudioSource* start = nullptr;
    Platform::AudioSource* end = nullptr;
};

TEST_F(ShifterScene, TheLeverTravelsOutAcrossAndIntoTheNewSlotAndTheLabelFollows)
{
    EXPECT_EQ(Label(), "N") << "neutral until the first gear is set";
    EXPECT_EQ(Lever(), shifter->gearPositions[1]) << "the lever starts in slot 1";
    // Slot 1's y of 20 plus the knob offset of 5.
    EXPECT_FLOAT_EQ(shifter->knobSprite.Get()->GetTransform().LocalPosition().y, 25.0f);

    shifter->CurrentGear(-1);
    EXPECT_EQ(shifter->shifterGear, 0);
    EXPECT_FLOAT_EQ(shifter->outTime + shifter->accrossTime + shifter->inTime, shifter->shiftTime);
    // From (0, 20) to (-30, 20) the path is 20 out, 30 across and 20 in, 70 in all. The first leg
    // therefore gets 20/70 of 0.2 s, about 0.057 s.
    EXPECT_NEAR(shifter->outTime, 0.2f * 20.0f / 70.0f, 1e-6f);
    bool crossedCentre = false;
    // All 30 frames run even after the crossing is seen, because the checks below need the lever
    // to have arrived. The exact comparison with 0 relies on the lever being set onto the centre
    // line, not just passing near it.
    for (int i = 0; i < 30; ++i) {
        Frame();
        crossedCentre = crossedCentre || Lever().y == 0.0f;
    }
    EXPECT_TRUE(crossedCentre) << "the lever leaves its slot along the centre line";
    EXPECT_EQ(Lever(), shifter->gearPositions[0]);
    EXPECT_EQ(Label(), "R");

    shifter->CurrentGear(0);
    Frame(10);
    EXPECT_EQ(Label(), "N");
    EXPECT_EQ(Lever(), shifter->gearPositions[0]) << "neutral leaves the lever where it is";

    // No frame runs between this call and the label check, so the change has to happen inside
    // CurrentGear itself.
    shifter->CurrentGear(3);
    EXPECT_EQ(Label(), "3") << "out of neutral the label changes before the lever moves";
    Frame(30);
    EXPECT_EQ(Lever(), shifter->gearPositions[3]);
}

TEST_F(ShifterScene, EachLegTakesItsShareOfTheShiftTimeAndTheLeverLeavesStraightOut)
{
    // Parks the lever in slot 3 first, so that the next shift has a long way across.
    shifter->CurrentGear(3);
    Frame(30);
    ASSERT_EQ(Lever(), shifter->gearPositions[3]);
    // From (30, 20) to reverse at (-30, 20): out 20, across 60, in 20.
    shifter->CurrentGear(-1);
    // The path is 100 long, so the legs take 0.04 s, 0.12 s and 0.04 s of the 0.2 s.
    EXPECT_NEAR(shifter->outTime, 0.2f * 20.0f / 100.0f, 1e-6f);
    EXPECT_NEAR(shifter->accrossTime, 0.2f * 60.0f / 100.0f, 1e-6f);
    EXPECT_NEAR(shifter->inTime, 0.2f * 20.0f / 100.0f, 1e-6f);
    // Looks at x before each frame and stops as soon as y reaches 0, since from there on x is
    // allowed to change. The limit of 30 frames ends the loop if the centre line is never reached.
    for (int i = 0; i < 30 && Lever().y != 0.0f; ++i) {
        EXPECT_FLOAT_EQ(Lever().x, 30.0f) << "out of its slot before it moves across";
        Frame();
    }
}

TEST_F(ShifterScene, ShiftsUpAndDownSoundAtTheirOwnVolumeAndPitch)
{
    // The order matters, as each case shifts from the gear the previous one left: neutral to 2 and
    // 2 to 4 go up, 4 to 1 goes down and is quieter and lower.
    struct Case {
        int gear;
        float volume, pitch;
    } cases[] = {{2, 0.25f, 0.7f}, {4, 0.25f, 0.7f}, {1, 0.2f, 0.65f}};
    for (const Case& c : cases) {
        shifter->CurrentGear(c.gear);
        // The leaving sound is set up within the call, while the arriving one is checked only
        // after the lever has had time to travel.
        EXPECT_FLOAT_EQ(start->volume, c.volume) << "to gear " << c.gear;
        Frame(30);
        EXPECT_FLOAT_EQ(end->volume, c.volume) << "to gear " << c.gear;
        // The pitch is varied at random by up to gearPitchRandom either way; the small extra
        // covers float rounding.
        EXPECT_NEAR(end->pitch, c.pitch, shifter->gearPitchRandom + 1e-6f) << "to gear " << c.gear;
    }
}

TEST_F(ShifterScene, TheSameSlotAgainPlaysNothingAndGearsBeyondTheGateStayInTheLastSlot)
{
    shifter->CurrentGear(2);
    EXPECT_TRUE(start->IsPlaying()) << "the lever leaving sounds";
    Frame(30);
    const Vec3 atSecond = Lever();
    // Both sources are silenced by hand, so a source playing after the repeated call could only
    // have been started by that call.
    start->Stop();
    end->Stop();
    shifter->CurrentGear(2);
    Frame();
    EXPECT_FALSE(start->IsPlaying()) << "no movement, no sound";
    EXPECT_EQ(Lever(), atSecond);

    // A car with eight forward gears: the gate has six.
    shifter->CurrentGear(8);
    Frame(30);
    // Only the slot is limited to the last index, 6. The label still shows the real gear.
    EXPECT_EQ(shifter->shifterGear, 6);
    EXPECT_EQ(Lever(), shifter->gearPositions[6]);
    EXPECT_EQ(Label(), "8");
}

TEST_F(ShifterScene, AShiftOntoTheLeversOwnPlaceTakesNoTimeAndLeavesNoNaN)
{
    // The lever on the centre line and a slot at the very same place.
    shifter->currentPosition = {0, 0, 0};
    shifter->gearPositions[4] = {0, 0, 0};
    shifter->CurrentGear(4);
    // All three legs are 0 long, so a leg's share of the time would be 0 / 0, which is NaN, and a
    // NaN position would stay in the transform.
    EXPECT_FLOAT_EQ(shifter->totalDistance, 0.0f);
    Frame(5);
    EXPECT_FALSE(std::isnan(Lever().x) || std::isnan(Lever().y));
    EXPECT_EQ(Label(), "4");
}

TEST_F(ShifterScene, TheShiftPlateFollowsTheCarsGearCount)
{
    BuildCar();
    shifter->m_car = Platform::Ref<Ruvex::Car>(car);
    // Three gears use the four-gear plate, and the label's x goes with the plate: 70 for the
    // four-gear one, 93 for the other two.
    struct Case {
        int gears;
        const char* plate;
        float labelX;
    } cases[] = {{6, "ShifterPlate_6", 93.0f}, {5, "ShifterPlate_5", 93.0f}, {4, "ShifterPlate_4", 70.0f}, {3, "ShifterPlate_4", 70.0f}};
    for (const Case& c : cases) {
        Ruvex::CarDesc desc;
        car->GetCarDesc(desc);
        desc.gearBox.gears.resize(static_cast<std::size_t>(c.gears), 1.0f);
        car->SetCarDesc(desc, true);
        // Confirms that the car took the new gear count, so that a wrong plate below can only come
        // from SetShiftPlate.
        ASSERT_EQ(car->numGears(), c.gears);
        shifter->SetShiftPlate();
        EXPECT_EQ(shifter->plateSprite.Get()->SpriteName(), c.plate) << c.gears << " gears";
        EXPECT_FLOAT_EQ(shifter->label.Get()->GetTransform().LocalPosition().x, c.labelX) << c.gears << " gears";
    }
}

TEST_F(HudScene, TheGearLabelShowsReverseForNeutralTooAndRefreshesOnItsInterval)
{
    BuildCar();
    UIGear* gear = Add<UIGear>("Gear");
    gear->label = Platform::Ref<UI::Label>(gear->Object().AddComponent<UI::Label>().get());
    car->gear(0);
    // SetCar fills the label at once, without waiting for the refresh interval.
    gear->SetCar(car);
    EXPECT_EQ(gear->label.Get()->Text(), "R");
    car->gear(-1);
    gear->UpdateGearLabel();
    EXPECT_EQ(gear->label.Get()->Text(), "R");
    car->gear(3);
    // The interval is longer than two frames but has passed by the sixth, so the label changes
    // somewhere in the four frames that follow.
    Frame(2);
    EXPECT_EQ(gear->label.Get()->Text(), "R") << "not before its interval";
    Frame(4);
    EXPECT_EQ(gear->label.Get()->Text(), "3");
    EXPECT_EQ(UIGear::Instance(), gear);
}

TEST_F(HudScene, TheShiftLightRampsFlashesAndPulsesAtTheLimiterInTopGear)
{
    BuildCar();
    UIShiftIndicator* light = Add<UIShiftIndicator>("ShiftLight");
    light->sprite = Platform::Ref<UI::Widget>(light->Object().AddComponent<UI::Sprite>().get());
    light->rpmRange = 1000.0f;
    light->flashRpmRange = 400.0f;
    light->pulseWidth = 0.4f;
    light->SetCar(car);
    const float upShift = car->gearBoxUpLimitRPM();
    EXPECT_FLOAT_EQ(light->startRpm, upShift - 1000.0f);
    // The flash begins half of flashRpmRange below the up-shift rpm: 400 / 2 = 200.
    EXPECT_FLOAT_EQ(light->flashRpm, upShift - 200.0f);
    // Second gear, full throttle and a released handbrake leave an up-shift possible, so the light
    // flashes near the limit instead of pulsing.
    car->gear(2);
    car->accelerate(1.0f);
    car->handbrake(0.0f);
    // Calls OnUpdate directly, with no frame in between, so the simulation cannot change the rpm
    // just set.
    const auto alphaAt = [&](float rpm) {
        car->rpm(rpm);
        light->OnUpdate();
        return light->sprite.Get()->Alpha();
    };
    EXPECT_FLOAT_EQ(alphaAt(upShift - 1100.0f), 0.0f);
    // The ramp runs over 800 rpm, from 1000 below to 200 below; at 600 below, 400 of the 800 are
    // done, which gives 0.5.
    EXPECT_NEAR(alphaAt(upShift - 600.0f), 0.5f, 0.02f) << "halfway between start and flash";
    const float flashing = alphaAt(upShift - 100.0f);
    EXPECT_TRUE(flashing == 0.0f || flashing == 1.0f) << "a flash is on or off";

    car->gear(car->numGears());
    const float pulse = alphaAt(upShift + 50.0f);
    // The phase depends on the clock, so only the band can be checked: 1 - 0.4 = 0.6 up to 1, with
    // a little room for rounding.
    EXPECT_GE(pulse, 0.6f - 1e-4f) << "top gear at the limiter pulses between 1 - width and 1";
    EXPECT_LE(pulse, 1.0f);
    EXPECT_FALSE(light->pulseStartTimeReset);
}

TEST_F(HudScene, AtTheLimiterWithoutAnUpShiftToMakeTheLightPulsesFromFullyLit)
{
    BuildCar();
    UIShiftIndicator* light = Add<UIShiftIndicator>("ShiftLight");
    light->sprite = Platform::Ref<UI::Widget>(light->Object().AddComponent<UI::Sprite>().get());
    light->pulseWidth = 0.4f;
    light->SetCar(car);
    // No up-shift: the handbrake fully on, no throttle, or the top gear.
    struct Case {
        int gear;
        float throttle, handbrake;
    } cases[] = {{2, 1.0f, 1.0f}, {2, 0.0f, 0.0f}, {car->numGears(), 1.0f, 0.0f}};
    for (const Case& c : cases) {
        car->gear(c.gear);
        car->accelerate(c.throttle);
        car->handbrake(c.handbrake);
        car->rpm(light->startRpm - 10.0f);
        light->OnUpdate(); // below the range: the pulse starts afresh
        car->rpm(car->gearBoxUpLimitRPM() + 50.0f);
        light->OnUpdate();
        EXPECT_FALSE(light->pulseStartTimeReset) << "gear " << c.gear << " handbrake " << c.handbrake;
        // A pulse that has just begun stands at the top of its band, so the alpha is 1 whichever
        // condition rules out the up-shift.
        EXPECT_NEAR(light->sprite.Get()->Alpha(), 1.0f, 1e-5f) << "gear " << c.gear << " handbrake " << c.handbrake;
    }
}

TEST(UISpeedometerText, MphIsCutAndKmhRoundsHalfToEven)
{
    // In the first four cases the speed in the other unit is 0, so reading the wrong one would
    // give "0". 10.5 goes to 10 and 11.5 to 12, the even neighbour each time.
    struct Case {
        SpeedUnits units;
        float kmh, mph;
        const char* text;
    } cases[] = {{SpeedUnits::MPH, 0.0f, 10.7f, "10"}, {SpeedUnits::KPH, 10.5f, 0.0f, "10"}, {SpeedUnits::KPH, 11.5f, 0.0f, "12"},
                 {SpeedUnits::KPH, 11.4f, 0.0f, "11"}, {SpeedUnits::MPH, 0.0f, 0.99f, "0"}};
    for (const Case& c : cases) EXPECT_EQ(UISpeedometer::SpeedText(c.units, c.kmh, c.mph), c.text) << c.kmh << " " << c.mph;
}

TEST_F(HudScene, TheSpeedUnitFollowsTheLanguageAtOnce)
{
    UISpeedometer* speedometer = Add<UISpeedometer>("Speedometer");
    speedometer->unitsLabel = Platform::Ref<UI::Label>(speedometer->Object().AddComponent<UI::Label>().get());
    // No car is set and no frame runs, so the label has to change during SetLanguage itself.
    UI::Localization::SetLanguage("EnglishUS");
    EXPECT_EQ(speedometer->m_speedUnits, SpeedUnits::MPH);
    EXPECT_EQ(speedometer->unitsLabel.Get()->Text(), "MPH");
    UI::Localization::SetLanguage("French");
    EXPECT_EQ(speedometer->unitsLabel.Get()->Text(), "KPH");
    // The language is static state; leaving it at French would carry over into later tests.
    UI::Localization::SetLanguage("English");
    LocalizationControl::Reset();
}

TEST_F(HudScene, TheTachometerNeedleStopsAtItsMaximumAngle)
{
    BuildCar();
    UITachometer* tacho = Add<UITachometer>("Tacho");
    tacho->m_maxRPM = 8000.0f;
    tacho->m_maxAngle = 170.0f;
    tacho->SetCar(car);
    const auto angleAt = [&](float rpm) {
        car->rpm(rpm);
        tacho->UpdateTachometer();
        float angle = 0.0f;
        Vec3 axis;
        tacho->Object().GetTransform().LocalRotation().ToAngleAxis(angle, axis);
        return angle;
    };
    // 4000 of 8000 rpm is half of 170 degrees. At 12000 the same scale would give 255, so the
    // needle has to be held at 170.
    EXPECT_NEAR(angleAt(4000.0f), 85.0f, 0.5f);
    EXPECT_NEAR(angleAt(12000.0f), 170.0f, 0.5f);
}

// The gauges read the followed car's condition through the race screen's links.
class GaugeScene : public HudScene {
protected:
    GaugeScene()
    {
        // Returns a copy of the fixture's condition on each call, so a test edits the field and
        // the gauge sees the new values on its next read.
        HudLinks::focusedCarCondition = [this] { return std::optional<CarCondition>(condition); };
        HudLinks::inRaceState = [] { return true; };
        BuildCar();
    }
    // Builds a gauge of either kind, inactive until its needle, warning and sound are in place.
    // The fixture's needle, warning and sound pointers are overwritten, so they refer to the gauge
    // made last.
    template <class Gauge>
    Gauge* MakeGauge(const char* name)
    {
        auto object = SceneObject::Create(name);
        object->SetActive(false);
        Gauge* gauge = object->AddComponent<Gauge>().get();
        needle = SceneObject::Create("Needle", object.get()).get();
        gauge->needleTransform = Platform::Ref<SceneObject>(needle);
        // With a maximum of 100 degrees a reading of 0.5 should turn the needle by 50.
        gauge->maxAngle = 100.0f;
        warning = SceneObject::Create("Warning", object.get())->AddComponent<UI::Sprite>().get();
        warning->SetAlpha(0.0f);
        gauge->warnings.emplace_back(warning, UI::TweenMethod::Linear, 1.0f, 0.0f, 0.25f);
        sound = object->AddComponent<Platform::AudioSource>().get();
        sound->playOnAwake = false;
        sound->clip = Platform::AudioClip::Create("beep", 0.1f);
        gauge->warningSound = Platform::Ref<Platform::AudioSource>(sound);
        object->SetActive(true);
        gauge->SetCar(car);
        return gauge;
    }
    float NeedleAngle() const
    {
        float angle = 0.0f;
        Vec3 axis;
        needle->GetTransform().LocalRotation().ToAngleAxis(angle, axis);
        return angle;
    }
    // Checks the tween rather than the alpha, which passes through every value during a blink. A
    // sprite that has no tween yet counts as not blinking.
    bool Blinking() const
    {
        auto* tween = warning->Object().GetComponent<UI::AlphaTween>();
        return tween && tween->Enabled() && tween->style == UI::TweenStyle::PingPong && tween->to == 1.0f;
    }

    CarCondition condition;
    SceneObject* needle = nullptr;
    UI::Sprite* warning = nullptr;
    Platform::AudioSource* sound = nullptr;
};

TEST_F(GaugeScene, EngineHeatWarnsFromItsWarningHeatOnAndStopsJustBelow)
{
    UIEngineHeat* gauge = MakeGauge<UIEngineHeat>("EngineHeat");
    condition.engineWarningHeat = 0.8f;
    condition.engineHeat = 0.5f;
    Frame();
    EXPECT_NEAR(NeedleAngle(), 50.0f, 0.1f);
    EXPECT_FALSE(gauge->isWarning);

    // The limit is inclusive: 0.8 raises the warning, and 0.7999 further down ends it.
    condition.engineHeat = 0.8f;
    Frame();
    EXPECT_TRUE(gauge->isWarning) << "exactly at the warning heat";
    EXPECT_TRUE(Blinking());
    EXPECT_TRUE(gauge->isPlayingWarningSound);

    condition.engineHeat = 1.4f;
    Frame();
    EXPECT_NEAR(NeedleAngle(), 100.0f, 0.1f) << "the engine needle is clamped";

    condition.engineHeat = 0.7999f;
    Frame();
    EXPECT_FALSE(gauge->isWarning);
    EXPECT_FALSE(Blinking());
    EXPECT_FALSE(gauge->warningSoundRoutine.IsRunning());
}

TEST_F(GaugeScene, NoRaceStateNoReading)
{
    UIEngineHeat* gauge = MakeGauge<UIEngineHeat>("EngineHeat");
    // The heat is well above the warning level, so the race state alone keeps the warning off.
    HudLinks::inRaceState = [] { return false; };
    condition.engineHeat = 0.9f;
    condition.engineWarningHeat = 0.5f;
    Frame(3);
    EXPECT_FALSE(gauge->isWarning);
}

TEST_F(GaugeScene, TyreWearFillsTheTreadAndItsWarningStaysOnWhileFireComesAndGoes)
{
    UITyreWear* gauge = MakeGauge<UITyreWear>("Tyres");
    gauge->tyreWearSprite = Platform::Ref<UI::Sprite>(SceneObject::Create("Tread")->AddComponent<UI::Sprite>().get());
    auto* heat = SceneObject::Create("Heat")->AddComponent<UI::Sprite>().get();
    gauge->heatWarnings.emplace_back(heat, UI::TweenMethod::Linear, 1.0f, 0.0f, 0.25f);
    condition.tyreWarningWear = 0.9f;
    condition.tyreWear = 0.3f;
    condition.tyreHeat = 1.2f;
    Frame();
    // The tread shows what is left: 1 - 0.3 = 0.7.
    EXPECT_FLOAT_EQ(gauge->tyreWearSprite.Get()->FillAmount(), 0.7f);
    EXPECT_NEAR(NeedleAngle(), 120.0f, 0.1f) << "tyre heat is not clamped";

    condition.tyreWear = 0.95f;
    Frame();
    EXPECT_TRUE(gauge->isWarning);
    condition.tyreWear = 0.1f; // a new reading never clears a worn-tyre warning in a race
    Frame();
    EXPECT_TRUE(gauge->isWarning);

    // Unlike the wear warning, the heat warning follows the fire flag in both directions.
    condition.isTyreOnFire = true;
    Frame();
    EXPECT_TRUE(gauge->isHeatWarning);
    condition.isTyreOnFire = false;
    Frame();
    EXPECT_FALSE(gauge->isHeatWarning);

    // An explicit reset does clear the wear warning and puts its sprite back to invisible.
    gauge->ResetWarnings();
    EXPECT_FALSE(gauge->isWarning);
    EXPECT_FLOAT_EQ(warning->Alpha(), 0.0f);
}

TEST_F(GaugeScene, AFadeOfASilentSoundOrDuringAFadeDoesNothing)
{
    UIEngineHeat* gauge = MakeGauge<UIEngineHeat>("EngineHeat");
    sound->volume = 0.0f;
    gauge->FadeWarningSound(0.0f, 1.0f);
    EXPECT_FALSE(gauge->isFadingWarningSound);

    condition.engineWarningHeat = 0.5f;
    condition.engineHeat = 0.9f;
    Frame();
    ASSERT_TRUE(gauge->isPlayingWarningSound);
    gauge->FadeWarningSound(0.0f, 1.0f);
    EXPECT_TRUE(gauge->isFadingWarningSound);
    // The handle is kept to show that the later call neither replaces nor restarts the running
    // fade; a 0.1 s fade would have ended long before the 25 frames below.
    const Platform::RoutineHandle first = gauge->fadeWarningSoundRoutine;
    gauge->FadeWarningSound(0.0f, 0.1f);
    EXPECT_EQ(gauge->fadeWarningSoundRoutine, first) << "a second fade while one runs does nothing";
    Frame(25);
    // Half of a 1 s fade to 0 gives 0.5 only from a volume of 1. The volume was set to 0 above, so
    // starting the warning sound has to bring it back up.
    EXPECT_NEAR(sound->volume, 0.5f, 0.1f) << "halfway through the fade";
    Frame(40);
    EXPECT_FALSE(gauge->isFadingWarningSound);
}

} // namespace
