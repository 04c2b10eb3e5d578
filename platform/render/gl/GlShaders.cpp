/*
 * GLSL 3.30 sources held as strings, in two families tied together by their varyings. The scene
 * vertex stage passes world position, normal, UV and colour to either the scene or the projector
 * fragment stage, so those names and types must match across all three. The blit stage passes only
 * a UV to the copy, blur and photo filter stages. The LIT and CLIP switches are tested inside the
 * text, so their defines have to go in after the #version line, which GLSL wants first.
 */
#include "platform/render/gl/GlShaders.h"

namespace Platform::GlShaders {

// Normals go through the inverse transpose, which keeps them at right angles to the surface under
// uneven scaling. Their length may change, so the fragment stages normalise them again.
const char* const kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// A light with w above 0.5 is a position whose colour alpha is its range: at distance 4 with range
// 10 it fades to 0.6. Otherwise xyz points towards the light and is used at the length given. The
// clip rectangle is centre and half size, and with softness 20 a pixel 5 units inside the edge
// keeps a quarter of its alpha.
const char* const kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform int uAlphaTexture;
uniform vec4 uTextureST;
#ifdef LIT
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightVector[8];
uniform vec4 uLightColor[8];
#endif
#ifdef CLIP
uniform int uClip;
uniform mat4 uClipWorldToLocal;
uniform vec4 uClipRect;
uniform vec2 uClipSoftness;
#endif
out vec4 oColor;
void main()
{
    vec4 c = uColor * vColor;
    if (uUseTexture == 1) {
        vec4 t = texture(uTexture, vUV * uTextureST.xy + uTextureST.zw);
        c *= uAlphaTexture == 1 ? vec4(1.0, 1.0, 1.0, t.r) : t;
    }
#ifdef LIT
    {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l = uLightVector[i].xyz;
            float fade = 1.0;
            if (uLightVector[i].w > 0.5) {
                vec3 d = l - vWorld;
                float distance = length(d);
                l = d / max(distance, 1e-4);
                fade = clamp(1.0 - distance / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
            }
            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fade;
        }
        c.rgb *= light;
    }
#endif
#ifdef CLIP
    if (uClip == 1) {
        vec2 local = (uClipWorldToLocal * vec4(vWorld, 1.0)).xy;
        vec2 inside = uClipRect.zw - abs(local - uClipRect.xy);
        if (inside.x < 0.0 || inside.y < 0.0) discard;
        vec2 soft = clamp(inside / max(uClipSoftness, vec2(1e-4)), 0.0, 1.0);
        if (uClipSoftness.x > 0.0) c.a *= soft.x;
        if (uClipSoftness.y > 0.0) c.a *= soft.y;
    }
#endif
    oColor = c;
}
)";

// Darkness of the texture becomes coverage, so white texels leave the surface untouched. The w
// test comes before the divide because points behind a perspective projector would otherwise
// mirror into view.
const char* const kProjectorFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform mat4 uProjector;
uniform vec3 uProjectorForward;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
out vec4 oColor;
void main()
{
    vec4 p = uProjector * vec4(vWorld, 1.0);
    if (p.w <= 0.0) discard;
    vec3 q = p.xyz / p.w;
    vec2 uv = q.xy * 0.5 + 0.5;
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))) || q.z < -1.0 || q.z > 1.0) discard;
    // Only surfaces facing the projector take the shadow.
    if (dot(normalize(vNormal), -uProjectorForward) <= 0.0) discard;
    float coverage;
    if (uUseTexture == 1) {
        vec4 t = texture(uTexture, uv);
        coverage = (1.0 - dot(t.rgb, vec3(0.299, 0.587, 0.114))) * t.a;
    } else {
        coverage = 1.0 - smoothstep(0.3, 1.0, length(uv - 0.5) * 2.0);
    }
    oColor = vec4(uColor.rgb, coverage * uColor.a);
}
)";

// Needs no vertex buffer: vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole screen.
const char* const kBlitVertex = R"(#version 330 core
out vec2 vUV;
void main()
{
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kCopyFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
out vec4 oColor;
void main() { oColor = texture(uSource, vUV); }
)";

// The weights along one axis, with the centre counted once and the others twice, sum to about 1,
// so the 81 samples keep overall brightness.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 oColor;
void main()
{
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec4 sum = vec4(0.0);
    for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x)
            sum += texture(uSource, vUV + vec2(x, y) * uStep) * w[abs(x)] * w[abs(y)];
    oColor = sum;
}
)";

// Saturation 0 gives grey and 1 leaves the colour alone. The edge distance is scaled to reach 1 in
// the corners, where a vignette of 1 gives black.
const char* const kPhotoFilterFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec4 uTint;
uniform float uSaturation;
uniform float uVignette;
out vec4 oColor;
void main()
{
    vec4 c = texture(uSource, vUV);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 rgb = mix(vec3(grey), c.rgb, uSaturation) * uTint.rgb;
    float edge = length(vUV - 0.5) * 1.41421;
    rgb *= 1.0 - uVignette * smoothstep(0.4, 1.0, edge);
    oColor = vec4(rgb, c.a);
}
)";

} // namespace Platform::GlShaders
