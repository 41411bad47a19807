/*
 * Keeps the list of enabled lights and picks the sun from it.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace haulage {
namespace {
std::vector<Light*>& List() {
    static std::vector<Light*> l;
    return l;
}
}  // namespace

Vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() { List().push_back(this); }

void Light::OnDisable() { std::erase(List(), this); }

const std::vector<Light*>& Light::All() { return List(); }

Light* Light::Sun() {
    // The chosen sun counts only while enabled; otherwise the brightest listed light is taken, the
    // earliest enabled on a tie, or null when there are none.
    if (Light* s = RenderSettings::sun.get())
        if (s->isActiveAndEnabled()) return s;
    Light* best = nullptr;
    for (Light* l : List())
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

}  // namespace haulage
