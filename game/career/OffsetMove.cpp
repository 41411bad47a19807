/*
 * Sets a texture offset computed from the clock, so no offset is accumulated between frames.
 */
#include "game/career/OffsetMove.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace haulage {

void OffsetMove::Start() { rend = GetComponent<MeshRenderer>(); }

void OffsetMove::Update() {
    if (!rend || materialno < 0 || materialno >= static_cast<int>(rend->materials.size())) return;
    Material* m = rend->materials[materialno].get();
    if (!m) return;
    // At the default speed of 0.5 the offset grows by one full unit every 2 s.
    const float t = Time::time * scrollSpeed;
    if (OffsetX)
        m->SetTextureOffset("_MainTex", Vec2(t, 0.0f));
    else if (OffsetY)
        m->SetTextureOffset("_MainTex", Vec2(0.0f, t));
}

}  // namespace haulage
