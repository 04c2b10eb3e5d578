#pragma once

#include "platform/engine/Event.h"

#include <memory>
#include <string>

namespace Platform {
class Texture;
}

// A social-network profile as the UI shows it: the online layer's profile derives from it and
// raises Updated when its name or picture arrives.
class SocialProfile {
public:
    virtual ~SocialProfile() = default;

    std::string id;
    std::string firstName;
    std::shared_ptr<Platform::Texture> ProfilePicture;
    Platform::Event<> Updated;
};
