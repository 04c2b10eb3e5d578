#pragma once

#include <string>
#include <typeinfo>

// A small state machine of plain objects, used inside a state of the state tree (menus that
// have steps of their own). The manager forwards a per-frame update to its one active state
// and, on a change, exits the old state and enters the new one. It owns neither its states
// nor its context: whoever owns the manager creates them and keeps them alive.

class StateManager;

// Base of the data the states of one manager share. Derived contexts add their own fields.
class AbstractContext {
public:
    virtual ~AbstractContext() = default;
};

class AbstractState {
public:
    virtual ~AbstractState() = default;

    // A question "is the context a T" that can be passed to the virtual check.
    struct ContextQuery {
        const std::type_info& type;
        bool (*matches)(const AbstractContext* context);
    };
    template <class T>
    static ContextQuery QueryFor()
    {
        return ContextQuery{typeid(T), [](const AbstractContext* c) { return dynamic_cast<const T*>(c) != nullptr; }};
    }

    // True when the state has a manager that has a context which is a T (or derives from it).
    template <class T>
    bool CheckContext() const
    {
        return CheckContextFor(QueryFor<T>());
    }
    // The manager's context as a T when the (overridable) check agrees; none otherwise, also
    // when an overriding check agrees to a context that is not a T.
    template <class T>
    T* GetContext() const
    {
        if (!CheckContextFor(QueryFor<T>()))
            return nullptr;
        return dynamic_cast<T*>(ManagerContext());
    }

    virtual void Update() {}
    virtual void OnEnter(AbstractState* absLastState) { (void)absLastState; }
    virtual void OnExit(AbstractState* absNextState) { (void)absNextState; }

    // Sets the name to the class's full name.
    void FetchName();
    const std::string& Name() const { return _strName; }
    StateManager* Manager() const { return _stmStateManager; }

protected:
    // The check behind CheckContext<T>; subclasses may decide alone.
    virtual bool CheckContextFor(const ContextQuery& query) const;
    AbstractContext* ManagerContext() const;

private:
    friend class StateManager;

    // The manager that last activated the state.
    StateManager* _stmStateManager = nullptr;
    std::string _strName;
};

class StateManager {
public:
    AbstractState* GetState() const { return _absActiveState; }
    AbstractContext* GetContextObject() const { return _abcContext; }
    // The context the states read; not owned.
    void SetContext(AbstractContext* context) { _abcContext = context; }

    // Forwards to the active state; nothing without one.
    void Update();
    // Exits the active state, enters the new one and only then makes it active, so that
    // GetState() still answers the previous state inside OnEnter. None leaves no state active.
    void ChangeState(AbstractState* absNewState);

private:
    AbstractState* _absActiveState = nullptr;
    AbstractContext* _abcContext = nullptr;
};
