#pragma once
// GPU copies of meshes, textures and render targets, made on first use and again when
// the CPU side's version changes. Entries are keyed by object and checked against its
// life token, so a freed object's GPU copy is released and never mistaken for a new
// object at the same address.
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace haulage::gl {

// Vertex layout of every mesh VBO (attributes 0..3) and of instance records (4..10).
struct InstanceData {
    float model[16];
    float normal[9];
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    bool valid = false;
    struct Range {
        std::size_t first = 0;  // index offset
        std::size_t count = 0;
    };
    std::vector<Range> subMeshes;
    std::shared_ptr<detail::Life> life;
    std::size_t vboBytes = 0, iboBytes = 0;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::shared_ptr<detail::Life> life;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::shared_ptr<detail::Life> life;
};

class GpuCache {
public:
    // `software`: a software rasteriser, where cheaper texture filtering pays off.
    explicit GpuCache(bool software = false);
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // Null for a mesh that fails validation (logged once per version).
    GpuMesh* Mesh(const haulage::Mesh& mesh);
    // A render texture gives its colour buffer; null gives plain white.
    GLuint Texture(const Texture2D* tex);
    GpuTarget* Target(RenderTexture& rt);
    GLuint whiteTexture() const { return white_; }
    GLuint blackTexture() const { return black_; }

    // Points attributes 4..10 of the bound VAO at instance records from `byteOffset`.
    static void PointInstances(GLuint instanceVbo, std::size_t byteOffset);
    // Sets the mesh attribute layout on the bound VAO/VBO.
    static void PointVertices();

    // Frees GPU copies of objects that no longer exist.
    void Collect();
    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t textureCount() const { return textures_.size(); }

private:
    void Upload(const Texture2D& tex, GpuTexture& g);
    std::unordered_map<const Object*, GpuMesh> meshes_;
    std::unordered_map<const Object*, GpuTexture> textures_;
    std::unordered_map<const Object*, GpuTarget> targets_;
    GLuint white_ = 0, black_ = 0;
    float maxAniso_ = 0.0f;
    bool software_ = false;
};

}  // namespace haulage::gl
