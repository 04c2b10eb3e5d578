#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

#include <type_traits>
#include <vector>

namespace Platform::UI {
class BoxCollider2D;
class Grid;
class ScrollView;
} // namespace Platform::UI

// The parts of a generic list that do not depend on its element type.
class UIWidgetListBase : public Platform::Component {
public:
    Platform::Ref<Platform::SceneObject> templateObject; // the item template
    Platform::Ref<Platform::UI::Grid> grid;
    Platform::Ref<Platform::UI::ScrollView> ScrollView; // may be unset
    Platform::Ref<Platform::UI::BoxCollider2D> DragBoxCollider2D; // found on first use
    std::vector<Platform::Ref<Platform::SceneObject>> uiItems;    // in source order

    void ClearList();
    // The scroll view back to its start with its drag area fitted to the content.
    void ResetScrollview();

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    UIWidgetListBase() = default;
    UIWidgetListBase(const UIWidgetListBase& other);
    // Whether the list can be built; otherwise warns once with the object's name and switches off.
    bool CanBuild();
    // A copy of the template, not yet placed.
    std::shared_ptr<Platform::SceneObject> MakeItem();
    void PlaceItem(Platform::SceneObject& item);
    void Finish();
};

// A grid with one item per element of a source list. Subclasses say what the source is and
// fill each item.
template <class T>
class UIWidgetList : public UIWidgetListBase {
public:
    virtual const std::vector<T>& SourceItems() = 0;
    virtual void SetupObject(const T& element, Platform::SceneObject& item, int index) = 0;

    void Refresh()
    {
        if (!CanBuild())
            return;
        ClearList();
        int index = 0;
        for (const T& element : SourceItems()) {
            auto item = MakeItem();
            if (!item)
                break;
            SetupObject(element, *item, index++);
            PlaceItem(*item);
        }
        Finish();
    }

    void OnEnable() override { Refresh(); }

protected:
    UIWidgetList() = default;
    UIWidgetList(const UIWidgetList&) = default;
};

// Holds one element for an item of a list; subclasses show it in Refresh.
template <class T>
class UIObjectWrapper : public Platform::Component {
public:
    T WrappedObject{};

    virtual void Init(T element)
    {
        WrappedObject = std::move(element);
        m_set = true;
        Refresh();
    }
    virtual void Refresh() {}

    bool ObjectIsValid() const
    {
        if constexpr (std::is_constructible_v<bool, const T&>)
            return m_set && static_cast<bool>(WrappedObject);
        else
            return m_set;
    }

protected:
    UIObjectWrapper() = default;
    UIObjectWrapper(const UIObjectWrapper&) = default;

private:
    bool m_set = false;
};
