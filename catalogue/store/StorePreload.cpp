/*
 * Answers prefetch requests by looking the named part up in its factory. A missing factory or an
 * empty name gives false silently, while a name the factory does not know is logged as well.
 */
#include "catalogue/store/StorePreload.h"

#include <string>

#include "catalogue/Factories.h"
#include "platform/engine/Log.h"

namespace StorePreload {

namespace {

// Passes the result through unchanged, so callers can end an && chain with it; the chain's earlier
// tests keep it from running for empty names.
bool Report(bool found, const char* factory, std::string_view name) {
    if (!found) Platform::Log::Warning(std::string("[StorePreload] ") + factory + " has no part " + std::string(name));
    return found;
}

} // namespace

bool Car(std::string_view chassis, int32_t) {
    auto* factory = CarFactory::Instance();
    return factory && !chassis.empty() && Report(factory->HasResource(chassis), "car factory", chassis);
}

bool Skin(std::string_view skin, int32_t) {
    auto* factory = SkinFactory::Instance();
    return factory && !skin.empty() && Report(factory->HasResource(skin), "skin factory", skin);
}

bool Tyre(std::string_view part, int32_t) {
    auto* factory = TireFactory::Instance();
    if (!factory || part.empty()) return false;
    // A rim or a rubber will do, since the caller does not say which it wants.
    const bool found = factory->Alloys.count(std::string(part)) || factory->Rubbers.count(std::string(part));
    return Report(found, "tyre factory", part);
}

bool Engine(std::string_view engine, int32_t) {
    auto* factory = EngineFactory::Instance();
    return factory && !engine.empty() && Report(factory->HasResource(engine), "engine factory", engine);
}

} // namespace StorePreload
