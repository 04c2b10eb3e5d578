/*
 * Creates, copies, searches, messages and destroys the objects of the scene tree. A parent's child
 * list or a scene's root list owns a placed object, while the links back to parent and scene are
 * raw pointers, so code that moves an object must update both sides. Creation and copying link the
 * tree first and leave activation to the end, so hooks of a copy find its references and placement
 * settled. Destroy queues its target or sets a due time, whereas DestroyImmediate hands it to
 * Lifecycle within the call.
 */
#include "platform/engine/SceneObject.h"

#include <atomic>
#include <typeinfo>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace detail {
std::int64_t NextInstanceId()
{
    // Objects and components draw from this one sequence, so an id is not shared between the two
    // kinds. Counting starts at 1, and the atomic keeps ids distinct across threads.
    static std::atomic<std::int64_t> next{1};
    return next++;
}
} // namespace detail

// The new object belongs to no scene or parent yet; whoever constructs it must link it, and must
// hold it in a shared pointer before shared_from_this is used.
SceneObject::SceneObject(Engine& engine, std::string name)
    : m_engine(&engine), m_name(std::move(name)), m_transform(*this), m_instanceId(detail::NextInstanceId())
{
}

SceneObject::~SceneObject() = default;

std::shared_ptr<SceneObject> SceneObject::Create(std::string name, SceneObject* parent)
{
    if (parent != nullptr && (parent->m_destroying || parent->m_destroyed)) {
        Log::Warning("[Engine] parent of '" + name + "' is destroyed; created as a root object");
        parent = nullptr;
    }
    // A child joins its parent's engine, even when another engine is the current one.
    Engine* engine = parent ? parent->m_engine : Engine::Current();
    if (engine == nullptr) {
        Log::Error("[Engine] no engine is running; cannot create '" + name + "'");
        return nullptr;
    }
    std::shared_ptr<SceneObject> object(new SceneObject(*engine, std::move(name)));
    if (parent) {
        object->m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(object);
        object->m_scene = parent->m_scene;
    } else {
        SceneData& scene = engine->State().RootTarget();
        scene.roots.push_back(object);
        object->m_scene = &scene;
    }
    // Comes after linking because the result depends on where the object sits. There are no
    // components yet, so no hooks are due.
    object->m_activeInHierarchy = Lifecycle::ComputeActive(*object);
    return object;
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31) {
        Log::Error("[Engine] layer " + std::to_string(layer) + " is outside 0..31", this);
        return;
    }
    m_layer = layer;
}

void SceneObject::SetActive(bool active)
{
    // Setting the same value again must not trigger another hierarchy update.
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    Lifecycle::UpdateHierarchy(*this);
}

const std::string& SceneObject::SceneName() const
{
    // Gives the returned reference something lasting to point at when the object is in no scene.
    static const std::string none;
    return m_scene ? m_scene->name : none;
}

SceneObject* SceneObject::ParentObject() const
{
    const Transform* parent = m_transform.Parent();
    return parent ? &parent->Object() : nullptr;
}

bool SceneObject::Attach(const std::shared_ptr<Component>& c)
{
    if (m_destroying || m_destroyed) {
        Log::Error("[Engine] cannot add " + c->TypeName() + " to '" + m_name + "': it is destroyed", this);
        return false;
    }
    // Object and component now own each other, so dropping outside pointers frees neither;
    // teardown has to break the link.
    c->m_object = shared_from_this();
    c->m_instanceId = detail::NextInstanceId();
    c->m_order = c->ExecutionOrder();
    m_components.push_back(c);
    // Object, id and order are set by now, so OnCreate can rely on them. On an inactive object
    // m_created stays false, and SendMessage passes the component over.
    if (m_activeInHierarchy) {
        c->m_created = true;
        c->OnCreate();
    }
    Lifecycle::RefreshComponent(*c);
    return true;
}

// Walks depth first, parents before children, with its own stack, so a deep tree cannot exhaust
// the call stack. The stack holds raw pointers, so visit must not free objects or change child
// lists.
void SceneObject::VisitSubtree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const
{
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping an object skips everything below it, since its children are never pushed.
        if (o->m_destroyed || (!includeInactive && !o->m_activeInHierarchy))
            continue;
        if (visit(*o))
            return;
        const auto& children = o->m_transform.Children();
        // Pushed in reverse so the first child is popped first: children A and B, with A1 under A,
        // are visited as A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(it->get());
    }
}

void SceneObject::VisitScenes(bool includeInactive, const std::function<bool(const SceneObject&)>& visit)
{
    Engine* engine = Engine::Current();
    if (engine == nullptr)
        return;
    EngineState& s = engine->State();
    bool stop = false;
    // VisitSubtree returns nothing, so the assignment also records the stop for the loops over
    // roots and scenes.
    auto wrapped = [&](const SceneObject& o) { return stop = visit(o); };
    auto visitScene = [&](const SceneData& scene) {
        for (const auto& root : scene.roots) {
            root->VisitSubtree(includeInactive, wrapped);
            if (stop)
                return;
        }
    };
    for (const auto& scene : s.scenes) {
        visitScene(*scene);
        if (stop)
            return;
    }
    // Kept objects come last, so a search for one object prefers a match in the loaded scenes.
    if (s.keptScene)
        visitScene(*s.keptScene);
}

bool SceneObject::SendMessage(std::string_view name, std::string_view argument)
{
    if (!m_activeInHierarchy || m_destroyed)
        return false;
    // A handler may destroy this object or change its component list, hence the extra owner and
    // the copied list. The flags are read just before each call, so a component destroyed by an
    // earlier handler is skipped.
    auto keep = shared_from_this();
    std::vector<std::shared_ptr<Component>> components = m_components;
    // OnMessage stands left of the || below so that it runs for later components too, after one
    // has returned true.
    bool handled = false;
    for (const auto& c : components)
        if (c->m_created && !c->m_destroyed && !c->m_destroying)
            handled = c->OnMessage(name, argument) || handled;
    return handled;
}

void SceneObject::SendMessageToChildren(std::string_view name, std::string_view argument)
{
    // Copied because a handler may add or remove children. Only direct children are addressed, not
    // their descendants.
    std::vector<std::shared_ptr<SceneObject>> children = m_transform.Children();
    for (const auto& child : children)
        if (child->m_activeInHierarchy)
            child->SendMessage(name, argument);
}

SceneObject* SceneObject::Find(std::string_view name, bool includeInactive)
{
    SceneObject* found = nullptr;
    VisitScenes(includeInactive, [&](const SceneObject& o) {
        if (o.m_name != name)
            return false;
        // The walk hands out const references, but the objects were created non-const, so casting
        // back is valid.
        found = const_cast<SceneObject*>(&o);
        return true;
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag)
{
    SceneObject* found = nullptr;
    VisitScenes(false, [&](const SceneObject& o) {
        if (o.m_tag != tag)
            return false;
        found = const_cast<SceneObject*>(&o);
        return true;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag)
{
    std::vector<SceneObject*> out;
    VisitScenes(false, [&](const SceneObject& o) {
        if (o.m_tag == tag)
            out.push_back(const_cast<SceneObject*>(&o));
        // Returning false keeps the walk going, so all matches are collected in visiting order.
        return false;
    });
    return out;
}

// Copies the object and its subtree without running activation or placing the result. The map
// records original-to-copy pairs and copies lists the new components, both for the remapping that
// InstantiateTree does afterwards.
std::shared_ptr<SceneObject> SceneObject::CopyTree(const SceneObject& original, CloneMap& map,
                                                  std::vector<Component*>& copies)
{
    std::shared_ptr<SceneObject> copy(new SceneObject(*original.m_engine, original.m_name));
    copy->m_tag = original.m_tag;
    copy->m_layer = original.m_layer;
    copy->m_hideFlags = original.m_hideFlags;
    copy->m_activeSelf = original.m_activeSelf;
    // Written straight to the fields; InstantiateTree calls Invalidate once the copy is placed.
    copy->m_transform.m_localPosition = original.m_transform.m_localPosition;
    copy->m_transform.m_localRotation = original.m_transform.m_localRotation;
    copy->m_transform.m_localScale = original.m_transform.m_localScale;
    map.Add(&original, copy.get());
    for (const auto& c : original.m_components) {
        if (c->m_destroying || c->m_destroyed)
            continue;
        std::shared_ptr<Component> cc = c->Clone();
        const Component* copied = cc.get();
        const Component* source = c.get();
        // A class that inherits Clone from its base would yield an object of the base type.
        // Comparing the dynamic types catches that, and the component is left out.
        if (!copied || typeid(*copied) != typeid(*source)) {
            Log::Warning("[Engine] " + c->FullTypeName() + " cannot be copied; the copy of '" + original.m_name +
                             "' goes without it",
                         &original);
            continue;
        }
        cc->m_object = copy;
        cc->m_instanceId = detail::NextInstanceId();
        cc->m_order = cc->ExecutionOrder();
        copy->m_components.push_back(cc);
        map.Add(c.get(), cc.get());
        copies.push_back(cc.get());
    }
    for (const auto& child : original.m_transform.m_children) {
        if (child->m_destroying || child->m_destroyed)
            continue;
        std::shared_ptr<SceneObject> childCopy = CopyTree(*child, map, copies);
        childCopy->m_transform.m_parent = &copy->m_transform;
        copy->m_transform.m_children.push_back(childCopy);
    }
    return copy;
}

std::shared_ptr<SceneObject> SceneObject::InstantiateTree(const SceneObject& original, SceneObject* parent,
                                                         CloneMap& map, const Vec3* position, const Quat* rotation)
{
    if (original.m_destroyed) {
        Log::Error("[Engine] cannot copy '" + original.m_name + "': it is destroyed");
        return nullptr;
    }
    // The copy lives in the original's engine, so a parent from another engine cannot take it.
    if (parent != nullptr && (parent->m_destroying || parent->m_destroyed || parent->m_engine != original.m_engine)) {
        Log::Warning("[Engine] unusable parent for the copy of '" + original.m_name + "'; placed as a root object");
        parent = nullptr;
    }
    std::vector<Component*> copies;
    // Copied before it is linked, so copying an object under itself does not walk into the new
    // copy.
    std::shared_ptr<SceneObject> copy = CopyTree(original, map, copies);
    // Only the top object is renamed: "Shop" becomes "Shop(Clone)", and its children keep their
    // names.
    copy->m_name += "(Clone)";
    // Needs the complete map, because a component may refer to an object that was copied after it.
    for (Component* c : copies)
        c->RemapReferences(map);

    if (parent) {
        copy->m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(copy);
        Lifecycle::SetScene(*copy, parent->m_scene);
    } else {
        SceneData& scene = original.m_engine->State().RootTarget();
        scene.roots.push_back(copy);
        Lifecycle::SetScene(*copy, &scene);
    }
    if (position)
        copy->m_transform.SetPosition(*position);
    if (rotation)
        copy->m_transform.SetRotation(*rotation);
    copy->m_transform.Invalidate();
    // Runs last, as it can activate the copy, and hooks should then find references, scene and
    // position in place.
    Lifecycle::UpdateHierarchy(*copy);
    return copy;
}

std::shared_ptr<SceneObject> SceneObject::Instantiate(const SceneObject& original, SceneObject* parent)
{
    CloneMap map;
    // Null position and rotation keep the local values copied from the original.
    return InstantiateTree(original, parent, map, nullptr, nullptr);
}

std::shared_ptr<SceneObject> SceneObject::Instantiate(const SceneObject& original, const Vec3& position,
                                                     const Quat& rotation, SceneObject* parent)
{
    CloneMap map;
    return InstantiateTree(original, parent, map, &position, &rotation);
}

std::shared_ptr<Component> SceneObject::InstantiateComponent(const Component& component, SceneObject* parent)
{
    if (!component.m_object) {
        Log::Error("[Engine] cannot copy " + component.TypeName() + ": it is not attached");
        return nullptr;
    }
    // Copies the whole object with its children, then looks up this component's counterpart in the
    // map. The result is null if the component could not be cloned, although the copied object
    // stays in the scene.
    CloneMap map;
    if (!InstantiateTree(*component.m_object, parent, map, nullptr, nullptr))
        return nullptr;
    Component* copy = map.Find(&component);
    return copy ? copy->shared_from_this() : nullptr;
}

namespace {

EngineState* StateOf(SceneObject* object) { return object ? &object->GetEngine().State() : nullptr; }

} // namespace

void SceneObject::Destroy(SceneObject* object, double delaySeconds)
{
    if (object == nullptr || object->m_destroyed || object->m_destroying)
        return;
    EngineState& s = *StateOf(object);
    if (delaySeconds > 0.0) {
        // At time 10 a delay of 2.5 is stored as 12.5. The weak pointer does not prolong the
        // object's life, and m_destroyRequested stays unset, so a Destroy without delay can still
        // come first.
        s.delayedDestroys.push_back({s.time.time + delaySeconds, object->weak_from_this(), {}});
        return;
    }
    if (object->m_destroyRequested)
        return;
    // The flag keeps the object from being queued twice; the queue owns it until the request is
    // handled.
    object->m_destroyRequested = true;
    s.destroyObjects.push_back(object->shared_from_this());
}

void SceneObject::Destroy(Component* component, double delaySeconds)
{
    // A component that was never attached has no object, and so no engine state to queue it in.
    if (component == nullptr || !component->m_object || component->m_destroyed || component->m_destroying)
        return;
    EngineState& s = *StateOf(component->m_object.get());
    if (delaySeconds > 0.0) {
        s.delayedDestroys.push_back({s.time.time + delaySeconds, {}, component->weak_from_this()});
        return;
    }
    if (component->m_destroyRequested)
        return;
    component->m_destroyRequested = true;
    s.destroyComponents.push_back(component->shared_from_this());
}

void SceneObject::DestroyImmediate(SceneObject* object)
{
    if (object)
        Lifecycle::DestroyNow(*object);
}

void SceneObject::DestroyImmediate(Component* component)
{
    if (component)
        Lifecycle::DestroyNow(*component);
}

void SceneObject::KeepAcrossLoads(SceneObject* object)
{
    if (object == nullptr || object->m_destroyed || object->m_destroying)
        return;
    // Scenes list only roots, so passing a child keeps its whole tree.
    SceneObject& root = object->m_transform.Root().Object();
    if (root.m_scene == nullptr || !root.m_scene->live || root.m_scene->kept)
        return;
    EngineState& s = root.m_engine->State();
    // The root list may hold the last owning pointer, so erasing the entry without this one could
    // free the object before it is added to the kept scene.
    auto keep = root.shared_from_this();
    std::erase_if(root.m_scene->roots, [&](const auto& p) { return p.get() == &root; });
    SceneData& kept = s.KeptScene();
    kept.roots.push_back(keep);
    Lifecycle::SetScene(root, &kept);
}

void SceneObject::MoveToActiveScene(SceneObject* object)
{
    // A child is ignored here, whereas KeepAcrossLoads would go up to its root.
    if (object == nullptr || object->m_destroyed || object->m_transform.Parent() != nullptr || object->m_scene == nullptr)
        return;
    EngineState& s = object->m_engine->State();
    if (object->m_scene == s.activeScene || !object->m_scene->live)
        return;
    // Taken before the erase for the same reason as in KeepAcrossLoads. This also brings a kept
    // object back into the active scene if its present scene is live.
    auto keep = object->shared_from_this();
    std::erase_if(object->m_scene->roots, [&](const auto& p) { return p.get() == object; });
    s.activeScene->roots.push_back(keep);
    Lifecycle::SetScene(*object, s.activeScene);
}

} // namespace Platform
