/*
 * Keeps the registry as two parallel vectors, ids and entries, where the same index in both
 * describes one service, so adding, removing and the frame update change them together. The static
 * functions reach the instance through a per-engine slot, which is filled by lookup, creation or
 * OnCreate and emptied by OnDestroy. Liveness is judged per entry through Live, and OnUpdate is
 * where entries of freed components leave both vectors.
 */
#include "core/services/ServiceManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Vumo::Services {

namespace {

// Returned by reference, so an assignment to it changes what later calls see.
Platform::Ref<ServiceManager>& Slot() { return Platform::PerEngineValue<ServiceManager, Platform::Ref<ServiceManager>>(); }

} // namespace

ServiceManager* ServiceManager::Instance() {
    auto& slot = Slot();
    if (slot) return slot.Get();
    Platform::Engine* engine = Platform::Engine::Current();
    // Add and Remove come through here too, so a service leaving during teardown gets null instead
    // of causing a new registry object to be made.
    if (!engine || engine->IsTearingDown()) return nullptr;
    if (auto* found = Platform::SceneObject::FindObjectOfType<ServiceManager>(true)) {
        slot = found;
        Platform::SceneObject::KeepAcrossLoads(&found->Object());
        return found;
    }
    auto object = Platform::SceneObject::Create(RequiredName);
    Platform::SceneObject::KeepAcrossLoads(object.get());
    slot = object->AddComponent<ServiceManager>().get();
    return slot.Get();
}

ServiceManager* ServiceManager::Existing() { return Slot().Get(); }

void ServiceManager::Add(IService* service) {
    if (auto* registry = Instance()) registry->AddService(service);
}
void ServiceManager::Remove(IService* service) {
    if (auto* registry = Instance()) registry->RemoveService(service);
}
void ServiceManager::Remove(const std::string& serviceID) {
    if (auto* registry = Instance()) registry->RemoveService(serviceID);
}

ServiceManager::Entry ServiceManager::MakeEntry(IService* service) {
    Entry entry{service, {}, false};
    if (auto* component = dynamic_cast<Platform::Component*>(service)) {
        std::weak_ptr<const void> alive = component->weak_from_this();
        // A component that no shared_ptr owns gives an expired weak pointer from the start. It
        // stays unguarded, as does a service that is no component, or Live would take it for
        // freed. Unguarded services must be removed before they are destroyed.
        entry.guarded = !alive.expired();
        entry.alive = std::move(alive);
    }
    return entry;
}

void ServiceManager::AddService(IService* service) {
    if (!service) {
        Platform::Log::Error("[ServiceManager] no service given to register");
        return;
    }
    const std::string id = service->GetServiceID();
    // The id is the key: a second service with the same id is refused and the first stays, also
    // when the same service is added twice.
    if (std::find(_activeServiceIDs.begin(), _activeServiceIDs.end(), id) != _activeServiceIDs.end()) {
        Platform::Log::Error("Service Manager already has a service with the ID: " + id);
        return;
    }
    _activeServiceIDs.push_back(id);
    _activeServices.push_back(MakeEntry(service));
}

void ServiceManager::RemoveService(IService* service) {
    // Asks the service for its id, so it must still be alive here.
    if (service) RemoveService(service->GetServiceID());
}

void ServiceManager::RemoveService(const std::string& serviceID) {
    auto it = std::find(_activeServiceIDs.begin(), _activeServiceIDs.end(), serviceID);
    if (it == _activeServiceIDs.end()) {
        Platform::Log::Error("Service Manager does not have a service with the ID: " + serviceID);
        return;
    }
    // Taken before the erase, which invalidates the iterator.
    const auto index = static_cast<std::size_t>(it - _activeServiceIDs.begin());
    _activeServiceIDs.erase(it);
    _activeServices.erase(_activeServices.begin() + static_cast<std::ptrdiff_t>(index));
    // GetService tries the cached hit first, so a removed service left here would still be found.
    if (IService* hot = Live(_hotAccess); !hot || hot->GetServiceID() == serviceID) _hotAccess = {};
}

std::pair<const std::vector<std::string>&, std::vector<IService*>> ServiceManager::GetServices() const {
    std::vector<IService*> services;
    services.reserve(_activeServices.size());
    // A freed service goes in as null, which keeps each position matched to its id.
    for (const auto& entry : _activeServices) services.push_back(Live(entry));
    return {_activeServiceIDs, std::move(services)};
}

void ServiceManager::ExternalMessage(const std::string& message) {
    // Entries of freed components are passed over here and left for OnUpdate to drop.
    for (std::size_t i = 0; i < _activeServices.size(); ++i)
        if (IService* service = Live(_activeServices[i])) service->ExternalMessage(message);
}

void ServiceManager::OnCreate() {
    auto& slot = Slot();
    // The first registry keeps the slot; a later one does not displace it.
    if (!slot) slot = this;
}

void ServiceManager::OnUpdate() {
    // By index with the count read again: a service may register or remove others.
    for (std::size_t i = 0; i < _activeServices.size(); ++i) {
        if (IService* service = Live(_activeServices[i])) {
            service->DoUpdate();
            continue;
        }
        // Copied before the erase because the log message below needs it.
        const std::string id = _activeServiceIDs[i];
        _activeServiceIDs.erase(_activeServiceIDs.begin() + static_cast<std::ptrdiff_t>(i));
        _activeServices.erase(_activeServices.begin() + static_cast<std::ptrdiff_t>(i));
        // At index 0 this wraps to the largest size_t and the loop's increment brings it back to
        // 0, which is well defined for unsigned types.
        --i; // the next entry moved into this index
        Platform::Log::Error("One of the services managed by the Service Manager have become NULL, ensure you call "
                             "RemoveService before you destroy the service instance. The NULL service had the ID: " +
                             id + " and has been cleaned up for you.");
    }
}

void ServiceManager::OnDestroy() {
    auto& slot = Slot();
    // Destroying a second registry must leave the known one in place.
    if (slot.Get() == this) slot = nullptr;
}

} // namespace Vumo::Services
