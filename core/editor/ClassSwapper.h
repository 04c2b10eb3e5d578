#pragma once

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

// The classes the authoring tools may offer in class pickers, in registration order. C++
// cannot list the classes of a program, so each one that should appear registers itself with
// the bases it may be picked for.
class ClassCatalog {
public:
    struct Entry {
        std::type_index type;
        std::string name;
        bool isAbstract;
        std::vector<std::type_index> bases;
    };

    template <class T, class... Bases>
    static bool Register(std::string name)
    {
        static_assert((std::is_base_of_v<Bases, T> && ...), "every listed base is a base of the class");
        return Add(Entry{typeid(T), std::move(name), std::is_abstract_v<T>, {std::type_index(typeid(Bases))...}});
    }
    static const std::vector<Entry>& Entries();
    // The entry's class is base or derives from it.
    static bool IsOrDerives(const Entry& entry, std::type_index base);

private:
    static bool Add(Entry entry);
};

// A field attribute naming the classes a ClassSwapper field may be switched to.
class ClassSwapperTarget {
public:
    ClassSwapperTarget(std::vector<std::type_index> types, bool includeDerived = false)
        : m_given(std::move(types)), m_includeDerived(includeDerived)
    {
    }

    // Filled once: the given types, or with includeDerived every concrete registered class
    // that is or derives from each given type in turn, in registration order, without repeats.
    const std::vector<std::type_index>& ClassList();
    bool HasBeenSetUp() const { return _bHasBeenSetUp; }

private:
    std::vector<std::type_index> m_given;
    bool m_includeDerived;
    std::vector<std::type_index> _typClassList;
    bool _bHasBeenSetUp = false;
};

// A field whose class can be switched among the listed ones.
struct ClassSwapper {
    std::string strName;
    std::vector<std::type_index> _tpyInheritedClassTypes;
};
