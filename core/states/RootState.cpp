/*
 * Runs changes between the states of one object tree. An accepted request gets a number and starts
 * ChangeRoutine, which walks up from the current state with SearchUp, exiting states until the
 * target is an ancestor or SearchDown finds it below; FinishFound and ReturnUp then enter the
 * states on the way down. One change runs at a time: a later request stops it and waits in a
 * single slot. Hooks and scene loads can stop a change or destroy objects, so the routines keep
 * testing _bStopStateChange and their references. A root that finds another one already present
 * hands over its marked values and is destroyed.
 */
#include "core/states/RootState.h"

#include <utility>

#include "core/states/States.h"
#include "core/states/StateTreeLinks.h"
#include "core/states/SubBranchManager.h"
#include "core/states/SubBranchPortal.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using Platform::Ref;
using Platform::Routine;
using Platform::SceneObject;

namespace {

// An exact type test, so a class derived from RootState does not count as the root. The null test
// comes first because typeid on a dereferenced null pointer throws.
bool IsExactlyRoot(const BaseState* state) { return state != nullptr && typeid(*state) == typeid(RootState); }

// Marks are cut only where they stand after the start of the name.
void CutAt(std::string& name, std::string_view mark)
{
    // Text after the mark goes too: with the mark "*", "Menu*x" becomes "Menu", while "*Menu"
    // stays.
    const std::size_t at = name.find(mark);
    if (at != std::string::npos && at > 0)
        name.resize(at);
}

void AppendIfAbsent(std::string& name, std::string_view mark)
{
    if (name.find(mark) == std::string::npos)
        name += mark;
}

// Children before their parent; an object whose first state is a root is left as it is.
void DeactivateChildren(SceneObject& object)
{
    Platform::Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        SceneObject& child = t.Child(i)->Object();
        DeactivateChildren(child);
        BaseState* state = child.GetComponent<BaseState>();
        if (IsExactlyRoot(state))
            continue;
        child.SetActive(false);
        if (state != nullptr)
            state->SetEnabled(false);
    }
}

} // namespace

RootState::RootState(const RootState& other)
    : BaseState(other), _iHistoryCount(other._iHistoryCount), m_dontDestroyOnLoad(other.m_dontDestroyOnLoad),
      m_enableLogs(other.m_enableLogs), m_initState(other.m_initState)
{
}

void RootState::RemapReferences(const Platform::CloneMap& map)
{
    BaseState::RemapReferences(map);
    m_initState = map.Remap(m_initState);
}

// ---- Requests -------------------------------------------------------------------------

bool RootState::RefuseUnknown(const std::string& name) const
{
    // The empty name passes here; ChangeRoutine reports it and ends its request.
    if (name.empty() || HasStateNamed(name))
        return false;
    Platform::Log::Error("[RootState] trying to enter unknown state " + name, &Object());
    return true;
}

void RootState::ChangeState(const std::string& name)
{
    if (RefuseUnknown(name))
        return;
    // Numbered only after the name was accepted: LoadScene::LoadLong counts on its request getting
    // LastRequest() + 1.
    const std::uint64_t request = ++m_lastRequest;
    if (_bIsStateChanging) {
        QueueBehindRunningChange(name, request);
        // This extra routine only records the new target and returns, as a change is running. It
        // carries 0 because the queued run ends the real number.
        StartRoutine(ChangeRoutine(name, 0));
        return;
    }
    StartRoutine(ChangeRoutine(name, request));
}

void RootState::RequestChange(const std::string& name)
{
    if (RefuseUnknown(name))
        return;
    const std::uint64_t request = ++m_lastRequest;
    if (_bIsStateChanging) {
        QueueBehindRunningChange(name, request);
        return;
    }
    StartRoutine(ChangeRoutine(name, request));
}

void RootState::QueueBehindRunningChange(const std::string& name, std::uint64_t request)
{
    // One request can wait. With change 1 running, request 2 waits; request 3 takes its place, and
    // 2 is ended without having run. The running change is not cut off here but stops at its next
    // test of _bStopStateChange. EndRequest comes last, so its listeners find the newer request
    // already stored.
    const std::uint64_t replaced = std::exchange(m_nestedRequest, request);
    _strNestedStateChange = name;
    _bStopStateChange = true;
    _bNestedStateChange = true;
    EndRequest(replaced);
}

void RootState::EndRequest(std::uint64_t request)
{
    if (request != 0)
        RequestEnded.Raise(request);
}

void RootState::BackStateChange()
{
    BaseState* state = current();
    if (state == nullptr || state->parent() == nullptr || _stkFinalStateHistory.empty())
        return;
    // The change back records the state it leaves as well: after A to B the newest entry is A;
    // going back to A puts B there, so the next call returns to B.
    std::string name = std::move(_stkFinalStateHistory.back());
    _stkFinalStateHistory.pop_back();
    RequestChange(name);
}

void RootState::ParentStateChange()
{
    BaseState* state = current();
    if (state == nullptr)
        return;
    if (BaseState* up = state->parent())
        RequestChange(up->GetStateName());
}

void RootState::ContinueStateChange()
{
    if (_stkTargetStateHistory.empty())
        return;
    // After a stop, the newest entry is the stopped target. Otherwise it is the target before the
    // latest: after completed changes to A and then B, this goes to A.
    std::string name = std::move(_stkTargetStateHistory.back());
    _stkTargetStateHistory.pop_back();
    RequestChange(name);
}

void RootState::CancelStateChange()
{
    // Set only during a change: ChangeRoutine clears the flag at its end, not at its start, so a
    // flag set while idle would stop the next change.
    if (_bIsStateChanging)
        _bStopStateChange = true;
}

// ---- Queries --------------------------------------------------------------------------

int RootState::GetStateActivationLevel(std::string_view name) const
{
    for (BaseState* state : Object().GetComponentsInChildren<BaseState>(false))
        if (state->GetStateName() == name)
            return static_cast<int>(state->ActivationLevel());
    return static_cast<int>(StateActicationLevel::NOT_AVAILABLE);
}

const std::vector<Ref<BaseState>>& RootState::GatheredStates()
{
    // Gathered once, so states added later are missing and destroyed ones leave empty references,
    // which callers test for. HasStateNamed searches the tree afresh instead.
    if (!m_statesGathered) {
        m_statesGathered = true;
        m_states.clear();
        for (BaseState* state : Object().GetComponentsInChildren<BaseState>(true))
            m_states.emplace_back(state);
    }
    return m_states;
}

bool RootState::HasStateNamed(std::string_view name) const
{
    for (BaseState* state : Object().GetComponentsInChildren<BaseState>(true))
        if (state->GetStateName() == name)
            return true;
    // States held by a SubBranchManager count as known too, since SearchDown can have a
    // SubBranchPortal attach the branch with the target.
    for (SubBranchManager* branch : SceneObject::FindObjectsOfType<SubBranchManager>(true))
        if (branch->IsStateInThisBranch(name))
            return true;
    return false;
}

// ---- Start-up and merging -------------------------------------------------------------

void RootState::OnCreate()
{
    if (m_dontDestroyOnLoad)
        SceneObject::KeepAcrossLoads(&Object());
    RootState* first = States::root();
    if (first != nullptr && first != this) {
        // Another root was here first. This one's values are still read after Destroy, so the code
        // depends on the object outliving that call.
        SceneObject::Destroy(&Object());
        Object().SetActive(false);
        first->CopyStateDataFromSceneFSM(this);
        return;
    }
    StateTreeLinks::BeforeTreeDeactivation().Raise(*this);
    States::Init();
}

void RootState::Initalize()
{
    DeactivateChildren(Object());
    m_current = nullptr;
    if (BaseState* init = m_initState.Get())
        ChangeState(init->GetStateName());
}

void RootState::CopyStateDataFromSceneFSM(RootState* rosSceneRootState)
{
    if (rosSceneRootState == nullptr)
        return;
    const std::string newScene = Platform::Scenes::ActiveSceneName();
    const std::vector<Ref<BaseState>> states = GatheredStates();
    for (const Ref<BaseState>& s : states) {
        BaseState* state = s.Get();
        if (state == nullptr || !state->MergeStateValuesOnSceneLoad(newScene))
            continue;
        // Values flow from the newly created root into the states of the root that stays.
        if (BaseState* match = rosSceneRootState->FindMatchingState(*state)) {
            const std::vector<VariableTransportBox> boxes = match->BoxStateVariables();
            state->UnboxStateVariables(&boxes);
        }
    }
}

BaseState* RootState::FindMatchingState(const BaseState& bstMatchingState)
{
    // Type and name must both match: a class derived from LoadlevelBase takes its name from data,
    // so objects of one class can differ in name.
    const std::string name = bstMatchingState.GetStateName();
    for (const Ref<BaseState>& s : GatheredStates())
        if (BaseState* state = s.Get();
            state != nullptr && typeid(*state) == typeid(bstMatchingState) && state->GetStateName() == name)
            return state;
    return nullptr;
}

// ---- Frame and scene hooks ------------------------------------------------------------

void RootState::OnEnable() { Platform::Scenes::Loaded().Subscribe(this, &RootState::OnSceneLoaded); }

void RootState::OnDisable() { Platform::Scenes::Loaded().Unsubscribe(this, &RootState::OnSceneLoaded); }

void RootState::OnUpdate()
{
    _rosStaticMasterState = States::root();
    BaseState* state = current();
    _CurrentStateName = state != nullptr ? state->StateClassName() : std::string();
}

void RootState::OnSceneLoaded(const std::string& name, Platform::LoadMode)
{
    StartRoutine(LevelChangeAfterAFrame(name));
}

Routine RootState::LevelChangeAfterAFrame(std::string level)
{
    co_await Platform::Wait::NextFrame();
    std::vector<Ref<BaseState>> states;
    for (BaseState* state : Object().GetComponentsInChildren<BaseState>(true))
        states.emplace_back(state);
    for (const Ref<BaseState>& s : states)
        if (BaseState* state = s.Get())
            state->OnLevelChange(level);
}

// ---- History --------------------------------------------------------------------------

void RootState::Push(std::vector<std::string>& stack, const std::string& name)
{
    stack.push_back(name);
    Trim(stack);
}

void RootState::Trim(std::vector<std::string>& stack)
{
    // A negative count acts as 0. The oldest entries go first: with a count of 3, A B C D becomes
    // B C D. With 0 nothing is kept, so ContinueStateChange finds no stopped target.
    const std::size_t keep = _iHistoryCount > 0 ? static_cast<std::size_t>(_iHistoryCount) : 0;
    if (stack.size() > keep)
        stack.erase(stack.begin(), stack.end() - static_cast<std::ptrdiff_t>(keep));
}

// ---- Enabling and disabling objects of the tree ----------------------------------------

void RootState::FullEnable(SceneObject& object)
{
    if (BaseState* state = object.GetComponent<BaseState>()) {
        // Enabled before the object is activated: the state's enable hook runs before OnEnter.
        state->SetEnabled(true);
        m_current = state;
    }
    object.SetActive(true);
    std::string name = object.Name();
    CutAt(name, kCurrentParentMark);
    AppendIfAbsent(name, kCurrentActiveMark);
    object.SetName(std::move(name));
}

void RootState::ChildEnable(SceneObject& object)
{
    // Only the component may be switched off; the object stays active because its children cannot
    // be active in the hierarchy without it.
    if (BaseState* state = object.GetComponent<BaseState>())
        state->SetEnabled(state->UpdateOnActiveChild());
    object.SetActive(true);
    std::string name = object.Name();
    CutAt(name, kCurrentActiveMark);
    AppendIfAbsent(name, kCurrentParentMark);
    object.SetName(std::move(name));
}

void RootState::Disable(SceneObject& object)
{
    if (BaseState* state = object.GetComponent<BaseState>())
        state->SetEnabled(false);
    object.SetActive(false);
    std::string name = object.Name();
    CutAt(name, kCurrentActiveMark);
    CutAt(name, kCurrentParentMark);
    object.SetName(std::move(name));
}

// ---- The change -----------------------------------------------------------------------

Routine RootState::ChangeRoutine(std::string target, std::uint64_t request)
{
    if (target.empty()) {
        Platform::Log::Error("[RootState] trying to enter empty state", &Object());
        EndRequest(request);
        co_return;
    }
    BaseState* from = current();
    // Nothing is recorded when the target is current already, but the request still ends, so its
    // listeners are not left waiting.
    if (from != nullptr && from->GetStateName() == target) {
        EndRequest(request);
        co_return;
    }
    if (!_strCurrentStateChangeTarget.empty())
        Push(_stkTargetStateHistory, _strCurrentStateChangeTarget);
    else
        Trim(_stkTargetStateHistory);
    _strCurrentStateChangeTarget = target;
    if (_bIsStateChanging)
        co_return;

    _bIsStateChanging = true;
    if (from != nullptr)
        Push(_stkFinalStateHistory, from->GetStateName());
    else
        Trim(_stkFinalStateHistory);
    ObjectRef start(from != nullptr ? &from->Object() : &Object());
    co_await SearchUp(start, target, std::make_shared<RoutineBoolReturn>());

    if (_bStopStateChange && !_bNestedStateChange) {
        // The stopped target waits in the target history for ContinueStateChange.
        Push(_stkTargetStateHistory, _strCurrentStateChangeTarget);
        // Emptied so that the next change does not push the same target a second time.
        _strCurrentStateChangeTarget.clear();
    }
    // Cleared before the end is announced, so that a change asked for by a listener starts
    // directly and is not queued.
    _bIsStateChanging = false;
    _bStopStateChange = false;
    EndRequest(request);
    if (_bNestedStateChange) {
        // Flag and number are taken before the inner change runs, and the name is passed by value.
        // A request that arrives meanwhile can therefore fill the slot again, and the inner
        // ChangeRoutine serves it.
        _bNestedStateChange = false;
        _bInteruptingStateChange = true;
        co_await ChangeRoutine(_strNestedStateChange, std::exchange(m_nestedRequest, 0));
        _bInteruptingStateChange = false;
        _strNestedStateChange.clear();
    }
}

Routine RootState::SearchUp(ObjectRef object, std::string target, Found found)
{
    if (!object) {
        found->_bReturn = true;
        co_return;
    }
    Ref<BaseState> state(object->GetComponent<BaseState>());
    if (state && state->GetStateName() == target) {
        co_await SceneCheck(state);
        if (_bStopStateChange || !object) {
            found->_bReturn = false;
            co_return;
        }
        FullEnable(*object);
        if (state)
            state->OnResume();
        found->_bReturn = true;
        co_return;
    }

    auto below = std::make_shared<RoutineBoolReturn>();
    // Everything below is searched before the object is left, so only states under the nearest
    // common ancestor exit. With A1 and A2 under A, a change from A1 to A2 exits A1, then finds A2
    // below A; A itself is neither exited nor entered.
    co_await SearchDown(object, object, target, below);
    if (below->_bReturn) {
        found->_bReturn = true;
        co_return;
    }
    // The root is never exited.
    if (IsExactlyRoot(state.Get())) {
        found->_bReturn = false;
        co_return;
    }
    if (state) {
        state->OnExit();
        // The states below are disabled by now, so the state whose OnExit stopped the change
        // becomes the current one, and its object is not disabled.
        if (_bStopStateChange) {
            m_current = state;
            found->_bReturn = true;
            co_return;
        }
    }
    if (!object) {
        found->_bReturn = false;
        co_return;
    }
    Disable(*object);
    SceneObject* up = object->ParentObject();
    if (up == nullptr) {
        found->_bReturn = false;
        co_return;
    }
    co_await SearchUp(ObjectRef(up), std::move(target), found);
}

Routine RootState::SearchDown(ObjectRef top, ObjectRef from, std::string target, Found found)
{
    found->_bReturn = false;
    if (!from)
        co_return;
    // Attaching a branch can add children, so this comes before the loops that count them.
    if (auto* portal = from->GetComponent<SubBranchPortal>(); portal != nullptr && portal->AttachBranchWithState(target)) {
        Platform::Transform& t = from->GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            SceneObject& child = t.Child(i)->Object();
            BaseState* state = child.GetComponent<BaseState>();
            if (state != nullptr && state->GetStateName() == target) {
                co_await FinishFound(top, ObjectRef(&child));
                found->_bReturn = true;
                co_return;
            }
        }
    }
    // Depth first in child order, also through objects without a state, so the first of several
    // states with the target's name wins. Reference and count are read anew on each pass because
    // the awaited search can change the tree.
    for (int i = 0; from && i < from->GetTransform().ChildCount(); ++i) {
        ObjectRef child(&from->GetTransform().Child(i)->Object());
        BaseState* state = child->GetComponent<BaseState>();
        if (state != nullptr && state->GetStateName() == target) {
            co_await FinishFound(top, child);
            // Also true when the change was stopped inside FinishFound; otherwise SearchUp would
            // go on and exit further states.
            found->_bReturn = true;
            co_return;
        }
        auto below = std::make_shared<RoutineBoolReturn>();
        co_await SearchDown(top, child, target, below);
        if (below->_bReturn) {
            found->_bReturn = true;
            co_return;
        }
    }
}

Routine RootState::FinishFound(ObjectRef top, ObjectRef child)
{
    if (!child)
        co_return;
    SceneObject* container = child->ParentObject();
    if (container != nullptr && container->ParentObject() != nullptr) {
        co_await ReturnUp(top, ObjectRef(container));
        if (_bStopStateChange)
            co_return;
    }
    if (!child)
        co_return;
    Ref<BaseState> state(child->GetComponent<BaseState>());
    co_await SceneCheck(state);
    if (_bStopStateChange || !child || !state)
        co_return;
    FullEnable(*child);
    state->OnEnter();
    m_current = state;
}

Routine RootState::ReturnUp(ObjectRef top, ObjectRef object)
{
    if (!object)
        co_return;
    if (object != top) {
        SceneObject* up = object->ParentObject();
        if (up == nullptr)
            co_return;
        // The recursion comes first, so states are entered from the top down: for target A1 under
        // a new parent A, the hooks run as A.OnEnter, A.OnPaused, A1.OnEnter.
        co_await ReturnUp(top, ObjectRef(up));
        if (_bStopStateChange || !object)
            co_return;
        Ref<BaseState> state(object->GetComponent<BaseState>());
        if (!state) {
            ChildEnable(*object);
            co_return;
        }
        co_await SceneCheck(state);
        if (_bStopStateChange || !object || !state)
            co_return;
        object->SetActive(true);
        state->OnEnter();
        // A stop in OnEnter leaves this state current and fully enabled. LoadlevelBase relies on
        // this: after its load the change continues from that state, which is then the top of the
        // search and is paused, not entered again; entering it would start another load.
        if (_bStopStateChange) {
            m_current = state;
            FullEnable(*object);
            co_return;
        }
        state->OnPaused();
        if (_bStopStateChange) {
            m_current = state;
            FullEnable(*object);
            co_return;
        }
        ChildEnable(*object);
        co_return;
    }

    // The top of the search is paused only when it is the current state's object; an
    // ancestor the walk came up to is already child-active.
    Ref<BaseState> state(m_current);
    if (!state || &state->Object() != object.Get())
        co_return;
    co_await SceneCheck(state);
    if (_bStopStateChange || !object || !state)
        co_return;
    ChildEnable(*object);
    state->OnPaused();
    if (_bStopStateChange && object)
        FullEnable(*object);
}

Routine RootState::SceneCheck(Ref<BaseState> state)
{
    if (!state || !state->LoadDifferentScene(Platform::Scenes::ActiveSceneName()))
        co_return;
    Platform::Scenes::Load(state->SceneToLoad(), Platform::LoadMode::Single);
    // The change goes on once the load has happened.
    co_await Platform::Wait::Seconds(0.0);
    if (!state)
        co_return;
    // Only the ancestors are set up again here. The state itself is left to the caller, which must
    // test its references and the stop flag anew.
    if (BaseState* up = state->parent())
        co_await Reinitialise(Ref<BaseState>(up));
}

Routine RootState::Reinitialise(Ref<BaseState> state)
{
    if (!state)
        co_return;
    // Ancestors first, from the top down; the root is never entered again.
    if (BaseState* up = state->parent(); up != nullptr && !IsExactlyRoot(up))
        co_await Reinitialise(Ref<BaseState>(up));
    if (_bStopStateChange || !state || IsExactlyRoot(state.Get()))
        co_return;
    const std::string& scene = state->_scnSceneList.SceneName;
    // Skips this state alone; its ancestors have had their turn. After a load of "Garage", a state
    // whose scene is "Garage" or is accepted by IsAny gets OnEnter and OnPaused.
    if (!state->_bReSetupStateOnSceneChange ||
        (Platform::Scenes::ActiveSceneName() != scene && !SceneList::IsAny(scene)))
        co_return;
    state->OnEnter();
    // The states further down see the flag and are skipped, so the one that stopped the change
    // stays current.
    if (_bStopStateChange) {
        FullEnable(state->Object());
        m_current = state;
        co_return;
    }
    state->OnPaused();
    if (_bStopStateChange) {
        FullEnable(state->Object());
        m_current = state;
    }
}
