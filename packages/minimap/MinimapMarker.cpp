/*
 * Gives a world object its own graphic on the minimap. Show finds the map, registers the marker
 * with it and, the first time through, builds the graphic and keeps it in shown_; later calls
 * reuse that one. The enable and disable handlers do nothing until shown_ is set, and destruction
 * unregisters the marker before removing the graphic.
 */
#include "packages/minimap/MinimapMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/minimap/MinimapMap.h"

namespace haulage {

void MinimapMarker::Start() { Show(); }

void MinimapMarker::Show() {
    if (!map) map = Scene::FindObjectOfType<MinimapMap>(true);
    MinimapMap* m = map.get();
    if (!m) {
        Log::Warn("minimap: no map for the marker on '{}'", name());
        return;
    }
    m->Attach(*this);
    if (!shown_) {
        // Without a marker layer the graphic goes under the map's own rect, or under its plain
        // transform if it has none.
        RectTransform* layer = m->markerLayer ? m->markerLayer.get() : m->GetComponent<RectTransform>();
        Transform* parent = layer ? &layer->transform() : &m->transform();
        GameObject* copy = nullptr;
        if (GameObject* g = graphic.get()) {
            copy = Instantiate(*g, parent);
            copy->SetActive(true);
        } else {
            copy = GameObject::Create("Marker", parent);
            copy->AddComponent<RectTransform>()->sizeDelta = Vec2(40.0f);
            copy->AddComponent<Image>();
        }
        copy->name = "Marker " + name();
        Image* iconImage = nullptr;
        if (Transform* child = copy->transform().Find("Icon")) iconImage = child->gameObject().GetComponent<Image>();
        if (!iconImage) iconImage = copy->GetComponent<Image>();
        if (iconImage) {
            if (icon) iconImage->sprite = icon;
            iconImage->color = iconColor;
        }
        shown_ = copy;
    }
    // The marker may be disabled when Show runs, so the graphic takes on its current state instead
    // of staying on from the copy.
    if (GameObject* s = shown_.get()) s->SetActive(isActiveAndEnabled());
}

void MinimapMarker::OnEnable() {
    if (GameObject* s = shown_.get()) s->SetActive(true);
}

void MinimapMarker::OnDisable() {
    if (GameObject* s = shown_.get()) s->SetActive(false);
}

void MinimapMarker::OnDestroy() {
    if (MinimapMap* m = map.get()) m->Detach(*this);
    if (GameObject* s = shown_.get()) Destroy(s);
}

}  // namespace haulage
