/*
 * Reads and writes the frame-rate cap in stored settings and passes it to both the application and
 * the running engine. The setting is the only state the static calls need, so they work without a
 * component in the scene.
 */
#include "core/quality/FPSSetter.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"

FPSSetter* FPSSetter::Instance()
{
    if (!_instance)
        _instance = Platform::Ref<FPSSetter>(Platform::SceneObject::FindObjectOfType<FPSSetter>());
    return _instance->Get();
}

int FPSSetter::GetFPS() { return Platform::StoredSettings::GetInt(FPSPrefsKey, kDefaultFPS); }

void FPSSetter::SetFPS(int targetFPS)
{
    // With nothing stored GetFPS gives 60, so asking for 60 then stores and applies nothing.
    if (targetFPS == GetFPS())
        return;
    Platform::StoredSettings::SetInt(FPSPrefsKey, targetFPS);
    ApplyTargetFrameRate(targetFPS);
}

void FPSSetter::OnCreate() { ApplyTargetFrameRate(GetFPS()); }

void FPSSetter::OnDestroy()
{
    if (_instance->Get() == this)
        _instance->Reset();
}

void FPSSetter::ApplyTargetFrameRate(int fps)
{
    Platform::Application::SetTargetFrameRate(fps);
    // The wall-clock driver paces its frames by the engine's own figure.
    if (Platform::Engine* engine = Platform::Engine::Current())
        engine->SetTargetFrameRate(fps);
}
