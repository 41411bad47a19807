#pragma once
// The OpenGL back end: draws every camera (render textures first, then the screen
// cameras by depth), the sun's shadow map, the sky, and the UI overlays. Needs a current
// GL 3.3 core (or ES 3.0) context; the headless build never makes one.
#include "engine/render/OverlayDrawList.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GpuCache.h"

#include <memory>
#include <string>
#include <vector>

namespace haulage {
class Camera;
class Material;
class MeshRenderer;
class Light;
class MeshBuilder;
}  // namespace haulage

namespace haulage::gl {

class GlRenderer {
public:
    // Null (with the reason) when the context lacks what we need or a shader fails.
    // `msaaSamples` < 0: chosen for the device.
    static std::unique_ptr<GlRenderer> Create(int msaaSamples, std::string* error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the scene and the overlays into the screen picture of the given size.
    void RenderFrame(int width, int height, const std::vector<const OverlayDrawList*>& overlays, RenderStats& stats);
    // Copies the screen picture to the window's framebuffer (0), scaled to its size.
    void BlitToWindow(int windowWidth, int windowHeight);
    // The last screen picture, top row first, 4 bytes a pixel.
    bool ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height);

    GpuCache& cache() { return *cache_; }
    bool software() const { return software_; }
    int msaaSamples() const { return msaa_; }

private:
    GlRenderer() = default;
    bool Init(int msaaSamples, std::string* error);
    struct Item;
    struct DynItem;
    struct View;
    void EnsureScreen(int w, int h);
    void ShadowPass(Camera* main, int screenW, int screenH, RenderStats& stats);
    void RenderCamera(Camera& cam, GLuint fbo, int targetW, int targetH, bool flip, RenderStats& stats);
    void DrawSky(const View& v, RenderStats& stats);
    void DrawOverlay(const OverlayDrawList& list, int w, int h, RenderStats& stats);
    void UseProgram(GlProgram& p);
    void ApplyMaterial(const Material& m, GlProgram& p, bool lit, bool receiveShadows, bool dynamicGeometry);
    void SetFrameUniforms(GlProgram& p, const View& v, bool lit);
    GLuint UploadInstances(const std::vector<InstanceData>& data);

    std::unique_ptr<GpuCache> cache_;
    // Surface programs by feature bits (see Features in the source), built on first use.
    GlProgram* Surface(int features);
    std::unique_ptr<GlProgram> surfaces_[16];
    GlProgram shadow_, sky_, overlay_;
    GlProgram* current_ = nullptr;
    GLuint instanceVbo_ = 0;
    std::size_t instanceBytes_ = 0;
    GLuint identityVbo_ = 0;  // one identity instance for dynamic geometry
    GLuint dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    GLuint emptyVao_ = 0;
    // Shadow map.
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    bool shadowsOn_ = false;
    Mat4 shadowMatrix_{1.0f};
    float shadowTexel_ = 0.0f;
    // Screen picture (multisampled when asked, resolved into `resolve`).
    int msaa_ = 0;
    GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    int screenW_ = 0, screenH_ = 0;
    std::unique_ptr<Material> defaultLit_, defaultLine_, defaultParticle_;
    std::unique_ptr<Texture2D> particleTex_;
    bool es_ = false;
    bool software_ = false;
    std::string surfaceError_;
    std::int64_t frame_ = 0;
};

}  // namespace haulage::gl
