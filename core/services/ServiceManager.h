#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/services/IService.h"
#include "platform/engine/Component.h"

namespace Vumo::Services {

// The registry of long-lived services, one per engine on an object kept across loads. Services
// register under the id they report and are found by type; the last hit is cached. Each frame
// every service gets DoUpdate; an entry whose service is gone is dropped with its id logged.
// Entries hold no ownership: a service that is a component is seen as gone once freed, so a
// forgotten RemoveService never leaves a dangling call.
class ServiceManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ServiceManager)
    ServiceManager() = default;
    ServiceManager(const ServiceManager&) : Platform::Component() {}

    static constexpr const char* RequiredName = "VumoServiceManager";

    // The engine's registry: the known one, else the first in the scenes, else a new object
    // named RequiredName. None without an engine or while it tears down.
    static ServiceManager* Instance();
    // The known registry only; never makes one.
    static ServiceManager* Existing();

    static void Add(IService* service);
    static void Remove(IService* service);
    static void Remove(const std::string& serviceID);
    // The first T (with an id: the first T registered under it); none when there is none.
    template <class T>
    static T* Get(const char* id = nullptr) {
        ServiceManager* registry = Instance();
        return registry ? registry->GetService<T>(id) : nullptr;
    }

    void AddService(IService* service);
    void RemoveService(IService* service);
    void RemoveService(const std::string& serviceID);
    template <class T>
    T* GetService(const char* id = nullptr) {
        if (IService* hot = Live(_hotAccess))
            if (T* typed = dynamic_cast<T*>(hot); typed && (!id || hot->GetServiceID() == id)) return typed;
        for (std::size_t i = 0; i < _activeServices.size(); ++i) {
            T* typed = dynamic_cast<T*>(Live(_activeServices[i]));
            if (!typed || (id && _activeServiceIDs[i] != id)) continue;
            _hotAccess = _activeServices[i];
            IncreaseAccess(typed);
            return typed;
        }
        return nullptr;
    }
    std::pair<const std::vector<std::string>&, std::vector<IService*>> GetServices() const;
    void IncreaseAccess(IService*) {}
    void ExternalMessage(const std::string& message);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Entry {
        IService* service = nullptr;
        std::weak_ptr<const void> alive; // the owning component, when it is one
        bool guarded = false;
    };
    static Entry MakeEntry(IService* service);
    // The service, or null when the entry is empty or its component has been freed.
    static IService* Live(const Entry& entry) {
        if (!entry.service || (entry.guarded && entry.alive.expired())) return nullptr;
        return entry.service;
    }

    std::vector<std::string> _activeServiceIDs;
    std::vector<Entry> _activeServices;
    Entry _hotAccess;
};

} // namespace Vumo::Services
