/*
 * Builds the object tree of a minimap in code and connects its components. Create works from the
 * outside in: the border that is the root, the masked window in it, then either a still picture or
 * a camera rendering to a texture, and last the marker layer, arrow, compass and marker template.
 * The map and compass components both sit on the root, and the returned Parts point into what was
 * built.
 */
#include "packages/minimap/MinimapTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIFactory.h"
#include "packages/minimap/MinimapCompass.h"
#include "packages/minimap/MinimapMap.h"

namespace haulage {

MinimapTemplates::Parts MinimapTemplates::Create(Transform* parent, Texture2D* picture, Vec2 worldMin, Vec2 worldMax,
                                                 float size) {
    Parts out;
    Image* border = UIFactory::CreateImage(parent, "Minimap", "rounded", Vec4(0.1f, 0.1f, 0.12f, 0.9f));
    border->type = ImageType::Sliced;
    border->preserveAspect = false;
    border->GetComponent<RectTransform>()->Place({0.0f, 1.0f}, {30.0f, -30.0f}, {size, size});
    out.root = &border->gameObject();
    Image* window = UIFactory::CreateImage(&border->transform(), "Map Window", "white", Vec4(1.0f));
    window->preserveAspect = false;
    // The inset of 8 on each side leaves 300 - 16 = 284 units at the default size, which at two
    // units a metre gives the 142 m or so seen across.
    window->GetComponent<RectTransform>()->Stretch(8.0f, 8.0f, 8.0f, 8.0f);
    window->gameObject().AddComponent<RectMask2D>();
    auto* map = out.root->AddComponent<MinimapMap>();
    map->worldMin = worldMin;
    map->worldMax = worldMax;

    Image* pic = UIFactory::CreateImage(&window->transform(), "Map", {}, Vec4(1.0f));
    pic->raycastTarget = false;
    RectTransform* picRect = pic->GetComponent<RectTransform>();
    if (picture) {
        pic->texture = picture;
        // Two canvas units a metre: the window shows some 140 m across. Scale the picture's
        // size to zoom.
        Vec2 span = worldMax - worldMin;
        // A world of 1000 by 600 m makes a picture of 2000 by 1200 units, far larger than the
        // window, so the mask has to cut it off.
        picRect->sizeDelta = span * 2.0f;
        map->mapImage = picRect;
    } else {
        // Live: a top-down orthographic camera over the target renders into the picture.
        auto* tex = Assets::Create<RenderTexture>(256, 256, "Minimap View");
        pic->texture = tex;
        picRect->Stretch();
        // This camera is not a child of the root, so the caller reaches it through out.mapCamera.
        GameObject* camObject = GameObject::Create("Minimap Camera");
        auto* cam = camObject->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 60.0f;
        cam->targetTexture = tex;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Vec4(0.25f, 0.35f, 0.25f, 1.0f);
        cam->allowFog = false;
        cam->farClipPlane = 400.0f;
        map->mapCamera = cam;
        out.mapCamera = cam;
    }
    RectTransform* markers = UIFactory::CreateRect(&window->transform(), "Markers");
    map->markerLayer = markers;
    Image* arrow = UIFactory::CreateImage(&window->transform(), "Target Arrow", "arrow_up", Vec4(1.0f, 0.9f, 0.2f, 1.0f));
    arrow->GetComponent<RectTransform>()->sizeDelta = Vec2(size * 0.13f);
    map->targetArrow = arrow->GetComponent<RectTransform>();
    out.map = map;

    // The compass: a needle from the centre to the rim, pointing up at rest.
    RectTransform* compassRect = UIFactory::CreateRect(&border->transform(), "Compass");
    Image* needle = UIFactory::CreateImage(&compassRect->transform(), "Compass Needle", "needle", Vec4(0.95f, 0.3f, 0.2f, 1.0f));
    RectTransform* n = needle->GetComponent<RectTransform>();
    n->pivot = Vec2(0.5f, 0.0f);
    // With its foot as pivot the needle covers 0.36 to 0.50 of the size: 108 to 150 units up at
    // size 300, ending level with the border's edge.
    n->anchoredPosition = Vec2(0.0f, size * 0.36f);
    n->sizeDelta = Vec2(size * 0.07f, size * 0.14f);
    auto* compass = out.root->AddComponent<MinimapCompass>();
    // The compass gets the empty parent rect, not the image: turning the parent carries the needle
    // round the centre, while turning the image would spin it about its own foot.
    compass->needle = compassRect;
    compass->map = map;
    out.compass = compass;

    // Marker graphic: a dark disc with an icon on it.
    Image* item = UIFactory::CreateImage(&border->transform(), "Minimap Item", "circle", Vec4(0.1f, 0.1f, 0.1f, 0.85f));
    item->GetComponent<RectTransform>()->sizeDelta = Vec2(size * 0.12f);
    item->raycastTarget = false;
    // The name matters: MinimapMarker::Show looks for a child called "Icon" to put the marker's
    // sprite and colour on.
    Image* icon = UIFactory::CreateImage(&item->transform(), "Icon", "circle", Vec4(1.0f));
    icon->GetComponent<RectTransform>()->Stretch(6.0f, 6.0f, 6.0f, 6.0f);
    icon->raycastTarget = false;
    // The template itself stays hidden; MinimapMarker::Show switches each copy on.
    item->gameObject().SetActive(false);
    out.markerGraphic = &item->gameObject();
    return out;
}

}  // namespace haulage
