/*
 * Connects a component to its object's lifecycle and to the engine's routine scheduler. Changes to
 * the enabled flag go through Lifecycle, which the enabled state reported to callers depends on.
 * Routines are started in the engine's scheduler but belong to the component, which stops those
 * still alive when it is destroyed.
 */
#include "platform/engine/Component.h"

#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeNames.h"

namespace Platform {

Component::~Component()
{
    for (const auto& r : m_routines)
        if (r->Alive() && r->scheduler)
            r->scheduler->Stop(*r);
}

Transform& Component::GetTransform() const { return m_object->GetTransform(); }

const std::string& Component::Name() const
{
    static const std::string none;
    return m_object ? m_object->Name() : none;
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Lifecycle::RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return m_enabledState; }

// typeid on *this yields the most derived class, so a subclass reports its own name without
// overriding anything.
const std::string& Component::TypeName() const { return NamesOf(typeid(*this)).shortName; }

const std::string& Component::FullTypeName() const { return NamesOf(typeid(*this)).fullName; }

RoutineHandle Component::StartRoutine(Routine routine)
{
    Routine::Handle handle = routine.Release();
    if (!handle)
        return {};
    if (!m_object || m_destroying || m_destroyed || !m_object->ActiveInHierarchy()) {
        Log::Warning("[Routine] " + TypeName() + " cannot start a routine: '" + Name() + "' is inactive", m_object.get());
        // Release gave up the routine's ownership of the coroutine, so a refused start must
        // destroy the frame here or it would leak.
        handle.destroy();
        return {};
    }
    // Dead entries are dropped at each start, so a component that keeps starting short routines
    // does not pile them up.
    std::erase_if(m_routines, [](const auto& r) { return !r->Alive(); });
    return RoutineHandle(m_object->GetEngine().State().routines.Start(*this, handle));
}

void Component::StopRoutine(const RoutineHandle& handle)
{
    // A handle to another component's routine is ignored; only the owner can stop it here.
    if (handle.m_state && handle.m_state->owner == this && handle.m_state->scheduler)
        handle.m_state->scheduler->Stop(*handle.m_state);
}

void Component::StopAllRoutines()
{
    if (m_routines.empty())
        return;
    // The loop walks a local list, so m_routines may change while routines are being stopped.
    std::vector<std::shared_ptr<RoutineState>> routines = std::move(m_routines);
    m_routines.clear();
    for (const auto& r : routines)
        if (r->Alive() && r->scheduler)
            r->scheduler->Stop(*r);
}

} // namespace Platform
