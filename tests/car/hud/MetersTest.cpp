/*
 * Runs the HUD meters in a small scene: the power-up bar, the crowd meter, the direction arrow and
 * the slow-motion button. Game state reaches most of them through replaceable callbacks in
 * HudLinks and CarLinks, which the tests point at local variables. A test changes a variable, runs
 * frames so the meter picks it up, then reads the widgets. The callbacks are shared statics, so
 * the base fixture clears them when a test ends.
 */
#include "../CarTestScene.h"

#include "car/hud/HudLinks.h"
#include "car/control/CarLinks.h"
#include "car/hud/UICrowdExcitement.h"
#include "car/hud/UIDirectionHelper.h"
#include "car/hud/UIPowerUpMeter.h"
#include "car/hud/UITriggerTimeScaleShift.h"
#include "core/HelperMethods.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextureWidget.h"
#include "platform/ui/WidgetTweens.h"

namespace {

using Platform::Ref;
using Platform::SceneObject;
namespace UI = Platform::UI;

class MeterScene : public CarTestScene {
protected:
    // The callbacks capture locals of the test body by reference, and those are gone by now. They
    // are cleared before the base class takes the scene down, so nothing can call them then.
    ~MeterScene() override
    {
        HudLinks::Reset();
        CarLinks::tournamentRules = nullptr;
    }
    template <class T>
    Ref<T> Make(const char* name, SceneObject* parent = nullptr)
    {
        return Ref<T>(SceneObject::Create(name, parent)->AddComponent<T>().get());
    }
};

class PowerUpMeterScene : public MeterScene {
protected:
    PowerUpMeterScene()
    {
        auto object = SceneObject::Create("PowerUp");
        // Kept inactive while the sprites are linked, so the meter does not start with empty
        // references. Switching the object on at the end starts it with everything in place.
        object->SetActive(false);
        meter = object->AddComponent<UIPowerUpMeter>().get();
        meter->meterSprite = Make<UI::Sprite>("Bar", object.get());
        meter->meterReflectionSprite = Make<UI::Sprite>("Reflection", object.get());
        meter->meterBubblesSprite = Make<UI::Sprite>("Bubbles", object.get());
        meter->meterBubblesWidthOffset = 10;
        meter->flameUIWidget = Ref<UI::Widget>(Make<UI::Sprite>("Flames", object.get()).Get());
        for (int i = 0; i < 3; ++i) {
            meter->meterLevelGlint.push_back(Make<UI::Sprite>("Glint", object.get()));
            meter->meterLevelGlint.back().Get()->Object().SetActive(false);
        }
        noNitro = SceneObject::Create("NoNitro", object.get()).get();
        meter->noNitroSprite = Ref<SceneObject>(noNitro);
        object->SetActive(true);
        Frame();
    }
    // ActiveSelf() adds 0 or 1, so the sum is the number of lit glints.
    int Glints() const
    {
        int lit = 0;
        for (const Ref<UI::Sprite>& glint : meter->meterLevelGlint) lit += glint.Get()->Object().ActiveSelf();
        return lit;
    }
    int BarWidth() const { return meter->meterSprite.Get()->Width(); }

    UIPowerUpMeter* meter = nullptr;
    SceneObject* noNitro = nullptr;
};

TEST_F(PowerUpMeterScene, TheBarSettlesOnItsLevelAndLightsAGlintPerWholeLevelOnePerFrame)
{
    meter->meterValue = 1.5f;
    Frame(200);
    EXPECT_FLOAT_EQ(meter->meterValueSmooth, 1.5f) << "the display reaches the level exactly";
    // The bar shows the part of the level above the last whole one. For 1.5 that is 0.5, giving 24
    // + 0.5 x 361 = 204.5, which rounds half to even to 204. The bubbles are 10 wider, 214.
    EXPECT_EQ(BarWidth(), static_cast<int>(Platform::RoundHalfEven(HelperMethods::Remap(0.5f, 0.0f, 1.0f, 24.0f, 385.0f))));
    EXPECT_EQ(meter->meterReflectionSprite.Get()->Width(), BarWidth());
    EXPECT_EQ(meter->meterBubblesSprite.Get()->Width(), BarWidth() + 10);
    EXPECT_EQ(Glints(), 1);

    meter->meterValue = 7.0f; // clamped to the top
    int litBefore = Glints();
    bool oneAtATime = true;
    for (int i = 0; i < 200; ++i) {
        Frame();
        // The level jumps from 1.5 to 3, so two more glints are due. Comparing with the frame
        // before shows that they never light together.
        oneAtATime = oneAtATime && Glints() - litBefore <= 1;
        litBefore = Glints();
    }
    EXPECT_FLOAT_EQ(meter->meterValue, 3.0f);
    EXPECT_EQ(Glints(), 3);
    EXPECT_TRUE(oneAtATime);
    // At the top level the bar is full, although the fractional part of 3.0 is 0 and would give
    // the empty width of 24.
    EXPECT_EQ(BarWidth(), 385);
}

TEST_F(PowerUpMeterScene, ADrainEmptiesOverFramesAndAnInstantResetAtOnce)
{
    meter->meterValue = 2.0f;
    Frame(200);
    // With false the glints go out at once, while the bar shrinks over the following frames and
    // isResetting stays true until it is empty.
    meter->ResetPowerUpMeter(false);
    EXPECT_TRUE(meter->isResetting);
    EXPECT_EQ(Glints(), 0);
    Frame();
    EXPECT_GT(BarWidth(), 24) << "draining, not jumping";
    Frame(200);
    EXPECT_FALSE(meter->isResetting);
    EXPECT_EQ(meter->widthInt, 24);

    meter->meterValue = 2.0f;
    Frame(200);
    meter->ResetPowerUpMeter(true);
    EXPECT_FALSE(meter->isResetting) << "no drain routine";
    EXPECT_FLOAT_EQ(meter->meterValueSmooth, 0.0f);
    // The smoothed value is already 0, but the sprite is given its new width in the frame update,
    // so one frame has to pass before the width is read.
    Frame();
    EXPECT_EQ(BarWidth(), 24) << "empty on the next frame";
}

TEST_F(PowerUpMeterScene, NitroFlamesGrowAndTheNoNitroMarkerFollowsTheRule)
{
    EXPECT_FALSE(noNitro->ActiveSelf());
    meter->StartPowerUp(PowerUp::Nitro, 2.0f);
    Frame(30);
    EXPECT_EQ(meter->flameUIWidget.Get()->Width(), 602);
    EXPECT_FLOAT_EQ(meter->flameUIWidget.Get()->Alpha(), 1.0f);
    CarLinks::tournamentRules = [] {
        CarTournamentRules rules;
        rules.noNitros = true;
        return std::optional<CarTournamentRules>(rules);
    };
    // The rule was set after the meter had started, so Initialize() is called to have it read.
    meter->Initialize();
    EXPECT_TRUE(noNitro->ActiveSelf());
    EXPECT_FALSE(meter->canUseNitro);
}

TEST_F(MeterScene, TheCrowdMeterPulsesFromTheThresholdOnAndStaysWhenNothingChanges)
{
    float average = 0.0f;
    // A link returns whether it has a value and writes the value through its reference. Because
    // average is captured by reference, assigning to it later is enough to feed the meter.
    HudLinks::crowdExcitement = [&average](float& value) { value = average; return true; };
    HudLinks::crowdExcitementThreshold = [](float& threshold) { threshold = 0.5f; return true; };
    auto object = SceneObject::Create("Crowd");
    object->SetActive(false);
    UICrowdExcitement* crowd = object->AddComponent<UICrowdExcitement>().get();
    crowd->uISlider = Ref<UI::Slider>(object->AddComponent<UI::Slider>().get());
    crowd->foregroundSprite = Make<UI::Sprite>("Fore", object.get());
    crowd->iconSprite = Make<UI::Sprite>("Icon", object.get());
    object->SetActive(true);
    crowd->sliderUpdateRate = 1000.0f; // follows at once
    average = 0.25f;
    Frame();
    // Excitement is shown relative to the threshold, not to 1: 0.25 of 0.5 is half way, so 0.01 +
    // 0.5 x 0.99 = 0.505.
    EXPECT_NEAR(crowd->uISlider.Get()->Value(), HelperMethods::Remap(0.25f, 0.0f, 0.5f, 0.01f, 1.0f), 1e-4f);
    EXPECT_FALSE(crowd->pulsing);
    // The slider is moved by hand while the excitement stays at 0.25. The 0.9 would be overwritten
    // if the meter wrote its value in each frame.
    crowd->uISlider.Get()->SetValue(0.9f);
    Frame();
    EXPECT_FLOAT_EQ(crowd->uISlider.Get()->Value(), 0.9f) << "unchanged excitement leaves the slider";
    average = 0.5f;
    Frame();
    EXPECT_TRUE(crowd->pulsing) << "exactly at the threshold";
    average = 0.1f;
    Frame();
    EXPECT_FALSE(crowd->pulsing);
    crowd->ResetCrowdExcitement(true);
    // An empty meter rests at 0.01, the lower end of the range above, not at 0.
    EXPECT_FLOAT_EQ(crowd->uISlider.Get()->Value(), 0.01f);
}

TEST(UIDirectionHelperAngle, BothHalvesOfTheTurnAreShapedMirrorWise)
{
    // The angle depends on the curve alone, so the helper works here without a scene object.
    UIDirectionHelper helper;
    helper.Curve = Platform::Curve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(helper.ArrowAngle(0.0f), 0.0f) << "straight ahead: 180 x curve(0)";
    // The left half is mirrored: 180 + 180 x (1 - curve((360 - angle) / 180)). For 359 the curve
    // gets 1/180, so the result is 180 + 179 = 359.
    EXPECT_NEAR(helper.ArrowAngle(359.0f), 359.0f, 1e-3f) << "just left of ahead stays just below 360";
    EXPECT_FLOAT_EQ(helper.ArrowAngle(90.0f), 90.0f);
    helper.Curve = Platform::Curve::Linear(0, 0.5f, 1, 1);
    EXPECT_FLOAT_EQ(helper.ArrowAngle(0.0f), 90.0f);
    // The curve is read at (360 - 270) / 180 = 0.5, where it is 0.75. That gives 180 + 45 = 225.
    EXPECT_FLOAT_EQ(helper.ArrowAngle(270.0f), 180.0f + 180.0f * (1.0f - 0.75f));
}

TEST_F(MeterScene, TheArrowPointsTheChallengeRelativeToTheCamera)
{
    auto cameraObject = SceneObject::Create("Main Camera"); // looking along +z
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Platform::Camera>();
    HudLinks::challengeDirection = [](Platform::Vec3& forward) { forward = {1, 0, 0}; return true; }; // to the right
    auto object = SceneObject::Create("Direction");
    object->AddComponent<UI::Sprite>();
    UIDirectionHelper* helper = object->AddComponent<UIDirectionHelper>().get();
    helper->RotationWidget = Make<UI::Widget>("Arrow", object.get());
    Frame();
    helper->ShowDirectionHelper();
    Frame();
    float angle = 0.0f;
    Platform::Vec3 axis;
    helper->RotationWidget.Get()->GetTransform().LocalRotation().ToAngleAxis(angle, axis);
    // A rotation can be given as 90 about -z or as -90 about +z. Multiplying the angle by the
    // axis' z gives the same signed value for both.
    EXPECT_NEAR(angle * axis.z, -90.0f, 0.1f) << "a quarter turn, clockwise on the screen";
    helper->UpdateVisibility(false);
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(MeterScene, TheTimeShiftTextureScrollsFullyAtTheEdgeOfItsRange)
{
    bool running = true;
    HudLinks::timeScaleShiftRunning = [&running] { return running; };
    auto object = SceneObject::Create("SlowButton");
    UITriggerTimeScaleShift* button = object->AddComponent<UITriggerTimeScaleShift>().get();
    UI::TextureWidget* texture = Make<UI::TextureWidget>("Texture", object.get()).Get();
    button->uITexture = Ref<UI::TextureWidget>(texture);
    button->range = 0.5f;
    button->OnPress(true);
    // With a range of 0.5 this time scale is where the effect is at full strength, so both the
    // scroll speed and the alpha should be at their maximum.
    Platform::Time::SetTimeScale(0.5f);
    Frame(3);
    const float x0 = texture->UVRect().x;
    Frame();
    // The scroll uses unscaled time. At a time scale of 0.5, scaled time would move the texture by
    // only half a frame.
    EXPECT_NEAR(texture->UVRect().x - x0, kFrame, 1e-5f) << "full speed: one unscaled frame of scroll";
    EXPECT_FLOAT_EQ(texture->Alpha(), 1.0f);
    // The button is still pressed, so it is the link reporting an end that dims the texture and
    // stops the animation.
    running = false;
    Frame(2);
    EXPECT_FLOAT_EQ(texture->Alpha(), 0.3f);
    EXPECT_FALSE(button->animatingTexture);
    Platform::Time::SetTimeScale(1.0f);
}

} // namespace
