/*
 * Awake builds the overlay once as a child canvas holding a tint and a particle image, with the
 * look supplied by the subclass through OverlayName, TintColor and Paint. OnEnable and OnDisable
 * then just switch the overlay object, and Update moves the particles by shifting the image's
 * texture window, so the texture is painted a single time.
 */
#include "packages/imagefx/ScreenEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"

namespace haulage {

// The multiplication wraps at 32 bits by design. The low bits of such a generator repeat quickly,
// so they are shifted out, leaving a 24-bit result.
std::uint32_t ScreenEffect::NextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

bool ScreenEffect::showing() const {
    const GameObject* o = overlay_.get();
    return o && o->activeInHierarchy();
}

void ScreenEffect::Awake() {
    if (!overlay_) Build();
    // Matches the overlay to the component's state at waking, so a disabled effect doesn't start
    // out visible.
    if (GameObject* o = overlay_.get()) o->SetActive(enabled() && gameObject().activeInHierarchy());
}

void ScreenEffect::Build() {
    GameObject* root = GameObject::Create(OverlayName(), &transform());
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->applySafeArea = false;
    auto fill = [](GameObject* o) {
        auto* rt = o->AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the rectangle over its whole
        // parent.
        rt->SetAnchors(Vec2(0.0f), Vec2(1.0f));
        rt->sizeDelta = Vec2(0.0f);
        rt->ignoreSafeArea = true;
        return rt;
    };
    GameObject* tint = GameObject::Create("Tint", &root->transform());
    fill(tint);
    auto* tintImage = tint->AddComponent<Image>();
    tintImage->color = TintColor();
    tintImage->raycastTarget = false;

    auto texture = std::make_unique<Texture2D>(256, 256, OverlayName());
    // Pixels are four bytes with alpha last, so this clears bytes 3, 7, 11 and so on.
    for (std::size_t i = 3; i < texture->rgba.size(); i += 4) texture->rgba[i] = 0;  // transparent
    // Needed because the texture window set in Update runs past the 0..1 range.
    texture->repeat = true;
    Paint(*texture);
    Texture2D* tex = Assets::Adopt(std::move(texture));
    GameObject* layer = GameObject::Create("Particles", &root->transform());
    fill(layer);
    auto* img = layer->AddComponent<Image>();
    img->texture = tex;
    img->raycastTarget = false;
    particles_ = img;
    overlay_ = root;
}

void ScreenEffect::OnEnable() {
    if (GameObject* o = overlay_.get()) o->SetActive(true);
}

void ScreenEffect::OnDisable() {
    if (GameObject* o = overlay_.get()) o->SetActive(false);
}

void ScreenEffect::Update() {
    Image* img = particles_.get();
    if (!img) return;
    float dt = Time::deltaTime;
    offset_ += scrollSpeed * dt;
    // A whole repeat looks the same, so wrapping is invisible and keeps the offset from growing
    // until it loses precision.
    offset_.x = Mathf::Repeat(offset_.x, 1.0f);
    offset_.y = Mathf::Repeat(offset_.y, 1.0f);
    // Widening the horizontal range by the aspect keeps the particles unstretched: at 1920x1080
    // with tiles 2, about 3.56 repeats go across and 2 down.
    float aspect = UIScreen::height() > 0 ? float(UIScreen::width()) / float(UIScreen::height()) : 1.0f;
    Vec2 o = offset_ + Sway(Time::time);
    // v grows downwards in a texture: subtracting moves the particles down the screen.
    img->uvRect = Vec4(o.x, -o.y, o.x + tiles * aspect, -o.y + tiles);
}

}  // namespace haulage
