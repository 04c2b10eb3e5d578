#pragma once

#include <string>

namespace Vumo::Services {

// A long-lived service that the registry finds by type (and id) and updates each frame.
class IService {
public:
    virtual ~IService() = default;
    // A text message from outside the game.
    virtual void ExternalMessage(const std::string& message) = 0;
    // Called by the registry once a frame.
    virtual void DoUpdate() = 0;
    // Fixed for the service's lifetime.
    virtual std::string GetServiceID() const = 0;
};

} // namespace Vumo::Services
