/*
 * Feeds seven brush strokes to a paint material and blits each camera image through it. OnUpdate
 * writes the strokes scaled by BrushSize, while OnRenderImage writes them unscaled under other
 * property names. The material is static, so filters share it and the last one to write sets its
 * values.
 */
#include "arena/cameras/PainterlyEffect.h"

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

#include <string>

namespace {

std::string StrokeName(int index, char axis)
{
    // Property names count from 1: index 0 with axis X gives "_BrushStroke1X".
    return "_BrushStroke" + std::to_string(index + 1) + axis;
}

} // namespace

Platform::Material* PainterlyEffect::PaintMaterial(const std::string& shader)
{
    // The shader name matters only on the first call; later calls get the same material whatever
    // name they pass.
    if (!m_matPaintMaterial) m_matPaintMaterial = std::make_shared<Platform::Material>(Platform::Shader::Find(shader), "PainterlyPaint");
    return m_matPaintMaterial.get();
}

Platform::Material* PainterlyEffect::DownSampleMaterial(const std::string& shader)
{
    if (!m_matDownSampleMaterial)
        m_matDownSampleMaterial = std::make_shared<Platform::Material>(Platform::Shader::Find(shader), "PainterlyDownSample");
    return m_matDownSampleMaterial.get();
}

void PainterlyEffect::OnUpdate()
{
    // The material is made by the first rendered image, so until then there is nothing to update.
    if (!m_matPaintMaterial) return;
    for (int i = 0; i < 7; ++i) {
        m_matPaintMaterial->SetFloat(StrokeName(i, 'X'), BrushSize * vecBrushStroke[static_cast<std::size_t>(i)].x);
        m_matPaintMaterial->SetFloat(StrokeName(i, 'Y'), BrushSize * vecBrushStroke[static_cast<std::size_t>(i)].y);
    }
}

void PainterlyEffect::OnRenderImage(Platform::RenderTexture& source, Platform::RenderTexture& destination)
{
    Platform::Material* paint = PaintMaterial(_sdrPaintShader);
    // Set again for each image, because another filter may have written its own strokes to the
    // shared material.
    for (int i = 0; i < 7; ++i)
        paint->SetVector("_Tap" + std::to_string(i + 1),
                         {vecBrushStroke[static_cast<std::size_t>(i)].x, vecBrushStroke[static_cast<std::size_t>(i)].y, 0.0f, 0.0f});
    Platform::Graphics::Blit(source, destination, paint);
}

void PainterlyEffect::DownSample4x(Platform::RenderTexture& source, Platform::RenderTexture& destination)
{
    Platform::Material* down = DownSampleMaterial(_sdrDownSampleShader);
    static const float taps[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) down->SetVector("_Tap" + std::to_string(i + 1), {taps[i][0], taps[i][1], 0.0f, 0.0f});
    Platform::Graphics::Blit(source, destination, down);
}
