/*
 * Starts routines on one shared component, whose scene object is created on first use.
 */
#include "core/RoutineManager.h"

#include "platform/engine/SceneObject.h"

Platform::RoutineHandle RoutineManager::StartManagedRoutine(Platform::Routine routine)
{
    SetupRoutineManager();
    RoutineManager* runner = s_crmRoutineManager->Get();
    // The setup leaves no runner when the scene object could not be created.
    if (runner == nullptr)
        return {};
    return runner->StartRoutine(std::move(routine));
}

void RoutineManager::SetupRoutineManager()
{
    if (s_crmRoutineManager)
        return;
    auto object = Platform::SceneObject::Create("Routine Manager");
    if (object == nullptr)
        return;
    s_crmRoutineManager = Platform::Ref<RoutineManager>(object->AddComponent<RoutineManager>());
}
