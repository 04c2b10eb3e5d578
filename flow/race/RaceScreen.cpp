/*
 * Builds the race screen as a tree of scene objects under one root and returns a struct of plain
 * pointers to the main widgets. BuildRaceScreen makes most composite widgets inactive through
 * Pending, fills in their references, then activates them and hands the car to those that read it.
 * Only when the tree is complete does LayOut place and colour it, reaching the parts through the
 * returned struct and, for the shift light, by object name. The game mode and the player's profile
 * come last, so that they act on widgets already wired and placed.
 */
#include "flow/race/RaceScreen.h"

#include <string>

#include "car/hud/UICarControlManager.h"
#include "car/hud/UICrowdExcitement.h"
#include "car/hud/UIDrivingInfoPanelManager.h"
#include "car/hud/UIEngineHeat.h"
#include "car/hud/UIGear.h"
#include "car/hud/UIInGamePauseManager.h"
#include "car/hud/UIIntro.h"
#include "car/hud/UIPerformanceTargetIntro.h"
#include "car/hud/UIPowerUpMeter.h"
#include "car/hud/UIScoreEvent.h"
#include "car/hud/UIShiftIndicator.h"
#include "car/hud/UIShifter.h"
#include "car/hud/UISpeedometer.h"
#include "car/hud/UITachometer.h"
#include "car/hud/UITimer.h"
#include "car/hud/UITyreWear.h"
#include "core/gameplay/GameplayData.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "profile/ProfileSave.h"
#include "scoring/race/FreestyleOpponentManager.h"
#include "ui/numbers/UINumber.h"
#include "vehicle/scene/RUVEXCar.h"

using namespace Platform;

namespace {

// Makes a child object carrying one T and returns a non-owning pointer. The shared pointers used
// on the way end with the statement, so the pointer is good only while the scene keeps the object.
template <class T>
T* Widget(SceneObject* parent, const std::string& name)
{
    return SceneObject::Create(name, parent)->AddComponent<T>().get();
}

// An inactive object, so its components' creation sees the fields set below.
std::shared_ptr<SceneObject> Pending(SceneObject* parent, const std::string& name)
{
    // The caller has to call SetActive(true) once the references are filled in; until then the
    // object stays off.
    auto object = SceneObject::Create(name, parent);
    object->SetActive(false);
    return object;
}

// The freestyle event's opponents set its score targets.
void SetFreestyleTargets(GameplayData& data)
{
    // A manager that already exists is reused as it is; only one created here loads its settings.
    // The opponents are updated before SetScoreTargets, so the targets come from current scores.
    FreestyleOpponentManager* opponents = FreestyleOpponentManager::s_fomInstance();
    if (!opponents) {
        opponents = SceneObject::Create("FreestyleOpponentManager")->AddComponent<FreestyleOpponentManager>().get();
        opponents->LoadSettings();
    }
    opponents->UpdateScoresAndOpponents();
    data.SetScoreTargets();
}

// A null widget is skipped, so callers can pass an optional reference's Get() without testing it.
// The position is local to the parent object, not to the screen.
void Place(UI::Widget* widget, float x, float y, int width, int height, UI::Pivot pivot = UI::Pivot::Center)
{
    if (!widget) return;
    widget->SetPivot(pivot); // before the position: a pivot change keeps the rectangle where it was
    widget->SetDimensions(width, height);
    widget->GetTransform().SetLocalPosition({x, y, 0.0f});
}

// The box is sized from the font: size 40 gives 320 by 44. ResizeFreely lets longer text outgrow
// it. The label's present alpha is kept, so a label that is faded out stays so when it gets its
// colour.
void Text(UI::Label* label, float x, float y, int size, UI::Pivot pivot, const Color& colour = Color::White())
{
    if (!label) return;
    Place(label, x, y, size * 8, size + 4, pivot);
    label->SetFontSize(size);
    label->SetOverflow(UI::Overflow::ResizeFreely);
    label->SetColor(colour.WithAlpha(label->Alpha()));
}

// A dark plate under readouts, so they read over sky and asphalt alike; "Panel" is the race
// screen atlas's rounded panel (the digits after it tell the plates apart).
void Plate(SceneObject* parent, int n, float x, float y, int width, int height)
{
    auto* plate = Widget<UI::Sprite>(parent, "Panel" + std::to_string(n));
    plate->type = UI::SpriteType::Sliced;
    // The negative depth draws the plate behind widgets of a higher depth, whatever the order of
    // creation.
    plate->SetDepth(-10);
    Place(plate, x, y, width, height);
    plate->SetColor(Color(0.05f, 0.06f, 0.08f, 0.6f));
}

// Where the readouts sit on a screen of 720 units high and 1280 wide (16:9, the root keeps the
// height), placed at the edges so the middle stays clear for the car: score and reputation top
// left, the clock top centre, power-up meter and tyres bottom left, shifter, gear and speed
// bottom right.
void LayOut(RaceScreen& screen, SceneObject* root)
{
    // Coordinates run from the screen's centre, x from -640 to 640 and y from -360 to 360. Plate
    // 2, for example, spans x 295 to 635 and y -350 to -174, just inside the bottom right corner.
    const Color dark(0.08f, 0.09f, 0.11f, 0.75f);
    {
        Plate(root, 0, -520, 303, 210, 100); // score and reputation
        Plate(root, 1, 0, 320, 240, 58);     // clock
        Plate(root, 2, 465, -262, 340, 176); // shifter, gear and speed
        Plate(root, 3, -525, -255, 210, 160); // tyres, warnings and power-up meter
    }
    if (screen.score) Text(screen.score->Object().GetComponent<UI::Label>(), -520, 320, 40, UI::Pivot::Center, Color(1.0f, 0.85f, 0.2f, 1.0f));
    if (screen.reputation) Text(screen.reputation->Object().GetComponent<UI::Label>(), -520, 278, 24, UI::Pivot::Center);
    Text(screen.ClockLabel(), 0, 320, 40, UI::Pivot::Center);
    if (screen.speedometer) {
        Text(screen.SpeedLabel(), 500, -300, 56, UI::Pivot::Center);
        if (UI::Label* units = screen.speedometer->unitsLabel.Get()) {
            // The zero position is only a placeholder, replaced on the next line. The units label
            // is a child of the object that carries the speed label, so its offset (80, -14) from
            // (500, -300) lands at (580, -314) and follows the speed if that is moved.
            Text(units, 0, 0, 20, UI::Pivot::Center, Color(0.8f, 0.8f, 0.8f, 1.0f));
            units->GetTransform().SetLocalPosition({80, -14, 0});
        }
    }
    Text(screen.GearLabel(), 570, -230, 48, UI::Pivot::Center, Color(1.0f, 0.85f, 0.2f, 1.0f));
    if (UIShifter* shifter = screen.shifter) {
        // Moving the shifter's object carries its parts along, so the positions below are relative
        // to it. The plate is centred on x 20 because the gate runs from -40 to 80; at 170 wide it
        // covers -65 to 105, leaving room for the 26-wide knob at both ends.
        shifter->GetTransform().SetLocalPosition({380, -280, 0});
        Place(shifter->plateSprite.Get(), 20, 0, 170, 100);
        if (UI::Sprite* plate = shifter->plateSprite.Get()) plate->SetColor(dark);
        Place(shifter->shaftSprite.Get(), 0, 0, 6, 60);
        if (UI::Sprite* shaft = shifter->shaftSprite.Get()) shaft->SetColor(Color(0.55f, 0.56f, 0.6f, 1.0f));
        Place(shifter->knobSprite.Get(), 0, 30, 26, 26);
        if (UI::Sprite* knob = shifter->knobSprite.Get()) knob->SetColor(Color(0.85f, 0.15f, 0.1f, 1.0f));
        Text(shifter->label.Get(), 20, 62, 18, UI::Pivot::Center);
    }
    // BuildRaceScreen keeps no pointer to the shift light, so it is found by name; the string must
    // match the one used at creation. Its colour changes but its alpha does not, which leaves a
    // light that is off as it was.
    if (SceneObject* light = SceneObject::Find("ShiftLight"))
        if (auto* sprite = light->GetComponent<UI::Sprite>()) {
            Place(sprite, 570, -185, 40, 12);
            sprite->SetColor(Color(1.0f, 0.2f, 0.1f, sprite->GetColor().a));
        }
    if (screen.tyres)
        if (UI::Sprite* tread = screen.tyres->tyreWearSprite.Get()) {
            Place(tread, -590, -230, 40, 56);
            tread->SetColor(Color(0.85f, 0.85f, 0.82f, 0.95f));
        }
    if (screen.powerUp) {
        screen.powerUp->GetTransform().SetLocalPosition({-590, -300, 0});
        // Only the height is set and the width is read back. The left pivot fixes the bar's left
        // end, so a change in width moves the right end alone.
        if (UI::Sprite* bar = screen.powerUp->meterSprite.Get()) Place(bar, 0, 0, bar->Width(), 22, UI::Pivot::Left);
        // The level marks along the meter's length.
        const auto& glints = screen.powerUp->meterLevelGlint;
        for (std::size_t i = 0; i < glints.size(); ++i)
            if (UI::Sprite* glint = glints[i].Get()) {
                // Spaces the marks evenly, the last one near the full length. With three marks and
                // a maximum of 300, the centres fall at 94, 194 and 294, so the last 6-wide mark
                // ends at 297, within the meter. An empty list never reaches the division.
                const float along = screen.powerUp->meterMaxSize * static_cast<float>(i + 1) / static_cast<float>(glints.size());
                Place(glint, along - 6.0f, 0, 6, 30);
                glint->SetColor(Color(1.0f, 0.95f, 0.6f, 1.0f));
            }
    }
    // The warnings light up beside the tyre and engine readouts.
    const struct {
        UICarMeter* meter;
        float x;
    } meters[] = {{screen.tyres, -590}, {screen.engineHeat, -530}};
    // The meter objects themselves are not moved, so x and y here count from the screen's centre
    // although the sprites are their children. Only the tyre meter is built with a "Fire" child; a
    // name that is not found is passed over.
    for (const auto& m : meters) {
        if (!m.meter) continue;
        for (const char* name : {"Warning", "Fire"})
            if (Transform* t = m.meter->GetTransform().Find(name))
                if (auto* sprite = t->Object().GetComponent<UI::Sprite>()) {
                    Place(sprite, m.x, -178, 36, 36);
                    // The first letter picks the colour: "Fire" gets more green and turns orange,
                    // "Warning" stays red. Alpha is carried over because both sprites start at 0
                    // and must not show until a warning raises it.
                    sprite->SetColor(Color(1.0f, name[0] == 'F' ? 0.45f : 0.2f, 0.05f, sprite->GetColor().a));
                }
    }
}

} // namespace

// Null when the widget was not built or has no label; Text accepts that, and other callers have to
// test for it. The two getters below follow the same rule.
UI::Label* RaceScreen::GearLabel() const { return gear ? gear->label.Get() : nullptr; }
UI::Label* RaceScreen::SpeedLabel() const { return speedometer ? speedometer->label.Get() : nullptr; }
UI::Label* RaceScreen::ClockLabel() const { return clock ? clock->label.Get() : nullptr; }

// Reads only the car from the session and changes nothing in it. The returned struct owns nothing:
// its pointers last as long as the scene objects under "RaceScreen".
RaceScreen BuildRaceScreen(RaceSession& session)
{
    RaceScreen screen;
    Ruvex::RUVEXCar* car = session.car;
    auto root = SceneObject::Create("RaceScreen");
    root->AddComponent<UI::Panel>();
    SceneObject* ui = root.get();

    screen.gear = Widget<UIGear>(ui, "Gear");
    // The label sits on the gear's own object, so placing the label in LayOut moves the whole
    // widget.
    screen.gear->label = Ref<UI::Label>(screen.gear->Object().AddComponent<UI::Label>().get());
    screen.gear->SetCar(car);

    auto shifterObject = Pending(ui, "Shifter");
    screen.shifter = shifterObject->AddComponent<UIShifter>().get();
    screen.shifter->label = Ref<UI::Label>(Widget<UI::Label>(shifterObject.get(), "ShifterGear"));
    screen.shifter->plateSprite = Ref<UI::Sprite>(Widget<UI::Sprite>(shifterObject.get(), "Plate"));
    screen.shifter->shaftSprite = Ref<UI::Sprite>(Widget<UI::Sprite>(shifterObject.get(), "Shaft"));
    screen.shifter->knobSprite = Ref<UI::Sprite>(Widget<UI::Sprite>(shifterObject.get(), "Knob"));
    // An H gate: reverse to the far left, then the gears in pairs up and down.
    screen.shifter->gearPositions = {Vec3{-40, 30, 0}, Vec3{0, 30, 0}, Vec3{0, -30, 0}, Vec3{40, 30, 0},
                                     Vec3{40, -30, 0}, Vec3{80, 30, 0}, Vec3{80, -30, 0}};
    // Set directly while the object is still inactive, so the car is there when the shifter
    // starts. The widgets that use SetCar get theirs after they are active.
    screen.shifter->m_car = Ref<Ruvex::Car>(car);
    shifterObject->SetActive(true);
    UIShiftIndicator* light = Widget<UIShiftIndicator>(ui, "ShiftLight");
    light->sprite = Ref<UI::Widget>(light->Object().AddComponent<UI::Sprite>().get());
    light->SetCar(car);

    auto speed = Pending(ui, "Speedometer");
    screen.speedometer = speed->AddComponent<UISpeedometer>().get();
    screen.speedometer->label = Ref<UI::Label>(speed->AddComponent<UI::Label>().get());
    screen.speedometer->unitsLabel = Ref<UI::Label>(Widget<UI::Label>(speed.get(), "Units"));
    speed->SetActive(true);
    screen.speedometer->SetCar(car);
    auto tacho = Pending(ui, "Tachometer");
    screen.tachometer = tacho->AddComponent<UITachometer>().get();
    screen.tachometer->m_transform = Ref<SceneObject>(SceneObject::Create("Needle", tacho.get()).get());
    screen.tachometer->m_maxRPM = 9000.0f;
    tacho->SetActive(true);
    screen.tachometer->SetCar(car);

    // Both meters share this wiring through their base class. The first pass makes the engine heat
    // meter, the second the tyre meter with its extra tread and fire sprites.
    for (bool engine : {true, false}) {
        auto object = Pending(ui, engine ? "EngineHeat" : "TyreWear");
        UICarMeter* meter = engine ? static_cast<UICarMeter*>(object->AddComponent<UIEngineHeat>().get())
                                   : static_cast<UICarMeter*>(object->AddComponent<UITyreWear>().get());
        meter->needleTransform = Ref<SceneObject>(SceneObject::Create("Needle", object.get()).get());
        auto* warning = Widget<UI::Sprite>(object.get(), "Warning");
        // Starts invisible; LayOut preserves this alpha when it colours the sprite.
        warning->SetAlpha(0.0f);
        meter->warnings.emplace_back(warning, UI::TweenMethod::Linear, 1.0f, 0.0f, 0.25f);
        if (!engine) {
            // The downcast holds because the pass with engine false created a UITyreWear; the
            // casts at the end of the loop rest on the same flag.
            auto* tyres = static_cast<UITyreWear*>(meter);
            tyres->tyreWearSprite = Ref<UI::Sprite>(Widget<UI::Sprite>(object.get(), "Tread"));
            auto* fire = Widget<UI::Sprite>(object.get(), "Fire");
            fire->SetAlpha(0.0f);
            tyres->heatWarnings.emplace_back(fire, UI::TweenMethod::Linear, 1.0f, 0.0f, 0.25f);
        }
        object->SetActive(true);
        meter->SetCar(car);
        if (engine) screen.engineHeat = static_cast<UIEngineHeat*>(meter);
        else screen.tyres = static_cast<UITyreWear*>(meter);
    }

    auto clockObject = Pending(ui, "Clock");
    // The label goes on before the timer and is not assigned to it here, unlike the gear's and the
    // speedometer's, so it must already be on the object when the timer starts.
    clockObject->AddComponent<UI::Label>();
    screen.clock = clockObject->AddComponent<UITimer>().get();
    clockObject->SetActive(true);

    // Score and reputation differ only in name and in the event component added beside the number.
    // LayOut fetches their labels from the object, so the label has to stay on the same one.
    for (bool score : {true, false}) {
        auto object = Pending(ui, score ? "Score" : "Reputation");
        object->AddComponent<UI::Label>();
        UINumber* number = object->AddComponent<UINumber>().get();
        if (score) object->AddComponent<UIScoreEvent>();
        else object->AddComponent<UIReputationEvent>();
        object->SetActive(true);
        (score ? screen.score : screen.reputation) = number;
    }

    auto meterObject = Pending(ui, "PowerUpMeter");
    screen.powerUp = meterObject->AddComponent<UIPowerUpMeter>().get();
    screen.powerUp->meterSprite = Ref<UI::Sprite>(Widget<UI::Sprite>(meterObject.get(), "Bar"));
    for (int i = 0; i < 3; ++i) {
        screen.powerUp->meterLevelGlint.push_back(Ref<UI::Sprite>(Widget<UI::Sprite>(meterObject.get(), "Glint" + std::to_string(i))));
        // The marks start switched off, yet stay in the list, so LayOut can still place them.
        screen.powerUp->meterLevelGlint.back().Get()->Object().SetActive(false);
    }
    meterObject->SetActive(true);

    auto crowdObject = Pending(ui, "CrowdMeter");
    UICrowdExcitement* crowd = crowdObject->AddComponent<UICrowdExcitement>().get();
    crowd->uISlider = Ref<UI::Slider>(crowdObject->AddComponent<UI::Slider>().get());
    crowdObject->SetActive(true);

    // The information widgets, in their order; the move alerts hang under the rewards one.
    auto infoObject = Pending(ui, "DrivingInfo");
    screen.info = infoObject->AddComponent<UIDrivingInfoPanelManager>().get();
    // The position in this array is the DrivingInfo value, so the order must follow that enum and
    // there must be at least kCount entries. A null entry, such as index 2, gets an empty object
    // named "Info2", which leaves no slot without a widget.
    SceneObject* parts[] = {&screen.reputation->Object(), &screen.score->Object(), nullptr, &screen.tachometer->Object(),
                            &screen.powerUp->Object(),    &screen.clock->Object(), nullptr, &crowd->Object(), nullptr, nullptr};
    for (int i = 0; i < UIDrivingInfoPanelManager::kCount; ++i) {
        SceneObject* part = parts[i] ? parts[i] : SceneObject::Create("Info" + std::to_string(i), ui).get();
        // A part that already has a widget, such as a label, lends that one; otherwise a plain
        // widget is added so the slot has something to refer to.
        UI::Widget* widget = part->GetComponent<UI::Widget>();
        if (!widget) widget = part->AddComponent<UI::Widget>().get();
        screen.info->Widget(static_cast<DrivingInfo>(i)) = Ref<UI::Widget>(widget);
    }
    infoObject->SetActive(true);

    auto introObject = Pending(ui, "Intro");
    screen.intro = introObject->AddComponent<UIIntro>().get();
    for (auto* panel : {&screen.intro->TutorialUIPanel, &screen.intro->TestDriveUIPanel, &screen.intro->FreestylseUIPanel,
                        &screen.intro->ChallengeUIPanel, &screen.intro->TournamentQualififerPanel, &screen.intro->TournamentBracketPanel}) {
        *panel = Ref<UI::Panel>(Widget<UI::Panel>(introObject.get(), "IntroPanel"));
        // All six panels share one name and start hidden, so they can be told apart only through
        // the intro's fields.
        panel->Get()->Object().SetActive(false);
    }
    // Two separate sets of three rows, one for freestyle and one for challenges. The rows are
    // filled while the intro object is still inactive.
    for (auto* rows : {&screen.intro->FreestyleUITargets, &screen.intro->ChallengeUITargets})
        for (int i = 0; i < 3; ++i) {
            auto* row = Widget<UIPerformanceTargetIntro>(introObject.get(), "Target" + std::to_string(i));
            SceneObject& o = row->Object();
            row->TargetUISprite = Ref<UI::Sprite>(Widget<UI::Sprite>(&o, "Face"));
            row->targetUILabel = Ref<UI::Label>(Widget<UI::Label>(&o, "Target"));
            row->moneyUILabel = Ref<UI::Label>(Widget<UI::Label>(&o, "Money"));
            row->reputationUILabel = Ref<UI::Label>(Widget<UI::Label>(&o, "Reputation"));
            row->opponentUILabel = Ref<UI::Label>(Widget<UI::Label>(&o, "Opponent"));
            rows->push_back(Ref<UIPerformanceTargetIntro>(row));
        }
    screen.intro->ChallengeHeadingLabel = Ref<UI::Label>(Widget<UI::Label>(introObject.get(), "Heading"));
    introObject->SetActive(true);

    auto pauseObject = Pending(ui, "Pause");
    UIInGamePauseManager* pause = screen.pause = pauseObject->AddComponent<UIInGamePauseManager>().get();
    // The buttons are bare objects without a sprite or label: they give the pause manager
    // something to refer to and draw nothing themselves.
    for (auto* button : {&pause->RestartTestDrive, &pause->RetryChallenge, &pause->NextFreestyle, &pause->TournamentRetry, &pause->TournamentOpen})
        *button = Ref<SceneObject>(SceneObject::Create("PauseButton", pauseObject.get()).get());
    pauseObject->SetActive(true);

    auto controlsObject = Pending(ui, "TouchControls");
    controlsObject->AddComponent<UI::Panel>();
    screen.controls = controlsObject->AddComponent<UICarControlManager>().get();
    for (int i = 0; i < UICarControlManager::kCount; ++i)
        screen.controls->Widget(static_cast<ControlInput>(i)) = Ref<SceneObject>(&Widget<UI::Widget>(controlsObject.get(), "Control" + std::to_string(i))->Object());
    controlsObject->SetActive(true);

    // Needs the finished tree, since it skips whatever is null or not found; a widget built after
    // this call would keep its default place.
    LayOut(screen, ui); // before the game mode sets what shows
    if (GameplayData* data = GameplayData::Instance()) {
        // The targets are set before the two Initilize calls, so whatever those read from the
        // gameplay data is already current. Without gameplay data, this whole block is skipped.
        if (data->gameMode == GameMode::FREESTYLE || data->gameMode == GameMode::DEMONSTRATIONDRIVE) SetFreestyleTargets(*data);
        screen.info->Initilize();
        screen.intro->Initilize();
        // The tutorial's lessons come without the race's readouts and touch controls.
        if (data->gameMode == GameMode::TUTORIAL) {
            // Comes after Initilize, so that hiding the readouts has the last word over what was
            // set up there.
            screen.info->SetDrivingInfoVisibility(0.0f, 0.0f, 0.0f);
            screen.controls->SetControlInputVisibility(0.0f, 0.0f, 0.0f);
        }
    }
    if (const auto& profile = ProfileSave::Live())
        screen.controls->SetControlState(profile->carControlSteerControlMethod, profile->carControlAccelControlMethod);
    // Runs after LayOut, which put the knob at (0, 30), so the car's own gear is applied last.
    // Without a car, gear 0 is used.
    if (screen.shifter) screen.shifter->CurrentGear(car ? car->gear() : 0);
    return screen;
}
