/*
 * Builds the banner's picture once on a canvas of its own and keeps it in step with the advert
 * network. Ensure() creates the canvas, the component and the hidden picture; after that
 * LateUpdate() asks the network whether a banner is showing, places the picture and switches it on
 * or off. Refresh() runs the same step at once for callers that cannot wait for the frame's own
 * update.
 */
#include "game/services/AdBannerView.h"

#include "engine/ui/UI.h"
#include "packages/ads/AdNetwork.h"

namespace haulage {

namespace {
Ref<AdBannerView> view;

// The advertiser's picture: a bright card with its product and a small "AD" badge.
GameObject* BannerPicture(Transform* canvas) {
    Image* card = UIFactory::CreatePanel(canvas, "AdBannerPicture", Vec4(0.96f, 0.93f, 0.86f, 1.0f));
    // Each image here gives up its raycasts, so that touches on the banner reach what lies
    // beneath.
    card->raycastTarget = false;
    Transform* c = &card->transform();
    Image* band = UIFactory::CreateImage(c, "AdBannerBand", "rounded", Vec4(0.10f, 0.36f, 0.70f, 1.0f));
    band->type = ImageType::Sliced;
    band->raycastTarget = false;
    // Hangs from the card's top edge, 10 units down and 310 wide (330 - 20), which leaves the
    // lower part for the two lines of text.
    band->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -10.0f}, {AdBannerView::width - 20.0f, 150.0f});
    Image* picture = UIFactory::CreateImage(&band->transform(), "AdBannerTruck", "mode_parking");
    picture->raycastTarget = false;
    picture->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {180.0f, 130.0f});
    Text* title = UIFactory::CreateText(c, "AdBannerTitle", "HAULAGE PRO TRUCKS", 30.0f, TextAnchor::MiddleCenter,
                                        Vec4(0.08f, 0.10f, 0.16f, 1.0f));
    title->bold = true;
    title->bestFit = true;
    title->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 62.0f}, {AdBannerView::width - 30.0f, 44.0f});
    Text* line = UIFactory::CreateText(c, "AdBannerLine", "Bigger rigs. Longer roads.", 24.0f,
                                       TextAnchor::MiddleCenter, Vec4(0.25f, 0.28f, 0.34f, 1.0f));
    line->bestFit = true;
    line->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 22.0f}, {AdBannerView::width - 30.0f, 36.0f});
    Image* badge = UIFactory::CreateImage(c, "AdBannerBadge", "rounded", Vec4(1.0f, 0.78f, 0.10f, 1.0f));
    badge->type = ImageType::Sliced;
    badge->raycastTarget = false;
    badge->GetComponent<RectTransform>()->Place({0.0f, 1.0f}, {14.0f, -16.0f}, {54.0f, 32.0f});
    Text* ad = UIFactory::CreateText(&badge->transform(), "AdBannerBadgeText", "AD", 22.0f, TextAnchor::MiddleCenter,
                                     Vec4(0.08f, 0.10f, 0.16f, 1.0f));
    ad->bold = true;
    ad->GetComponent<RectTransform>()->Stretch();
    // Starts hidden; LateUpdate() shows it once the network reports a banner.
    card->gameObject().SetActive(false);
    return &card->gameObject();
}
}  // namespace

// Later calls return the same view. Without a running engine nothing is built and the result is
// null, so callers must check it.
AdBannerView* AdBannerView::Ensure() {
    if (view) return view.get();
    if (!Engine::Exists()) return nullptr;
    // Above the game's canvases, below the full-screen advert (1000).
    Canvas* canvas = UIFactory::CreateCanvas("AdBanner", 900);
    canvas->matchWidthOrHeight = 1.0f;
    DontDestroyOnLoad(&canvas->gameObject());
    auto* v = canvas->gameObject().AddComponent<AdBannerView>();
    v->picture = BannerPicture(&canvas->transform());
    view = v;
    // Runs once by hand so that a banner already showing appears without waiting for the next
    // update.
    v->LateUpdate();
    return v;
}

void AdBannerView::Refresh() {
    if (view) view->LateUpdate();
}

void AdBannerView::Place() {
    auto* rt = picture ? picture->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    Vec2 anchor{0.0f, 0.0f};
    switch (AdNetwork::BannerPlace()) {
        case BannerPosition::TopLeft: anchor = {0.0f, 1.0f}; break;
        case BannerPosition::Top: anchor = {0.5f, 1.0f}; break;
        case BannerPosition::TopRight: anchor = {1.0f, 1.0f}; break;
        case BannerPosition::BottomLeft: anchor = {0.0f, 0.0f}; break;
        case BannerPosition::Bottom: anchor = {0.5f, 0.0f}; break;
        case BannerPosition::BottomRight: anchor = {1.0f, 0.0f}; break;
    }
    // The margin points inward from the anchored edge: TopRight (1, 1) gives (-8, -8), and Bottom
    // (0.5, 0) gives (0, 8) because a centred axis needs none. The exact comparisons hold since
    // the anchors are assigned from these same literals.
    const Vec2 inset{anchor.x == 0.0f ? margin : anchor.x == 1.0f ? -margin : 0.0f,
                     anchor.y == 0.0f ? margin : -margin};
    rt->Place(anchor, inset, {width, height});
}

void AdBannerView::LateUpdate() {
    if (!picture) return;
    const bool shown = AdNetwork::BannerShowing();
    // Placed again on each update while shown, so a change of the network's banner position is
    // followed.
    if (shown) Place();
    // SetActive is called only on a change, not on each frame.
    if (picture->activeSelf() != shown) picture->SetActive(shown);
}

}  // namespace haulage
