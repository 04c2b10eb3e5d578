/*
 * Rotates the object from OnUpdate, or from OnPhysicsStep when OnStart found a rigid body; sync
 * and ignoreTimeScale matter only without a body.
 */
#include "ui/tweens/UISpriteSpin.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Quat.h"
#include "platform/physics/Rigidbody.h"

using namespace Platform;

void UISpriteSpin::OnStart()
{
    m_transform = &GetTransform();
    m_rigidbody = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

void UISpriteSpin::OnUpdate()
{
    if (m_rigidbody || !m_transform) return;
    if (sync) {
        double now = ignoreTimeScale ? Time::RealtimeSinceStartup() : Time::Time();
        // Sets an absolute angle: -1 turn per second at 0.25 s gives -90 degrees.
        m_transform->SetLocalRotation(Quat::Euler(rotationsPerSecond * (360.0f * static_cast<float>(now))));
    } else {
        float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // Adds this frame's turn to the current rotation, so the starting rotation is kept.
        m_transform->SetLocalRotation(m_transform->LocalRotation() * Quat::Euler(rotationsPerSecond * (360.0f * dt)));
    }
}

void UISpriteSpin::OnPhysicsStep()
{
    Rigidbody* body = m_rigidbody.Get();
    if (!body) return;
    body->MoveRotation(body->Rotation() * Quat::Euler(rotationsPerSecond * (360.0f * Time::FixedDeltaTime())));
}
