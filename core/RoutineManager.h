#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

// Runs routines for plain objects on a shared scene object, "Routine Manager".
class RoutineManager : public Platform::Component {
public:
    // Ensures the runner exists and starts the routine on it; an empty handle when no engine runs.
    static Platform::RoutineHandle StartManagedRoutine(Platform::Routine routine);
    // Creates and records the runner when none is recorded (or it was destroyed).
    static void SetupRoutineManager();

    static RoutineManager* Current() { return s_crmRoutineManager->Get(); }

private:
    static inline PerEngineStatic<struct RoutineManagerInstanceTag, Platform::Ref<RoutineManager>> s_crmRoutineManager;
};
