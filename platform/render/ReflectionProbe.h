/*
 * Keeps the settings of a reflection probe and hands out render ids from one counter. RenderProbe
 * advances that counter and IsFinishedRendering compares an id with it, so an id reads finished as
 * soon as it is returned.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vec3.h"

namespace Platform {

enum class ReflectionProbeMode { Baked, Realtime, Custom };
enum class ReflectionProbeRefresh { OnAwake, EveryFrame, ViaScripting };
enum class ReflectionProbeTimeSlicing { AllFacesAtOnce, IndividualFaces, NoTimeSlicing };

// A reflection probe record. RenderProbe starts a render that completes at once here; its id
// reads finished.
class ReflectionProbe : public Component {
public:
    PLATFORM_CLONEABLE(ReflectionProbe)
    ReflectionProbe() = default;
    ReflectionProbe(const ReflectionProbe&) = default;

    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    ReflectionProbeRefresh refreshMode = ReflectionProbeRefresh::OnAwake;
    ReflectionProbeTimeSlicing timeSlicingMode = ReflectionProbeTimeSlicing::AllFacesAtOnce;
    int resolution = 128;
    Vec3 size{10.0f, 10.0f, 10.0f};
    float intensity = 1.0f;

    int RenderProbe() { return ++m_renders; }
    // Ids start at 1, so 0 and negative values never read finished; after two renders 1 and 2 do,
    // 3 does not.
    bool IsFinishedRendering(int renderId) const { return renderId > 0 && renderId <= m_renders; }
    int RenderCount() const { return m_renders; }

private:
    int m_renders = 0;
};

} // namespace Platform
