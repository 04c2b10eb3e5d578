#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class RootState;

// A start-up check that the scene carries a root template; its object goes once checked.
class StatesSpawner : public Platform::Component {
public:
    PLATFORM_CLONEABLE(StatesSpawner)
    StatesSpawner() = default;
    StatesSpawner(const StatesSpawner&) = default;

    Platform::Ref<RootState> m_rootTemplate;
    bool m_awakeAutoStart = true;

    // Finds the first spawner on an active object; none: the error "StatesStarter not found
    // in scene"; no root template: an error saying so; else destroys the spawner's object.
    static void Init();

    void OnCreate() override;
};
