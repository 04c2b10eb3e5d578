#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec2.h"

namespace Platform {
class Material;
class MeshRenderer;
} // namespace Platform

// At start gives the object's renderer its own copy of its material, drawn in renderQueue.
class SetRenderQueue : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SetRenderQueue)
    SetRenderQueue() = default;
    SetRenderQueue(const SetRenderQueue&) = default;

    int renderQueue = 3000;
    // The renderer's own copy; released when the component goes.
    std::shared_ptr<Platform::Material> mMat;

    void OnStart() override;
    void OnDestroy() override;
};

// Sets the sorting order of a mesh renderer (the object's own when none is set) at creation.
class SetSortOrder : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SetSortOrder)
    SetSortOrder() = default;
    SetSortOrder(const SetSortOrder& other);

    int SortOrder = 0;
    Platform::Ref<Platform::MeshRenderer> MeshRenderer;

    void SetOrder(int order);

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Data only: how much of a renderer is filled.
class FillRenderer : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FillRenderer)
    FillRenderer() = default;
    FillRenderer(const FillRenderer&) = default;

    float FillAmount = 1.0f;
    Platform::Vec2 Size{1.0f, 1.0f};
};
