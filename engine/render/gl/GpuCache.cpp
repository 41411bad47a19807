/*
 * Keeps the GL copies of CPU-side meshes, textures and render textures in three maps keyed by
 * object address, creating each on first request. A lookup compares the entry's life token first,
 * then its version or size, and goes to GL only when something differs. Each entry shares
 * ownership of its token, so a dead object can be recognised without touching its memory. Returned
 * pointers stay good while the maps grow, until Collect erases the entry. Everything here, the
 * destructor included, needs the GL context current.
 */
#include "engine/render/gl/GpuCache.h"

#include "engine/core/Log.h"

#include <cstddef>

namespace haulage::gl {
namespace {

struct VertexData {
    float pos[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// Makes a 1x1 opaque texture of one grey level. It stays bound to the active texture unit
// afterwards.
GLuint SolidTexture(std::uint8_t v) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    std::uint8_t px[4] = {v, v, v, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter expects mip levels; with only level 0 present the texture
    // would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

}  // namespace

// In software maxAniso_ stays 0, which later makes Upload skip anisotropy.
GpuCache::GpuCache(bool software) : software_(software) {
    white_ = SolidTexture(255);
    black_ = SolidTexture(0);
    // Anisotropic filtering is close to free on a GPU and ruinous in software.
    if (!software_ &&
        (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso_);
}

// The map keys are not dereferenced here, as their objects may already be gone. GL ignores the
// name 0, so half-filled entries can be deleted too.
GpuCache::~GpuCache() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &black_);
}

// Each pointer call captures the buffer bound to GL_ARRAY_BUFFER, so the mesh's VBO must be bound
// first. A vertex takes 48 bytes: position at 0, normal at 12, uv at 24, colour at 32.
void GpuCache::PointVertices() {
    const GLsizei stride = sizeof(VertexData);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(VertexData, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(VertexData, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(VertexData, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(VertexData, color)));
    // Attributes 4 to 10 advance once per instance. They are enabled here without a source, so
    // PointInstances must run before the VAO is drawn.
    for (GLuint a = 4; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

// A record is 100 bytes: four matrix columns at 0, 16, 32 and 48, then three normal columns at 64,
// 76 and 88. The byte offset lets several batches share one buffer: a batch starting at record 10
// passes 1000. Leaves instanceVbo bound.
void GpuCache::PointInstances(GLuint instanceVbo, std::size_t byteOffset) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(InstanceData, normal) + c * 3 * sizeof(float)));
}

// Returns the up-to-date GPU copy, uploading only when the object or its version changed. An
// upload leaves no VAO bound, so callers bind theirs after this call.
GpuMesh* GpuCache::Mesh(const haulage::Mesh& mesh) {
    GpuMesh& g = meshes_[&mesh];
    // Comparing token addresses is reliable because the entry keeps the old token alive, so a new
    // object cannot get the same one.
    if (g.life.get() != mesh.LifeToken().get()) {
        // A new object (maybe at a freed one's address): start over.
        g.version = 0;
        g.life = mesh.LifeToken();
    }
    // Version 0 means nothing has been uploaded for this object, so it never counts as current. A
    // mesh that failed validation returns null here until its version changes.
    if (g.version != 0 && g.version == mesh.version()) return g.valid ? &g : nullptr;
    // Recorded before validation, so that a bad mesh is not checked and logged again on each draw.
    g.version = mesh.version();
    std::string why;
    if (!mesh.Validate(&why)) {
        Log::Error("mesh '{}' is not drawn: {}", mesh.name, why);
        g.valid = false;
        return nullptr;
    }
    if (!g.vbo) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        PointVertices();
        // The index buffer binding belongs to the VAO, so it is made while the VAO is bound and
        // the VAO is released first.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBindVertexArray(0);
    }
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    std::vector<VertexData> data(p.size());
    // Missing streams get neutral values: an up normal, uv zero and white, which leaves the
    // material's colour unchanged.
    for (std::size_t i = 0; i < p.size(); ++i) {
        VertexData& d = data[i];
        Vec3 nn = n.empty() ? kUp : n[i];
        Vec2 tt = uv.empty() ? Vec2(0.0f) : uv[i];
        Vec4 cc = c.empty() ? Vec4(1.0f) : c[i];
        d = {{p[i].x, p[i].y, p[i].z}, {nn.x, nn.y, nn.z}, {tt.x, tt.y}, {cc.r, cc.g, cc.b, cc.a}};
    }
    std::vector<std::uint32_t> idx;
    g.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        // Sub-meshes share one index buffer. Two of 6 and 3 indices give the ranges {0, 6} and {6,
        // 3}; the offsets count indices, not bytes.
        g.subMeshes.push_back({idx.size(), t.size()});
        idx.insert(idx.end(), t.begin(), t.end());
    }
    GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // With a VAO still bound, the index buffer binds below would change that VAO.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    std::size_t vb = data.size() * sizeof(VertexData), ib = idx.size() * sizeof(std::uint32_t);
    // A dynamic mesh reuses its storage while the data fits. After 100 vertices (4800 bytes), 60
    // vertices overwrite the first 2880 and the capacity stays 4800, while 120 need 5760 and
    // reallocate. Stale bytes at the end do no harm, since draws take their counts from subMeshes.
    if (vb > g.vboBytes || !mesh.dynamic) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), data.data(), usage);
        g.vboBytes = vb;
    } else if (vb) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), data.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (ib > g.iboBytes || !mesh.dynamic) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), usage);
        g.iboBytes = ib;
    } else if (ib) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    g.valid = true;
    return &g;
}

// Replaces the image and sampling state under the same GL name, so ids handed out earlier stay
// usable.
void GpuCache::Upload(const Texture2D& tex, GpuTexture& g) {
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // The cast comes first so that the product is computed in size_t and not in int. Fewer bytes
    // than this would make GL read past the end of the array.
    bool ok = tex.width > 0 && tex.height > 0 && tex.rgba.size() >= std::size_t(tex.width) * tex.height * 4;
    if (!ok) {
        Log::Error("texture '{}' is not drawn: {}x{} with {} bytes", tex.name, tex.width, tex.height, tex.rgba.size());
        std::uint8_t px[4] = {255, 0, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width, tex.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.rgba.data());
    }
    bool mips = ok && tex.mipmaps;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = tex.filter ? GL_LINEAR : GL_NEAREST;
    // Software: one mip level a fetch (bilinear) instead of two (trilinear).
    GLint smooth = software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    // A mipmapped filter is chosen only when the chain was built. With filter on and no mips, both
    // directions use GL_LINEAR.
    GLint min = mips ? (tex.filter ? smooth : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = tex.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Caps the cost at 4 samples of anisotropy: a driver limit of 16 gives 4, a limit of 2 gives
    // 2.
    if (mips && maxAniso_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(4.0f, maxAniso_));
    // Also recorded for the magenta placeholder, so a bad texture is reported once per version.
    g.version = tex.version;
    g.width = tex.width;
    g.height = tex.height;
}

GLuint GpuCache::Texture(const Texture2D* tex) {
    if (!tex || !tex->IsAlive()) return white_;
    // Must come before the textures_ lookup: a render texture's picture lives in targets_ and has
    // no CPU pixels to upload.
    if (auto* rt = dynamic_cast<const RenderTexture*>(tex)) {
        auto it = targets_.find(rt);
        // Not rendered yet: black, as an empty picture would look.
        if (it == targets_.end() || it->second.life.get() != rt->LifeToken().get()) return black_;
        return it->second.color;
    }
    GpuTexture& g = textures_[tex];
    if (g.life.get() != tex->LifeToken().get()) {
        g.life = tex->LifeToken();
        g.version = 0;
    }
    if (!g.id || g.version != tex->version) Upload(*tex, g);
    return g.id;
}

// Returns the framebuffer for a render texture, with storage made anew when its size changes. Only
// the rebuilding path binds t.fbo, so callers must bind it themselves.
GpuTarget* GpuCache::Target(RenderTexture& rt) {
    GpuTarget& t = targets_[&rt];
    // Zeroing the size forces new storage for a new object at this address, while the GL names are
    // reused.
    if (t.life.get() != rt.LifeToken().get()) {
        t.life = rt.LifeToken();
        t.width = t.height = 0;
    }
    int w = std::max(1, rt.width), h = std::max(1, rt.height);
    if (t.fbo && t.width == w && t.height == h) return &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    // The new storage has undefined contents, so the target needs a clear or a full redraw before
    // it is sampled.
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint f = rt.filter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render texture '{}' ({}x{}) cannot be drawn into", rt.name, w, h);
    // Stored even when the framebuffer is incomplete, so the error is not logged again until the
    // size or the object changes.
    t.width = w;
    t.height = h;
    return &t;
}

// Reads only the shared tokens, never the keys, which may point at freed memory. Pointers from
// Mesh or Target to a dead object's entry are invalid afterwards.
void GpuCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.life && !it->second.life->alive) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.life && !it->second.life->alive) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.life && !it->second.life->alive) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace haulage::gl
