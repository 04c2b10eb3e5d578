#pragma once

#include <string>
#include <string_view>

#include "core/ComponentLogging.h"
#include "platform/engine/Ref.h"

namespace Platform {
class SceneObject;
}

// The bridge to the background-save plugin. `save` is the Base64 text of the save bytes; the
// answers come as the engine messages "StoreResult" and "RetreiveResult" to the object named at
// configuration. A request id, when given, comes back in the reply.
class NativeBackgroundSaver : public ComponentLogging {
public:
    virtual void Configure(std::string_view serverURL, std::string_view userID, std::string_view callbackObjectName) = 0;
    virtual void SaveFile(std::string_view save, std::string_view requestId = {}) = 0;
    virtual void ResolveConflict(std::string_view save, std::string_view requestId = {}) = 0;
    virtual void LoadSave(std::string_view requestId = {}) = 0;
    virtual bool WasLastSaveSuccessful() = 0;
};

// The saver of a signed-in player: the plugin's native class.
class AndroidNativeBackgroundSaver : public NativeBackgroundSaver {
public:
    static constexpr const char* SAVECLASS = "com.vevozer.saves.BackgroundSave";
    static constexpr const char* SAVECLASS_CONFIGURE = "configure";
    static constexpr const char* SAVECLASS_SAVEFILE = "saveFile";
    static constexpr const char* SAVECLASS_RESOLVECONFLICT = "resolveConflict";
    static constexpr const char* SAVECLASS_WASLASTSAVESUCCESSFUL = "wasLastSaveSuccessful";
    static constexpr const char* SAVECLASS_LOADSAVE = "loadSave";

    void Configure(std::string_view serverURL, std::string_view userID, std::string_view callbackObjectName) override;
    void SaveFile(std::string_view save, std::string_view requestId = {}) override;
    void ResolveConflict(std::string_view save, std::string_view requestId = {}) override;
    void LoadSave(std::string_view requestId = {}) override;
    bool WasLastSaveSuccessful() override;

private:
    // The handle of the plugin's class, made by Configure.
    std::string _backgroundSaveClass;
};

// The saver of a signed-out player: answers at once, with empty replies.
class NullNativeBackgroundSaver : public NativeBackgroundSaver {
public:
    void Configure(std::string_view serverURL, std::string_view userID, std::string_view callbackObjectName) override;
    void SaveFile(std::string_view save, std::string_view requestId = {}) override;
    void ResolveConflict(std::string_view save, std::string_view requestId = {}) override;
    void LoadSave(std::string_view requestId = {}) override;
    bool WasLastSaveSuccessful() override { return false; }

private:
    void Reply(const char* method);
    Platform::Ref<Platform::SceneObject> _receiver;
};
