#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Platform {

class CloneMap;
class Engine;
struct SceneData;

// A named node of a scene: tag, layer, active flag, a transform and its components. The
// engine's scene lists own root objects, parents own their children and objects own their
// components. Objects and components are created by the calls below, never on their own.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // A new active object in the active scene (or under parent) of the current engine;
    // null, with a log line, when no engine runs.
    static std::shared_ptr<SceneObject> Create(std::string name = "New Object", SceneObject* parent = nullptr);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    // 0..31; other values are refused with a log line.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);
    // Accepted and kept; the headless engine gives them no meaning.
    int HideFlags() const { return m_hideFlags; }
    void SetHideFlags(int flags) { m_hideFlags = flags; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Runs the creation and enable (or disable) hooks of the subtree before it returns.
    void SetActive(bool active);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    std::int64_t InstanceId() const { return m_instanceId; }
    // True from the moment destruction takes effect.
    bool IsDestroyed() const { return m_destroyed; }
    // Name of the scene the object belongs to ("" for templates).
    const std::string& SceneName() const;
    Engine& GetEngine() const { return *m_engine; }

    // Constructs T from args, attaches it, and runs its creation and enable hooks before
    // returning when the object is active in the hierarchy.
    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Platform::Component");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        component->m_hookMask = detail::HookMask<T>();
        if (!Attach(component))
            return nullptr;
        return component;
    }

    // In component order; a component whose destruction took effect is no longer listed.
    const std::vector<std::shared_ptr<Component>>& Components() const { return m_components; }

    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Self first, then depth-first pre-order in child order; inactive objects are skipped
    // (with their subtrees) unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const SceneObject& o) { return (found = o.GetComponent<T>()) != nullptr; });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
            return false;
        });
        return out;
    }
    // Self first, then the nearest parent up.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const SceneObject* o = this; o != nullptr; o = o->ParentObject())
            if (includeInactive || o->ActiveInHierarchy())
                if (T* t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }
    SceneObject* ParentObject() const;

    // Calls OnMessage(name, argument) on each component of an active object, in order;
    // true when one handled it. No receiver is required.
    bool SendMessage(std::string_view name, std::string_view argument = {});
    // The same for each active direct child, in child order.
    void SendMessageToChildren(std::string_view name, std::string_view argument = {});

    // Searches over the current engine's loaded scenes in load order (objects kept across
    // loads last), roots in order, each tree in pre-order. Templates are never found.
    static SceneObject* Find(std::string_view name, bool includeInactive = true);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false)
    {
        T* found = nullptr;
        VisitScenes(includeInactive, [&](const SceneObject& o) { return (found = o.GetComponent<T>()) != nullptr; });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false)
    {
        std::vector<T*> out;
        VisitScenes(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
            return false;
        });
        return out;
    }

    // Deep copy of original's tree named "<name>(Clone)", under parent (local values kept) or
    // a root of the active scene. The parent is set before any hook of the copy runs.
    static std::shared_ptr<SceneObject> Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // The same, placed at a world pose.
    static std::shared_ptr<SceneObject> Instantiate(const SceneObject& original, const Vec3& position,
                                                    const Quat& rotation, SceneObject* parent = nullptr);
    // Copies the component's object; returns the copy's matching component.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static std::shared_ptr<T> Instantiate(const T& component, SceneObject* parent = nullptr)
    {
        return std::dynamic_pointer_cast<T>(InstantiateComponent(component, parent));
    }

    // Takes effect at the end of the frame (after delaySeconds of scaled time, if given).
    static void Destroy(SceneObject* object, double delaySeconds = 0.0);
    static void Destroy(Component* component, double delaySeconds = 0.0);
    static void DestroyImmediate(SceneObject* object);
    static void DestroyImmediate(Component* component);
    // Marks the root of the object's tree to survive single scene loads.
    static void KeepAcrossLoads(SceneObject* object);
    // Moves a root object (back) into the active scene, so the next single load drops it.
    static void MoveToActiveScene(SceneObject* object);

private:
    friend class Transform;
    friend class Component;
    friend class Lifecycle;
    friend class Engine;
    friend struct EngineState;
    friend class Resources;
    template <class>
    friend class Ref;

    SceneObject(Engine& engine, std::string name);

    bool Attach(const std::shared_ptr<Component>& component);
    void VisitSubtree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const;
    static void VisitScenes(bool includeInactive, const std::function<bool(const SceneObject&)>& visit);
    static std::shared_ptr<Component> InstantiateComponent(const Component& component, SceneObject* parent);
    static std::shared_ptr<SceneObject> CopyTree(const SceneObject& original, CloneMap& map,
                                                 std::vector<Component*>& copies);
    static std::shared_ptr<SceneObject> InstantiateTree(const SceneObject& original, SceneObject* parent,
                                                        CloneMap& map, const Vec3* position, const Quat* rotation);

    Engine* m_engine;
    SceneData* m_scene = nullptr;
    std::string m_name;
    std::string m_tag = "Untagged";
    Transform m_transform;
    std::vector<std::shared_ptr<Component>> m_components;
    std::int64_t m_instanceId;
    int m_layer = 0;
    int m_hideFlags = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyRequested = false;
    bool m_destroying = false;
    bool m_destroyed = false;
};

template <class T>
T* Component::GetComponent() const
{
    return m_object ? m_object->GetComponent<T>() : nullptr;
}

} // namespace Platform
