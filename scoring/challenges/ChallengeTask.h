#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PathBase;
namespace Platform {
class SceneObject;
}

enum class ChallengeState : int32_t { Null = 0, Previewing = 1, Started = 2, Finished = 3 };
enum class ChallengeTaskState : int32_t { Null = 0, Previewing = 1, Started = 2, Finished = 3 };

// The kind of a task: picks its instruction text and its direction target.
enum class ChallengeTaskType : int32_t {
    Null = 0, Vevozer = 1, Drift = 2, Crabbing = 3, PathFollow = 4, Donut = 5, Eight = 6, OneEightyTurn = 7,
    ThreeSixtyTurn = 8, FiveFortyTurn = 9, SevenTwentyTurn = 10, HandbrakeTurn = 11, JTurn = 12, CloseCall = 13,
    TyreBlowout = 14, EngineBlowout = 15, Nitro = 16, SlowMo = 17, CheckPoint = 18, Parking = 19, Soccer = 20,
    Bowling = 21,
};
constexpr int kChallengeTaskTypeCount = 22;
const char* ToString(ChallengeTaskType type);
std::optional<ChallengeTaskType> ChallengeTaskTypeFromName(std::string_view name);

struct ChallengeTaskInstruction {
    ChallengeTaskType TaskType = ChallengeTaskType::Null;
    std::string TaskInstructionsKey; // localisation key
};

// The instruction texts shared by the tasks, by task kind.
class ChallengeTaskInstructionLibrary {
public:
    std::vector<ChallengeTaskInstruction> Instructions;
    std::string MultiCountMarker = " a "; // the part of an English text the count replaces

    // The localised text for the kind and count; none without an entry for the kind. English
    // texts say the count in words ("Do a donut" -> "Do 3 donuts"), others prefix "3x ".
    std::optional<std::string> GetInstructions(ChallengeTaskType challengeTaskType, int count) const;
};

// One task of a challenge. It knows nothing of how it is detected: its monitors sit on the
// direct children of its object, get the "PreviewTask" and "StartTask" messages and report
// completion through FinishTask, which the task passes on through OnFinish.
// How a monitor answers its task's two messages (on its direct children); `messaged` notes
// that one came, perhaps before the monitor's own start.
template <class Monitor>
bool AnswerTaskMessage(Monitor& monitor, std::string_view name, bool& messaged)
{
    if (name == "PreviewTask") {
        messaged = true;
        monitor.PreviewTask();
        return true;
    }
    if (name == "StartTask") {
        messaged = true;
        monitor.StartTask();
        return true;
    }
    return false;
}

class ChallengeTask : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ChallengeTask)
    ChallengeTask() = default;
    ChallengeTask(const ChallengeTask& other);

    bool debug = false;
    ChallengeTaskType challengeTaskType = ChallengeTaskType::Null;
    ChallengeTaskState challengeTaskState = ChallengeTaskState::Null;
    int Count = 1;
    int RewardsCompleted = 0;
    Platform::Ref<Platform::SceneObject> StartTransform;
    std::shared_ptr<const ChallengeTaskInstructionLibrary> InstructionLibrary;
    bool UseCustomInstructions = false;
    std::string Instructions;

    Platform::Event<> OnFinish;

    // The direction helper's target: a path task's first waypoint, else the start point or the
    // task's own object.
    Platform::Vec3 GetPosition();
    void PreviewTask();
    void StartTask();
    void FinishTask();
    // Calls the named message on the components of the active direct children.
    void SendMessageToChildren(const std::string& message);
    std::optional<std::string> GetInstructions();

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Ref<PathBase> _pathBase;
};
