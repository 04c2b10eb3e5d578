/*
 * Eases a texture offset towards a random target each update, writes it to the renderer's material
 * and draws a new target on arrival.
 */
#include "arena/screens/RurozaziziScreenPan.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/math/Vec3.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

#include <cmath>

using namespace Platform;

void RurozaziziScreenPan::OnStart()
{
    _renderer = Ref<Renderer>(GetComponent<Renderer>());
    if (Renderer* r = _renderer.Get()) _material = r->GetMaterial();
}

void RurozaziziScreenPan::OnUpdate()
{
    Vec3 velocity{_velocity.x, _velocity.y, 0.0f};
    Vec3 next = Vec3::SmoothDamp({_offset.x, _offset.y, 0.0f}, {LerpTo.x, LerpTo.y, 0.0f}, velocity, panSpeed, Time::DeltaTime(), kMaxSpeed);
    _offset = {next.x, next.y};
    // Carried into the next frame; without it the smoothing would restart from rest every update.
    _velocity = {velocity.x, velocity.y};
    if (_material) _material->SetTextureOffset("_MainTex", _offset);
    // Arriving on either axis is enough for a new spot.
    if (std::fabs(_offset.x - LerpTo.x) < kArrived || std::fabs(_offset.y - LerpTo.y) < kArrived) {
        // With the offset at (0.48, 0.1) and the target at (0.5, 0.9), x is 0.02 away, so a new
        // target is drawn.
        Random& random = Random::Engine();
        LerpTo = {random.Range(MinMax_X.x, MinMax_X.y), random.Range(MinMax_Y.x, MinMax_Y.y)};
    }
}

void RurozaziziScreenPan::OnDestroy() { _material.reset(); }
