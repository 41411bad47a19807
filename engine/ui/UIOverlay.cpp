#include "engine/ui/UIOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/OverlayBuilder.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"

namespace haulage {
namespace {
struct Slot {
    OverlayDrawList list;
    std::vector<std::shared_ptr<const Texture2D>> keep;
    std::uint64_t builds = 0;
    bool stale = false;  // the frame ended and nothing asked for its list yet
};
Slot& S() {
    static Slot s;
    return s;
}
}  // namespace

OverlayDrawList& UIOverlay::Current() {
    if (S().stale) Build();
    return S().list;
}

void UIOverlay::MarkStale() { S().stale = true; }

void UIOverlay::Build() {
    S().stale = false;
    Build(S().list, S().keep);
    ++S().builds;
}

void UIOverlay::Build(OverlayDrawList& list, std::vector<std::shared_ptr<const Texture2D>>& keepAlive) {
    list.Clear();
    std::vector<std::shared_ptr<const Texture2D>> keep;
    OverlayBuilder out(list, keep, Rect(0.0f, 0.0f, float(UIScreen::width()), float(UIScreen::height())));
    Rect screen(0.0f, 0.0f, float(UIScreen::width()), float(UIScreen::height()));
    UILayout::Walk([&](const UINode& node) {
        // Off screen or clipped away (rows of a long list): nothing to draw, and no text
        // to rasterise. Children may still reach into view, so they are visited.
        Rect bounds = node.ScreenBounds();
        if (!bounds.Overlaps(screen) || (node.clipped && !bounds.Overlaps(node.clip))) return;
        auto draw = [&](Graphic* g) {
            if (!g->isActiveAndEnabled()) return;
            out.SetClip(node.clipped, node.clip);
            g->Populate(out, node);
        };
        if (!node.moreGraphics) {
            for (int i = 0; i < node.graphicCount; ++i) draw(node.graphics[i]);
        } else {
            for (Graphic* g : node.object->GetComponents<Graphic>()) draw(g);
        }
    });
    keepAlive.swap(keep);  // the previous frame's textures may go only now
}

std::uint64_t UIOverlay::buildCount() { return S().builds; }

void UIOverlay::Clear() {
    S().stale = false;
    S().list.Clear();
    S().keep.clear();
}

}  // namespace haulage
