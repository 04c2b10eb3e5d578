// Sources: profile/wire/GameDataSerializer.cpp profile/wire/WireReader.cpp profile/wire/WireWriter.cpp profile/wire/WireDate.cpp profile/wire/PartMessages.cpp profile/wire/CarMessages.cpp profile/wire/WorkMessages.cpp profile/wire/LevelMessages.cpp profile/wire/ProfileMessages.cpp profile/ActionDescription.cpp profile/CarProfile.cpp profile/CarProfileTuneData.cpp profile/ColorProfile.cpp profile/FreestyleStatTracker.cpp profile/LevelSaveData.cpp profile/LevelSaveManager.cpp profile/PartProfiles.cpp profile/PlayerPlateStorage.cpp profile/ProfileSave.cpp profile/ProfileServices.cpp profile/RacePrizeInfo.cpp profile/Voucher.cpp profile/WorkCategory.cpp profile/WorkItem.cpp profile/WorkItems.cpp core/DateTime.cpp platform/engine/Log.cpp platform/engine/Clock.cpp platform/engine/Application.cpp platform/math/Random.cpp platform/math/Quat.cpp platform/engine/AsyncOperation.cpp platform/engine/Component.cpp platform/engine/DataDirectory.cpp platform/engine/Engine.cpp platform/engine/Files.cpp platform/engine/Layers.cpp platform/engine/Lifecycle.cpp platform/engine/Resources.cpp platform/engine/Routine.cpp platform/engine/RoutineScheduler.cpp platform/engine/SceneObject.cpp platform/engine/Scenes.cpp platform/engine/StoredSettings.cpp platform/engine/JsonText.cpp platform/engine/Time.cpp platform/engine/Transform.cpp platform/engine/TypeNames.cpp platform/math/Mat4.cpp profile/WorkManager.cpp
// Libraries: -lprotobuf -lcrypto -lpthread
//
// The profile's wire-form reader on arbitrary bytes: no crash, hang or unbounded allocation, a
// reason for every failure, and a stable encoding of everything it accepts.
#include "fuzz/profile_wire_fuzz.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/engine/Log.h"
#include "profile/PlayerProfile.h"
#include "profile/wire/GameDataSerializer.h"

namespace ProfileWireFuzz {
namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const GameDataSerializer& Codec() {
    static const GameDataSerializer codec;
    return codec;
}

// The written form of whatever decoded must be readable and must not change when read again.
template <class T>
void Stable(const ProfileWire::DecodeResult<T>& decoded) {
    if (!decoded) {
        Check(!decoded.error.empty());
        return;
    }
    const auto first = Codec().SerializeMessage(*decoded.value);
    Check(first.Ok());
    const auto again = Codec().DeserializeMessage<T>(first.bytes);
    Check(again.Ok());
    const auto second = Codec().SerializeMessage(*again.value);
    Check(second.Ok() && second.bytes == first.bytes);
}

} // namespace

int FuzzOne(const uint8_t* data, size_t size) {
    static const bool quiet = (Platform::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::span<const uint8_t> bytes(data, size);
    Stable(Codec().Deserialize(bytes));
    Stable(Codec().DeserializeMessage<CarProfile>(bytes));
    Stable(Codec().DeserializeMessage<WorkItem>(bytes));
    Stable(Codec().DeserializeMessage<LevelSaveManager>(bytes));
    Stable(Codec().DeserializeMessage<CustomPlateInfo>(bytes));
    return 0;
}

std::vector<uint8_t> LargeInput(const uint8_t* data, size_t size) {
    if (size < 2) return {};
    const size_t target = size_t(1) << (10 + data[0] % 15); // 1 KB to 16 MB
    const std::span<const uint8_t> pattern(data + 1, size - 1);
    std::vector<uint8_t> large;
    large.reserve(target);
    while (large.size() < target) {
        const size_t n = std::min(pattern.size(), target - large.size());
        large.insert(large.end(), pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return large;
}

int FuzzLarge(const uint8_t* data, size_t size) {
    static const bool quiet = (Platform::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const auto large = LargeInput(data, size);
    if (large.empty()) return 0;
    const auto decoded = Codec().Deserialize(large);
    // A decode that succeeds stayed within its budget; one that fails says why.
    Check(decoded ? decoded.built <= Codec().Limits().maxBuiltBytes : !decoded.error.empty());
    return 0;
}

} // namespace ProfileWireFuzz

#ifndef VEVOZER_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ProfileWireFuzz::FuzzOne(data, size);
}
#endif
