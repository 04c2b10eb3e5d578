#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// Progress of work that completes later on the main loop (scene and resource loads).
// A value handle: copies share one operation. A default-constructed handle is invalid and
// counts as done, so nothing waits on it forever.
class AsyncOperation {
public:
    AsyncOperation() = default;
    static AsyncOperation Create();

    bool Valid() const { return m_state != nullptr; }
    bool IsDone() const;
    // 0..1; exactly 1 once done.
    float Progress() const;
    // A scene load held by a cleared flag stops short of switching until it is set again.
    bool AllowActivation() const;
    void SetAllowActivation(bool allow);
    int Priority() const;
    void SetPriority(int priority);

    // Called once at completion, or at once when already done.
    void OnCompleted(std::function<void()> callback) const;

    // Driver side.
    void SetProgress(float progress) const;
    void Complete() const;

    bool operator==(const AsyncOperation& other) const { return m_state == other.m_state; }

protected:
    struct State {
        virtual ~State() = default;
        bool done = false;
        float progress = 0.0f;
        bool allowActivation = true;
        int priority = 0;
        std::vector<std::function<void()>> callbacks;
    };
    explicit AsyncOperation(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

} // namespace Platform
