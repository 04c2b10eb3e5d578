/*
 * Keeps a stack of listeners on one tracker component and gives each accepted back press to the
 * newest of them. The static calls reach that tracker through Instance, which creates it when
 * needed, or Existing, which does not. OnUpdate polls the input and applies the repeat delay and
 * the block count before it calls a listener.
 */
#include "ui/back/AndroidBackButtonTracker.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace {

// A function-local static, so an installed source is shared by the whole process and outlives any
// tracker.
std::function<bool()>& ControllerPause()
{
    static std::function<bool()> source;
    return source;
}

} // namespace

// Listeners, blocks and the delay timer are not copied; a clone starts with none of the original's
// registrations.
AndroidBackButtonTracker::AndroidBackButtonTracker(const AndroidBackButtonTracker& other)
    : Platform::Component(other)
{
}

AndroidBackButtonTracker* AndroidBackButtonTracker::Existing()
{
    if (AndroidBackButtonTracker* tracker = _instance->Get())
        return tracker;
    // The search result is stored, so the scenes are searched again only while no tracker is
    // known.
    _instance = Platform::Ref<AndroidBackButtonTracker>(Platform::SceneObject::FindObjectOfType<AndroidBackButtonTracker>());
    return _instance->Get();
}

AndroidBackButtonTracker* AndroidBackButtonTracker::Instance()
{
    if (AndroidBackButtonTracker* tracker = Existing())
        return tracker;
    auto object = Platform::SceneObject::Create("BackButtonTracker");
    if (object == nullptr)
        return nullptr;
    auto tracker = object->AddComponent<AndroidBackButtonTracker>();
    _instance = Platform::Ref<AndroidBackButtonTracker>(tracker);
    return tracker.get();
}

void AndroidBackButtonTracker::Register(const void* key, Action action)
{
    Add(Listener{Key{key, {}, 0}, std::move(action), {}, false});
}

void AndroidBackButtonTracker::Unregister(const void* key) { Remove(Key{key, {}, 0}); }

bool AndroidBackButtonTracker::IsRegistered(const void* key) { return Has(Key{key, {}, 0}); }

void AndroidBackButtonTracker::Add(Listener listener)
{
    AndroidBackButtonTracker* tracker = Instance();
    if (tracker == nullptr)
        return;
    auto& list = tracker->_backListeners;
    // A repeated key keeps its first action and its place in the order: after registering A, B and
    // A again, B still gets the press.
    if (std::any_of(list.begin(), list.end(), [&](const Listener& l) { return l.key == listener.key; }))
        return;
    list.push_back(std::move(listener));
}

void AndroidBackButtonTracker::Remove(const Key& key)
{
    // Going through Existing keeps a late unregister, for example during teardown, from creating a
    // tracker just to remove nothing.
    if (AndroidBackButtonTracker* tracker = Existing())
        std::erase_if(tracker->_backListeners, [&](const Listener& l) { return l.key == key; });
}

bool AndroidBackButtonTracker::Has(const Key& key)
{
    const AndroidBackButtonTracker* tracker = Existing();
    return tracker != nullptr && std::any_of(tracker->_backListeners.begin(), tracker->_backListeners.end(),
                                             [&](const Listener& l) { return l.key == key; });
}

void AndroidBackButtonTracker::ClearAll()
{
    if (AndroidBackButtonTracker* tracker = Existing())
        tracker->_backListeners.clear();
}

void AndroidBackButtonTracker::BlockInput()
{
    // Uses Instance so that a block raised before any listener registers is still counted. Blocks
    // add up: two raised need two released.
    if (AndroidBackButtonTracker* tracker = Instance())
        ++tracker->_numBlocks;
}

void AndroidBackButtonTracker::UnblockInput()
{
    if (AndroidBackButtonTracker* tracker = Existing())
        tracker->_numBlocks = std::max(0, tracker->_numBlocks - 1);
}

void AndroidBackButtonTracker::Block(bool block)
{
    if (block)
        BlockInput();
    else
        UnblockInput();
}

int AndroidBackButtonTracker::BlockCount()
{
    const AndroidBackButtonTracker* tracker = Existing();
    return tracker ? tracker->_numBlocks : 0;
}

int AndroidBackButtonTracker::ListenerCount()
{
    const AndroidBackButtonTracker* tracker = Existing();
    return tracker ? static_cast<int>(tracker->_backListeners.size()) : 0;
}

void AndroidBackButtonTracker::MinimizeToHome() {}

void AndroidBackButtonTracker::SetControllerPauseSource(std::function<bool()> source)
{
    ControllerPause() = std::move(source);
}

void AndroidBackButtonTracker::OnCreate()
{
    if (!_instance)
        _instance = Platform::Ref<AndroidBackButtonTracker>(this);
}

bool AndroidBackButtonTracker::BackPressed() const
{
    if (Platform::Input::GetKeyUp(Platform::KeyCode::Escape))
        return true;
    const auto& pause = ControllerPause();
    // An installed source replaces the "Pause" button altogether; Escape counts either way, on its
    // release. Installing an empty function brings the button back.
    return pause ? pause() : Platform::Input::GetButtonDown("Pause");
}

void AndroidBackButtonTracker::OnUpdate()
{
    // A press made during the delay or a block is dropped, not kept for later.
    if (_timeSinceLastBack > kRepeatDelay && BackPressed() && _numBlocks == 0) {
        // A listener whose owner is gone can no longer answer; the one below it takes the press.
        std::erase_if(_backListeners, [](const Listener& l) { return l.guarded && !l.owner; });
        if (!_backListeners.empty()) {
            // The delay restarts only when a listener takes the press, and before the action runs.
            // A press with no listeners leaves the timer alone.
            _timeSinceLastBack = 0.0f;
            // Called through a copy because the action may unregister itself or clear the list,
            // which would destroy the stored function while it runs.
            Action action = _backListeners.back().action;
            action();
        }
    }
    // Unscaled time keeps the delay running while the game is paused.
    _timeSinceLastBack += Platform::Time::UnscaledDeltaTime();
}

void AndroidBackButtonTracker::OnDestroy()
{
    // Only the stored tracker clears the reference; destroying a spare one must not detach the one
    // in use.
    if (_instance->Get() == this)
        _instance->Reset();
}
