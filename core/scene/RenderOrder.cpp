/*
 * Sets where a renderer falls in the drawing order: one component writes a queue number to a
 * material, the other a sorting order to a mesh renderer. Each leaves things as they are when it
 * finds no renderer.
 */
#include "core/scene/RenderOrder.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

void SetRenderQueue::OnStart()
{
    auto* renderer = Object().GetComponent<Platform::Renderer>();
    // Checked before GetMaterial, so that a renderer with no material is not asked for a copy of
    // it.
    if (renderer == nullptr || !renderer->SharedMaterial())
        return;
    mMat = renderer->GetMaterial();
    if (mMat)
        mMat->SetRenderQueue(renderQueue);
}

void SetRenderQueue::OnDestroy() { mMat.reset(); }

SetSortOrder::SetSortOrder(const SetSortOrder& other)
    : Component(other), SortOrder(other.SortOrder), MeshRenderer(other.MeshRenderer)
{
}

void SetSortOrder::RemapReferences(const Platform::CloneMap& map) { MeshRenderer = map.Remap(MeshRenderer); }

void SetSortOrder::OnCreate()
{
    if (!MeshRenderer)
        MeshRenderer = Object().GetComponent<Platform::MeshRenderer>();
    SetOrder(SortOrder);
}

void SetSortOrder::SetOrder(int order)
{
    if (Platform::MeshRenderer* renderer = MeshRenderer.Get())
        renderer->sortingOrder = order;
}
