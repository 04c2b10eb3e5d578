/*
 * Shows a wheel's longitudinal, lateral and vertical forces as three lines starting at its contact
 * patch. Enabling creates the line objects and disabling destroys them; in between, each late
 * update reads the wheel through the accessor on the same object and moves the lines.
 */
#include "vehicle/scene/WheelForces.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/LineRenderer.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/WheelAccessor.h"

namespace Ruvex {

using Platform::Vec3;

// Only the material is copied. The lines and the accessor belong to the source, and the copy
// obtains its own in OnCreate and OnEnable.
RUVEXWheelForces::RUVEXWheelForces(const RUVEXWheelForces& other)
    : Platform::Component(other), m_material(other.m_material)
{
}

void RUVEXWheelForces::OnCreate() { m_wheelAccessor = GetComponent<RUVEXWheelAccessor>(); }

Platform::LineRenderer* RUVEXWheelForces::CreateLine()
{
    std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("forceline", &Object());
    if (!object) return nullptr;
    object->SetHideFlags(1 | 2);  // hidden, not saved
    auto line = object->AddComponent<Platform::LineRenderer>();
    line->useLightProbes = false;
    // The points set later are world positions, so the line must not be moved again by its
    // object's transform.
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    if (m_material) line->SetSharedMaterial(m_material);
    return line.get();
}

void RUVEXWheelForces::OnEnable()
{
    m_longForceLine = CreateLine();
    m_latForceLine = CreateLine();
    m_vertForceLine = CreateLine();
}

void RUVEXWheelForces::OnDisable()
{
    for (Platform::Ref<Platform::LineRenderer>* line : {&m_longForceLine, &m_latForceLine, &m_vertForceLine}) {
        // Destroys the whole object made for the line, not just its renderer; the reset then
        // leaves nothing for a second disable to destroy.
        if (Platform::LineRenderer* l = line->Get()) Platform::SceneObject::Destroy(&l->Object());
        line->Reset();
    }
}

namespace {

void Draw(Platform::LineRenderer* line, const Vec3& origin, const Vec3& force, float sign)
{
    if (!line) return;
    float magnitude = force.Magnitude();
    // Too small to show: the line keeps its previous points.
    if (!(magnitude > 0.001f)) return;
    line->SetPosition(0, origin);
    line->SetPosition(1, origin + force * (sign * RUVEXWheelForces::kForceToLength));
    line->startWidth = RUVEXWheelForces::kStartWidth;
    // The far end widens in proportion to the force while the start width stays fixed.
    line->endWidth = magnitude * RUVEXWheelForces::kForceToLength * RUVEXWheelForces::kEndWidthPerLength;
}

} // namespace

void RUVEXWheelForces::OnLateUpdate()
{
    RUVEXWheelAccessor* accessor = m_wheelAccessor.Get();
    IWheel* wheel = accessor ? accessor->wheel() : nullptr;
    // Returning here leaves the lines as they were last drawn, whereas losing contact hides them.
    if (!wheel || !wheel->enabled()) return;

    Vec3 longForce = wheel->longForce();
    Vec3 latForce = wheel->latForce();
    Vec3 vertForce = wheel->vertForce();

    Vec3 a, b, point, normal;
    bool contact = wheel->GetPatch(a, b, point, normal);
    Platform::LineRenderer* lines[3] = {m_longForceLine.Get(), m_latForceLine.Get(), m_vertForceLine.Get()};
    for (Platform::LineRenderer* line : lines)
        if (line) line->SetEnabled(contact);
    if (!contact) return;

    Vec3 origin = point + normal * kLift;
    // The two forces in the contact plane are drawn reversed, the vertical one in its own
    // direction.
    Draw(lines[0], origin, longForce, -1.0f);
    Draw(lines[1], origin, latForce, -1.0f);
    Draw(lines[2], origin, vertForce, 1.0f);
}

} // namespace Ruvex
