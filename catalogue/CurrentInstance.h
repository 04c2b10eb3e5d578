#pragma once

// The one current object of a kind (a factory, the level list, the catalogue): the first to
// register stays current until it unregisters.
template <class T>
class CurrentInstance {
public:
    static T* Instance() { return s_instance; }
    // False when another one is already current.
    static bool Register(T* instance) {
        if (s_instance && s_instance != instance) return false;
        s_instance = instance;
        return true;
    }
    static void Unregister(T* instance) {
        if (s_instance == instance) s_instance = nullptr;
    }

private:
    static inline T* s_instance = nullptr;
};
