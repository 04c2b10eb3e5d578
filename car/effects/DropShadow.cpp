/*
 * Projects a blob shadow from a child projector that looks straight down. The object's size is
 * measured once, then each frame the projector is turned to the object's heading and
 * GetShadowBounds works out the footprint from the tilt, which sets the projector's position,
 * aspect ratio and size. Turning must come before sizing, because the footprint is measured along
 * the projector's own axes. CarDropShadow replaces the measuring and texture steps and keeps the
 * rest.
 */
#include "car/effects/DropShadow.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/render/Material.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"

#include <algorithm>

using Platform::Vec3;

// The lower limit keeps a flat or edge-on footprint from giving a zero size, or a division by zero
// in ShadowAspectRatio.
float ShadowBounds::ClampRange(float range) { return Platform::Clamp(range, 0.01f, 9000.1f); }

Vec3 ShadowBounds::ShadowCenter() const
{
    // The midpoint of each range: a maximum of 3 and a minimum of -1 give 3 + (-4) / 2 = 1.
    return {_fXMaxOffset + (_fXMinOffset - _fXMaxOffset) / 2.0f, 0.0f, _fZMaxOffset + (_fZMinOffset - _fZMaxOffset) / 2.0f};
}

Vec3 ShadowBounds::ShadowScale() const
{
    return {ClampRange(_fXMaxOffset - _fXMinOffset), 1.0f, ClampRange(_fZMaxOffset - _fZMinOffset)};
}

float ShadowBounds::ShadowAspectRatio() const
{
    return ClampRange(_fXMaxOffset - _fXMinOffset) / ClampRange(_fZMaxOffset - _fZMinOffset);
}

float ShadowBounds::ShadowOrthoganalSize() const { return ClampRange(_fZMaxOffset - _fZMinOffset); }

std::shared_ptr<Platform::Material>& DropShadow::s_matCarShadowMaterial()
{
    // Handed out by reference, so callers can replace the shared material for shadows made later.
    static std::shared_ptr<Platform::Material> shared;
    return shared;
}

DropShadow::DropShadow(const DropShadow& other)
    : Component(other), _vecObjectSize(other._vecObjectSize), _vecShadowProjectorOffset(other._vecShadowProjectorOffset),
      _texShadowTexture(other._texShadowTexture), _fDropShadowRange(other._fDropShadowRange),
      _lrmProjectionTarget(other._lrmProjectionTarget), _matCarShadowMaterial(other._matCarShadowMaterial)
{
}

void DropShadow::RemapReferences(const Platform::CloneMap& map) { _proShadowProjector = map.Remap(_proShadowProjector); }

Platform::Projector* DropShadow::ShadowProjector()
{
    // Other methods reach the projector through here, so whichever runs first creates it with the
    // mask and range held at that moment. Later mask changes must be pushed by
    // SetLayerMaskDefaultValues.
    if (!_proShadowProjector) {
        auto object = Platform::SceneObject::Create("DropShadow Projector", &Object());
        Platform::Projector* projector = object->AddComponent<Platform::Projector>().get();
        if (std::shared_ptr<Platform::Material> material = CarShadowMaterial()) {
            projector->material = material;
            material->SetMainTexture(ShadowTexture());
        }
        projector->farClipPlane = _fDropShadowRange;
        projector->nearClipPlane = 0.0f;
        projector->orthographic = true;
        projector->ignoreLayers = _lrmProjectionTarget;
        _proShadowProjector = projector;
    }
    return _proShadowProjector.Get();
}

// Own and shared material seed each other: a shadow without one copies the shared one, and a
// shadow that has one fills an empty shared slot with a copy. Copies keep one object's texture
// from showing on another. With neither set the result is null, which callers check.
std::shared_ptr<Platform::Material> DropShadow::CarShadowMaterial()
{
    auto& shared = s_matCarShadowMaterial();
    if (!_matCarShadowMaterial && shared) _matCarShadowMaterial = std::make_shared<Platform::Material>(*shared);
    else if (!shared && _matCarShadowMaterial) shared = std::make_shared<Platform::Material>(*_matCarShadowMaterial);
    return _matCarShadowMaterial;
}

void DropShadow::SetLayerMaskDefaultValues()
{
    // Defaults apply only to an empty mask, so a mask set beforehand is kept whole. The bits name
    // layers the projector skips: layer 8 adds 1 << 8 = 256. Names without a layer come back
    // negative and are passed over.
    if (_lrmProjectionTarget == 0)
        for (const char* name : {"Car", "Barriers", "GamePlay"}) {
            int layer = Platform::Layers::NameToLayer(name);
            if (layer >= 0) _lrmProjectionTarget |= 1 << layer;
        }
    if (Platform::Projector* projector = ShadowProjector()) projector->ignoreLayers = _lrmProjectionTarget;
}

void DropShadow::SetShadowTexture()
{
    Platform::Projector* projector = ShadowProjector();
    std::shared_ptr<Platform::Material> material = CarShadowMaterial();
    if (!projector || !material) return;
    // The projector gets a fresh copy on each call, so the texture set here does not alter the
    // material CarShadowMaterial returns.
    auto own = std::make_shared<Platform::Material>(*material);
    own->SetTexture("_ShadowTex", ShadowTexture());
    projector->material = own;
}

void DropShadow::GetObjectSizeAndOffset()
{
    // Its own mesh, else the first of its children's; only an object with no mesh at all
    // falls back to a small box at the world origin (a box there would otherwise stretch the
    // footprint of a prop built of child meshes all the way to the origin).
    auto* own = GetComponent<Platform::MeshRenderer>();
    std::vector<Platform::MeshRenderer*> meshes = Object().GetComponentsInChildren<Platform::MeshRenderer>(true);
    // The object's own mesh is the starting box below, so it is taken out of the list of those
    // that enlarge it.
    std::erase(meshes, own);
    Platform::Bounds bounds = Platform::Bounds::FromMinMax(Vec3(-0.1f, -0.1f, -0.1f), Vec3(0.1f, 0.1f, 0.1f));
    if (own) bounds = own->WorldBounds();
    else if (!meshes.empty()) bounds = meshes.front()->WorldBounds();
    for (Platform::MeshRenderer* r : meshes) bounds.Encapsulate(r->WorldBounds());
    _vecShadowProjectorOffset = bounds.center - GetTransform().Position();
    // These are half sizes, and GetShadowBounds relies on that.
    _vecObjectSize = bounds.extents;
}

// Since the sizes are halves, an upright object of half length 2 runs from -1 to 1, a range of 2.
// b and c measure how far the object's up axis leans along the projector's axes; clamped to the
// height, they push out only the edge on the leaning side. With length 2 and b 0.3 the Z range is
// -1 to 1.3, so the centre moves to 0.15 and the size grows to 2.3.
ShadowBounds DropShadow::GetShadowBounds()
{
    const Platform::Transform& object = GetTransform();
    Platform::Projector* projector = ShadowProjector();
    const Platform::Transform& p = projector->GetTransform();
    Vec3 s = _vecObjectSize;
    float width = s.x * Vec3::Dot(-object.Right(), -p.Right());
    float length = s.z * Vec3::Dot(object.Forward(), p.Up());
    float b = s.x * Vec3::Dot(p.Up(), object.Up());
    float c = s.z * Vec3::Dot(-p.Right(), object.Up());
    ShadowBounds out;
    out._fZMaxOffset = length / 2.0f + Platform::Clamp(b, 0.0f, s.y);
    out._fZMinOffset = Platform::Clamp(b, -s.y, 0.0f) - length / 2.0f;
    out._fXMaxOffset = width / 2.0f - Platform::Clamp(c, -s.y, 0.0f);
    out._fXMinOffset = -width / 2.0f - Platform::Clamp(c, 0.0f, s.y);
    return out;
}

void DropShadow::SetProjectorSizeAndPosition()
{
    ShadowBounds bounds = GetShadowBounds();
    Platform::Projector* projector = ShadowProjector();
    Vec3 centre = bounds.ShadowCenter();
    const Vec3& o = _vecShadowProjectorOffset;
    projector->GetTransform().SetLocalPosition({o.x + centre.x, o.y, o.z + centre.z});
    projector->aspectRatio = bounds.ShadowAspectRatio();
    projector->orthographicSize = bounds.ShadowOrthoganalSize();
}

void DropShadow::RotateTheProjector()
{
    float yaw = GetTransform().EulerAngles().y;
    // Only the heading is taken over. Pitch and roll must stay out of the projector, or it would
    // no longer look straight down and the lean could not be measured against it.
    ShadowProjector()->GetTransform().SetRotation(Platform::Quat::Euler(90.0f, yaw, 0.0f));
}

void DropShadow::OnCreate()
{
    // A size that is already set, for example one carried over by the copy constructor, is kept
    // together with its offset.
    if (_vecObjectSize == Vec3::Zero()) GetObjectSizeAndOffset();
    SetLayerMaskDefaultValues();
    RotateTheProjector();
    SetProjectorSizeAndPosition();
    SetShadowTexture();
}

void DropShadow::OnEnable()
{
    RotateTheProjector();
    SetProjectorSizeAndPosition();
    SetShadowTexture();
}

// Only the pose and footprint are refreshed; the meshes are not measured again.
void DropShadow::OnUpdate()
{
    RotateTheProjector();
    SetProjectorSizeAndPosition();
}

void CarDropShadow::SetShadowTexture()
{
    // Reads the reference directly so as not to create a projector. Without one, or outside the
    // scene named in scnSceneList, the base version runs.
    Platform::Projector* projector = _proShadowProjector.Get();
    if (projector && Platform::Scenes::ActiveSceneName() == scnSceneList.SceneName) {
        if (projector->material) projector->material->SetMainTexture(_texGarageTexture);
        if (std::shared_ptr<Platform::Material> material = CarShadowMaterial()) material->SetTexture("_ShadowTex", _texGarageTexture);
        return;
    }
    DropShadow::SetShadowTexture();
}

void CarDropShadow::GetObjectSizeAndOffset()
{
    Platform::MeshRenderer* ground = nullptr;
    Platform::Transform& t = GetTransform();
    // Looks at direct children only, and passes over a "GroundShadow" without a mesh renderer.
    for (int i = 0; i < t.ChildCount() && !ground; ++i)
        if (t.Child(i)->Object().Name() == "GroundShadow") ground = t.Child(i)->Object().GetComponent<Platform::MeshRenderer>();
    if (!ground) {
        DropShadow::GetObjectSizeAndOffset();
        return;
    }
    Platform::Bounds bounds = ground->WorldBounds();
    Vec3 position = t.Position();
    _vecShadowProjectorOffset = {bounds.center.x - position.x, 0.5f, bounds.center.z - position.z};
    // The zero height makes GetShadowBounds clamp the lean to nothing, so a tilting car's
    // footprint narrows but does not shift to one side.
    _vecObjectSize = {bounds.Max().x - bounds.center.x, 0.0f, bounds.Max().z - bounds.center.z};
}
