/*
 * Builds one text line per challenge task and moves through them as tasks are finished. Initilize
 * clones the template line under the grid, ShowNextInstruction fades the finished line and slides
 * the grid, and UpdateCurrentTaskInstructions rewrites the current line in place. They share
 * _currentTaskIndex, which indexes the label list in task order. ResetUIChallengeInstructions
 * destroys the lines and rewinds the index, ready for another Initilize.
 */
#include "scoring/challenges/UIChallengeInstructions.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/WidgetTweens.h"
#include "scoring/challenges/ChallengeManager.h"

#include <cstdio>

namespace {
Platform::Ref<UIChallengeInstructions>& Slot()
{
    return Platform::PerEngineValue<UIChallengeInstructions, Platform::Ref<UIChallengeInstructions>>();
}

// Passes a null tween through, and returns the tween so that a caller can set more on it.
template <class T>
T* Eased(T* tween)
{
    if (tween) tween->method = Platform::UI::TweenMethod::EaseInOut;
    return tween;
}
} // namespace

UIChallengeInstructions::UIChallengeInstructions() : PunchAnimationCurve(Platform::Curve::EaseInOut(0, 0, 1, 1)) {}

// The lines, current index, slide offset and saved background alpha are left out of the copy,
// since they are runtime state set up by OnCreate and Initilize.
UIChallengeInstructions::UIChallengeInstructions(const UIChallengeInstructions& other)
    : Component(other), InstuctionUIGrid(other.InstuctionUIGrid), ReferenceInstructionObject(other.ReferenceInstructionObject),
      BackgroundUISprite(other.BackgroundUISprite), CurrentTaskAlpha(other.CurrentTaskAlpha),
      NextTaskAlpha(other.NextTaskAlpha), TweenDuration(other.TweenDuration), PunchTweenDuration(other.PunchTweenDuration),
      PunchScale(other.PunchScale), PunchAnimationCurve(other.PunchAnimationCurve),
      CompletedTaskColor(other.CompletedTaskColor), FinishTaskAudioSource(other.FinishTaskAudioSource),
      FinishChallengeAudioSource(other.FinishChallengeAudioSource)
{
}

UIChallengeInstructions* UIChallengeInstructions::Instance()
{
    auto& slot = Slot();
    // Searches the scene when the slot is empty, so callers can reach a panel whose OnCreate has
    // not claimed it yet. The result can still be null.
    if (!slot) slot = Platform::SceneObject::FindObjectOfType<UIChallengeInstructions>();
    return slot.Get();
}

void UIChallengeInstructions::OnCreate()
{
    if (!Slot()) Slot() = this;
    // One cell height is the distance the grid slides per finished task. The background alpha is
    // remembered because the final fade takes it to 0 and the reset needs the original.
    _offset = {0.0f, InstuctionUIGrid ? InstuctionUIGrid->cellHeight : 0.0f, 0.0f};
    _backgroundUISpriteAlpha = BackgroundUISprite ? BackgroundUISprite->Alpha() : 1.0f;
}

void UIChallengeInstructions::OnDestroy()
{
    // Only the registered panel clears the slot, so destroying a second one leaves the first
    // reachable.
    if (Slot() == this) Slot() = nullptr;
}

void UIChallengeInstructions::Initilize(ChallengeManager& manager)
{
    // This drops the references only; the line objects themselves are destroyed by
    // ResetUIChallengeInstructions.
    _instuctionUILabels.clear();
    Platform::SceneObject* parent = InstuctionUIGrid ? &InstuctionUIGrid->Object() : &Object();
    for (size_t i = 0; i < manager.ChallengeTasks.size(); ++i) {
        if (!ReferenceInstructionObject) break;
        auto line = Platform::SceneObject::Instantiate(*ReferenceInstructionObject, parent);
        line->GetTransform().SetLocalScale(Platform::Vec3::One());
        char name[48];
        // The remainder keeps the number to five digits, so the longest name is 23 characters and
        // fits the buffer with its terminator.
        std::snprintf(name, sizeof name, "Instruction_Label_%02u", static_cast<unsigned>(i % 100000u));
        line->SetName(name);
        Platform::UI::Label* label = line->GetComponent<Platform::UI::Label>();
        if (label) {
            ChallengeTask* task = manager.ChallengeTasks[i].Get();
            label->SetText((task ? task->GetInstructions().value_or("") : std::string()) + " ");
            label->SetAlpha(i == 0 ? 1.0f : NextTaskAlpha);
        }
        line->SetActive(true);
        // Added even when the label is null, so that an index in this list still matches the
        // task's index; the users of the list check for null.
        _instuctionUILabels.emplace_back(label);
    }
    // Layout waits until the lines exist, and the position returns to zero because an earlier
    // challenge may have left the grid slid up.
    if (InstuctionUIGrid) {
        InstuctionUIGrid->Reposition();
        InstuctionUIGrid->GetTransform().SetLocalPosition(Platform::Vec3::Zero());
    }
}

void UIChallengeInstructions::ShowInstructions(bool show)
{
    Eased(Platform::UI::AlphaTween::Begin(Object(), 0.5f, show ? 1.0f : 0.0f));
}

void UIChallengeInstructions::ShowNextInstruction()
{
    const int c = _currentTaskIndex;
    if (c < 0 || c >= static_cast<int>(_instuctionUILabels.size())) return;
    if (auto& line = _instuctionUILabels[static_cast<size_t>(c)]) {
        Eased(Platform::UI::AlphaTween::Begin(line->Object(), TweenDuration, 0.0f));
        Eased(Platform::UI::ColorTween::Begin(line->Object(), PunchTweenDuration * 0.5f, CompletedTaskColor));
    }
    if (InstuctionUIGrid)
        Eased(Platform::UI::PositionTween::Begin(InstuctionUIGrid->Object(), TweenDuration, _offset * static_cast<float>(c + 1)));
    // The last line has no successor: with three tasks this is c = 2. The index stays there, the
    // background fades and the challenge sound replaces the task sound.
    if (c + 1 == static_cast<int>(_instuctionUILabels.size())) {
        if (BackgroundUISprite) Eased(Platform::UI::AlphaTween::Begin(BackgroundUISprite->Object(), TweenDuration, 0.0f));
        if (FinishChallengeAudioSource) FinishChallengeAudioSource->Play();
        return;
    }
    if (FinishTaskAudioSource) FinishTaskAudioSource->Play();
    _currentTaskIndex = c + 1;
    if (auto& next = _instuctionUILabels[static_cast<size_t>(_currentTaskIndex)])
        Eased(Platform::UI::AlphaTween::Begin(next->Object(), TweenDuration, CurrentTaskAlpha));
}

void UIChallengeInstructions::UpdateCurrentTaskInstructions(const std::string& text)
{
    if (_currentTaskIndex < 0 || _currentTaskIndex >= static_cast<int>(_instuctionUILabels.size())) return;
    auto& line = _instuctionUILabels[static_cast<size_t>(_currentTaskIndex)];
    if (!line) return;
    line->SetText(text);
    // The punch scales the line towards PunchScale along its own curve, which is set after Eased
    // has chosen the easing method.
    if (auto* tween = Eased(Platform::UI::ScaleTween::Begin(line->Object(), PunchTweenDuration, PunchScale)))
        tween->animationCurve = PunchAnimationCurve;
}

void UIChallengeInstructions::ResetUIChallengeInstructions()
{
    for (auto& line : _instuctionUILabels)
        if (line) {
            // Deactivating first hides the line without depending on when Destroy takes effect.
            line->Object().SetActive(false);
            Platform::SceneObject::Destroy(&line->Object());
        }
    _instuctionUILabels.clear();
    _currentTaskIndex = 0;
    if (BackgroundUISprite) BackgroundUISprite->SetAlpha(_backgroundUISpriteAlpha);
}

void UIChallengeInstructions::RemapReferences(const Platform::CloneMap& map)
{
    InstuctionUIGrid = map.Remap(InstuctionUIGrid);
    ReferenceInstructionObject = map.Remap(ReferenceInstructionObject);
    BackgroundUISprite = map.Remap(BackgroundUISprite);
    FinishTaskAudioSource = map.Remap(FinishTaskAudioSource);
    FinishChallengeAudioSource = map.Remap(FinishChallengeAudioSource);
    for (auto& line : _instuctionUILabels) line = map.Remap(line);
}
