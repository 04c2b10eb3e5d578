#pragma once

#include <memory>
#include <string>
#include <string_view>

class ProfileSave;

namespace Quarnel::LegacySaveSystem {

// An older save's JSON text into a current profile record: read into the legacy classes, fixed
// up, exported. The factories, level factory and catalogue tracker must be loaded.
class LegacyProfileConverter {
public:
    struct Result {
        std::shared_ptr<ProfileSave> profile; // none when the text does not convert
        std::string error;                    // why, naming the member where it can
    };
    static Result Convert(std::string_view text);
};

} // namespace Quarnel::LegacySaveSystem
