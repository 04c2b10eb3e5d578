#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform {

// Components that receive one per-frame hook, in (order key, creation) order. Additions wait
// in a side list until the next pass begins, and removals only retire a token, so a pass
// walks a stable list without copying it; nothing is allocated per frame once it settles.
class HookList {
public:
    struct Entry {
        int order;
        std::int64_t sequence;
        std::uint32_t token;
        std::shared_ptr<Component> component;
    };

    void Add(std::shared_ptr<Component> component, int order, std::int64_t sequence, std::uint32_t token)
    {
        m_pending.push_back(Entry{order, sequence, token, std::move(component)});
    }
    void NoteRetired() { m_retired = true; }

    // Calls call(component) for each entry still current when its turn comes.
    template <class Call>
    void Run(Call&& call)
    {
        Prepare();
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& e = m_entries[i];
            if (e.token == Token(*e.component))
                call(*e.component);
        }
    }

    std::size_t Size() const { return m_entries.size() + m_pending.size(); }
    void Clear()
    {
        m_entries.clear();
        m_pending.clear();
    }

private:
    static std::uint32_t Token(const Component& c) { return c.m_hookToken; }

    static bool Before(const Entry& a, const Entry& b)
    {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    }

    void Prepare()
    {
        if (m_retired) {
            std::erase_if(m_entries, [](const Entry& e) { return e.token != Token(*e.component); });
            std::erase_if(m_pending, [](const Entry& e) { return e.token != Token(*e.component); });
            m_retired = false;
        }
        if (m_pending.empty())
            return;
        std::sort(m_pending.begin(), m_pending.end(), Before);
        std::size_t middle = m_entries.size();
        for (Entry& e : m_pending)
            m_entries.push_back(std::move(e));
        m_pending.clear();
        std::inplace_merge(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(middle),
                           m_entries.end(), Before);
    }

    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;
    bool m_retired = false;
};

} // namespace Platform
