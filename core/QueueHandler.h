#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

#include <functional>
#include <memory>
#include <vector>

// A step of a queue: a component that starts when asked and reports once when it is done.
class IQueueable {
public:
    virtual ~IQueueable() = default;
    virtual void StartQueueMember(std::function<void()> onMemberFinish) = 0;
    virtual void SetDelay(float delay) = 0;
    virtual void Reset() = 0;
};

// One queue entry: the scene object that carries the step, and the delay handed to it.
class IQueueableMemberInfo {
public:
    Platform::Ref<Platform::SceneObject> MemberObject;
    float Delay = 0.0f;

    // The first IQueueable component on MemberObject, looked up once (SetDelay(Delay) is
    // called on that first lookup only); none, with a warning naming the object, when absent.
    IQueueable* Member();

private:
    Platform::Ref<Platform::Component> m_component;
    IQueueable* _iQueueable = nullptr;
};

// Runs its members one after another: each member's completion starts the next.
class QueueHandler {
public:
    QueueHandler();
    QueueHandler(const QueueHandler& other);
    QueueHandler& operator=(const QueueHandler& other);

    // Starts the queue from its current index.
    void ProcessQueue() { ProgressQueue(); }
    // Starts the member at the index (and moves the index past it); logs when the queue is done.
    // A member without an IQueueable stops the queue there.
    void ProgressQueue();
    // Index back to 0, then Reset on every member in order.
    void Reset();

    std::vector<IQueueableMemberInfo>& MemberInfo() { return m_state->members; }
    int Index() const { return m_state->index; }

private:
    struct State {
        std::vector<IQueueableMemberInfo> members;
        int index = 0;
    };
    static void Progress(const std::shared_ptr<State>& state);

    // Shared with the completion callbacks handed out, which do nothing once the handler is gone.
    std::shared_ptr<State> m_state;
};
