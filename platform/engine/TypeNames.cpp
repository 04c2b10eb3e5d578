/*
 * Turns a compiler type name into a readable dotted full name and a short name, and keeps the
 * result for the life of the process. NamesOf looks in the cache and calls Build only on a miss.
 */
#include "platform/engine/TypeNames.h"

#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace Platform {
namespace {

std::string Demangle(const char* mangled)
{
    int status = 0;
    // The demangler returns malloc memory, hence the deleter. When it fails, the mangled name is
    // used.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

TypeNames Build(const std::type_info& type)
{
    std::string name = Demangle(type.name());
    const std::string anonymous = "(anonymous namespace)::";
    for (std::size_t at; (at = name.find(anonymous)) != std::string::npos;)
        name.erase(at, anonymous.size());
    TypeNames names;
    int depth = 0;
    // Marks where the short name starts, counted in fullName because that is shorter than name.
    // Separators inside template arguments do not count: "A::Box<B::C>" gives "A.Box<B.C>" and
    // "Box<B.C>".
    std::size_t lastSeparator = std::string::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            names.fullName += '.';
            if (depth == 0)
                lastSeparator = names.fullName.size();
            ++i;
            continue;
        }
        names.fullName += c;
    }
    names.shortName = lastSeparator == std::string::npos ? names.fullName : names.fullName.substr(lastSeparator);
    return names;
}

} // namespace

// The returned reference stays valid after the lock is released, since map nodes do not move and
// entries are not erased.
const TypeNames& NamesOf(const std::type_info& type)
{
    static std::mutex mutex;
    static std::map<std::type_index, TypeNames> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(type);
    if (it == cache.end())
        it = cache.emplace(type, Build(type)).first;
    return it->second;
}

} // namespace Platform
