#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/states/MarkedFields.h"
#include "core/states/SceneList.h"
#include "core/states/StateRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Label;
}

// Base of every state. States are components arranged by the object hierarchy under the
// object carrying the RootState; an enabled state is an active state. Hooks are called by the
// root while it changes state (see RootState). Each state class puts VEVOZER_STATE(Name) in
// its body; its name is then the registered class name.
class BaseState : public Platform::Component, public IBoxable {
public:
    enum class StateActicationLevel { NOT_AVAILABLE = 0, DEACTIVATED = 1, CHILD_ACTIVE = 2, ACTIVE = 3, COUNT = 4 };

    // Optional label that DebugState writes to.
    Platform::Ref<Platform::UI::Label> DebugLabel;
    // As a parent of the current state, the component stays enabled.
    bool _bUpdateOnActiveChild = false;
    // Entered and paused again when its scene is loaded below it.
    bool _bReSetupStateOnSceneChange = true;
    // Takes the marked values of its namesake in a later scene's root.
    bool _bMergeStateValuesOnSceneLoad = false;
    SceneList _scnSceneList;
    // Entering freezes the main camera picture, exiting releases it.
    bool TriggerMainCameraFreezeOnEnter = false;
    // Turns on the hook log lines.
    static inline bool enableLogs = false;

    // "State < Name >".
    virtual std::string ToString() const;
    virtual bool UpdateOnActiveChild() const { return _bUpdateOnActiveChild; }
    virtual bool MergeStateValuesOnSceneLoad(const std::string& strNewScene) const;
    // The class name by default.
    virtual std::string GetStateName() const;
    virtual bool LoadDifferentScene(const std::string& strCurrentScene) const;
    virtual std::string SceneToLoad() const { return _scnSceneList.SceneName; }
    virtual void OnEnter();
    virtual void OnExit();
    virtual void OnPaused();
    virtual void OnResume();
    virtual std::vector<VariableTransportBox> BoxStateVariables();
    // False when boxes is null; else copies the carried values into the marked fields.
    virtual bool UnboxStateVariables(const std::vector<VariableTransportBox>* boxes);
    // One frame after any scene load, with the loaded level's name.
    virtual void OnLevelChange(const std::string& strNewLevelName) { (void)strNewLevelName; }

    // States have no marked fields unless a subclass lists some.
    void MarkForBoxing(MarkedFieldTable& table) override { (void)table; }

    // DEACTIVATED when the object is inactive in the hierarchy, else ACTIVE or CHILD_ACTIVE by
    // the component's enabled flag.
    StateActicationLevel ActivationLevel() const;
    // The first state on the nearest ancestor object that has one.
    BaseState* parent() const;
    bool IsState(std::string_view name) const { return GetStateName() == name; }
    // "#### Name - text", also shown on DebugLabel.
    void DebugState(const std::string& text);

    // The registered class name of this object's class (its full name when unregistered).
    const std::string& StateClassName() const;
    // True in classes that entered themselves with VEVOZER_STATE.
    virtual bool StateClassRegistered() const { return false; }

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    BaseState() = default;
    BaseState(const BaseState&) = default;

    // "State < Name > : word" while enableLogs is on.
    void LogHook(std::string_view word) const;
};
