/*
 * Drives component hooks from changes in the scene tree. UpdateHierarchy recomputes active flags
 * and passes the components of changed objects to RefreshComponent, which queues a component for
 * its first start or, once started, puts it in the per-frame hook lists. RunStarts drains that
 * queue and does the first registration. Destruction marks its target, disables it, calls the
 * destroy hook and then unlinks it; deferred requests end in the same DestroyNow calls. Hooks may
 * change the tree, so the walks that call them run over copies and recheck flags on the way.
 */
#include "platform/engine/Lifecycle.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

bool Lifecycle::ComputeActive(const SceneObject& object)
{
    if (!object.m_activeSelf || object.m_destroying || object.m_destroyed)
        return false;
    // Reads the parent's stored flag instead of climbing to the root, so parents must be updated
    // before their children. A root depends on its scene being live.
    if (const Transform* parent = object.m_transform.Parent())
        return parent->Object().m_activeInHierarchy;
    return object.m_scene != nullptr && object.m_scene->live;
}

void Lifecycle::SetScene(SceneObject& root, SceneData* scene)
{
    root.m_scene = scene;
    for (const auto& child : root.m_transform.Children())
        SetScene(*child, scene);
}

void Lifecycle::Collect(SceneObject& object, std::vector<std::shared_ptr<SceneObject>>& out)
{
    out.push_back(object.shared_from_this());
    for (const auto& child : object.m_transform.Children())
        Collect(*child, out);
}

void Lifecycle::UpdateHierarchy(SceneObject& top)
{
    // First every flag of the subtree, so hooks see a consistent tree; then the hooks in
    // pre-order. Only objects whose flag changed get hooks.
    std::vector<std::shared_ptr<SceneObject>> changed;
    std::vector<SceneObject*> stack{&top};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        bool active = ComputeActive(*o);
        // An unchanged flag ends the descent, because the objects below derive their state from
        // it.
        if (active == o->m_activeInHierarchy)
            continue;
        o->m_activeInHierarchy = active;
        changed.push_back(o->shared_from_this());
        const auto& children = o->m_transform.Children();
        // Pushed in reverse so that the first child is popped first, which gives pre-order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(it->get());
    }

    std::vector<std::shared_ptr<Component>> components;
    for (const auto& o : changed) {
        // A copy, since a hook may add or remove components of this object while the loops run.
        components = o->m_components;
        if (o->m_activeInHierarchy) {
            for (const auto& c : components) {
                // An earlier OnCreate may have deactivated the object. Components not yet created
                // then wait for its next activation.
                if (!o->m_activeInHierarchy)
                    break;
                if (!c->m_created && !c->m_destroying && !c->m_destroyed && c->m_object == o) {
                    // Set before the hook, so a nested hierarchy update from inside OnCreate does
                    // not create the component twice.
                    c->m_created = true;
                    c->OnCreate();
                }
            }
        } else {
            // Deactivation stops the routines of the subtree for good.
            for (const auto& c : components)
                c->StopAllRoutines();
        }
        // Runs after the creation loop, so OnCreate of the object's components comes before the
        // first OnEnable here.
        for (const auto& c : components)
            RefreshComponent(*c);
    }
}

void Lifecycle::RefreshComponent(Component& c)
{
    const SceneObject* o = c.m_object.get();
    bool wanted = o != nullptr && c.m_enabled && c.m_created && !c.m_destroying && !c.m_destroyed &&
                  o->m_activeInHierarchy;
    if (wanted == c.m_enabledState)
        return;
    // Stored before the hooks run, so a refresh triggered from within OnEnable or OnDisable
    // compares against the new state and does not repeat the call.
    c.m_enabledState = wanted;
    if (wanted) {
        if (!c.m_started) {
            // Keeps a component that is toggled several times before its start in the queue only
            // once.
            if (!c.m_startQueued) {
                c.m_startQueued = true;
                o->m_engine->State().startQueue.push_back(c.shared_from_this());
            }
        } else {
            RegisterPasses(c);
        }
        c.OnEnable();
    } else {
        UnregisterPasses(c);
        c.OnDisable();
    }
}

void Lifecycle::RegisterPasses(Component& c)
{
    if (c.m_inPasses)
        return;
    c.m_inPasses = true;
    // A fresh token makes entries of earlier registrations stale. From token 4, registering gives
    // 5, unregistering 6 and registering again 7; HookList then skips the entry holding 5 and runs
    // the one holding 7.
    ++c.m_hookToken;
    EngineState& s = c.m_object->m_engine->State();
    auto self = c.shared_from_this();
    if (c.m_hookMask & detail::kHookPhysicsStep)
        s.physicsHooks.Add(self, c.m_order, c.m_instanceId, c.m_hookToken);
    if (c.m_hookMask & detail::kHookUpdate)
        s.updateHooks.Add(self, c.m_order, c.m_instanceId, c.m_hookToken);
    if (c.m_hookMask & detail::kHookLateUpdate)
        s.lateHooks.Add(self, c.m_order, c.m_instanceId, c.m_hookToken);
}

void Lifecycle::UnregisterPasses(Component& c)
{
    if (!c.m_inPasses)
        return;
    c.m_inPasses = false;
    // Takes effect at once, even in the middle of a pass. NoteRetired only has the stale entries
    // erased when the next pass begins.
    ++c.m_hookToken;
    EngineState& s = c.m_object->m_engine->State();
    if (c.m_hookMask & detail::kHookPhysicsStep)
        s.physicsHooks.NoteRetired();
    if (c.m_hookMask & detail::kHookUpdate)
        s.updateHooks.NoteRetired();
    if (c.m_hookMask & detail::kHookLateUpdate)
        s.lateHooks.NoteRetired();
}

void Lifecycle::RunStarts(EngineState& s)
{
    if (s.startQueue.empty())
        return;
    // After the swap, components enabled by an OnStart go into the other vector and wait for the
    // next RunStarts, so the loop's vector does not change under it.
    std::swap(s.startQueue, s.startScratch);
    std::stable_sort(s.startScratch.begin(), s.startScratch.end(), [](const auto& a, const auto& b) {
        return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_instanceId < b->m_instanceId;
    });
    for (const auto& c : s.startScratch) {
        c->m_startQueued = false;
        // A component disabled while waiting is dropped with its queued flag cleared, so enabling
        // it again queues it anew.
        if (!c->m_enabledState || c->m_started)
            continue;
        c->m_started = true;
        c->OnStart();
        // OnStart may have disabled or destroyed its own component.
        if (c->m_enabledState)
            RegisterPasses(*c);
    }
    s.startScratch.clear();
}

void Lifecycle::DestroyNow(Component& c)
{
    if (c.m_destroying || c.m_destroyed)
        return;
    // Keeps the component alive through its hooks and the erase at the end, which may drop the
    // last other reference.
    auto keep = c.shared_from_this();
    c.m_destroying = true;
    c.StopAllRoutines();
    // With m_destroying set the wanted state is false, so an enabled component gets OnDisable
    // before OnDestroy.
    RefreshComponent(c);
    if (c.m_created)
        c.OnDestroy();
    c.m_destroyed = true;
    UnregisterPasses(c);
    // Stops routines that OnDisable or OnDestroy may have started after the first stop.
    c.StopAllRoutines();
    if (SceneObject* o = c.m_object.get())
        std::erase_if(o->m_components, [&](const auto& p) { return p.get() == &c; });
}

// A parent A with children B and C yields B, C, A.
void Lifecycle::CollectPostOrder(SceneObject& object, std::vector<SceneObject*>& out)
{
    for (const auto& child : object.m_transform.Children())
        CollectPostOrder(*child, out);
    out.push_back(&object);
}

void Lifecycle::DestroyNow(SceneObject& root)
{
    if (root.m_destroying || root.m_destroyed)
        return;
    std::vector<std::shared_ptr<SceneObject>> tree; // pre-order; keeps everything alive
    Collect(root, tree);
    std::erase_if(tree, [&](const auto& o) { return o.get() != &root && (o->m_destroying || o->m_destroyed); });
    // The whole tree is marked before the first hook, so a hook that asks to destroy one of these
    // objects returns at the guard above.
    for (const auto& o : tree)
        o->m_destroying = true;

    // Leave the active state: routines stop, disable hooks, pre-order.
    std::vector<std::shared_ptr<Component>> components;
    for (const auto& o : tree) {
        bool wasActive = o->m_activeInHierarchy;
        // Cleared before the refresh, which reads this flag to decide that the component must be
        // disabled.
        o->m_activeInHierarchy = false;
        components = o->m_components;
        for (const auto& c : components) {
            c->StopAllRoutines();
            if (wasActive)
                RefreshComponent(*c);
        }
    }

    // Destroy hooks, children before parents; references read none once an object is done.
    std::vector<SceneObject*> order;
    CollectPostOrder(root, order);
    for (SceneObject* o : order) {
        if (o->m_destroyed)
            continue;
        components = o->m_components;
        for (const auto& c : components) {
            if (c->m_destroyed || c->m_destroying)
                continue;
            c->m_destroying = true;
            RefreshComponent(*c);
            if (c->m_created)
                c->OnDestroy();
            c->m_destroyed = true;
            UnregisterPasses(*c);
            c->StopAllRoutines();
        }
        o->m_destroyed = true;
    }

    // Detach the tree and break the ownership links.
    if (Transform* parent = root.m_transform.m_parent) {
        std::erase_if(parent->m_children, [&](const auto& p) { return p.get() == &root; });
        root.m_transform.m_parent = nullptr;
    } else if (root.m_scene) {
        std::erase_if(root.m_scene->roots, [&](const auto& p) { return p.get() == &root; });
    }
    for (const auto& o : tree) {
        // Parent links are raw pointers, so they are cleared before the child lists let go of
        // their objects.
        for (const auto& child : o->m_transform.m_children)
            child->m_transform.m_parent = nullptr;
        o->m_transform.m_children.clear();
        o->m_components.clear();
        o->m_scene = nullptr;
    }
}

void Lifecycle::DestroyScene(SceneData& scene)
{
    // Objects created by hooks during the teardown are destroyed too.
    for (int round = 0; round < 16 && !scene.roots.empty(); ++round) {
        // DestroyNow erases each root from scene.roots, hence the copy. Roots added by hooks are
        // picked up in the next round, and the round limit ends the loop if hooks keep creating
        // more.
        std::vector<std::shared_ptr<SceneObject>> roots = scene.roots;
        for (const auto& r : roots)
            DestroyNow(*r);
    }
    scene.roots.clear();
}

void Lifecycle::RunDeferredDestroys(EngineState& s)
{
    if (!s.delayedDestroys.empty()) {
        std::vector<EngineState::DelayedDestroy> due;
        std::erase_if(s.delayedDestroys, [&](const EngineState::DelayedDestroy& d) {
            if (d.time > s.time.time + 1e-6) // summed float frame times round low
                return false;
            due.push_back(d);
            return true;
        });
        for (const auto& d : due) {
            // The request holds only a weak reference, so a target that is already gone is
            // skipped.
            if (auto o = d.object.lock())
                s.destroyObjects.push_back(o);
            if (auto c = d.component.lock())
                s.destroyComponents.push_back(c);
        }
    }
    // A destroy requested by a destroy hook takes effect in the same pass.
    while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
        auto components = std::move(s.destroyComponents);
        // A moved-from vector has unspecified contents; clearing it gives hooks an empty list for
        // new requests, which the outer loop then handles.
        s.destroyComponents.clear();
        for (const auto& c : components)
            DestroyNow(*c);
        auto objects = std::move(s.destroyObjects);
        s.destroyObjects.clear();
        for (const auto& o : objects)
            DestroyNow(*o);
    }
}

void Lifecycle::ForEachActiveComponent(EngineState& s, const std::function<void(Component&)>& call)
{
    std::vector<std::shared_ptr<SceneObject>> objects;
    auto collectActive = [&](SceneData& scene) {
        for (const auto& r : scene.roots)
            if (r->m_activeInHierarchy)
                Collect(*r, objects);
    };
    for (const auto& scene : s.scenes)
        collectActive(*scene);
    if (s.keptScene)
        collectActive(*s.keptScene);
    std::vector<std::shared_ptr<Component>> components;
    for (const auto& o : objects) {
        // Collect also gathers inactive descendants of an active root, and an earlier call may
        // have deactivated or destroyed an object since.
        if (!o->m_activeInHierarchy || o->m_destroyed)
            continue;
        components = o->m_components;
        for (const auto& c : components)
            if (c->m_created && !c->m_destroyed && !c->m_destroying && o->m_activeInHierarchy)
                call(*c);
    }
}

} // namespace Platform
