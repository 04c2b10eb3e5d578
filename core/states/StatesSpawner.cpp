/*
 * With auto-start on, creation runs a check of the spawner found in the scene, which may be
 * another than the caller. A failed check is logged and leaves the object standing.
 */
#include "core/states/StatesSpawner.h"

#include "core/states/RootState.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

void StatesSpawner::Init()
{
    auto* spawner = Platform::SceneObject::FindObjectOfType<StatesSpawner>(false);
    if (spawner == nullptr) {
        Platform::Log::Error("StatesStarter not found in scene");
        return;
    }
    if (!spawner->m_rootTemplate) {
        Platform::Log::Error("[StatesSpawner] the root template of the spawner is not set", &spawner->Object());
        return;
    }
    Platform::SceneObject::Destroy(&spawner->Object());
}

void StatesSpawner::OnCreate()
{
    if (m_awakeAutoStart)
        Init();
}
