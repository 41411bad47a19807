#pragma once
// Lays the user interface out from the canvases down. Nothing is cached: drawing,
// touches and screen queries all compute from the current fields, so a change made in
// a click handler is seen by the next touch of the same frame.
#include "engine/ui/UINode.h"

#include <functional>
#include <optional>
#include <vector>

namespace haulage {

class UILayout {
public:
    // Root canvases on active objects, in drawing order (bottom first).
    static std::vector<Canvas*> RootCanvases();
    static UINode RootNode(Canvas& canvas);
    static UINode ChildNode(const UINode& parent, GameObject& child);
    // Every shown object of every canvas, in drawing order (parents before children,
    // earlier siblings before later ones). Hidden objects and their subtrees are skipped.
    static void Walk(const std::function<void(const UINode&)>& visit);
    // One object's layout (hidden ones too: `visible` tells); none when no canvas is above.
    static std::optional<UINode> Compute(const GameObject& object);
    // Clips its children (RectMask2D, a scroll view's viewport, an input field).
    static bool ClipsChildren(const GameObject& object);
};

}  // namespace haulage
