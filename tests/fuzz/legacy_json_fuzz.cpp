// Sources: profile/wire/GameDataSerializer.cpp profile/wire/WireReader.cpp profile/wire/WireWriter.cpp profile/wire/WireDate.cpp profile/wire/PartMessages.cpp profile/wire/CarMessages.cpp profile/wire/WorkMessages.cpp profile/wire/LevelMessages.cpp profile/wire/ProfileMessages.cpp profile/ActionDescription.cpp profile/CarProfile.cpp profile/CarProfileTuneData.cpp profile/ColorProfile.cpp profile/FreestyleStatTracker.cpp profile/LevelSaveData.cpp profile/LevelSaveManager.cpp profile/PartProfiles.cpp profile/PlayerPlateStorage.cpp profile/ProfileSave.cpp profile/ProfileServices.cpp profile/RacePrizeInfo.cpp profile/Voucher.cpp profile/WorkCategory.cpp profile/WorkItem.cpp profile/WorkItems.cpp core/DateTime.cpp platform/engine/Log.cpp platform/engine/Clock.cpp platform/engine/Application.cpp platform/math/Random.cpp platform/math/Quat.cpp platform/engine/AsyncOperation.cpp platform/engine/Component.cpp platform/engine/DataDirectory.cpp platform/engine/Engine.cpp platform/engine/Files.cpp platform/engine/Layers.cpp platform/engine/Lifecycle.cpp platform/engine/Resources.cpp platform/engine/Routine.cpp platform/engine/RoutineScheduler.cpp platform/engine/SceneObject.cpp platform/engine/Scenes.cpp platform/engine/StoredSettings.cpp platform/engine/JsonText.cpp platform/engine/Time.cpp platform/engine/Transform.cpp platform/engine/TypeNames.cpp platform/math/Mat4.cpp profile/TypedJson.cpp profile/ProfileSaveJson.cpp profile/legacy/LegacyJsonReader.cpp profile/legacy/LegacyPartProfiles.cpp profile/legacy/LegacyWorkItems.cpp profile/legacy/LegacyStatistics.cpp profile/legacy/ProfileSaveOld.cpp profile/legacy/LegacyProfileConverter.cpp profile/WorkManager.cpp
// Libraries: -lprotobuf -lcrypto -lpthread
//
// The readers of the older saves' JSON and of the profile's JSON text form on arbitrary text:
// no crash, hang or unbounded allocation, a reason for every refusal, and a stable text form of
// everything they accept.
#include "fuzz/legacy_json_fuzz.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileSaveJson.h"
#include "profile/ProfileServices.h"
#include "profile/legacy/LegacyJsonReader.h"
#include "profile/legacy/ProfileSaveOld.h"

namespace LegacyJsonFuzz {
namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Knows every part and unlock name but those with an "x" in them, so exports reach every step
// and the skips too.
class AnyNameCatalogue final : public ProfileCatalogue {
public:
    bool HasFactory(FactoryType) const override { return true; }
    std::optional<int32_t> NameToId(FactoryType, std::string_view name) const override { return Id(name); }
    std::optional<int32_t> UnlockNameToId(std::string_view name) const override { return Id(name); }

private:
    static std::optional<int32_t> Id(std::string_view name) {
        if (name.find('x') != std::string_view::npos) return std::nullopt;
        return static_cast<int32_t>(std::hash<std::string_view>{}(name) % 997);
    }
};

// The text form of what came out reads back and writes the same text.
void Stable(const ProfileSave& profile) {
    const std::string first = ProfileSaveJson::Serialize(profile);
    std::string error;
    auto again = ProfileSaveJson::Deserialize(first, &error);
    Check(again != nullptr);
    Check(ProfileSaveJson::Serialize(*again) == first);
}

} // namespace

int FuzzOne(const uint8_t* data, size_t size) {
    static const bool quiet = (Platform::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    static const AnyNameCatalogue catalogue;
    ProfileServices::SetCatalogue(&catalogue);
    if (!ProfileServices::Hooks().applicationVersion)
        ProfileServices::Hooks().applicationVersion = [] { return std::string("2.4.0"); };
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string error;
    auto old = Quarnel::LegacySaveSystem::LegacyJsonReader::Read(text, error);
    if (!old) {
        Check(!error.empty());
    } else {
        std::shared_ptr<ProfileSave> exported;
        try {
            old->FixUp();
            exported = old->Export();
        } catch (const Quarnel::LegacySaveSystem::LegacyExportError& e) {
            Check(*e.what() != '\0');
        }
        if (exported) Stable(*exported);
    }

    error.clear();
    if (auto current = ProfileSaveJson::Deserialize(text, &error)) Stable(*current);
    else Check(!error.empty());
    return 0;
}

} // namespace LegacyJsonFuzz

#ifndef VEVOZER_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return LegacyJsonFuzz::FuzzOne(data, size);
}
#endif
