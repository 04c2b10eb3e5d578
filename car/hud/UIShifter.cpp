/*
 * Turns gear changes into lever movement, label text and sound. CurrentGear(int) is the way in: it
 * records the gear, handles neutral by the label alone, and starts the Shift routine when the slot
 * changes. Shift waits for three MoveLever legs in turn, then updates the label, plays the end
 * sound and starts PulseLabel. The legs share currentPosition, from which PlaceLever sets both the
 * shaft and the knob.
 */
#include "car/hud/UIShifter.h"

#include <algorithm>
#include <cmath>

#include "car/hud/HudSingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "vehicle/Car.h"

using namespace Platform;

namespace {

HudSingleton<UIShifter> g_instance;

// Spherical interpolation of two vectors: the direction turns, the length blends.
Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t)
{
    const float la = a.Magnitude(), lb = b.Magnitude();
    // A vector of almost no length has no direction to turn, and normalising it would divide by
    // about zero, so a plain blend is used.
    if (la < 1e-6f || lb < 1e-6f) return Vec3::LerpUnclamped(a, b, t);
    const Vec3 da = a / la, db = b / lb;
    // Rounding can push the dot product just past 1 or -1, where acos would return NaN.
    const float dot = std::clamp(Vec3::Dot(da, db), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    // The part of db at right angles to da spans the plane of the turn. It vanishes for parallel
    // vectors, and then only the length blends: from scale 1.5 to 1, halfway is 1.25.
    Vec3 ortho = db - da * dot;
    const float orthoLength = ortho.Magnitude();
    const Vec3 direction = orthoLength < 1e-6f ? da : da * std::cos(theta) + (ortho / orthoLength) * std::sin(theta);
    return direction * (la + (lb - la) * t);
}

} // namespace

UIShifter* UIShifter::Instance() { return g_instance.Get(); }

void UIShifter::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    label = map.Remap(label);
    plateSprite = map.Remap(plateSprite);
    shaftSprite = map.Remap(shaftSprite);
    knobSprite = map.Remap(knobSprite);
    gearShiftSourceStart = map.Remap(gearShiftSourceStart);
    gearShiftSourceEnd = map.Remap(gearShiftSourceEnd);
}

// Gear -1 gives 0, 3 gives 3 and 8 gives 6. Neutral would also give 0, the reverse slot, so
// CurrentGear deals with it before asking for a slot.
int UIShifter::SlotOf(int gear) { return gear < 0 ? 0 : std::min(gear, kSlots - 1); }

void UIShifter::OnCreate()
{
    g_instance.Set(this);
    SetShifterLabel("N");
    if (shaftSprite && knobSprite) {
        // Slot 1 agrees with the initial shifterGear of 1; the two must match, because CurrentGear
        // skips the movement when the slot is unchanged.
        currentPosition = gearPositions[1];
        PlaceLever();
    } else {
        Log::Warning("Shifter sprites not assigned.");
    }
    if (UI::Label* text = label.Get()) {
        startScale = text->GetTransform().LocalScale();
        // Taken from the label's own scale at creation, so a later change to pulseScaleIncrease
        // has no effect on it.
        pulseScale = startScale * pulseScaleIncrease;
    }
}

void UIShifter::OnEnable()
{
    if (m_car) SetShiftPlate();
    // If either source is missing, both are replaced by the object's first two audio sources, so
    // their order decides which is the start sound. With fewer than two, the references stay as
    // they are.
    if (!gearShiftSourceStart || !gearShiftSourceEnd) {
        std::vector<AudioSource*> sources = Object().GetComponents<AudioSource>();
        if (sources.size() >= 2) {
            gearShiftSourceStart = Ref<AudioSource>(sources[0]);
            gearShiftSourceEnd = Ref<AudioSource>(sources[1]);
        }
    }
}

void UIShifter::OnUpdate()
{
    if (debug && shaftSprite && currentGear != debugGear) CurrentGear(debugGear);
}

void UIShifter::OnDestroy() { g_instance.Clear(this); }

// The gear is stored before the activity check, so the getter stays current while the object is
// inactive, though no label or lever work is done then.
void UIShifter::CurrentGear(int value)
{
    shiftingUp = currentGear < value;
    currentGear = value;
    if (!Object().ActiveInHierarchy()) return;
    // Neutral leaves shifterGear on the last slot. Going 2, 0, 2 therefore just restores the
    // label, while 2, 0, 3 moves the lever from slot 2 to slot 3.
    if (value == 0) {
        SetShifterLabel();
        wasInNuetral = true;
        return;
    }
    const int slot = SlotOf(value);
    if (wasInNuetral) {
        SetShifterLabel();
        wasInNuetral = false;
    }
    if (slot == shifterGear) return;
    shifterGear = slot;
    StartRoutine(Shift(slot, shiftingUp));
}

void UIShifter::SetShifterLabel()
{
    SetShifterLabel(currentGear < 0 ? "R" : currentGear == 0 ? "N" : std::to_string(currentGear));
}

void UIShifter::SetShifterLabel(const std::string& labelText)
{
    if (UI::Label* text = label.Get()) text->SetText(labelText);
}

void UIShifter::SetShiftPlate()
{
    Ruvex::Car* car = m_car.Get();
    if (!car) return;
    const char* plate = nullptr;
    Vec3 labelPosition;
    switch (car->numGears()) {
    case 6: plate = "ShifterPlate_6"; labelPosition = {93, 13, 0}; break;
    case 5: plate = "ShifterPlate_5"; labelPosition = {93, 13, 0}; break;
    case 4: plate = "ShifterPlate_4"; labelPosition = {70, 13, 0}; break;
    default: break;
    }
    UI::Sprite* sprite = plateSprite.Get();
    // Gear counts other than 4, 5 and 6 keep the current plate and label position. The
    // pixel-perfect calls below run in either case, after the new sprite and position are in
    // place.
    if (plate) {
        if (sprite) sprite->SetSpriteName(plate);
        if (UI::Label* text = label.Get()) text->GetTransform().SetLocalPosition(labelPosition);
    }
    Log::Info(std::string("Shift plate set to ") + (sprite ? sprite->SpriteName() : std::string()));
    if (sprite) sprite->MakePixelPerfect();
    if (UI::Label* text = label.Get()) text->MakePixelPerfect();
}

// The path runs through y = 0, the lane across the gate, and shiftTime is shared out by leg
// length. From (-40, 50) to (0, -50) the legs are 50, 40 and 50 long, so 0.3 seconds splits into
// about 0.107, 0.086 and 0.107.
Routine UIShifter::Shift(int slot, bool up)
{
    const float volume = up ? shiftingUpVolume : shiftingDownVolume;
    if (AudioSource* start = gearShiftSourceStart.Get()) {
        start->volume = volume;
        start->Play();
    }
    const Vec3 target = gearPositions[static_cast<std::size_t>(slot)];
    outDistance = std::abs(currentPosition.y);
    accrossDistance = std::abs(currentPosition.x - target.x);
    inDistance = std::abs(target.y);
    totalDistance = outDistance + accrossDistance + inDistance;
    // A slot on the lever's own place is a movement of no length: the lever is already there.
    const auto legTime = [this](float length) { return totalDistance > 0.0f ? length / totalDistance * shiftTime : 0.0f; };
    outTime = legTime(outDistance);
    accrossTime = legTime(accrossDistance);
    inTime = legTime(inDistance);
    co_await MoveLever({currentPosition.x, 0, 0}, outTime);
    co_await MoveLever({target.x, 0, 0}, accrossTime);
    co_await MoveLever({target.x, target.y, 0}, inTime);
    // Done after the last leg, so the label changes as the lever lands. It reads currentGear, not
    // the slot, so a gear set during the movement is what appears.
    SetShifterLabel();
    if (AudioSource* end = gearShiftSourceEnd.Get()) {
        end->volume = volume;
        // With the defaults, an up-shift lands between 0.6 and 0.8 and a down-shift between 0.55
        // and 0.75, which varies the repeated sound.
        end->pitch = (up ? gearUpPitch : gearDownPitch) + Random::Engine().Range(-gearPitchRandom, gearPitchRandom);
        end->Play();
    }
    StartRoutine(PulseLabel());
}

Routine UIShifter::MoveLever(Vec3 target, float seconds)
{
    targetPosition = target;
    float progress = 0.0f;
    for (;;) {
        progress = seconds > 0.0f ? std::clamp(progress + Time::DeltaTime() / seconds, 0.0f, 1.0f) : 1.0f;
        // Blending from the current position rather than the leg's start makes the lever run ahead
        // of progress: at 0.25, 0.5, 0.75 and 1 it has covered 0.25, 0.625, about 0.91 and all of
        // the way.
        currentPosition = Vec3::Lerp(currentPosition, targetPosition, progress);
        PlaceLever();
        co_await Wait::NextFrame();
        // Tested after the wait, so the end position lasts until the next frame before another leg
        // begins. A leg of zero seconds jumps there at once but still takes that frame.
        if (progress >= 1.0f) co_return;
    }
}

void UIShifter::PlaceLever()
{
    if (UI::Sprite* shaft = shaftSprite.Get()) shaft->GetTransform().SetLocalPosition(currentPosition);
    if (UI::Sprite* knob = knobSprite.Get())
        knob->GetTransform().SetLocalPosition({currentPosition.x, currentPosition.y * knobOffsetMultiplier + knobOffset, currentPosition.z});
}

Routine UIShifter::PulseLabel()
{
    UI::Label* text = label.Get();
    if (!text) co_return;
    // The reference is looked up again at each step because the label may be gone by the time the
    // routine resumes.
    Ref<UI::Label> keep(text);
    const auto apply = [&keep](const Vec3& scale, float alpha) {
        if (UI::Label* l = keep.Get()) {
            l->GetTransform().SetLocalScale(scale);
            l->SetAlpha(alpha);
        }
    };
    // The rise takes two frames, halfway and then full, whatever pulseTime is; only the fall back
    // is timed.
    apply((startScale + pulseScale) * 0.5f, (startAlpha + pulseAlpha) * 0.5f);
    co_await Wait::NextFrame();
    apply(pulseScale, pulseAlpha);
    co_await Wait::NextFrame();
    float q = 0.0f;
    for (;;) {
        q += pulseTime > 0.0f ? Time::DeltaTime() / pulseTime : 1.0f;
        if (q > 1.0f) break;
        const float c = std::clamp(q, 0.0f, 1.0f);
        // Smoothstep for the alpha: at 0.25 it gives about 0.16, so the fade starts and ends
        // gently while the scale changes evenly.
        const float s = 3.0f * c * c - 2.0f * c * c * c;
        apply(SlerpVector(pulseScale, startScale, q), s * startAlpha + (1.0f - s) * pulseAlpha);
        co_await Wait::NextFrame();
    }
    // The loop leaves without drawing once q passes 1, so this puts back the exact resting scale
    // and alpha.
    apply(startScale, startAlpha);
}
