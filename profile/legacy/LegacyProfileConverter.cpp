/*
 * Runs reading, fix-up and export in that order and stops at the first failure; a standard
 * exception from the last two becomes the error text and leaves no profile.
 */
#include "profile/legacy/LegacyProfileConverter.h"

#include "profile/ProfileSave.h"
#include "profile/legacy/LegacyJsonReader.h"
#include "profile/legacy/ProfileSaveOld.h"

namespace Quarnel::LegacySaveSystem {

LegacyProfileConverter::Result LegacyProfileConverter::Convert(std::string_view text) {
    Result result;
    auto old = LegacyJsonReader::Read(text, result.error);
    if (!old) return result;
    try {
        old->FixUp();
        result.profile = old->Export();
    } catch (const std::exception& e) {
        result.error = e.what();
        result.profile.reset();
    }
    return result;
}

} // namespace Quarnel::LegacySaveSystem
