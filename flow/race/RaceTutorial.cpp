/*
 * Runs the tutorial race without a person at the controls. Build turns the JSON content into
 * hidden panels and a lesson list on an InGameTutorials object, and Start enables it. From then on
 * Frame watches for prompts and taps them away, while TutorialDriver::Drive reads the active
 * lesson from the same object and returns the controls for it. The driver brakes whenever a prompt
 * is open or due, so driving and tapping do not overlap. Outcome can be read at any time and
 * reports the progress so far.
 */
#include "flow/race/RaceTutorial.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "catalogue/CarSpawner.h"
#include "core/states/States.h"
#include "flow/race/RaceHarness.h"
#include "flow/race/TutorialPromptState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "vehicle/scene/RUVEXCar.h"

using namespace Platform;
using Step = InGameTutorials::TutorialState;

namespace {

constexpr const char* kTag = "[Tutorial] ";
constexpr const char* kPowerUpButton = "SlowMo";

// Maps a lesson name from the content to its step; the match is exact, including case, and an
// unknown or empty name gives none.
std::optional<Step> StepNamed(const std::string& name)
{
    static const std::pair<const char*, Step> kSteps[] = {
        {"HowToDrive", Step::HowToDrive}, {"DoAVevozer", Step::DoAVevozer},         {"DoAHandbrake", Step::DoAHandbrake},
        {"DoADonut", Step::DoADonut},     {"Do3Tricks", Step::Do3Tricks},           {"TriggerAPowerup", Step::TriggerAPowerup},
        {"BlowATire", Step::BlowATire},
    };
    for (const auto& [text, step] : kSteps)
        if (name == text) return step;
    return std::nullopt;
}

// A full-screen panel with one line of text, hidden until the tutorial shows it.
Ref<UI::Panel> TextPanel(SceneObject* root, const std::string& name, const std::string& text)
{
    auto object = SceneObject::Create(name, root);
    UI::Panel* panel = object->AddComponent<UI::Panel>().get();
    SceneObject::Create("Text", object.get())->AddComponent<UI::Label>()->SetText(text);
    object->SetActive(false);
    return Ref<UI::Panel>(panel);
}

// A missing key or a value that is not a string gives an empty string, where a direct get would
// throw on the wrong type.
std::string Text(const nlohmann::json& entry, const char* key)
{
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

RaceInputKey Stop(const Ruvex::RUVEXCar& car)
{
    RaceInputKey key;
    // Only while moving: the brake pedal at a standstill would select reverse.
    if (car.speedKMH() > 2.0f) key.brake = 1.0f;
    return key;
}

// Steering toward a point on the ground.
float SteerToward(const Ruvex::RUVEXCar& car, const Vec3& target)
{
    // The bearing to the target in the car's own frame, divided by 25 degrees, is the steering: 10
    // degrees off gives 0.4, and 25 or more gives full lock. Height is ignored.
    const Transform& t = car.GetTransform();
    const Vec3 local = t.InverseTransformDirection(target - t.Position());
    return Clamp(std::atan2(local.x, local.z) * kRad2Deg / 25.0f, -1.0f, 1.0f);
}

// A run-up toward the open ground before the spawn point, then a handbrake turn; 9 s a go.
RaceInputKey HandbrakeTurn(const Ruvex::RUVEXCar& car, float t)
{
    RaceInputKey key;
    // Run-up to 4.5 s, handbrake with full lock to 5.5, lock alone to 6, then braking to the end
    // of the cycle. At t = 14 the phase is 5, so the handbrake is on.
    const float phase = std::fmod(t, 9.0f);
    if (phase < 4.5f) {
        Vec3 ahead = car.GetTransform().Position() + car.GetTransform().Forward() * 30.0f;
        // The spawner gives a fixed point, so each new run-up heads back to the same ground.
        // Without one the target stays straight ahead of the car and the steering is zero.
        if (CarSpawner* spawner = CarSpawner::Instance())
            ahead = spawner->GetTransform().Position() + spawner->GetTransform().Forward() * 30.0f;
        key.steer = SteerToward(car, ahead);
        key.throttle = 0.5f;
    } else if (phase < 5.5f) {
        key.steer = 1.0f;
        key.handbrake = 1.0f;
    } else if (phase < 6.0f) {
        key.steer = 1.0f;
    } else {
        key = Stop(car);
    }
    return key;
}

RaceInputKey Burnout()
{
    RaceInputKey key;
    key.throttle = 1.0f;
    key.brake = 1.0f;
    return key;
}

RaceInputKey Donut()
{
    RaceInputKey key;
    key.steer = 1.0f;
    key.throttle = 1.0f;
    return key;
}

} // namespace

// On failure nothing has been created and `car` is untouched. On success `car` may still be empty,
// when the content names none.
bool RaceTutorial::Build(std::string& car, const char* path)
{
    std::optional<nlohmann::json> data = Resources::LoadJson(path);
    if (!data || !data->is_object()) {
        Log::Error(std::string(kTag) + "no tutorial content at '" + path + "'");
        return false;
    }
    car = Text(*data, "car");
    auto root = SceneObject::Create("TutorialScreen");
    root->AddComponent<UI::Panel>();
    auto object = SceneObject::Create("InGameTutorials");
    // Kept inactive while its fields are filled, and activated at the end with the lessons
    // complete.
    object->SetActive(false);
    InGameTutorials* tutorials = object->AddComponent<InGameTutorials>().get();
    // A missing, non-numeric, zero or negative rate leaves the component's own value in place.
    if (auto rate = data->find("blowATyreWearRate"); rate != data->end() && rate->is_number() && rate->get<float>() > 0.0f)
        tutorials->BlowATireTutorialTireWearRate = rate->get<float>();
    const std::string praise = Text(*data, "praise");
    if (!praise.empty()) tutorials->positiveReinforcementUIPanel = TextPanel(root.get(), "TutorialPraise", praise);
    if (auto steps = data->find("steps"); steps != data->end() && steps->is_array())
        for (const nlohmann::json& entry : *steps) {
            // An entry that is not an object gets an empty name, which matches no lesson, so it is
            // reported and skipped like a misspelt one.
            const std::string name = entry.is_object() ? Text(entry, "step") : std::string();
            const std::optional<Step> step = StepNamed(name);
            if (!step) {
                Log::Warning(std::string(kTag) + "'" + name + "' is not a lesson; left out");
                continue;
            }
            TutorialData lesson;
            lesson.TargetState = static_cast<int32_t>(*step);
            // A lesson without prompt text is still added, with an empty label.
            lesson.Panel = TextPanel(root.get(), "TutorialPrompt_" + name, Text(entry, "prompt"));
            if (auto repeat = entry.find("repeatLastHint"); repeat != entry.end() && repeat->is_boolean())
                lesson.RepeatLastTutorialHelper = repeat->get<bool>();
            if (auto hints = entry.find("hints"); hints != entry.end() && hints->is_array())
                for (const nlohmann::json& hint : *hints) {
                    // The checks run in this order so that the number is read only from an object
                    // that has a numeric "after". Zero is accepted, a negative time is not; a bad
                    // hint drops only itself, and the lesson stays.
                    auto after = hint.is_object() ? hint.find("after") : hint.end();
                    if (after == hint.end() || !after->is_number() || !(after->get<float>() >= 0.0f)) {
                        Log::Warning(std::string(kTag) + name + ": a hint without its time (\"after\", seconds) is left out");
                        continue;
                    }
                    lesson.Helpers.push_back({TextPanel(root.get(), "TutorialHint_" + name, Text(hint, "text")), after->get<float>()});
                }
            tutorials->Tutorials.push_back(std::move(lesson));
        }
    object->SetActive(true);
    m_tutorials = Ref<InGameTutorials>(tutorials);
    return true;
}

void RaceTutorial::Start()
{
    if (InGameTutorials* tutorials = m_tutorials.Get()) tutorials->EnableTutorials();
}

void RaceTutorial::Frame()
{
    InGameTutorials* tutorials = m_tutorials.Get();
    if (!tutorials) return;
    const bool promptActive = tutorials->PromptActive();
    // Counts only the change from closed to open, so a prompt that stays up for many frames adds
    // one.
    if (promptActive && !m_promptWasActive) {
        ++m_prompts;
        if (UI::Panel* praise = tutorials->positiveReinforcementUIPanel.Get()) praise->Object().SetActive(false);
    }
    m_promptWasActive = promptActive;
    // A press, released the frame after, once the prompt has been read.
    if (m_tapping) {
        Input::ReleaseMouse(0);
        m_tapping = false;
        return;
    }
    auto* prompt = dynamic_cast<TutorialPromptState*>(States::current());
    // The reading time of 1 s is longer than the half second in which the prompt ignores presses,
    // so the tap counts. The exiting test prevents a second tap during the fade-out.
    if (prompt && !prompt->_exiting && prompt->_timeInState >= kReadSeconds) {
        Input::PressMouse(0);
        m_tapping = true;
    }
}

TutorialOutcome RaceTutorial::Outcome() const
{
    TutorialOutcome outcome;
    outcome.prompts = m_prompts;
    if (const InGameTutorials* tutorials = m_tutorials.Get()) {
        const int step = static_cast<int>(tutorials->ActiveTutorial());
        // The active lesson is not passed yet, hence one less: value 4 gives 3 passed, and value 0
        // is clamped from -1 to 0.
        outcome.stepsPassed = Clamp(step - 1, 0, TutorialOutcome::kSteps);
        // Reaching Complete is not enough; the tutorial object must also have gone inactive.
        outcome.finished = tutorials->ActiveTutorial() == Step::Complete && !tutorials->IsActive();
    }
    return outcome;
}

RaceInputKey TutorialDriver::Drive(const RaceSession& session, const InGameTutorials& tutorials)
{
    // The slow-motion button is pressed for one frame at a time.
    if (m_buttonHeld) {
        ControllerInput::SetButton(0, kPowerUpButton, false);
        m_buttonHeld = false;
    }
    Ruvex::RUVEXCar* car = session.car;
    if (!car) return {};
    const Step step = tutorials.ActiveTutorial();
    // Each call in here moves the start time forward, so a lesson's pattern begins at t = 0 once
    // its prompt has closed. A change of lesson costs at least one call of stopping.
    if (!tutorials.IsActive() || tutorials.PromptActive() || tutorials.WaitingToShowNextPrompt() || step != m_step) {
        m_step = step;
        m_since = session.time;
        // Far enough back that the first power-up press comes at once: at t = 0 the difference is
        // already 10, above the 2 s needed.
        m_lastPress = -10.0f;
        return Stop(*car);
    }
    const float t = session.time - m_since;
    switch (step) {
    case Step::HowToDrive: {
        RaceInputKey key;
        key.throttle = 0.5f;
        key.steer = 0.6f;
        return key;
    }
    case Step::DoAVevozer:
    case Step::BlowATire: return Burnout();
    case Step::DoAHandbrake: return HandbrakeTurn(*car, t);
    case Step::DoADonut: return Donut();
    case Step::Do3Tricks: {
        // Smoke, a donut and a handbrake turn, over and over.
        const float phase = std::fmod(t, 24.0f);
        if (phase < 4.0f) return Burnout();
        if (phase < 5.0f) return {};
        if (phase < 13.0f) return Donut();
        if (phase < 15.0f) return Stop(*car);
        // The last 9 s of the 24 are exactly one handbrake cycle. At t = 40 the phase is 16, which
        // is 1 s into the run-up.
        return HandbrakeTurn(*car, phase - 15.0f);
    }
    case Step::TriggerAPowerup: {
        // Slow motion (the lesson takes either power-up); again after a while if it did not start.
        if (t - m_lastPress >= 2.0f) {
            ControllerInput::SetButton(0, kPowerUpButton, true);
            m_buttonHeld = true;
            m_lastPress = t;
        }
        return Donut();
    }
    default: return Stop(*car);
    }
}
