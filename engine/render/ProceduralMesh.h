#pragma once
// Shapes made in code (no art files): every shape is centred on its object's origin
// unless said otherwise, with outward normals, clockwise front faces and UVs.
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace haulage {

class ProceduralMesh {
public:
    // Box of the given size; UVs 0..1 on each face, or metres when `uvPerMetre` > 0.
    static std::unique_ptr<Mesh> Box(const Vec3& size, float uvPerMetre = 0.0f);
    // Cylinder around `axis` (unit, default Y), capped at both ends; `flat` gives facetted sides.
    static std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments = 16, const Vec3& axis = kUp,
                                          bool flat = false);
    // Cone standing on the origin, tip at +Y height.
    static std::unique_ptr<Mesh> Cone(float radius, float height, int segments = 12);
    // Ramp: the top rises from the front-bottom edge (-Z) to the back-top edge (+Z).
    static std::unique_ptr<Mesh> Wedge(const Vec3& size);
    // Ground plane in XZ, facing up; UV tiles once every `uvTile` metres (0: 0..1 overall).
    static std::unique_ptr<Mesh> Plane(float width, float depth, int cellsX = 1, int cellsZ = 1, float uvTile = 0.0f);
    static std::unique_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 8);
    // Flat strip along a centre line (a road): u runs 0 (left) to 1 (right) across,
    // v counts `vPerMetre` per metre along. Lifted by `lift` above the centre points.
    static std::unique_ptr<Mesh> RoadStrip(const std::vector<Vec3>& centre, float width, float vPerMetre = 0.1f,
                                           bool closed = false, float lift = 0.0f);
};

}  // namespace haulage
