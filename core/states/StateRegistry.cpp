/*
 * Keeps the table of state classes that lets a state be found, created or named by text. Each
 * class enters through AddEntry, which stores it in a deque and indexes its address by type;
 * lookups by name scan the deque, lookups by type use the index. Entries are never removed, so the
 * pointers handed out stay good.
 */
#include "core/states/StateRegistry.h"

#include <deque>
#include <unordered_map>

#include "platform/engine/Log.h"

namespace {

// A deque keeps entries in place as more are added.
std::deque<StateRegistry::Entry>& Entries()
{
    // Built on first call, because classes register during static initialisation, in an order
    // across source files that C++ leaves open.
    static std::deque<StateRegistry::Entry> entries;
    return entries;
}

// Names are asked for on every step of a state change.
std::unordered_map<std::type_index, const StateRegistry::Entry*>& ByType()
{
    static std::unordered_map<std::type_index, const StateRegistry::Entry*> byType;
    return byType;
}

} // namespace

bool StateRegistry::AddEntry(Entry entry)
{
    // A type already entered counts as success and keeps its first name, even if the new one
    // differs.
    if (ByType().count(entry.type))
        return true;
    for (const Entry& e : Entries()) {
        if (e.name == entry.name) {
            Platform::Log::Error("[StateRegistry] two state classes named " + entry.name + "; the first is kept");
            return false;
        }
    }
    Entries().push_back(std::move(entry));
    // Reads the type from the stored entry, since the argument has been moved from.
    ByType()[Entries().back().type] = &Entries().back();
    return true;
}

const StateRegistry::Entry* StateRegistry::Find(std::string_view name)
{
    for (const Entry& e : Entries())
        if (e.name == name)
            return &e;
    return nullptr;
}

const StateRegistry::Entry* StateRegistry::Find(const std::type_info& type)
{
    auto it = ByType().find(std::type_index(type));
    return it == ByType().end() ? nullptr : it->second;
}

BaseState* StateRegistry::AddState(Platform::SceneObject& object, std::string_view className)
{
    const Entry* entry = Find(className);
    if (entry == nullptr) {
        Platform::Log::Error("[StateRegistry] no state class named " + std::string(className), &object);
        return nullptr;
    }
    if (!entry->add) {
        Platform::Log::Error("[StateRegistry] state class " + entry->name + " cannot be added by name", &object);
        return nullptr;
    }
    return entry->add(object);
}

std::vector<std::string> StateRegistry::Names()
{
    std::vector<std::string> names;
    for (const Entry& e : Entries())
        names.push_back(e.name);
    return names;
}

const std::string& StateRegistry::NameOf(const std::type_info& type)
{
    if (const Entry* e = Find(type))
        return e->name;
    return Platform::NamesOf(type).fullName;
}
