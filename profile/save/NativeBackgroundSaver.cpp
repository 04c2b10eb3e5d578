/*
 * Carries save requests to the background-save plugin or, in the null saver, straight back as an
 * empty reply. The Android saver passes its arguments on unchanged. The null saver finds its
 * receiver by name in Configure, so Configure must come first; after that each save, resolve or
 * load sends its reply message with no data and no request id.
 */
#include "profile/save/NativeBackgroundSaver.h"

#include "platform/engine/SceneObject.h"
#include "platform/services/BackgroundSavePlugin.h"

using Platform::BackgroundSavePlugin;

void AndroidNativeBackgroundSaver::Configure(std::string_view serverURL, std::string_view userID,
                                             std::string_view callbackObjectName)
{
    _backgroundSaveClass = SAVECLASS;
    BackgroundSavePlugin::Configure(serverURL, userID, callbackObjectName);
}

void AndroidNativeBackgroundSaver::SaveFile(std::string_view save, std::string_view requestId)
{
    BackgroundSavePlugin::SaveFile(save, requestId);
}

void AndroidNativeBackgroundSaver::ResolveConflict(std::string_view save, std::string_view requestId)
{
    BackgroundSavePlugin::ResolveConflict(save, requestId);
}

void AndroidNativeBackgroundSaver::LoadSave(std::string_view requestId) { BackgroundSavePlugin::LoadSave(requestId); }

bool AndroidNativeBackgroundSaver::WasLastSaveSuccessful() { return BackgroundSavePlugin::WasLastSaveSuccessful(); }

void NullNativeBackgroundSaver::Configure(std::string_view, std::string_view, std::string_view callbackObjectName)
{
    _receiver = Platform::Ref<Platform::SceneObject>(Platform::SceneObject::Find(callbackObjectName));
}

// The message is sent before the request returns, so a caller must have noted its job before it
// asks. Without a receiver there is a warning and no reply.
void NullNativeBackgroundSaver::Reply(const char* method)
{
    if (_receiver)
        _receiver->SendMessage(method, "");
    else
        Warn("no receiver for {0}", method);
}

void NullNativeBackgroundSaver::SaveFile(std::string_view, std::string_view) { Reply(BackgroundSavePlugin::kStoreResult); }

void NullNativeBackgroundSaver::ResolveConflict(std::string_view, std::string_view)
{
    Reply(BackgroundSavePlugin::kStoreResult);
}

void NullNativeBackgroundSaver::LoadSave(std::string_view) { Reply(BackgroundSavePlugin::kRetreiveResult); }
