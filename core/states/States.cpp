/*
 * Forwards static calls to the engine's one RootState, so callers need no reference to it. Nearly
 * every call goes through root(), which returns the cached root or searches and caches what it
 * finds; Init instead searches afresh and starts the tree. IsInited looks at the cache alone, so
 * it can be false although root() would find one.
 */
#include "core/states/States.h"

#include "core/FindInactiveObjects.h"
#include "core/states/RootState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {
// The cached root of one engine's tree.
struct CachedRoot {
    Platform::Ref<RootState> root;
};
} // namespace

Platform::Ref<RootState>& States::sm_root() { return Platform::PerEngine<CachedRoot>().root; }

RootState* States::root()
{
    if (RootState* cached = sm_root().Get())
        return cached;
    RootState* found = Platform::SceneObject::FindObjectOfType<RootState>(false);
    // Falls back to inactive objects, so a root whose object is switched off can still be reached.
    if (found == nullptr)
        found = FindInactiveObjects::FindComponent<RootState>();
    // A failed search leaves the cache as it was, so the next call searches again.
    if (found != nullptr)
        sm_root() = found;
    return found;
}

void States::Init()
{
    RootState* found = Platform::SceneObject::FindObjectOfType<RootState>(false);
    if (found == nullptr) {
        Platform::Log::Error("RootState component not found in scene!");
        return;
    }
    // Cached before Initalize, so that States calls made while the tree starts reach this root.
    sm_root() = found;
    found->Initalize();
}

bool States::IsInited() { return static_cast<bool>(sm_root()); }

void States::ChangeState(const std::string& name)
{
    if (RootState* r = root())
        r->ChangeState(name);
}

void States::BackState()
{
    if (RootState* r = root())
        r->BackStateChange();
}

void States::ParentState()
{
    if (RootState* r = root())
        r->ParentStateChange();
}

void States::ContinueStateChange()
{
    if (RootState* r = root())
        r->ContinueStateChange();
}

void States::StopStateChange()
{
    if (RootState* r = root())
        r->CancelStateChange();
}

BaseState* States::current()
{
    RootState* r = root();
    return r != nullptr ? r->current() : nullptr;
}

bool States::IsStateChanging()
{
    RootState* r = root();
    return r != nullptr && r->IsStateChanging();
}

bool States::IsStateChangeIntruptingAnother()
{
    RootState* r = root();
    return r != nullptr && r->IsStateChangeIntruptingAnother();
}

// Returned by value, so the text stays unchanged in the caller's hands when a later change sets
// another target.
std::string States::CurrentStateChangeTarget()
{
    RootState* r = root();
    return r != nullptr ? r->CurrentStateChangeTarget() : std::string();
}

int States::GetStateActivationLevel(std::string_view name)
{
    RootState* r = root();
    return r != nullptr ? r->GetStateActivationLevel(name) : 0;
}

// Null empties the cache, and the next root() call searches again.
void States::ResetRootState(RootState* rootState) { sm_root() = rootState; }
