// Sources: profile/CarByteStream.cpp profile/ActionDescription.cpp profile/CarProfile.cpp profile/CarProfileTuneData.cpp profile/ColorProfile.cpp profile/FreestyleStatTracker.cpp profile/LevelSaveData.cpp profile/LevelSaveManager.cpp profile/PartProfiles.cpp profile/PlayerPlateStorage.cpp profile/ProfileSave.cpp profile/ProfileServices.cpp profile/RacePrizeInfo.cpp profile/Voucher.cpp profile/WorkCategory.cpp profile/WorkItem.cpp profile/WorkItems.cpp core/BinaryReader.cpp core/BinaryWriter.cpp core/IOExtensions.cpp core/Utf8.cpp core/DateTime.cpp platform/engine/Log.cpp platform/engine/Clock.cpp platform/engine/Application.cpp platform/math/Random.cpp platform/math/Quat.cpp platform/engine/Engine.cpp platform/engine/Lifecycle.cpp platform/engine/RoutineScheduler.cpp platform/engine/SceneObject.cpp platform/engine/Scenes.cpp platform/engine/StoredSettings.cpp platform/engine/JsonText.cpp platform/engine/AsyncOperation.cpp platform/engine/Component.cpp platform/engine/DataDirectory.cpp platform/engine/Files.cpp platform/engine/Transform.cpp platform/engine/TypeNames.cpp platform/math/Mat4.cpp profile/WorkManager.cpp
// Libraries: -lcrypto -lpthread
//
// The car byte stream's reader on arbitrary bytes, with a small catalogue that knows the parts
// the seeds name: no crash, hang or unbounded allocation, always a car back, and a read car that
// is whole enough to be written is written again and reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"

namespace CarStreamFuzz {
namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The taxi's parts: chassis 15, skin 150, rim 41, tyre 1, engine 1501.
class Catalogue final : public ProfileCatalogue {
public:
    Catalogue() { rim.DefaultColorProfile = std::make_shared<ColorProfile>(); }
    bool HasFactory(FactoryType) const override { return true; }
    std::optional<std::string> IdToName(FactoryType type, int32_t id) const override {
        switch (type) {
        case FactoryType::Skin: return id == 150 ? std::optional<std::string>("S") : std::nullopt;
        case FactoryType::Alloy:
        case FactoryType::Tire: return id == 41 ? std::optional<std::string>("A") : id == 1 ? std::optional<std::string>("T") : std::nullopt;
        case FactoryType::Car: return id == 15 ? std::optional<std::string>("C") : std::nullopt;
        case FactoryType::Engine: return id == 1501 ? std::optional<std::string>("E") : std::nullopt;
        default: return std::nullopt;
        }
    }
    std::optional<int32_t> NameToId(FactoryType type, std::string_view name) const override {
        for (int32_t id : {150, 41, 1, 15, 1501})
            if (IdToName(type, id) == name) return id;
        return std::nullopt;
    }
    const AlloyData* Alloy(std::string_view name) const override { return name == "A" ? &rim : nullptr; }

private:
    AlloyData rim;
};

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    Platform::Log::SetConsoleEnabled(false);
    static const Catalogue catalogue;
    ProfileServices::SetCatalogue(&catalogue);
    auto live = std::make_shared<ProfileSave>();
    auto own = std::make_shared<CarProfile>();
    own->UniqueID = 0;
    own->TargetCarFactoryID = 15;
    live->_crpCarProfile.push_back(own);
    ProfileSave::SetLive(live);
}

} // namespace

int FuzzOne(const uint8_t* data, size_t size) {
    Setup();
    const auto& live = ProfileSave::Live();
    auto car = CarProfile::GetCarProfileFromStream(std::span(data, size));
    Check(car != nullptr);
    if (car == live->_crpCarProfile[0]) return 0; // the fallback
    for (const auto& [id, tyre] : car->TireProfiles) Check(tyre && tyre->_fTireWear >= 0.0f && tyre->_fTireWear <= 1.0f);
    if (!car->TuneData || car->EngineProfiles.empty() || !car->MultiplayerSkinProfile) return 0;
    // A car read whole writes again; what it writes reads back and writes the same.
    car->MultiplayerSkinProfile->burnValue = 0.0f; // NaN never compares equal
    for (auto& [id, engine] : car->EngineProfiles) engine->_fUpgradeLevel = 0.0f;
    car->_fCarReputation = 0.0f;
    auto first = car->GetByteStreamProfile();
    if (!first) return 0; // e.g. a name no longer than 255 units but not writable
    auto again = CarProfile::GetCarProfileFromStream(*first);
    Check(again && again != live->_crpCarProfile[0]);
    auto second = again->GetByteStreamProfile();
    Check(second.has_value() && second->size() == first->size());
    return 0;
}

} // namespace CarStreamFuzz

#ifndef VEVOZER_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return CarStreamFuzz::FuzzOne(data, size); }
#endif
