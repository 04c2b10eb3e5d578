#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

// Watches the last four frame rates and tells whether they hold steady. One monitor lives
// across scene loads; later copies remove themselves.
class FPSStabilityMonitor : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FPSStabilityMonitor)
    FPSStabilityMonitor() = default;
    FPSStabilityMonitor(const FPSStabilityMonitor& other);

    std::array<float, 4> frameTimes{-100.0f, 100.0f, -100.0f, 100.0f};
    int currentIndex = 0;
    Platform::Event<> OnFPSStable;
    Platform::Event<> OnFPSUnstable;
    bool Debug = false;
    float AllowedVariance = 6.0f;

    // The recorded monitor, else the one in the loaded scenes (its ring re-seeded); none
    // when there is none.
    static FPSStabilityMonitor* Instance();

    bool IsFPSStable() const { return _isStable; }
    // Ends once 0.1 s of real time has passed, checking once per frame. It neither looks at
    // the stability nor uses the timeout: callers only need the first frames behind them.
    static Platform::Routine WaitForStableFPS(float timeout);
    void ResetMonitor();
    // The largest distance of a value from the mean (-1 for no values).
    static float MaxDeviationFromMedian(const float* values, int count);
    template <std::size_t N>
    static float MaxDeviationFromMedian(const std::array<float, N>& values)
    {
        return MaxDeviationFromMedian(values.data(), static_cast<int>(N));
    }

    // One sample of the frame rate (frames per second), as the monitoring routine takes it
    // each frame.
    void AddSample(float framesPerSecond);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::Routine Monitor();
    void LogStable();
    void LogUnstable();

    static inline PerEngineStatic<struct FPSStabilityMonitorInstanceTag, Platform::Ref<FPSStabilityMonitor>> _instance;
    bool _isStable = false;
    bool m_isStableLastFrame = false;
    int m_ignoredSpikes = 0;
};
