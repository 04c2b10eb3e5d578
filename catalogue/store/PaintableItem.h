#pragma once

#include <cstdint>
#include <memory>

#include "profile/ColorProfile.h"

// A catalogue item whose part takes a colour the player chooses (skins, rims, tyres).
class IPaintableItem {
public:
    virtual ~IPaintableItem() = default;
    // The part's colour on that car (negative id: the active car); none without the part.
    virtual std::shared_ptr<ColorProfile> GetColorProfile(int32_t carID) const = 0;
    virtual bool IsPaintable() const = 0;
};
