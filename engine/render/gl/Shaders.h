#pragma once
// GLSL sources of the renderer. Written once for desktop GL 3.3 core and OpenGL ES 3.0:
// the version line and precision qualifiers are prepended at compile time, and the
// bodies use nothing beyond ES 3.0.
namespace haulage::gl {

struct ShaderSource {
    const char* vertex;
    const char* fragment;
};

// Mesh surfaces: "#define LIT" for the lit variant.
ShaderSource SurfaceShader();
// Depth only, for the shadow map.
ShaderSource ShadowShader();
// Full-screen sky gradient with a sun disc.
ShaderSource SkyShader();
// Screen-space triangles of the UI.
ShaderSource OverlayShader();

}  // namespace haulage::gl
