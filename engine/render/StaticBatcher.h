#pragma once
// Merges the still scenery under a root (trees, kerbs, fences) into one mesh per
// material, so that hundreds of objects cost a handful of draw calls. The originals'
// renderers are disabled (their objects, colliders and scripts stay); the merged
// renderers are children of the root, so moving the root moves the lot.
#include <vector>

namespace haulage {

class GameObject;
class MeshRenderer;

class StaticBatcher {
public:
    // Returns the merged renderers made (none when nothing under the root could merge).
    static std::vector<MeshRenderer*> Combine(GameObject& root);
};

}  // namespace haulage
