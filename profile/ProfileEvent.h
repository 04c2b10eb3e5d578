#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// A multicast event of the profile records. Handlers are identified by a key (usually the
// subscriber); subscribing a key again replaces its handler in place. A raise calls the handlers
// as they stood when it began.
template <class... Args>
class ProfileEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const void* key, Handler handler) {
        for (auto& entry : m_handlers)
            if (entry.first == key) {
                entry.second = std::move(handler);
                return;
            }
        m_handlers.emplace_back(key, std::move(handler));
    }

    void Unsubscribe(const void* key) {
        std::erase_if(m_handlers, [key](const auto& entry) { return entry.first == key; });
    }

    void Raise(Args... args) const {
        if (m_handlers.empty()) return;
        auto snapshot = m_handlers;
        for (auto& entry : snapshot)
            if (entry.second) entry.second(args...);
    }

    bool HasSubscribers() const { return !m_handlers.empty(); }
    void Clear() { m_handlers.clear(); }

private:
    std::vector<std::pair<const void*, Handler>> m_handlers;
};
