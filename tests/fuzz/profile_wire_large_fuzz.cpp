// Sources: profile/wire/GameDataSerializer.cpp profile/wire/WireReader.cpp profile/wire/WireWriter.cpp profile/wire/WireDate.cpp profile/wire/PartMessages.cpp profile/wire/CarMessages.cpp profile/wire/WorkMessages.cpp profile/wire/LevelMessages.cpp profile/wire/ProfileMessages.cpp profile/ActionDescription.cpp profile/CarProfile.cpp profile/CarProfileTuneData.cpp profile/ColorProfile.cpp profile/FreestyleStatTracker.cpp profile/LevelSaveData.cpp profile/LevelSaveManager.cpp profile/PartProfiles.cpp profile/PlayerPlateStorage.cpp profile/ProfileSave.cpp profile/ProfileServices.cpp profile/RacePrizeInfo.cpp profile/Voucher.cpp profile/WorkCategory.cpp profile/WorkItem.cpp profile/WorkItems.cpp core/DateTime.cpp platform/engine/Log.cpp platform/engine/Clock.cpp platform/engine/Application.cpp platform/math/Random.cpp platform/math/Quat.cpp platform/engine/AsyncOperation.cpp platform/engine/Component.cpp platform/engine/DataDirectory.cpp platform/engine/Engine.cpp platform/engine/Files.cpp platform/engine/Layers.cpp platform/engine/Lifecycle.cpp platform/engine/Resources.cpp platform/engine/Routine.cpp platform/engine/RoutineScheduler.cpp platform/engine/SceneObject.cpp platform/engine/Scenes.cpp platform/engine/StoredSettings.cpp platform/engine/JsonText.cpp platform/engine/Time.cpp platform/engine/Transform.cpp platform/engine/TypeNames.cpp platform/math/Mat4.cpp profile/WorkManager.cpp
// Libraries: -lprotobuf -lcrypto -lpthread
//
// The profile's wire-form reader on large inputs built from a short pattern (see FuzzLarge):
// repeated records of every kind must be refused by their limits, not built without end.
#define VEVOZER_FUZZ_REPLAY
#include "fuzz/profile_wire_fuzz.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ProfileWireFuzz::FuzzLarge(data, size);
}
