#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Platform {

// Multicast event. A handler's identity is its (target, member) pair or an explicit key, so
// subscribing the same handler twice keeps one entry and "remove, then add" is safe. Raise
// calls the handlers in subscription order, walking the list as it stood when the raise
// began. Handlers whose target component or object has been freed are skipped.
// A copy of an event starts with no subscribers (copied components must not share them).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    template <class C, class Member>
        requires std::is_member_function_pointer_v<Member>
    void Subscribe(C* target, Member member)
    {
        Key key = MakeKey(target, member);
        if (Find(key) >= 0)
            return;
        Entry entry{key, [target, member](Args... args) { (target->*member)(args...); }, {}, false};
        if constexpr (requires { target->weak_from_this(); }) {
            entry.alive = target->weak_from_this();
            entry.guarded = !entry.alive.expired();
        }
        Add(std::move(entry));
    }

    // Subscribes fn under an explicit key; a second subscription under the same key does nothing.
    void Subscribe(const void* key, Handler fn)
    {
        Key k{key, {}, 0};
        if (Find(k) >= 0)
            return;
        Add(Entry{k, std::move(fn), {}, false});
    }

    // The same under a component or object key: its handler (which usually captures the
    // target) is passed over once the target is freed, as member handlers are.
    template <class C>
        requires requires(C* target) { target->weak_from_this(); }
    void Subscribe(C* target, Handler fn)
    {
        Key k{static_cast<const void*>(target), {}, 0};
        if (Find(k) >= 0)
            return;
        Entry entry{k, std::move(fn), target->weak_from_this(), false};
        entry.guarded = !entry.alive.expired();
        Add(std::move(entry));
    }

    template <class C, class Member>
        requires std::is_member_function_pointer_v<Member>
    void Unsubscribe(C* target, Member member)
    {
        Remove(MakeKey(target, member));
    }

    void Unsubscribe(const void* key) { Remove(Key{key, {}, 0}); }

    template <class C, class Member>
        requires std::is_member_function_pointer_v<Member>
    bool IsSubscribed(C* target, Member member) const
    {
        return Find(MakeKey(target, member)) >= 0;
    }
    bool IsSubscribed(const void* key) const { return Find(Key{key, {}, 0}) >= 0; }

    void Raise(Args... args) const
    {
        std::shared_ptr<const std::vector<Entry>> list = m_entries;
        if (!list)
            return;
        for (const Entry& e : *list)
            if (!e.guarded || !e.alive.expired())
                e.fn(args...);
    }

    std::size_t Count() const { return m_entries ? m_entries->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { m_entries.reset(); }

private:
    struct Key {
        const void* target;
        std::array<unsigned char, 16> member;
        std::size_t memberType;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        Handler fn;
        std::weak_ptr<const void> alive;
        bool guarded;
    };

    template <class C, class Member>
    static Key MakeKey(C* target, Member member)
    {
        static_assert(sizeof(Member) <= 16, "member pointer larger than expected");
        Key key{static_cast<const void*>(target), {}, typeid(Member).hash_code()};
        std::memcpy(key.member.data(), &member, sizeof(Member));
        return key;
    }

    int Find(const Key& key) const
    {
        if (!m_entries)
            return -1;
        for (std::size_t i = 0; i < m_entries->size(); ++i)
            if ((*m_entries)[i].key == key)
                return static_cast<int>(i);
        return -1;
    }

    // Copy on write: a raise in progress keeps the list it started with. Each change also
    // drops the entries of freed targets, whose weak pointers would keep their memory.
    void Add(Entry entry)
    {
        auto next = m_entries ? std::make_shared<std::vector<Entry>>(*m_entries)
                              : std::make_shared<std::vector<Entry>>();
        DropFreed(*next);
        next->push_back(std::move(entry));
        m_entries = std::move(next);
    }

    void Remove(const Key& key)
    {
        int i = Find(key);
        if (i < 0)
            return;
        auto next = std::make_shared<std::vector<Entry>>(*m_entries);
        next->erase(next->begin() + i);
        DropFreed(*next);
        m_entries = std::move(next);
    }

    static void DropFreed(std::vector<Entry>& entries)
    {
        std::erase_if(entries, [](const Entry& e) { return e.guarded && e.alive.expired(); });
    }

    std::shared_ptr<const std::vector<Entry>> m_entries;
};

} // namespace Platform
