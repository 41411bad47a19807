/*
 * Draws a frame with OpenGL: RenderFrame makes the sun's shadow map, renders the cameras that own
 * a render texture, then the screen cameras and the overlays, and resolves multisampling.
 * RenderCamera sorts visible meshes into an opaque and a blended list, draws equal neighbours as
 * instances and merges blended meshes with lines, trails and particles back to front. Shader
 * variants are built on demand; current_ mirrors the bound program and is cleared where uniforms
 * must be sent again. A current GL context is needed throughout. BlitToWindow and ReadScreen use
 * the finished picture.
 */
#include "engine/render/gl/GlRenderer.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/Shaders.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace haulage::gl {
namespace {

// Six inward-facing planes of a view volume. They are left unnormalised, since Intersects looks at
// the sign of a sum whose terms all scale alike.
struct Frustum {
    Vec4 planes[6];
    static Frustum From(const Mat4& vp) {
        Frustum f;
        // glm stores columns, so vp[c][i] over the four columns gives row i. In clip space a point
        // is inside when -w <= x, y, z <= w; x >= -w becomes row 3 + row 0, and x <= w becomes row
        // 3 - row 0.
        auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
        f.planes[0] = row(3) + row(0);
        f.planes[1] = row(3) - row(0);
        f.planes[2] = row(3) + row(1);
        f.planes[3] = row(3) - row(1);
        f.planes[4] = row(3) + row(2);
        f.planes[5] = row(3) - row(2);
        return f;
    }
    bool Intersects(const Bounds& b) const {
        for (const Vec4& p : planes) {
            Vec3 n(p);
            // r is the box's half size along the plane normal. With n = (1, 0, 0), w = 5 and a
            // centre at x = -7, half size 1 gives -7 + 5 + 1 = -1, outside; half size 3 gives 1,
            // kept. A box just outside a corner of the volume can still pass, which costs a draw
            // but loses nothing.
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
        }
        return true;
    }
};

// Distance from the camera past which the fog leaves nothing of a surface's own colour
// (less than half a step of an 8-bit channel); infinite without fog.
float FullFogDistance(bool fogOn) {
    if (!fogOn || !RenderSettings::fog) return std::numeric_limits<float>::infinity();
    const float rest = std::log(510.0f);  // exp(-x) < 0.5 / 255 past x = ln 510
    const float density = RenderSettings::fogDensity;
    // rest is about 6.23, so a density of 0.01 gives 623 units for exponential fog. The squared
    // kind has (density * x)^2 in the exponent, hence the root: 2.5 / 0.01 = 250 units.
    switch (RenderSettings::fogMode) {
        case FogMode::Linear: return RenderSettings::fogEndDistance;
        case FogMode::Exponential: return density > 0.0f ? rest / density : std::numeric_limits<float>::infinity();
        case FogMode::ExponentialSquared:
            return density > 0.0f ? std::sqrt(rest) / density : std::numeric_limits<float>::infinity();
    }
    return std::numeric_limits<float>::infinity();
}

// The sky turns to the fog colour below its horizon band: 1 - smoothstep(kSkyBandLow,
// kSkyBandHigh, y) of the view direction's height y (the sky shader uses the same two).
// Up to kSkyFogTop the band is at least 0.9 of fog, which leaves the sky within a step
// or two of the fog colour.
constexpr float kSkyBandLow = -0.02f, kSkyBandHigh = 0.22f;
// Comes to about 0.027, a view direction some 1.5 degrees above level.
constexpr float kSkyFogTop = kSkyBandLow + 0.196f * (kSkyBandHigh - kSkyBandLow);  // smoothstep = 0.1

// Ignores alpha and allows one 8-bit step of difference: 1/255 passes, 2/255 does not.
bool SameColour(const Vec4& a, const Vec4& b) {
    Vec3 d = glm::abs(Vec3(a) - Vec3(b));
    return std::max({d.x, d.y, d.z}) < 1.5f / 255.0f;
}

// Normals go through the inverse transpose to stay perpendicular under uneven scale: a scale of
// (2, 1, 1) halves a normal's x. The model's 3x3 part must be invertible. The copies take their
// sizes from the InstanceData arrays, which must match a Mat4 and a Mat3.
InstanceData MakeInstance(const Mat4& model) {
    InstanceData d;
    std::memcpy(d.model, glm::value_ptr(model), sizeof d.model);
    Mat3 n = glm::transpose(glm::inverse(Mat3(model)));
    std::memcpy(d.normal, glm::value_ptr(n), sizeof d.normal);
    return d;
}

// Bits that name a surface shader variant; together they form a number from 0 to 15, the index
// into surfaces_. A new bit needs a wider mask, a larger table and a define in Surface.
enum Feature { kLit = 1, kMainTex = 2, kEmission = 4, kGloss = 8 };

// Gloss counts for lit kinds only, and a black emission colour leaves out the emission code even
// when a map is set. A lit, textured, glossy material gives 1 + 2 + 8 = 11.
int Features(const Material& m) {
    int f = 0;
    bool lit = m.shader == ShaderKind::Lit || m.shader == ShaderKind::Transparent;
    if (lit) f |= kLit;
    if (m.GetTexture("_MainTex")) f |= kMainTex;
    Vec4 e = m.GetColor("_EmissionColor");
    if (e.r + e.g + e.b > 0.0f) f |= kEmission;
    if (lit && m.GetFloat("_Glossiness") > 0.0f) f |= kGloss;
    return f;
}

Vec3 Rgb(const Vec4& c) { return Vec3(c); }

}  // namespace

// One submesh of one renderer to draw in the current view. The pointers are borrowed, and the
// lists live for one RenderCamera call.
struct GlRenderer::Item {
    GpuMesh* mesh;
    int subMesh;
    const Material* material;
    Mat4 model;
    float distance;
    bool receive;
};

// A stretch of the shared dynamic index buffer holding one line, trail or particle system, counted
// in indices.
struct GlRenderer::DynItem {
    const Material* material;
    std::size_t firstIndex;
    std::size_t count;
    float distance;
};

// What one camera pass needs, worked out once in RenderCamera. For render textures proj and
// viewProj carry the vertical flip, while frustum comes from the unflipped matrices.
struct GlRenderer::View {
    Mat4 view, proj, viewProj;
    Vec3 cameraPos, cameraUp;
    Frustum frustum;
    bool fog;
    bool orthographic;
    std::uint32_t cullingMask;
    // Past this distance a surface is pure fog colour; what would show in its place is
    // fog coloured too when the camera clears to it (fogBackdrop) or, with a sky, below
    // the sky's fog band.
    float fullFog;
    bool fogBackdrop;
    bool fogSky;
    // Whether leaving out `b` would change nothing on screen: every point of it lies past
    // the full fog, in front of a fog-coloured background.
    bool HiddenInFog(const Bounds& b) const {
        if (!(fogBackdrop || fogSky) || orthographic) return false;
        // Clamping the eye into the box gives the box's nearest point; with the eye inside, d is
        // 0.
        Vec3 nearest = glm::clamp(cameraPos, b.min(), b.max());
        float d = glm::length(nearest - cameraPos);
        // Infinite fullFog (no fog) and a NaN distance both end here, so the box is drawn.
        if (!(d > fullFog)) return false;
        if (fogBackdrop) return true;
        // The highest the box reaches in the sky, as the height of a view direction.
        float rise = b.max().y - cameraPos.y;
        // No point of the box is nearer than d, so rise / d bounds the height of the directions
        // towards it. A top 4 units above the eye at distance 200 gives 0.02, under 0.027, and is
        // hidden; 10 units gives 0.05 and is drawn.
        return rise <= 0.0f || rise / d <= kSkyFogTop;
    }
};

// Returns null when Init fails, with the reason in *error if the caller passed one.
std::unique_ptr<GlRenderer> GlRenderer::Create(int msaaSamples, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(msaaSamples, error)) return nullptr;
    return r;
}

// es_ and software_ choose the GLSL header and the number of shadow taps, so both must be settled
// before the first Surface or build call.
bool GlRenderer::Init(int msaaSamples, std::string* error) {
    es_ = !epoxy_is_desktop_gl();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string rname = renderer ? renderer : "";
    software_ = rname.find("llvmpipe") != std::string::npos || rname.find("softpipe") != std::string::npos ||
                rname.find("SwiftShader") != std::string::npos;
    int version = epoxy_gl_version();
    if ((!es_ && version < 33) || (es_ && version < 30)) {
        if (error) *error = fmt::format("OpenGL {}.{} is too old (3.3 core or ES 3.0 needed)", version / 10, version % 10);
        return false;
    }
    std::string err;
    auto build = [&](GlProgram& p, ShaderSource s, const char* defines, const char* what) {
        if (p.Build(s.vertex, s.fragment, es_, defines, &err)) return true;
        if (error) *error = fmt::format("{} shader: {}", what, err);
        return false;
    };
    // Two surface variants are built up front, so a driver that rejects them makes Init fail;
    // others come on first use. build writes *error itself while Surface leaves its text in
    // surfaceError_, hence the empty check, which counts on the caller passing an empty string.
    if (!Surface(kLit | kMainTex) || !Surface(0) || !build(shadow_, ShadowShader(), "", "shadow") ||
        !build(sky_, SkyShader(), "", "sky") || !build(overlay_, OverlayShader(), "", "overlay")) {
        if (error && error->empty()) *error = "surface shader: " + surfaceError_;
        return false;
    }
    cache_ = std::make_unique<GpuCache>(software_);
    // Automatic anti-aliasing: 4x on a GPU; none on a software rasteriser, where it costs
    // several times the whole frame.
    msaa_ = msaaSamples < 0 ? (software_ ? 0 : 4) : msaaSamples;

    glGenBuffers(1, &instanceVbo_);
    // A single identity instance for geometry already in world space: the surface shaders take
    // their model matrix per instance, and dynVao_ points those inputs here.
    glGenBuffers(1, &identityVbo_);
    InstanceData id = MakeInstance(Mat4(1.0f));
    glBindBuffer(GL_ARRAY_BUFFER, identityVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof id, &id, GL_STATIC_DRAW);

    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glGenBuffers(1, &dynIbo_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    GpuCache::PointVertices();
    GpuCache::PointInstances(identityVbo_, 0);
    // The vertex array remembers the element buffer bound while it is active, so this must come
    // before another array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    // The core profile does not draw without a vertex array; DrawSky binds this one, which has no
    // inputs.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);

    defaultLit_ = std::make_unique<Material>(ShaderKind::Lit, Vec4(0.7f, 0.7f, 0.7f, 1.0f));
    defaultLine_ = std::make_unique<Material>(ShaderKind::VertexAlpha);
    particleTex_ = ProceduralTexture::SoftParticle(64);
    defaultParticle_ = std::make_unique<Material>(ShaderKind::VertexAlpha, Vec4(1.0f), particleTex_.get());
    return true;
}

// Needs the context that made these objects to be current. GL ignores the name 0 in a delete call,
// which covers objects that were never made.
GlRenderer::~GlRenderer() {
    cache_.reset();
    GLuint buffers[] = {instanceVbo_, identityVbo_, dynVbo_, dynIbo_, overlayVbo_, overlayIbo_};
    glDeleteBuffers(6, buffers);
    GLuint vaos[] = {dynVao_, overlayVao_, emptyVao_};
    glDeleteVertexArrays(3, vaos);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    GLuint fbos[] = {screenFbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {screenDepth_};
    glDeleteRenderbuffers(1, rbs);
    // With multisampling screenColor_ is a renderbuffer of its own; otherwise it is the same
    // texture name as resolveColor_, and GL ignores the second delete.
    if (msaa_ > 1) glDeleteRenderbuffers(1, &screenColor_);
    else if (screenColor_) glDeleteTextures(1, &screenColor_);
    if (resolveColor_) glDeleteTextures(1, &resolveColor_);
}

// Returns the variant for a set of Feature bits, building it on first use; surfaces_ keeps
// ownership. Null means the build failed, and the draw loops then skip the item.
GlProgram* GlRenderer::Surface(int features) {
    features &= 15;
    if (surfaces_[features]) return surfaces_[features].get();
    std::string defines;
    if (features & kLit) {
        // A software rasteriser pays for every texture fetch: one shadow tap there, four on a GPU.
        defines += std::string("#define LIT\n#define SHADOW_TAPS ") + (software_ ? "1\n" : "4\n");
    }
    if (features & kMainTex) defines += "#define MAIN_TEX\n";
    if (features & kEmission) defines += "#define EMISSION\n";
    if (features & kGloss) defines += "#define GLOSS\n";
    auto p = std::make_unique<GlProgram>();
    ShaderSource src = SurfaceShader();
    if (!p->Build(src.vertex, src.fragment, es_, defines, &surfaceError_)) {
        Log::Error("renderer: surface shader ({}) failed: {}", features, surfaceError_);
        return nullptr;
    }
    surfaces_[features] = std::move(p);
    return surfaces_[features].get();
}

// Skips the GL call when p is already bound. That works while programs are bound through here, so
// code that cannot be sure what is bound sets current_ to null first.
void GlRenderer::UseProgram(GlProgram& p) {
    if (current_ == &p) return;
    current_ = &p;
    glUseProgram(p.id());
}

// Replaces the contents of the shared instance buffer, so the draws that need the old contents
// must already be issued. Storage grows and never shrinks: after 100 instances, a pass of 40 still
// allocates for 100. An empty list uploads nothing.
GLuint GlRenderer::UploadInstances(const std::vector<InstanceData>& data) {
    std::size_t bytes = data.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Orphan the old storage so the driver need not wait for the previous draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max(bytes, instanceBytes_)), nullptr, GL_STREAM_DRAW);
    instanceBytes_ = std::max(bytes, instanceBytes_);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
    return instanceVbo_;
}

// --- Screen picture -------------------------------------------------------------------

void GlRenderer::EnsureScreen(int w, int h) {
    if (screenFbo_ && w == screenW_ && h == screenH_) return;
    if (!screenFbo_) {
        glGenFramebuffers(1, &screenFbo_);
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &screenDepth_);
        glGenTextures(1, &resolveColor_);
        // Without multisampling the scene is drawn straight into the resolve texture, so both
        // framebuffers share it and no resolve blit is needed.
        if (msaa_ > 1)
            glGenRenderbuffers(1, &screenColor_);
        else
            screenColor_ = resolveColor_;
    }
    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    if (msaa_ > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa_, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa_, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("renderer: the {}x{} screen picture cannot be drawn into", w, h);
    screenW_ = w;
    screenH_ = h;
}

// Copies the last finished picture to the window, so RenderFrame must have run. A window of
// another size gets a stretched, filtered copy.
void GlRenderer::BlitToWindow(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      (screenW_ == windowWidth && screenH_ == windowHeight) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives the last picture as tightly packed RGBA, top row first; before the first frame it returns
// false and leaves the outputs alone.
bool GlRenderer::ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!resolveFbo_) return false;
    width = screenW_;
    height = screenH_;
    std::vector<std::uint8_t> raw(std::size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run bottom to top.
    rgba.resize(raw.size());
    std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + std::size_t(y) * row, raw.data() + std::size_t(height - 1 - y) * row, row);
    return glGetError() == GL_NO_ERROR;
}

// --- Frame ------------------------------------------------------------------------------

void GlRenderer::RenderFrame(int width, int height, const std::vector<const OverlayDrawList*>& overlays,
                             RenderStats& stats) {
    auto t0 = std::chrono::steady_clock::now();
    stats = {};
    width = std::max(1, width);
    height = std::max(1, height);
    if (++frame_ % 120 == 0) cache_->Collect();
    current_ = nullptr;

    std::vector<Camera*> cams = Camera::allCameras();
    // Stable, so cameras of equal depth keep the order of allCameras.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // The frame's one shadow map is fitted to this camera's view, and the other cameras read the
    // same map. With no screen camera, the render-texture camera of highest depth is used.
    Camera* main = nullptr;
    for (Camera* c : cams)
        if (!c->targetTexture) main = c;  // the highest depth drawing to the screen
    if (!main && !cams.empty()) main = cams.back();

    ShadowPass(main, width, height, stats);

    // Render textures come before the screen, so a surface or overlay that shows one gets this
    // frame's picture.
    for (Camera* c : cams) {
        RenderTexture* rt = c->targetTexture.get();
        if (!rt) continue;
        GpuTarget* t = cache_->Target(*rt);
        RenderCamera(*c, t->fbo, t->width, t->height, /*flip=*/true, stats);
        ++rt->renderCount;
        if (rt->readBack) {
            rt->rgba.resize(std::size_t(t->width) * t->height * 4);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // Drawn upside down on purpose, so GL's first row is the picture's top row.
            glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, rt->rgba.data());
        }
    }

    EnsureScreen(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    // With no screen camera nothing else would clear the picture, and the previous frame would
    // stay. The scissor goes off because it limits glClear too.
    bool any = false;
    for (Camera* c : cams)
        if (!c->targetTexture) any = true;
    if (!any) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cams)
        if (!c->targetTexture) RenderCamera(*c, screenFbo_, width, height, /*flip=*/false, stats);

    // A camera may have left the viewport on its own part of the picture, while overlays span the
    // whole of it. Later lists draw over earlier ones.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, width, height);
    for (const OverlayDrawList* l : overlays)
        if (l) DrawOverlay(*l, width, height, stats);

    // A multisample resolve needs equal rectangles on both sides; stretching to the window is left
    // to BlitToWindow.
    if (msaa_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// --- Shadows ------------------------------------------------------------------------------

void GlRenderer::ShadowPass(Camera* main, int screenW, int screenH, RenderStats& stats) {
    // Stays false on the early return, which makes ApplyMaterial send a shadow strength of 0; it
    // turns true once the map and its matrix are complete.
    shadowsOn_ = false;
    Light* sun = Light::Sun();
    if (!main || !sun || sun->shadows == LightShadows::None || sun->shadowStrength <= 0.0f) return;
    // Zero or less means automatic. Requests are held to 256..4096, so 8000 becomes 4096.
    int asked = RenderSettings::shadowResolution > 0 ? RenderSettings::shadowResolution : (software_ ? 1024 : 2048);
    int size = std::clamp(asked, 256, 4096);
    if (shadowSize_ != size) {
        if (!shadowFbo_) {
            glGenFramebuffers(1, &shadowFbo_);
            glGenTextures(1, &shadowTex_);
        }
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A lookup returns the result of comparing against the stored depth, not the depth itself,
        // and linear filtering blends neighbouring results into a softer edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }

    // Fit a light-aligned box around the part of the main view that gets shadows.
    float aspect = main->AspectFor(screenW, screenH);
    float dist = std::min(RenderSettings::shadowDistance, main->farClipPlane);
    Mat4 camToWorld = glm::inverse(main->worldToCameraMatrix());
    Vec3 corners[8];
    int k = 0;
    // Corners in view space, where z runs forward from the eye. With a 60 degree field of view the
    // half height at z = 100 is 100 * tan 30 = 57.7, and the half width at 16:9 is 102.6.
    for (float z : {main->nearClipPlane, dist}) {
        float hy = main->orthographic ? main->orthographicSize : z * std::tan(main->fieldOfView * 0.5f * Mathf::Deg2Rad);
        float hx = hy * aspect;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) corners[k++] = Vec3(camToWorld * Vec4(sx * hx, sy * hy, z, 1.0f));
    }
    Vec3 centre(0.0f);
    for (const Vec3& c : corners) centre += c / 8.0f;
    // A sphere around the corners keeps its size as the camera turns, so the texel size used for
    // snapping stays the same. The minimum of 1 keeps the texel above zero.
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::max(radius, 1.0f);

    Vec3 dir = glm::normalize(sun->direction());
    // A light pointing nearly straight up or down is almost parallel to kUp, which leaves the
    // rotation undefined, so another up vector is used.
    Quat rot = LookRotation(dir, std::fabs(dir.y) > 0.99f ? kForward : kUp);
    Mat4 lightToWorld = glm::mat4_cast(rot);
    Mat4 worldToLight = glm::transpose(lightToWorld);
    // Snap the centre to whole texels so shadows do not crawl as the camera moves.
    float texel = 2.0f * radius / static_cast<float>(size);
    // For radius 100 and 2048 texels a texel is 200 / 2048 = 0.0977 units, so x = 12.34 lies
    // 126.36 texels out and snaps to 126, or 12.305. Depth is not snapped, as it does not move the
    // texel grid.
    Vec3 lc = Vec3(worldToLight * Vec4(centre, 1.0f));
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float behind = 150.0f;  // casters between the sun and the shadowed area
    Mat4 view = glm::translate(Mat4(1.0f), -lc) * worldToLight;
    // The near plane is pulled back by behind: with radius 100, depth runs from -250 to 100 around
    // the centre, so an object up to 150 units outside the sphere towards the sun still casts.
    Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - behind, radius);
    Mat4 vp = proj * view;
    Frustum fr = Frustum::From(vp);

    struct Caster {
        GpuMesh* mesh;
        int subMesh;  // -1: the whole mesh
        bool twoSided;
        Mat4 model;
    };
    std::vector<Caster> casters;
    // Renderers are tested against the light's box, not the camera's view, since something off
    // screen can cast into it. Layers are not looked at.
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->castShadows || !r->mesh) continue;
        if (!fr.Intersects(r->worldBounds())) continue;
        GpuMesh* g = cache_->Mesh(*r->mesh);
        if (!g) continue;
        // Blended submeshes cast no shadow. With none of them the whole mesh goes in one draw,
        // two-sided if one of its materials is; otherwise the remaining submeshes are listed one
        // by one. A missing material counts as opaque.
        bool allOpaque = true, twoSided = false;
        for (int s = 0; s < static_cast<int>(g->subMeshes.size()); ++s) {
            const Material* m = r->MaterialFor(s);
            if (m && m->isBlended()) allOpaque = false;
            if (m && m->doubleSided) twoSided = true;
        }
        const Mat4& model = r->transform().localToWorldMatrix();
        if (allOpaque) {
            casters.push_back({g, -1, twoSided, model});
        } else {
            for (int s = 0; s < static_cast<int>(g->subMeshes.size()); ++s) {
                const Material* m = r->MaterialFor(s);
                if (!m || !m->isBlended()) casters.push_back({g, s, m && m->doubleSided, model});
            }
        }
    }
    // Brings equal casters together so the loop below can draw them as instances. twoSided is part
    // of the key because it sets the cull state of a whole batch.
    std::sort(casters.begin(), casters.end(), [](const Caster& a, const Caster& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.twoSided < b.twoSided;
    });
    std::vector<InstanceData> inst;
    inst.reserve(casters.size());
    // inst[i] belongs to casters[i], and the draw loop takes its byte offsets from that, so
    // casters must not be reordered after this.
    for (const Caster& c : casters) inst.push_back(MakeInstance(c.model));
    GLuint vbo = UploadInstances(inst);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Closed shapes cast from their front faces only (half the fill); double-sided
    // materials (leaves, signs) from both.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Pushes the stored depth away from the light, more on steep slopes, which keeps lit surfaces
    // from shadowing themselves in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    UseProgram(shadow_);
    glUniformMatrix4fv(shadow_.Uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    // Each round draws one run of equal casters. For meshes A A A B, i = 0 and j = 3 give three
    // instances of A, then i = 3 draws B.
    for (std::size_t i = 0; i < casters.size();) {
        std::size_t j = i + 1;
        while (j < casters.size() && casters[j].mesh == casters[i].mesh && casters[j].subMesh == casters[i].subMesh &&
               casters[j].twoSided == casters[i].twoSided)
            ++j;
        if (casters[i].twoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        GpuMesh* g = casters[i].mesh;
        std::size_t first = 0, count = 0;
        // A whole mesh is drawn as one range from index 0, which needs its submesh ranges to
        // follow each other without gaps.
        if (casters[i].subMesh < 0) {
            for (const auto& s : g->subMeshes) count += s.count;
        } else {
            first = g->subMeshes[static_cast<std::size_t>(casters[i].subMesh)].first;
            count = g->subMeshes[static_cast<std::size_t>(casters[i].subMesh)].count;
        }
        if (count) {
            glBindVertexArray(g->vao);
            // GL 3.3 and ES 3.0 draws have no base instance, so the instance inputs are pointed at
            // the first matrix of the run instead.
            GpuCache::PointInstances(vbo, i * sizeof(InstanceData));
            GLsizei n = static_cast<GLsizei>(j - i);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(first * sizeof(std::uint32_t)), n);
            ++stats.drawCalls;
            ++stats.shadowDrawCalls;
            stats.triangles += static_cast<std::int64_t>(count / 3) * n;
            if (n > 1) ++stats.instancedBatches;
        }
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);

    // Moves clip coordinates from -1..1 to the 0..1 of texture lookups: 0.5 * -1 + 0.5 = 0 and 0.5
    // * 1 + 0.5 = 1. The last four numbers are the offset column.
    const Mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    shadowMatrix_ = bias * vp;
    shadowTexel_ = 1.0f / static_cast<float>(size);
    shadowsOn_ = true;
}

// --- Cameras ------------------------------------------------------------------------------

void GlRenderer::SetFrameUniforms(GlProgram& p, const View& v, bool lit) {
    // Sends what stays the same for a program during one camera's view; p must be bound. A name
    // the variant does not use gives location -1, which GL ignores, so one list serves all
    // variants.
    glUniformMatrix4fv(p.Uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(p.Uniform("u_cameraPos"), 1, glm::value_ptr(v.cameraPos));
    glUniform3fv(p.Uniform("u_fogColor"), 1, glm::value_ptr(Rgb(RenderSettings::fogColor)));
    // 0 means no fog, otherwise 1 plus the FogMode value. Both the camera and RenderSettings must
    // allow fog.
    float mode = 0.0f;
    if (v.fog && RenderSettings::fog) mode = 1.0f + static_cast<float>(static_cast<int>(RenderSettings::fogMode));
    glUniform4f(p.Uniform("u_fogParams"), mode, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);
    // These units, and 2 for the shadow map, must match the ones ApplyMaterial binds.
    glUniform1i(p.Uniform("u_mainTex"), 0);
    glUniform1i(p.Uniform("u_emissionMap"), 1);
    glUniformMatrix4fv(p.Uniform("u_shadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    if (!lit) return;
    glUniform1i(p.Uniform("u_shadowMap"), 2);
    Light* sun = Light::Sun();
    // direction() is the way the light travels, and the shader gets the way towards it. Without a
    // sun the colour is black.
    Vec3 toLight = sun ? -glm::normalize(sun->direction()) : kUp;
    Vec3 color = sun ? Rgb(sun->color) * sun->intensity : Vec3(0.0f);
    glUniform3fv(p.Uniform("u_lightDir"), 1, glm::value_ptr(toLight));
    glUniform3fv(p.Uniform("u_lightColor"), 1, glm::value_ptr(color));
    Vec3 sky = Rgb(RenderSettings::ambientSkyColor) * RenderSettings::ambientIntensity;
    Vec3 ground = Rgb(RenderSettings::ambientGroundColor) * RenderSettings::ambientIntensity;
    glUniform3fv(p.Uniform("u_ambientSky"), 1, glm::value_ptr(sky));
    glUniform3fv(p.Uniform("u_ambientGround"), 1, glm::value_ptr(ground));
    glUniform2f(p.Uniform("u_shadowTexel"), shadowTexel_, shadowTexel_);
    glUniform1f(p.Uniform("u_shadowBias"), 0.0005f);
}

// Sends one material's values, binds its textures and sets blending, depth writes and culling.
// Each of these is set whether on or off, so the previous material's state does not carry over.
void GlRenderer::ApplyMaterial(const Material& m, GlProgram& p, bool lit, bool receiveShadows, bool dynamicGeometry) {
    glUniform4fv(p.Uniform("u_color"), 1, glm::value_ptr(m.GetColor("_Color")));
    glUniform4fv(p.Uniform("u_tint"), 1, glm::value_ptr(m.GetColor("_TintColor")));
    glUniform4fv(p.Uniform("u_emissionColor"), 1, glm::value_ptr(m.GetColor("_EmissionColor")));
    Vec2 s = m.GetTextureScale("_MainTex"), o = m.GetTextureOffset("_MainTex");
    glUniform4f(p.Uniform("u_mainST"), s.x, s.y, o.x, o.y);
    Vec2 es = m.GetTextureScale("_EmissionMap"), eo = m.GetTextureOffset("_EmissionMap");
    glUniform4f(p.Uniform("u_emissionST"), es.x, es.y, eo.x, eo.y);
    // Additive surfaces fade to black in fog: adding black changes nothing, while adding the fog
    // colour would brighten the fog behind them.
    glUniform1f(p.Uniform("u_fogToBlack"), m.shader == ShaderKind::Additive ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache_->Texture(m.GetTexture("_MainTex")));
    glActiveTexture(GL_TEXTURE1);
    Texture2D* em = m.GetTexture("_EmissionMap");
    // With no emission map, an emission colour glows evenly.
    glBindTexture(GL_TEXTURE_2D, em ? cache_->Texture(em) : cache_->whiteTexture());
    if (lit) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowTex_ ? shadowTex_ : cache_->whiteTexture());
        // Strength 0 turns shadows off, for surfaces that do not receive them and for frames
        // without a shadow map.
        float strength = 0.0f;
        if (receiveShadows && shadowsOn_)
            if (Light* sun = Light::Sun()) strength = sun->shadowStrength;
        glUniform1f(p.Uniform("u_shadowStrength"), shadowTex_ ? strength : 0.0f);
        glUniform1f(p.Uniform("u_gloss"), m.GetFloat("_Glossiness"));
    }
    glActiveTexture(GL_TEXTURE0);
    switch (m.shader) {
        // Blended kinds test depth but do not write it, so they never hide what is drawn after
        // them. The separate alpha factors keep an opaque target opaque: at alpha 0.25, 0.25 * 1 +
        // 1 * 0.75 = 1.
        case ShaderKind::Transparent:
        case ShaderKind::VertexAlpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case ShaderKind::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
        default:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
    }
    // Lines, trails and particles have no outside, so both sides are drawn whatever the material
    // says.
    if (m.doubleSided || dynamicGeometry)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

// Draws one camera into its part of a target: clear, opaque meshes, sky, then blended meshes and
// dynamic geometry. A rectangle that comes out empty draws and clears nothing.
void GlRenderer::RenderCamera(Camera& cam, GLuint fbo, int targetW, int targetH, bool flip, RenderStats& stats) {
    ++stats.cameras;
    // Position and size are rounded apart, then clamped to fit. On a target 1281 wide, x = 0.5 and
    // width 0.5 both round to 641, and the clamp brings the width down to 640.
    int vx = static_cast<int>(std::lround(cam.rect.x * static_cast<float>(targetW)));
    int vy = static_cast<int>(std::lround(cam.rect.y * static_cast<float>(targetH)));
    int vw = static_cast<int>(std::lround(cam.rect.z * static_cast<float>(targetW)));
    int vh = static_cast<int>(std::lround(cam.rect.w * static_cast<float>(targetH)));
    vx = std::clamp(vx, 0, targetW);
    vy = std::clamp(vy, 0, targetH);
    vw = std::clamp(vw, 0, targetW - vx);
    vh = std::clamp(vh, 0, targetH - vy);
    if (vw <= 0 || vh <= 0) return;
    // Render textures are drawn upside down (see RenderTexture.h): flip the viewport rows too.
    if (flip) vy = targetH - vy - vh;

    View v;
    v.view = cam.worldToCameraMatrix();
    v.proj = cam.projectionMatrix(static_cast<float>(vw) / static_cast<float>(vh));
    Mat4 cullVp = v.proj * v.view;
    if (flip) v.proj = glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) * v.proj;
    v.viewProj = v.proj * v.view;
    v.cameraPos = cam.transform().position();
    v.cameraUp = cam.transform().up();
    v.frustum = Frustum::From(cullVp);
    v.fog = cam.allowFog;
    v.orthographic = cam.orthographic;
    v.cullingMask = cam.cullingMask;
    v.fullFog = FullFogDistance(cam.allowFog);
    v.fogBackdrop = cam.clearFlags == CameraClearFlags::SolidColor && SameColour(cam.backgroundColor, RenderSettings::fogColor);
    v.fogSky = cam.clearFlags == CameraClearFlags::Skybox;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor and the write masks: the scissor keeps it inside this camera's
    // rectangle, and with a mask off the old values would stay.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // The sky repaints the colour of uncovered pixels, so clearing depth is enough. Nothing
        // also keeps the depth of earlier cameras, which can then hide this one's surfaces.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise; mirroring the picture turns that around.
    glFrontFace(flip ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);

    // Visible surfaces.
    std::vector<Item> opaque, blended;
    for (MeshRenderer* r : MeshRenderer::All()) {
        Mesh* mesh = r->mesh.get();
        if (!mesh || !(v.cullingMask & (1u << (r->gameObject().layer & 31)))) continue;
        Bounds b = r->worldBounds();
        // The frustum's far plane leaves out what lies beyond it; the fog, what it hides.
        if (!v.frustum.Intersects(b) || v.HiddenInFog(b)) continue;
        GpuMesh* g = cache_->Mesh(*mesh);
        if (!g) continue;
        ++stats.visibleRenderers;
        const Mat4& model = r->transform().localToWorldMatrix();
        float dist = glm::length(b.center - v.cameraPos);
        for (int s = 0; s < static_cast<int>(g->subMeshes.size()); ++s) {
            if (g->subMeshes[static_cast<std::size_t>(s)].count == 0) continue;
            const Material* m = r->MaterialFor(s);
            // A submesh without a live material is still drawn, in the default grey.
            if (!m || !m->IsAlive()) m = defaultLit_.get();
            Item it{g, s, m, model, dist, r->receiveShadows};
            (m->isBlended() ? blended : opaque).push_back(it);
        }
    }
    // The queue decides first; the other keys put equal programs, materials and meshes side by
    // side, which saves state changes and lets drawRun batch. Pointers are compared just for
    // grouping, so the order between materials can differ from run to run.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        int qa = a.material->effectiveRenderQueue(), qb = b.material->effectiveRenderQueue();
        if (qa != qb) return qa < qb;
        int pa = Features(*a.material), pb = Features(*b.material);
        if (pa != pb) return pa < pb;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.receive != b.receive) return a.receive < b.receive;
        return a.distance < b.distance;  // front to back inside a batch: less overdraw
    });

    // Blended surfaces and CPU-built geometry (lines, trails, particles), back to front.
    MeshBuilder dyn;
    std::vector<DynItem> dynItems;
    // Lets build append triangles to dyn and records the index range they took; an item that adds
    // no indices is left out. The single point at decides where the whole item sorts.
    auto addDyn = [&](const Material* m, const Vec3& at, auto&& build) {
        std::size_t before = dyn.indexCount();
        build();
        std::size_t count = dyn.indexCount() - before;
        if (count) dynItems.push_back({m, before, count, glm::length(at - v.cameraPos)});
    };
    for (LineRenderer* l : LineRenderer::All()) {
        if (!(v.cullingMask & (1u << (l->gameObject().layer & 31)))) continue;
        const Material* m = l->material ? l->material.get() : defaultLine_.get();
        // The middle point stands for the whole line: of 5 points, index 2.
        Vec3 at = l->positionCount() ? l->GetPosition(l->positionCount() / 2) : l->transform().position();
        addDyn(m, at, [&] { l->BuildMesh(v.cameraPos, dyn); });
    }
    for (TrailRenderer* t : TrailRenderer::All()) {
        if (!(v.cullingMask & (1u << (t->gameObject().layer & 31)))) continue;
        const Material* m = t->material ? t->material.get() : defaultLine_.get();
        addDyn(m, t->transform().position(), [&] { t->BuildMesh(v.cameraPos, dyn); });
    }
    for (ParticleSystem* p : ParticleSystem::All()) {
        if (p->particleCount() == 0 || !(v.cullingMask & (1u << (p->gameObject().layer & 31)))) continue;
        const Material* m = p->material ? p->material.get() : defaultParticle_.get();
        addDyn(m, p->transform().position(), [&] { p->BuildMesh(v.cameraPos, v.cameraUp, dyn); });
    }

    // Instances of the opaque list, then of the blended list, in one upload.
    std::sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) {
        int qa = a.material->effectiveRenderQueue(), qb = b.material->effectiveRenderQueue();
        if (qa != qb) return qa < qb;
        return a.distance > b.distance;
    });
    std::vector<InstanceData> inst;
    inst.reserve(opaque.size() + blended.size());
    for (const Item& it : opaque) inst.push_back(MakeInstance(it.model));
    for (const Item& it : blended) inst.push_back(MakeInstance(it.model));
    GLuint vbo = UploadInstances(inst);

    // Draws items whose matrices start at instance number base of the upload, so they must be in
    // the order they were uploaded in. With batch set, neighbours of equal mesh, submesh, material
    // and receive flag become one instanced draw.
    auto drawRun = [&](const std::vector<Item>& items, std::size_t base, bool batch) {
        const Material* bound = nullptr;
        bool boundReceive = false;
        for (std::size_t i = 0; i < items.size();) {
            const Item& a = items[i];
            std::size_t j = i + 1;
            if (batch)
                while (j < items.size() && items[j].mesh == a.mesh && items[j].subMesh == a.subMesh &&
                       items[j].material == a.material && items[j].receive == a.receive)
                    ++j;
            int features = Features(*a.material);
            GlProgram* prog = Surface(features);
            if (!prog) {
                i = j;
                continue;
            }
            // Uniforms belong to a program, so after a switch the frame values and the material
            // must be sent again; clearing bound does the latter.
            if (current_ != prog) {
                UseProgram(*prog);
                SetFrameUniforms(*prog, v, features & kLit);
                bound = nullptr;
            }
            if (bound != a.material || boundReceive != a.receive) {
                ApplyMaterial(*a.material, *prog, features & kLit, a.receive, false);
                bound = a.material;
                boundReceive = a.receive;
            }
            const GpuMesh::Range& range = a.mesh->subMeshes[static_cast<std::size_t>(a.subMesh)];
            glBindVertexArray(a.mesh->vao);
            GpuCache::PointInstances(vbo, (base + i) * sizeof(InstanceData));
            GLsizei n = static_cast<GLsizei>(j - i);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(range.first * sizeof(std::uint32_t)), n);
            ++stats.drawCalls;
            stats.triangles += static_cast<std::int64_t>(range.count / 3) * n;
            if (n > 1) ++stats.instancedBatches;
            i = j;
        }
    };
    // drawRun sends frame uniforms on a program change alone; with current_ cleared, this view's
    // matrices reach the first program whatever was bound before.
    current_ = nullptr;
    drawRun(opaque, 0, true);

    // After the opaque meshes and before the blended ones, which write no depth: a sky drawn later
    // would cover them.
    if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(v, stats);

    // Blended meshes and dynamic geometry interleaved by distance.
    if (!dynItems.empty()) {
        std::vector<MeshBuilder::Vertex> verts;
        Mesh tmp;
        dyn.WriteTo(tmp);
        const auto& P = tmp.vertices();
        const auto& N = tmp.normals();
        const auto& U = tmp.uv();
        const auto& C = tmp.colors();
        // 12 floats, 48 bytes; must match the layout GpuCache::PointVertices set on dynVao_ in
        // Init.
        struct V {
            float p[3], n[3], uv[2], c[4];
        };
        std::vector<V> data(P.size());
        for (std::size_t i = 0; i < P.size(); ++i)
            data[i] = {{P[i].x, P[i].y, P[i].z}, {N[i].x, N[i].y, N[i].z}, {U[i].x, U[i].y}, {C[i].r, C[i].g, C[i].b, C[i].a}};
        std::vector<std::uint32_t> idx = tmp.triangles();
        glBindVertexArray(dynVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(V)), data.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(0);
    }
    // The merge below needs this list and the blended one sorted by the same rule.
    std::sort(dynItems.begin(), dynItems.end(), [](const DynItem& a, const DynItem& b) {
        int qa = a.material->effectiveRenderQueue(), qb = b.material->effectiveRenderQueue();
        if (qa != qb) return qa < qb;
        return a.distance > b.distance;
    });
    std::size_t bi = 0, di = 0;
    const std::size_t base = opaque.size();
    while (bi < blended.size() || di < dynItems.size()) {
        // The smaller pair goes first: lower queue, then greater distance because of the minus
        // sign. In one queue a trail at 30 comes before a mesh at 20, since -30 < -20. A tie goes
        // to the mesh.
        bool takeDyn = bi >= blended.size() ||
                       (di < dynItems.size() && std::make_pair(dynItems[di].material->effectiveRenderQueue(), -dynItems[di].distance) <
                                                    std::make_pair(blended[bi].material->effectiveRenderQueue(), -blended[bi].distance));
        if (!takeDyn) {
            // Consecutive blended meshes of one kind still share a draw.
            std::size_t j = bi + 1;
            // The run stops before a mesh that the next dynamic item should precede. With equal
            // meshes at 50, 40 and 20 and smoke at 30, it takes 50 and 40; the smoke comes next,
            // then 20.
            while (j < blended.size() && blended[j].mesh == blended[bi].mesh && blended[j].subMesh == blended[bi].subMesh &&
                   blended[j].material == blended[bi].material &&
                   (di >= dynItems.size() || dynItems[di].distance < blended[j].distance))
                ++j;
            std::vector<Item> run(blended.begin() + static_cast<std::ptrdiff_t>(bi), blended.begin() + static_cast<std::ptrdiff_t>(j));
            current_ = nullptr;
            // The blended matrices follow the opaque ones in the upload, so the run starts at base
            // + bi.
            drawRun(run, base + bi, true);
            bi = j;
            continue;
        }
        const DynItem& d = dynItems[di++];
        int features = Features(*d.material);
        GlProgram* prog = Surface(features);
        if (!prog) continue;
        UseProgram(*prog);
        SetFrameUniforms(*prog, v, features & kLit);
        // Dynamic geometry takes no shadows and is drawn from both sides.
        ApplyMaterial(*d.material, *prog, features & kLit, false, true);
        glBindVertexArray(dynVao_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(d.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<std::int64_t>(d.count / 3);
    }
    glBindVertexArray(0);
    // Blended materials leave depth writes off and blending on, and a scissor left on would also
    // cut the resolve blit in RenderFrame.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    current_ = nullptr;
}

// Draws the sky as a single triangle without vertex data. A skybox material replaces the
// RenderSettings values it has properties for, and its _Color tints all three colours.
void GlRenderer::DrawSky(const View& v, RenderStats& stats) {
    Vec3 top = Rgb(RenderSettings::skyTopColor), horizon = Rgb(RenderSettings::skyHorizonColor),
         bottom = Rgb(RenderSettings::skyBottomColor);
    float sunSize = RenderSettings::sunSize;
    if (Material* m = RenderSettings::skybox.get()) {
        if (m->HasProperty("_TopColor")) top = Rgb(m->GetColor("_TopColor"));
        if (m->HasProperty("_HorizonColor")) horizon = Rgb(m->GetColor("_HorizonColor"));
        if (m->HasProperty("_BottomColor")) bottom = Rgb(m->GetColor("_BottomColor"));
        if (m->HasProperty("_SunSize")) sunSize = m->GetFloat("_SunSize");
        Vec3 tint = Rgb(m->GetColor("_Color"));
        top *= tint;
        horizon *= tint;
        bottom *= tint;
    }
    UseProgram(sky_);
    Mat3 viewToWorld = glm::transpose(Mat3(v.view));
    glUniformMatrix3fv(sky_.Uniform("u_viewToWorld"), 1, GL_FALSE, glm::value_ptr(viewToWorld));
    // The projection's scale terms give the half-angle tangents (and the flip of render textures).
    Vec2 tanHalf(1.0f / v.proj[0][0], 1.0f / v.proj[1][1]);
    // A 60 degree field of view gives 1 / 1.732 = 0.577 vertically, or -0.577 in a flipped view.
    // An orthographic camera's rays all point forward, so it gets 0 and a single sky direction.
    if (v.orthographic) tanHalf = Vec2(0.0f);
    glUniform2fv(sky_.Uniform("u_tanHalfFov"), 1, glm::value_ptr(tanHalf));
    Vec3 fwd = viewToWorld * kForward;
    glUniform3fv(sky_.Uniform("u_forward"), 1, glm::value_ptr(fwd));
    glUniform3fv(sky_.Uniform("u_top"), 1, glm::value_ptr(top));
    glUniform3fv(sky_.Uniform("u_horizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(sky_.Uniform("u_bottom"), 1, glm::value_ptr(bottom));
    Light* sun = Light::Sun();
    Vec3 toSun = sun ? -glm::normalize(sun->direction()) : kUp;
    glUniform3fv(sky_.Uniform("u_sunDir"), 1, glm::value_ptr(toSun));
    Vec3 sunColor = sun ? Rgb(sun->color) * std::min(sun->intensity, 1.5f) : Vec3(0.0f);
    glUniform3fv(sky_.Uniform("u_sunColor"), 1, glm::value_ptr(sunColor));
    bool disc = sun && sunSize > 0.0f;
    // A cosine never reaches 2, so that value turns the disc off. The second number belongs to 80%
    // of the radius; the smaller angle has the larger cosine.
    glUniform2f(sky_.Uniform("u_sunCos"), disc ? std::cos(sunSize) : 2.0f, disc ? std::cos(sunSize * 0.8f) : 2.0f);
    glUniform3fv(sky_.Uniform("u_fogColor"), 1, glm::value_ptr(Rgb(RenderSettings::fogColor)));
    glUniform1f(sky_.Uniform("u_fogAmount"), (v.fog && RenderSettings::fog) ? 1.0f : 0.0f);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    glDepthMask(GL_TRUE);
    current_ = nullptr;
}

// --- Overlay ------------------------------------------------------------------------------

void GlRenderer::DrawOverlay(const OverlayDrawList& list, int w, int h, RenderStats& stats) {
    // Draws one list of textured triangles over the scene in command order and without depth, so
    // later commands cover earlier ones. An empty list leaves the GL state untouched.
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
    UseProgram(overlay_);
    glUniform2f(overlay_.Uniform("u_screen"), static_cast<float>(w), static_cast<float>(h));
    glUniform1i(overlay_.Uniform("u_tex"), 0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(OverlayVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    std::uint32_t maxIndex = static_cast<std::uint32_t>(list.vertices.size());
    for (const OverlayCommand& c : list.commands) {
        if (c.indexCount == 0) continue;
        // Widening to size_t keeps the sum from wrapping: 4294967295 + 6 in 32 bits would be 5 and
        // pass.
        if (std::size_t(c.firstIndex) + c.indexCount > list.indices.size()) {
            Log::Error("overlay command past the end of its {} indices; skipped", list.indices.size());
            continue;
        }
        bool bad = false;
        // An index past the vertices would make the GPU read outside the buffer, so one bad index
        // drops its whole command; the others still draw.
        for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) bad |= list.indices[i] >= maxIndex;
        if (bad) {
            Log::Error("overlay command indexes past its {} vertices; skipped", maxIndex);
            continue;
        }
        if (c.clip) {
            int x = static_cast<int>(std::floor(c.clipRect.x)), cw = static_cast<int>(std::ceil(c.clipRect.z));
            int y = static_cast<int>(std::floor(c.clipRect.y)), ch = static_cast<int>(std::ceil(c.clipRect.w));
            glEnable(GL_SCISSOR_TEST);
            // With h = 1080, y = 100 and ch = 50 the lower edge is 1080 - 150 = 930. GL rejects
            // negative sizes, hence the max.
            glScissor(x, h - (y + ch), std::max(0, cw), std::max(0, ch));  // GL counts rows from the bottom
        } else {
            // A scissor left by the previous command would clip this one.
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, cache_->Texture(c.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(c.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.overlayDrawCalls;
        stats.triangles += c.indexCount / 3;
    }
    // Turns off the last command's clip and puts depth testing and writing back on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    current_ = nullptr;
}

}  // namespace haulage::gl
