/*
 * Runs queued steps in order, with each step's completion callback starting the next. The members
 * and the index live in a shared State that callbacks reach through a weak pointer.
 */
#include "core/QueueHandler.h"

#include "platform/engine/Log.h"

IQueueable* IQueueableMemberInfo::Member()
{
    // The raw pointer is trusted only while the component reference still holds. Otherwise both
    // are cleared and the search runs again, handing over the delay once more.
    if (_iQueueable != nullptr && m_component)
        return _iQueueable;
    _iQueueable = nullptr;
    m_component.Reset();
    Platform::SceneObject* object = MemberObject.Get();
    if (object != nullptr) {
        for (const auto& c : object->Components()) {
            if (auto* q = dynamic_cast<IQueueable*>(c.get())) {
                _iQueueable = q;
                m_component = Platform::Ref<Platform::Component>(c);
                q->SetDelay(Delay);
                return q;
            }
        }
    }
    Platform::Log::Warning("[QueueHandler] no IQueueable member on '" + (object ? object->Name() : std::string("none")) + "'",
                           object);
    return nullptr;
}

QueueHandler::QueueHandler() : m_state(std::make_shared<State>()) {}

// Copies the State itself, so the two handlers advance separately; callbacks already handed out
// keep following the original.
QueueHandler::QueueHandler(const QueueHandler& other) : m_state(std::make_shared<State>(*other.m_state)) {}

QueueHandler& QueueHandler::operator=(const QueueHandler& other)
{
    if (this != &other)
        m_state = std::make_shared<State>(*other.m_state);
    return *this;
}

void QueueHandler::ProgressQueue() { Progress(m_state); }

void QueueHandler::Progress(const std::shared_ptr<State>& state)
{
    if (state->index >= static_cast<int>(state->members.size())) {
        Platform::Log::Info("QueueHandler finished processing queue.");
        return;
    }
    IQueueable* member = state->members[static_cast<size_t>(state->index)].Member();
    // The index has not moved yet, so a later ProgressQueue tries this same entry again.
    if (member == nullptr)
        return;
    // Moved past before the start, so a member that reports at once starts the next one
    // instead of itself again.
    ++state->index;
    // A strong pointer here would let a member that keeps its callback hold the State alive.
    std::weak_ptr<State> weak = state;
    member->StartQueueMember([weak] {
        if (auto s = weak.lock())
            Progress(s);
    });
    Platform::Log::Info("Starting next IQueueable member.");
}

void QueueHandler::Reset()
{
    m_state->index = 0;
    for (auto& info : m_state->members)
        if (IQueueable* member = info.Member())
            member->Reset();
}
