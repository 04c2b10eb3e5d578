#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The player's frame-rate cap, kept in stored settings; applied when the component is created.
class FPSSetter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FPSSetter)
    FPSSetter() = default;
    FPSSetter(const FPSSetter&) = default;

    static constexpr const char* FPSPrefsKey = "SET_FPS_VALUE";
    static constexpr int kDefaultFPS = 60;

    // The component in the loaded scenes, cached; none when there is none.
    static FPSSetter* Instance();
    // The stored cap, 60 when none is stored.
    static int GetFPS();
    // Stores the cap and applies it, only when it differs from the stored one.
    static void SetFPS(int targetFPS);

    void OnCreate() override;
    void OnDestroy() override;

private:
    static void ApplyTargetFrameRate(int fps);
    static inline PerEngineStatic<struct FPSSetterInstanceTag, Platform::Ref<FPSSetter>> _instance;
};
