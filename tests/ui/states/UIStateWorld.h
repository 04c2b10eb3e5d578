#pragma once

#include <memory>
#include <string>

#include "core/states/RootState.h"
#include "core/states/States.h"
#include "platform/engine/Resources.h"
#include "ui/states/UIBaseState.h"
#include "ui/transitions/UITestWorld.h"

namespace UITest {

// A state whose panel is placed in the scene.
class MenuScreen : public UIBaseState {
    VEVOZER_STATE(MenuScreen)
public:
    MenuScreen() = default;
    MenuScreen(const MenuScreen&) = default;
};

// A state that makes its panel from a template on every entry.
class ShopScreen : public UIBaseState {
    VEVOZER_STATE(ShopScreen)
public:
    ShopScreen() = default;
    ShopScreen(const ShopScreen&) = default;
    void OnEnter() override
    {
        InstantiateUIPanel();
        UIBaseState::OnEnter();
    }
};

class TipsScreen : public UIBaseState {
    VEVOZER_STATE(TipsScreen)
public:
    TipsScreen() = default;
    TipsScreen(const TipsScreen&) = default;
};

// A UI root and a state tree under a root object, built inactive and then switched on as a
// scene would be.
class StateWorld : public World {
protected:
    StateWorld()
    {
        BaseState::enableLogs = false;
        rootObject = Platform::SceneObject::Create("States");
        rootObject->SetActive(false);
        root = rootObject->AddComponent<RootState>().get();
        Platform::Resources::RegisterTemplate("Panels/Shop", [](Platform::SceneObject& panel) {
            panel.AddComponent<Platform::UI::Panel>();
        });
    }
    ~StateWorld() override { BaseState::enableLogs = false; }

    template <class T>
    T* Add(const std::string& name, Platform::SceneObject* parent = nullptr)
    {
        auto object = Platform::SceneObject::Create(name, parent != nullptr ? parent : rootObject.get());
        return object->template AddComponent<T>().get();
    }
    // A state with a panel of its own under the UI root, hidden until the state shows it.
    template <class T>
    T* AddWithPanel(const std::string& name, Platform::SceneObject* parent = nullptr)
    {
        T* state = Add<T>(name, parent);
        auto panel = MakePanel((name + " Panel").c_str());
        panel->SetActive(false);
        state->_objUIPanel = panel.get();
        return state;
    }
    void Start(BaseState* first)
    {
        root->m_initState = first;
        rootObject->SetActive(true);
    }
    int ShopPanels() const
    {
        int count = 0;
        for (int i = 0; i < uiRoot->GetTransform().ChildCount(); ++i)
            if (uiRoot->GetTransform().Child(i)->Object().Name() == "Shop(Clone)")
                ++count;
        return count;
    }
    int BackBlocks() const { return AndroidBackButtonTracker::BlockCount(); }
    int Blocks() const { return UITransition::s_iObjectsBlockingInteractionCount; }

    std::shared_ptr<Platform::SceneObject> rootObject;
    RootState* root = nullptr;
};

} // namespace UITest
