#pragma once

namespace Platform::GlShaders {

// Meshes, strips, particles and UI quads share one vertex layout: position, normal, UV, colour.
extern const char* const kSceneVertex;
// Colour × vertex colour × texture; built with LIT (the scene's lights) or CLIP (UI clipping by
// a panel's rectangle) defined, so each variant runs only its own work.
extern const char* const kSceneFragment;
// Projector pass: the projected texture (or a round blob) darkens what it falls on.
extern const char* const kProjectorFragment;
// Full-screen passes for image effects.
extern const char* const kBlitVertex;
extern const char* const kCopyFragment;
extern const char* const kBlurFragment;
extern const char* const kPhotoFilterFragment;

} // namespace Platform::GlShaders
