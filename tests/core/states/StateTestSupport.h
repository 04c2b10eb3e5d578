#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/states/BaseState.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "core/states/StateTreeLinks.h"
#include "platform/engine/SceneObject.h"

namespace StateTest {

using Lines = std::vector<std::string>;

// One shared record of hook calls, "Name.Hook" for state hooks and "Name:Enable" /
// "Name:Disable" for the engine's component hooks.
struct HookLog {
    Lines lines;
    // Hands the lines over and leaves the log empty, so two calls in a row never return the same
    // line twice.
    Lines Take() { return std::exchange(lines, {}); }
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Returns a reference to the pointer itself, so ScopedHookLog can assign through it. Being an
// inline function, it gives all test sources the same static pointer. The pointer does not own the
// log.
inline HookLog*& CurrentLog()
{
    static HookLog* log = nullptr;
    return log;
}

inline void Note(const std::string& line)
{
    if (HookLog* log = CurrentLog())
        log->Add(line);
}

// Writes every hook it gets; a test may hang behaviour on the four state hooks.
class Recorded : public BaseState {
public:
    // Empty by default, in which case the hook only records and calls the base.
    std::function<void()> onEnter, onExit, onPaused, onResume;

    void OnEnter() override
    {
        // The line is written before the base call and the callback. If the callback changes or
        // stops the state change, the lines this causes therefore follow the hook that triggered
        // them. The other three hooks keep the same order.
        Note(GetStateName() + ".OnEnter");
        BaseState::OnEnter();
        if (onEnter)
            onEnter();
    }
    void OnExit() override
    {
        Note(GetStateName() + ".OnExit");
        BaseState::OnExit();
        if (onExit)
            onExit();
    }
    void OnPaused() override
    {
        Note(GetStateName() + ".OnPaused");
        BaseState::OnPaused();
        if (onPaused)
            onPaused();
    }
    void OnResume() override
    {
        Note(GetStateName() + ".OnResume");
        BaseState::OnResume();
        if (onResume)
            onResume();
    }
    // These and OnLevelChange record only: they neither call the base class nor offer a callback.
    void OnEnable() override { Note(GetStateName() + ":Enable"); }
    void OnDisable() override { Note(GetStateName() + ":Disable"); }
    void OnLevelChange(const std::string& level) override { Note(GetStateName() + ".OnLevelChange(" + level + ")"); }

protected:
    Recorded() = default;
    Recorded(const Recorded&) = default;
};

#define STATE_TEST_STATE(Name)                                                                      \
    class Name : public Recorded {                                                                  \
        VEVOZER_STATE(Name)                                                                         \
    public:                                                                                         \
        Name() = default;                                                                           \
        Name(const Name&) = default;                                                                \
    };

// The tree of the worked example and the other tests' states.
STATE_TEST_STATE(A)
STATE_TEST_STATE(M)
STATE_TEST_STATE(N)
STATE_TEST_STATE(B)
STATE_TEST_STATE(P)
STATE_TEST_STATE(Hub)
STATE_TEST_STATE(Start)
STATE_TEST_STATE(Unused)
STATE_TEST_STATE(Menu)
STATE_TEST_STATE(InGame)
STATE_TEST_STATE(Tips)
STATE_TEST_STATE(Race)
STATE_TEST_STATE(Other)

#undef STATE_TEST_STATE

// A tree under a top-level root object. Built inactive, then switched on, so the root is
// created with its whole tree below it as in a scene.
class TreeBuilder {
public:
    explicit TreeBuilder(std::string rootName = "R")
    {
        m_rootObject = Platform::SceneObject::Create(std::move(rootName));
        // The object goes off before the root component is added; otherwise the root could wake
        // before a single state hangs below it.
        m_rootObject->SetActive(false);
        m_root = m_rootObject->AddComponent<RootState>().get();
    }

    // Without a parent the object goes directly under the root. Names serve as keys, so adding a
    // second object under a used name makes Object return the newer one.
    template <class T>
    T* Add(const std::string& objectName, Platform::SceneObject* parent = nullptr)
    {
        auto object = Platform::SceneObject::Create(objectName, parent != nullptr ? parent : m_rootObject.get());
        T* state = object->template AddComponent<T>().get();
        m_objects[objectName] = object.get();
        return state;
    }
    // at() throws std::out_of_range for a name that was never added, so a typing error in a test
    // shows up at once instead of as a null parent.
    Platform::SceneObject* Object(const std::string& name) const { return m_objects.at(name); }

    RootState* Root() const { return m_root; }
    Platform::SceneObject& RootObject() const { return *m_rootObject; }
    RootState* Start(BaseState* initState)
    {
        // Has to be set before the object is switched on, since that is what starts the tree. Null
        // is accepted and starts a root without an initial state.
        m_root->m_initState = initState;
        m_rootObject->SetActive(true);
        return m_root;
    }

private:
    std::shared_ptr<Platform::SceneObject> m_rootObject;
    RootState* m_root = nullptr;
    // Plain pointers for lookup only; the map keeps no object alive.
    std::map<std::string, Platform::SceneObject*> m_objects;
};

// "M=3 A=2 N=0": the activation level of each named state, in the order asked.
inline std::string Levels(const std::vector<BaseState*>& states)
{
    std::string out;
    for (BaseState* s : states) {
        // The space goes before each entry but the first, so the text has none at its end and can
        // be compared exactly, as in "Outer=2 Middle=2 Yard=3".
        if (!out.empty())
            out += ' ';
        out += s->GetStateName() + "=" + std::to_string(static_cast<int>(s->ActivationLevel()));
    }
    return out;
}

// Collects what the state tree asks of the UI layer and the managers.
struct LinkDoubles : StateTreeLinks::ICameraFreezer, StateTreeLinks::IScreenFade, StateTreeLinks::IAtlasPreparer {
    struct Refresher : StateTreeLinks::IBackgroundRefresher {
        // Scores and tournaments share this type, so the name is what tells their lines apart in
        // the log.
        explicit Refresher(std::string n) : name(std::move(n)) {}
        std::string name;
        // Set to false, it plays a refresher that has no instance.
        bool present = true;
        bool HasInstance() const override { return present; }
        void Refresh() override { Note(name + ".Refresh"); }
    };

    Refresher scores{"Scores"};
    Refresher tournaments{"Tournaments"};

    LinkDoubles()
    {
        StateTreeLinks::SetCameraFreezer(this);
        StateTreeLinks::SetScreenFade(this);
        StateTreeLinks::SetAtlasPreparer(this);
        StateTreeLinks::SetScoreRefresher(&scores);
        StateTreeLinks::SetTournamentRefresher(&tournaments);
    }
    // StateTreeLinks was given plain pointers to this object and its two members, so they must be
    // taken back before it dies. The links are set to null, not to earlier values, so only one
    // LinkDoubles should exist at a time.
    ~LinkDoubles() override
    {
        StateTreeLinks::SetCameraFreezer(nullptr);
        StateTreeLinks::SetScreenFade(nullptr);
        StateTreeLinks::SetAtlasPreparer(nullptr);
        StateTreeLinks::SetScoreRefresher(nullptr);
        StateTreeLinks::SetTournamentRefresher(nullptr);
    }

    void Activate() override { Note("Freezer.Activate"); }
    void Deactive() override { Note("Freezer.Deactive"); }
    void FadeFromBlack(std::function<void()> onDone) override
    {
        // The fade is complete at once: the callback runs inside this call, after the line is
        // written, so whatever it logs comes later.
        Note("Fade.FadeFromBlack");
        if (onDone)
            onDone();
    }
    void LoadAtlas(StateTreeLinks::UIAtlasType type) override
    {
        Note(std::string("Atlas.LoadAtlas(") + (type == StateTreeLinks::UIAtlasType::Garage ? "Garage" : "Driving") +
             ")");
    }
};

// Installs a hook log for the test's lifetime and clears the tree's process-wide flags.
class ScopedHookLog {
public:
    ScopedHookLog()
    {
        // The member is already constructed when this body runs, so the pointer refers to a live
        // log.
        CurrentLog() = &log;
        // This flag is static and outlives a test, so it is reset at both ends of the scope.
        BaseState::enableLogs = false;
    }
    ~ScopedHookLog()
    {
        // The body of a destructor runs before the members are destroyed, so hooks that fire later
        // find no log and are ignored instead of writing into a dead one.
        CurrentLog() = nullptr;
        BaseState::enableLogs = false;
    }
    HookLog log;
};

} // namespace StateTest
