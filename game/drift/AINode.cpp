/*
 * Colours path markers and closes a list of nodes into a loop.
 */
#include "game/drift/AINode.h"

namespace haulage {

Vec4 AINode::MarkerColor() const { return nodeSetting.brakeing ? Vec4(1.0f, 0.0f, 0.0f, 1.0f) : GizmosColor; }

void AINode::LinkLoop(const std::vector<AINode*>& nodes) {
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        AINode* a = nodes[i];
        AINode* next = nodes[(i + 1) % n];
        // Adding n keeps the unsigned index from wrapping: with 4 nodes, node 0 gets (0 + 4 - 1) %
        // 4 = 3.
        AINode* prev = nodes[(i + n - 1) % n];
        a->nextNode = &next->transform();
        a->previousNode = &prev->transform();
        Vec3 d = next->transform().position() - a->transform().position();
        if (glm::length(d) > 1e-4f) a->transform().SetRotation(LookRotation(glm::normalize(d)));
    }
}

}  // namespace haulage
