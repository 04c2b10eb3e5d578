#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeNames.h"

class BaseState;

// State classes by their class name. States are addressed by that name ("MainMenuState"),
// and C++ cannot look a class up by its name, so each state class enters itself here with
// VEVOZER_STATE(ClassName) in its body.
class StateRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        // Adds a new state of the class to an object; null for classes that cannot be made.
        std::function<BaseState*(Platform::SceneObject&)> add;
    };

    template <class T>
    static bool Add(std::string name)
    {
        std::function<BaseState*(Platform::SceneObject&)> add;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            add = [](Platform::SceneObject& object) -> BaseState* { return object.AddComponent<T>().get(); };
        return AddEntry(Entry{std::move(name), std::type_index(typeid(T)), std::move(add)});
    }

    static const Entry* Find(std::string_view name);
    static const Entry* Find(const std::type_info& type);
    // Adds a state of the named class to object; null, with an error line, when the name is
    // not registered or the class cannot be made.
    static BaseState* AddState(Platform::SceneObject& object, std::string_view className);
    // Registered class names in registration order.
    static std::vector<std::string> Names();

    // The registered name of type, else its full class name.
    static const std::string& NameOf(const std::type_info& type);
    template <class T>
    static const std::string& NameOf()
    {
        return NameOf(typeid(T));
    }

private:
    static bool AddEntry(Entry entry);
};

// In the body of every state class: enters the class under its name and gives it its copy
// for instantiation. Leaves the class body in private access.
#define VEVOZER_STATE(Class)                                                                        \
public:                                                                                             \
    PLATFORM_CLONEABLE(Class)                                                                       \
    static const std::string& StaticStateClassName()                                                \
    {                                                                                               \
        static const std::string name = #Class;                                                     \
        return name;                                                                                \
    }                                                                                               \
    bool StateClassRegistered() const override { return s_stateRegistered; }                        \
                                                                                                    \
private:                                                                                            \
    static inline const bool s_stateRegistered = ::StateRegistry::Add<Class>(#Class);
