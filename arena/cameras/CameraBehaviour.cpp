/*
 * Supplies the defaults camera behaviours share: retargeting after a copy, ignoring the rig value,
 * and resetting by a snap.
 */
#include "arena/cameras/CameraBehaviour.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

Ruvex::TransformRef RemapTransform(const Platform::CloneMap& map, const Ruvex::TransformRef& ref)
{
    Platform::Transform* t = ref.Get();
    // Goes through the owning object to find the copy's transform; an empty reference is returned
    // unchanged.
    return t ? Ruvex::TransformRef(&map.Remap(&t->Object())->GetTransform()) : ref;
}

void CameraBehaviour::RemapReferences(const Platform::CloneMap& map)
{
    TargetTransform = RemapTransform(map, TargetTransform);
}

void CameraBehaviour::UpdateCameraData(bool initialize, float norm)
{
    (void)initialize;
    (void)norm;
}

void CameraBehaviour::Reset()
{
    UpdateCameraData(true);
}
