/*
 * Turns the older save's part classes into newly built current records, copying the values across.
 * Stored names go through the new record's setter, and colours pass through
 * ColorProfileOld::Export, whose static form takes a part with no colour. Tyres, alloys and skins
 * hold their colour one level down, in an Internals object created here.
 */
#include "profile/legacy/LegacyPartProfiles.h"

#include "profile/PartProfiles.h"

namespace Quarnel::LegacySaveSystem {

std::shared_ptr<ColorProfile> ColorProfileOld::Export() const {
    return std::make_shared<ColorProfile>(Finish, HSBColor{ChannelA.h, ChannelA.s, ChannelA.b, ChannelA.a});
}

std::shared_ptr<ColorProfile> ColorProfileOld::Export(const std::shared_ptr<ColorProfileOld>& colour) {
    return colour ? colour->Export() : nullptr;
}

std::shared_ptr<EngineProfile> EngineProfileOld::Export() const {
    auto out = std::make_shared<EngineProfile>();
    // A missing stored name skips the setter, so the new record keeps the name it was constructed
    // with.
    if (_strEngineName) out->Set_strEngineName(*_strEngineName);
    out->_fUpgradeLevel = _fUpgradeLevel;
    out->_bIsEngineBlown = _bIsEngineBlown;
    return out;
}

std::shared_ptr<TireProfile> TireProfileOld::Export() const {
    auto out = std::make_shared<TireProfile>();
    if (_strTireName) out->Set_strTireName(*_strTireName);
    out->_fTireWear = _fTireWear;
    // Internals is created even when the tyre has no colour; only the ColorProfile inside it is
    // then null.
    out->Internals = std::make_shared<TireProfileInternal>();
    out->Internals->ColorProfile = ColorProfileOld::Export(_colorProfile);
    return out;
}

std::shared_ptr<AlloyProfile> AlloyProfileOld::Export() const {
    auto out = std::make_shared<AlloyProfile>();
    if (_strAlloyName) out->Set_strAlloyName(*_strAlloyName);
    out->Internals = std::make_shared<AlloyProfileInternal>();
    out->Internals->ColorProfile = ColorProfileOld::Export(_colorProfile);
    return out;
}

std::shared_ptr<SkinProfile> SkinProfileOld::Export(std::shared_ptr<ColorProfile> colour) const {
    auto out = std::make_shared<SkinProfile>();
    if (_strSkinName) out->Set_strSkinName(*_strSkinName);
    out->Internals = std::make_shared<SkinProfileInternal>();
    out->Internals->ColorProfile = std::move(colour);
    return out;
}

} // namespace Quarnel::LegacySaveSystem
