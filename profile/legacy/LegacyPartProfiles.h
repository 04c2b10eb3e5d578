#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "profile/ColorProfile.h"

class AlloyProfile;
class EngineProfile;
class SkinProfile;
class TireProfile;

// The profile classes of the older JSON saves, read only to be exported into the current
// records. Names follow the stored classes with "Old" appended; members keep their stored names.
namespace Quarnel::LegacySaveSystem {

// A conversion that cannot finish: the whole export fails and the source is kept.
struct LegacyExportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct HSBColorOld {
    float h = 0, s = 0, b = 0, a = 0;
};

struct ColorProfileOld {
    FinishType Finish = FinishType::Gloss;
    HSBColorOld ChannelA;

    std::shared_ptr<ColorProfile> Export() const;
    // None stays none.
    static std::shared_ptr<ColorProfile> Export(const std::shared_ptr<ColorProfileOld>& colour);
};

struct EngineProfileOld {
    std::optional<std::string> _strEngineName = "01_Kestrel510_Engine_I4_1";
    float _fUpgradeLevel = 0;
    bool _bIsEngineBlown = false;

    std::shared_ptr<EngineProfile> Export() const;
};

struct TireProfileOld {
    std::optional<std::string> _strTireName = "01_ReTread";
    float _fTireWear = 1;
    std::shared_ptr<ColorProfileOld> _colorProfile;

    std::shared_ptr<TireProfile> Export() const;
};

struct AlloyProfileOld {
    std::optional<std::string> _strAlloyName = "Alloy_01"; // normalised by the root's fix-up
    std::shared_ptr<ColorProfileOld> _colorProfile;

    std::shared_ptr<AlloyProfile> Export() const;
};

struct SkinProfileOld {
    std::optional<std::string> _strSkinName;

    // The colour is the one the car keeps for this skin (none when it keeps none).
    std::shared_ptr<SkinProfile> Export(std::shared_ptr<ColorProfile> colour) const;
};

} // namespace Quarnel::LegacySaveSystem
