#pragma once
// One node of a drift track's path: the chain every race truck follows (opponents drive
// to it, the player's truck is timed and put back along it). A node faces its next node.
#include "engine/core/Core.h"

namespace haulage {

class AINode : public Component {
public:
    AINode() = default;
    AINode(const AINode&) = default;

    struct NodeSetting {
        bool brakeing = false;  // opponents brake here when fast
        // What the track's speed profile allows here, m/s (0: not known). Opponents keep
        // under it by their skill; the braking flag marks where it falls.
        float speed = 0.0f;
    };

    Ref<Transform> nextNode;
    Ref<Transform> previousNode;
    NodeSetting nodeSetting;
    Vec4 GizmosColor{1.0f};

    // The node chain's marker: a sphere of radius 1, red at a braking node, white
    // otherwise, and a line to the next node.
    Vec4 MarkerColor() const;

    // Links `nodes` into a closed chain in order: each node's next and previous, each
    // turned to face its next.
    static void LinkLoop(const std::vector<AINode*>& nodes);
};

}  // namespace haulage
