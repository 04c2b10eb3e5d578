/*
 * Holds one task's settings and state, and links the manager above it with the monitors below it.
 * Preview and start go down as messages sent by name to the child objects; completion comes back
 * through FinishTask, which raises OnFinish for the manager. The file also maps task types to
 * names and builds the instruction text, which is either custom or looked up by type and adjusted
 * for the count still to do.
 */
#include "scoring/challenges/ChallengeTask.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Localization.h"
#include "scoring/challenges/TaskMonitorObject.h"
#include "scoring/paths/PathBase.h"
#include "ui/language/LocalizationControl.h"

#include <array>

namespace {
// Indexed by the enumeration's value, so the order must match it. An extra name does not compile,
// but a missing one leaves a null pointer at the end, which the lookups below would then read.
// Level content and the localisation keys use these names, so renaming one breaks both.
constexpr std::array<const char*, kChallengeTaskTypeCount> kNames{
    "Null",          "Vevozer",       "Drift",       "Crabbing",  "PathFollow", "Donut",       "Eight",
    "OneEightyTurn", "ThreeSixtyTurn", "FiveFortyTurn", "SevenTwentyTurn", "HandbrakeTurn", "JTurn", "CloseCall",
    "TyreBlowout",   "EngineBlowout", "Nitro",       "SlowMo",    "CheckPoint", "Parking",     "Soccer",
    "Bowling",
};
}

const char* ToString(ChallengeTaskType type)
{
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

// The match is exact, including case. "Null" is found like any other name, which is why
// ChallengeBuilder::Build rejects it separately.
std::optional<ChallengeTaskType> ChallengeTaskTypeFromName(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<ChallengeTaskType>(i);
    return std::nullopt;
}

std::optional<std::string> ChallengeTaskInstructionLibrary::GetInstructions(ChallengeTaskType type, int count) const
{
    const ChallengeTaskInstruction* entry = nullptr;
    for (const auto& instruction : Instructions)
        if (instruction.TaskType == type) {
            entry = &instruction;
            break;
        }
    if (!entry) return std::nullopt;
    std::string text = Platform::UI::Localization::Get(entry->TaskInstructionsKey);
    const std::string language = LocalizationControl::GetLanguage();
    if (language == "English" || language == "EnglishUS") {
        // An empty marker must stop here, since an empty string is found at every position. A
        // count of 0 goes on and takes the plural form.
        if (count == 1 || MultiCountMarker.empty()) return text;
        // With a marker of " a " and a count of 3, "Do a drift" becomes "Do 3 drift" and then "Do
        // 3 drifts". The search resumes after the inserted text; rescanning it could loop forever
        // if it contained the marker.
        const std::string replacement = " " + std::to_string(count) + " ";
        for (size_t at = text.find(MultiCountMarker); at != std::string::npos;
             at = text.find(MultiCountMarker, at + replacement.size()))
            text.replace(at, MultiCountMarker.size(), replacement);
        return text + "s";
    }
    if (count < 2) return text;
    return std::to_string(count) + "x " + text;
}

// OnFinish and the cached _pathBase are not copied: a clone starts without subscribers and finds
// its own path on first use.
ChallengeTask::ChallengeTask(const ChallengeTask& other)
    : Component(other), debug(other.debug), challengeTaskType(other.challengeTaskType),
      challengeTaskState(other.challengeTaskState), Count(other.Count), RewardsCompleted(other.RewardsCompleted),
      StartTransform(other.StartTransform), InstructionLibrary(other.InstructionLibrary),
      UseCustomInstructions(other.UseCustomInstructions), Instructions(other.Instructions)
{
}

Platform::Vec3 ChallengeTask::GetPosition()
{
    // A PathFollow task built by ChallengeBuilder stands at the origin, so its own position would
    // not lead to the path; the first waypoint is used instead. The path is cached because the
    // manager asks for this position as it updates.
    if (challengeTaskType == ChallengeTaskType::PathFollow) {
        if (!_pathBase) _pathBase = Object().GetComponentInChildren<PathBase>();
        if (_pathBase) {
            _pathBase->CheckWaypointData();
            if (!_pathBase->waypointPosition.empty()) return _pathBase->waypointPosition[0];
        }
    }
    if (StartTransform) return StartTransform->GetTransform().Position();
    return GetTransform().Position();
}

void ChallengeTask::SendMessageToChildren(const std::string& message) { Object().SendMessageToChildren(message); }

void ChallengeTask::PreviewTask()
{
    if (debug)
        Platform::Log::Info(std::string("[ChallengeTask] Sending message to PREVIEW challenge task ") +
                                ToString(challengeTaskType) + ".",
                            &Object());
    // Sent before the state changes, so a receiver that reads challengeTaskState still sees the
    // old value. StartTask keeps the same order.
    SendMessageToChildren("PreviewTask");
    challengeTaskState = ChallengeTaskState::Previewing;
}

void ChallengeTask::StartTask()
{
    if (debug)
        Platform::Log::Info(std::string("[ChallengeTask] Sending message to START challenge task ") +
                                ToString(challengeTaskType) + ".",
                            &Object());
    SendMessageToChildren("StartTask");
    challengeTaskState = ChallengeTaskState::Started;
}

void ChallengeTask::FinishTask()
{
    // The manager's handler runs inside this call, so the next task has already been started when
    // this one's state becomes Finished.
    OnFinish.Raise();
    challengeTaskState = ChallengeTaskState::Finished;
}

std::optional<std::string> ChallengeTask::GetInstructions()
{
    if (UseCustomInstructions) {
        if (!Instructions.empty()) return Instructions;
        Platform::Log::Warning("[ChallengeTask] No custom instructions entered and use custom instructions selected!",
                               &Object());
        return std::string("Enter Instructions!");
    }
    if (challengeTaskType == ChallengeTaskType::Null) {
        if (Instructions.empty()) {
            Platform::Log::Warning("[ChallengeTask] Task type is null and custom instructions not entered!", &Object());
            return std::string("Enter Instructions!");
        }
        Platform::Log::Warning("[ChallengeTask] Task type is null, returning custom instructions!", &Object());
        return Instructions;
    }
    // Counts what is left: 3 wanted with 1 completed gives 2. Soccer instead takes the number of
    // object monitors still active.
    int count = Count - RewardsCompleted;
    if (challengeTaskType == ChallengeTaskType::Soccer)
        if (auto* objects = Object().GetComponentInChildren<TaskMonitorObject>()) count = objects->ActiveObjectMonitorCount();
    if (!InstructionLibrary) return std::nullopt;
    return InstructionLibrary->GetInstructions(challengeTaskType, count);
}

void ChallengeTask::RemapReferences(const Platform::CloneMap& map)
{
    StartTransform = map.Remap(StartTransform);
    _pathBase = map.Remap(_pathBase);
}
