#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/states/BaseState.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scenes.h"

namespace Platform {
class SceneObject;
}

// The top of the state tree: exactly one state below it is current; its ancestors are
// child-active, every other state is deactivated. A change to a state, requested by name,
// walks the tree up from the current state, down to the target and back up, calling OnExit,
// OnPaused, OnEnter and OnResume on the way; a state bound to another scene loads it in the
// middle of the change. One change runs at a time; a request made during it (from a hook)
// stops it at its next check and then runs, the last request winning. The root survives
// scene loads; a root met in a later scene hands its marked values over and goes.
class RootState : public BaseState {
    VEVOZER_STATE(RootState)

public:
    // The result of a nested search ("found").
    struct RoutineBoolReturn {
        bool _bReturn = false;
    };

    static constexpr std::string_view kCurrentActiveMark = " <Current Active>";
    static constexpr std::string_view kCurrentParentMark = " <Current Parent>";

    // Mirrored each frame for inspection.
    std::string _CurrentStateName;
    Platform::Ref<RootState> _rosStaticMasterState;
    // Scene data.
    int _iHistoryCount = 20;
    bool m_dontDestroyOnLoad = true;
    bool m_enableLogs = false;
    Platform::Ref<BaseState> m_initState;

    RootState() = default;
    // Copies the scene data only; a copy starts idle, with no current state or history.
    RootState(const RootState& other);

    // Starts a change to the named state, or records it as the request that runs after the
    // change now running. A name that matches no state of the tree is refused with an error.
    void ChangeState(const std::string& name);
    // Back to the state that was current when the last change began.
    void BackStateChange();
    // To the current state's parent.
    void ParentStateChange();
    // Resumes the stopped change: to the newest earlier target.
    void ContinueStateChange();
    // The running change stops at its next check.
    void CancelStateChange();

    BaseState* current() const { return m_current.Get(); }
    bool IsStateChanging() const { return _bIsStateChanging; }
    bool IsStateChangeIntruptingAnother() const { return _bInteruptingStateChange; }
    const std::string& CurrentStateChangeTarget() const { return _strCurrentStateChangeTarget; }
    // Every accepted request (ChangeState, Back, Parent, Continue) is numbered from 1 in the
    // order asked. RequestEnded tells with that number when one is over: its change ran to its
    // end, whether or not it reached its target, or a later request replaced it before it ran.
    std::uint64_t LastRequest() const { return m_lastRequest; }
    Platform::Event<std::uint64_t> RequestEnded;
    // 0 when no state so named is on an object active in the hierarchy under the root.
    int GetStateActivationLevel(std::string_view name) const;
    // Newest last.
    const std::vector<std::string>& FinalStateHistory() const { return _stkFinalStateHistory; }
    const std::vector<std::string>& TargetStateHistory() const { return _stkTargetStateHistory; }
    // Every state under the root, inactive ones and the root included, in hierarchy order;
    // gathered on first use.
    const std::vector<Platform::Ref<BaseState>>& GatheredStates();
    // Some state of the tree, or of a sub-branch a portal can attach, has the name.
    bool HasStateNamed(std::string_view name) const;

    // The first gathered state of exactly class T; none with the error "State < T > not found".
    template <class T>
    T* FindState()
    {
        for (const auto& s : GatheredStates())
            if (BaseState* state = s.Get(); state != nullptr && typeid(*state) == typeid(T))
                return static_cast<T*>(state);
        Platform::Log::Error("State < " + StateRegistry::NameOf<T>() + " > not found");
        return nullptr;
    }

    // Deactivates the tree below the root and starts the first state.
    void Initalize();
    // Takes the marked values of the matching states of a later scene's root.
    void CopyStateDataFromSceneFSM(RootState* rosSceneRootState);
    // The first gathered state of exactly the class and name of bstMatchingState.
    BaseState* FindMatchingState(const BaseState& bstMatchingState);

    // The root keeps its component enabled below the current state, however it got there: it
    // hears scene loads and mirrors the current state only while enabled.
    bool UpdateOnActiveChild() const override { return true; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    using ObjectRef = Platform::Ref<Platform::SceneObject>;
    using Found = std::shared_ptr<RoutineBoolReturn>;

    // The change and the walks it calls run as one routine: each walk is stepped inline by
    // its caller, and only the wait after a scene load suspends the change.
    // request is 0 for a call that only writes the target history of a request queued behind
    // the running change.
    Platform::Routine ChangeRoutine(std::string target, std::uint64_t request);
    Platform::Routine SearchUp(ObjectRef object, std::string target, Found found);
    Platform::Routine SearchDown(ObjectRef top, ObjectRef from, std::string target, Found found);
    Platform::Routine FinishFound(ObjectRef top, ObjectRef child);
    Platform::Routine ReturnUp(ObjectRef top, ObjectRef object);
    Platform::Routine SceneCheck(Platform::Ref<BaseState> state);
    Platform::Routine Reinitialise(Platform::Ref<BaseState> state);
    Platform::Routine LevelChangeAfterAFrame(std::string level);

    // Requests a change to name without the target-history bookkeeping of ChangeState.
    void RequestChange(const std::string& name);
    // Queues the request behind the running change, replacing (and ending) one queued before.
    void QueueBehindRunningChange(const std::string& name, std::uint64_t request);
    void EndRequest(std::uint64_t request);
    bool RefuseUnknown(const std::string& name) const;
    void FullEnable(Platform::SceneObject& object);
    void ChildEnable(Platform::SceneObject& object);
    void Disable(Platform::SceneObject& object);
    void Push(std::vector<std::string>& stack, const std::string& name);
    void Trim(std::vector<std::string>& stack);
    void OnSceneLoaded(const std::string& name, Platform::LoadMode mode);

    std::vector<std::string> _stkFinalStateHistory;
    std::vector<std::string> _stkTargetStateHistory;
    Platform::Ref<BaseState> m_current;
    std::vector<Platform::Ref<BaseState>> m_states;
    bool m_statesGathered = false;
    bool _bIsStateChanging = false;
    bool _bStopStateChange = false;
    bool _bNestedStateChange = false;
    bool _bInteruptingStateChange = false;
    std::string _strNestedStateChange;
    std::uint64_t m_lastRequest = 0;
    std::uint64_t m_nestedRequest = 0;
    std::string _strCurrentStateChangeTarget;
};
