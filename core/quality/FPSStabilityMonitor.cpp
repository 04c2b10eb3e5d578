/*
 * Samples the frame rate each frame into a ring of four and calls it stable while no value strays
 * too far from their mean. A few spikes are forgiven before the state turns unstable, and events
 * are raised only when the state changes. OnCreate records the single monitor and starts the
 * routine that feeds AddSample.
 */
#include "core/quality/FPSStabilityMonitor.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace {
constexpr int kSlots = 4;
constexpr int kMaxIgnoredSpikes = 3;
constexpr double kStableWait = 0.1;
} // namespace

FPSStabilityMonitor::FPSStabilityMonitor(const FPSStabilityMonitor& other)
    : Platform::Component(other), frameTimes(other.frameTimes), currentIndex(other.currentIndex),
      Debug(other.Debug), AllowedVariance(other.AllowedVariance)
{
}

FPSStabilityMonitor* FPSStabilityMonitor::Instance()
{
    if (FPSStabilityMonitor* recorded = _instance->Get())
        return recorded;
    FPSStabilityMonitor* found = Platform::SceneObject::FindObjectOfType<FPSStabilityMonitor>();
    if (found == nullptr)
        return nullptr;
    _instance = Platform::Ref<FPSStabilityMonitor>(found);
    // Old samples are thrown out so that the found monitor has to prove itself on new ones.
    found->ResetMonitor();
    return found;
}

Platform::Routine FPSStabilityMonitor::WaitForStableFPS(float timeout)
{
    (void)timeout;
    const double end = Platform::Time::RealtimeSinceStartup() + kStableWait;
    while (Platform::Time::RealtimeSinceStartup() < end)
        co_await Platform::Wait::NextFrame();
}

// These seeds have mean 0 and deviation 100, far over the default variance of 6. At a steady 60
// all four must be replaced first: 60, 60, 60, 100 still deviates by 30.
void FPSStabilityMonitor::ResetMonitor() { frameTimes = {-100.0f, 100.0f, -100.0f, 100.0f}; }

// For 60, 60, 60, 50 the mean is 57.5 and the result 7.5, which is over the default allowance of
// 6.
float FPSStabilityMonitor::MaxDeviationFromMedian(const float* values, int count)
{
    if (count <= 0)
        return -1.0f;
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    const float mean = sum / static_cast<float>(count);
    float largest = -1.0f;
    for (int i = 0; i < count; ++i)
        largest = std::fmax(largest, std::fabs(values[i] - mean));
    return largest;
}

void FPSStabilityMonitor::AddSample(float framesPerSecond)
{
    const int slot = currentIndex % kSlots;
    // Kept so that an ignored spike can be taken out of the ring again.
    const float previous = frameTimes[slot];
    frameTimes[slot] = framesPerSecond;
    ++currentIndex;

    const float deviation = MaxDeviationFromMedian(frameTimes);
    bool stable = deviation < AllowedVariance;

    bool spike = false;
    // Only a monitor that was stable can have a spike; one that is already unstable just keeps
    // sampling.
    if (!stable && _isStable) {
        ++m_ignoredSpikes;
        // The first three spikes on the count are forgiven; a fourth stays in the ring and turns
        // the state unstable.
        if (m_ignoredSpikes <= kMaxIgnoredSpikes) {
            if (Debug) {
                char variance[32];
                std::snprintf(variance, sizeof variance, "%.1f", static_cast<double>(deviation));
                Platform::Log::Error("FPSMonitor: Ignoring Spike #" + std::to_string(m_ignoredSpikes) +
                                     ", Variance: " + variance);
            }
            // With the old value back, the spike cannot spoil the checks of the following frames.
            frameTimes[slot] = previous;
            stable = true;
        }
        spike = true;
    }

    _isStable = stable;

    if (stable != m_isStableLastFrame) {
        m_isStableLastFrame = stable;
        if (stable) {
            OnFPSStable.Raise();
        } else {
            // The next stable stretch starts with its full allowance of ignored spikes.
            m_ignoredSpikes = 0;
            OnFPSUnstable.Raise();
        }
    }

    // Each steady frame takes one spike off the count, so only spikes in close succession use up
    // the allowance. The spike's own frame is left out, or its count would be undone at once.
    if (!spike && _isStable && m_ignoredSpikes > 0)
        --m_ignoredSpikes;
}

void FPSStabilityMonitor::OnCreate()
{
    FPSStabilityMonitor* recorded = _instance->Get();
    // A second monitor destroys its whole object and returns before it starts a routine or
    // replaces the record.
    if (recorded != nullptr && recorded != this) {
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    _instance = Platform::Ref<FPSStabilityMonitor>(this);
    Platform::SceneObject::KeepAcrossLoads(&Object());
    StartRoutine(Monitor());
    // Debug is read once here for the subscriptions; setting it later does not add these two log
    // lines.
    if (Debug) {
        OnFPSStable.Subscribe(this, &FPSStabilityMonitor::LogStable);
        OnFPSUnstable.Subscribe(this, &FPSStabilityMonitor::LogUnstable);
    }
}

void FPSStabilityMonitor::OnDestroy()
{
    if (_instance->Get() == this)
        _instance->Reset();
}

Platform::Routine FPSStabilityMonitor::Monitor()
{
    ResetMonitor();
    _isStable = false;
    m_isStableLastFrame = false;
    m_ignoredSpikes = 0;
    while (true) {
        // A frame without time (before the first one) gives no rate to sample.
        const float delta = Platform::Time::UnscaledDeltaTime();
        // A frame of 0.02 s is sampled as 50 frames per second.
        if (delta > 0.0f)
            AddSample(1.0f / delta);
        co_await Platform::Wait::NextFrame();
    }
}

void FPSStabilityMonitor::LogStable() { Platform::Log::Info("! Stable FPS", &Object()); }

void FPSStabilityMonitor::LogUnstable() { Platform::Log::Info("! Unstable FPS", &Object()); }
