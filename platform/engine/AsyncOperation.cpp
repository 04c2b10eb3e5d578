/*
 * Implements a handle over shared state, so a driver's Complete is seen through every copy.
 * Without state the getters answer as finished work (progress 1, activation allowed, priority 0)
 * and the setters do nothing.
 */
#include "platform/engine/AsyncOperation.h"

#include <algorithm>
#include <utility>

namespace Platform {

AsyncOperation AsyncOperation::Create() { return AsyncOperation(std::make_shared<State>()); }

bool AsyncOperation::IsDone() const { return !m_state || m_state->done; }

float AsyncOperation::Progress() const { return !m_state ? 1.0f : (m_state->done ? 1.0f : m_state->progress); }

bool AsyncOperation::AllowActivation() const { return !m_state || m_state->allowActivation; }

void AsyncOperation::SetAllowActivation(bool allow)
{
    if (m_state)
        m_state->allowActivation = allow;
}

int AsyncOperation::Priority() const { return m_state ? m_state->priority : 0; }

void AsyncOperation::SetPriority(int priority)
{
    if (m_state)
        m_state->priority = priority;
}

void AsyncOperation::OnCompleted(std::function<void()> callback) const
{
    if (!callback)
        return;
    if (IsDone())
        callback();
    else
        m_state->callbacks.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) const
{
    if (m_state && !m_state->done)
        m_state->progress = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete() const
{
    if (!m_state || m_state->done)
        return;
    // Marked done before the callbacks run: a callback that calls Complete again returns at once,
    // and one that registers another callback has it run immediately.
    m_state->done = true;
    m_state->progress = 1.0f;
    // Running from a local list keeps the loop valid whatever a callback does to the operation.
    auto callbacks = std::move(m_state->callbacks);
    m_state->callbacks.clear();
    for (auto& cb : callbacks)
        cb();
}

} // namespace Platform
