/*
 * Collects the objects of a name from the active and the kept scene, then picks the one a player
 * would mean. A single match is returned without looking at the screen. Several are scored by
 * whether their centre is visible and uncovered, and drawing order settles ties.
 */
#include "engine/ui/NameLookup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"

#include <map>

namespace haulage {
namespace {

// Checked both ways round, so a label lying over its own button does not count as covering it.
bool Related(const GameObject& a, const GameObject& b) {
    return a.transform().IsChildOf(b.transform()) || b.transform().IsChildOf(a.transform());
}

}  // namespace

// Objects waiting to be destroyed are left out even when hidden ones are asked for.
std::vector<GameObject*> NameLookup::FindAll(std::string_view name, bool includeHidden) {
    std::vector<GameObject*> out;
    Engine& e = Engine::Current();
    for (Scene* s : {&e.activeScene(), &e.keptScene()})
        for (GameObject* o : s->AllObjects())
            if (o->name == name && !o->destroyPending() && (includeHidden || o->activeInHierarchy())) out.push_back(o);
    return out;
}

GameObject* NameLookup::Find(std::string_view name) {
    std::vector<GameObject*> shown = FindAll(name, false);
    if (shown.size() <= 1) return shown.empty() ? nullptr : shown.front();

    // Drawing order of every shown user-interface object.
    std::map<const GameObject*, int> order;
    int i = 0;
    UILayout::Walk([&](const UINode& n) { order[n.object] = i++; });
    Rect screen(0.0f, 0.0f, float(UIScreen::width()), float(UIScreen::height()));
    EventSystem* es = EventSystem::current();

    GameObject* best = nullptr;
    int bestScore = -1, bestOrder = -1;
    for (GameObject* o : shown) {
        auto it = order.find(o);
        if (it == order.end()) {
            if (!best) best = o;  // not on a canvas: the first one, unless a visible widget wins
            continue;
        }
        auto n = UILayout::Compute(*o);
        // 1: on a canvas, but its centre is transparent, clipped or off screen; 2: visible but
        // covered; 3: visible with nothing unrelated on top. Without an EventSystem, covering
        // cannot be tested and a visible centre gets 3.
        int score = 1;
        if (n && n->alpha > 0.0f) {
            Vec2 c = n->ToScreen(n->local.center());
            if (screen.Contains(c) && (!n->clipped || n->clip.Contains(c))) {
                // Not covered by something else (a pop-up, a later panel).
                GameObject* top = es ? es->Raycast(c) : nullptr;
                score = (!top || Related(*top, *o)) ? 3 : 2;
            }
        }
        // On equal scores the later drawn wins: of two scoring 3 at orders 4 and 9, the one at 9
        // is taken.
        if (score > bestScore || (score == bestScore && it->second > bestOrder)) {
            best = o, bestScore = score, bestOrder = it->second;
        }
    }
    return best;
}

}  // namespace haulage
