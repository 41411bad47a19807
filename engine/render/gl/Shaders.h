#pragma once
// GLSL sources of the renderer. Written once for desktop GL 3.3 core and OpenGL ES 3.0:
// the version line and precision qualifiers are prepended at compile time, and the
// bodies use nothing beyond ES 3.0.
namespace haulage::gl {

struct ShaderSource {
    const char* vertex;
    const char* fragment;
};

// Mesh surfaces. Variants by defines: LIT (sun, ambient, shadows; SHADOW_TAPS 1 or 4),
// MAIN_TEX, EMISSION, GLOSS (specular); what a material does not use costs nothing.
ShaderSource SurfaceShader();
// Depth only, for the shadow map.
ShaderSource ShadowShader();
// Full-screen sky gradient with a sun disc.
ShaderSource SkyShader();
// Screen-space triangles of the UI.
ShaderSource OverlayShader();

}  // namespace haulage::gl
