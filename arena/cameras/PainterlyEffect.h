#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vec2.h"
#include "platform/render/Camera.h"

#include <array>
#include <memory>
#include <string>

namespace Platform {
class Material;
}

// Photo mode's painterly filter on a camera: each image goes through the paint material, the
// seven brush strokes (scaled by the brush size) being its tap offsets.
class PainterlyEffect : public Platform::Component, public Platform::CameraHook {
public:
    PLATFORM_CLONEABLE(PainterlyEffect)
    PainterlyEffect() = default;
    PainterlyEffect(const PainterlyEffect&) = default;

    float BrushSize = 0.6f;
    std::array<Platform::Vec2, 7> vecBrushStroke{}; // vecBrushStroke1 .. vecBrushStroke7
    std::string _sdrDownSampleShader = "Hidden/PainterlyDownSample";
    std::string _sdrPaintShader = "Hidden/PainterlyFilter";

    // Shared by every filter, made on first use.
    static Platform::Material* PaintMaterial(const std::string& shader);
    static Platform::Material* DownSampleMaterial(const std::string& shader);

    void OnUpdate() override;
    bool HasImageEffect() const override { return true; }
    void OnRenderImage(Platform::RenderTexture& source, Platform::RenderTexture& destination) override;
    // Four taps at the diagonals through the down-sample material (kept, not used).
    void DownSample4x(Platform::RenderTexture& source, Platform::RenderTexture& destination);

private:
    static inline std::shared_ptr<Platform::Material> m_matPaintMaterial, m_matDownSampleMaterial;
};
