#pragma once
// The career HUD's look and the small builders its pieces share (CareerHud_*.cpp).
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

#include <memory>
#include <string>
#include <string_view>

namespace haulage {

class GameManager;
class GameplayUIHandler;
struct CareerHudParts;

namespace career_hud {

// --- Look ----------------------------------------------------------------------------------
inline const Vec4 kWhite{1.0f};
inline const Vec4 kInk{0.04f, 0.05f, 0.08f, 0.78f};     // HUD plates
inline const Vec4 kCard{0.08f, 0.10f, 0.15f, 1.0f};     // panel cards: opaque, nothing shows through
inline const Vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};         // behind a panel
inline const Vec4 kKey{0.10f, 0.12f, 0.16f, 0.82f};     // round HUD buttons
inline const Vec4 kGo{0.20f, 0.72f, 0.28f, 1.0f};
inline const Vec4 kBack{0.32f, 0.36f, 0.44f, 1.0f};
inline const Vec4 kBlue{0.12f, 0.50f, 0.92f, 1.0f};
inline const Vec4 kOrange{1.0f, 0.62f, 0.10f, 1.0f};
inline const Vec4 kRed{0.86f, 0.18f, 0.14f, 1.0f};
inline const Vec4 kGold{1.0f, 0.82f, 0.20f, 1.0f};
inline const Vec4 kLit{1.0f, 0.80f, 0.10f, 1.0f};       // a lit lamp on a button
inline const Vec4 kMuted{0.72f, 0.77f, 0.84f, 1.0f};

inline constexpr float kKeySize = 104.0f;  // round HUD buttons
inline constexpr float kMargin = 28.0f;    // from the safe area's edges

inline RectTransform* RT(Component* c) { return c->GetComponent<RectTransform>(); }
inline RectTransform* RT(GameObject* o) { return o->GetComponent<RectTransform>(); }
inline Transform* T(Component* c) { return &c->transform(); }
inline Transform* T(GameObject* o) { return &o->transform(); }

// A picture that lets touches through.
inline Image* Pic(Transform* parent, std::string name, std::string_view sprite, Vec4 color, Vec2 anchor, Vec2 pos,
                  Vec2 size) {
    Image* i = UIFactory::CreateImage(parent, std::move(name), sprite, color);
    i->raycastTarget = false;
    RT(i)->Place(anchor, pos, size);
    return i;
}
// A rounded plate (sliced) that lets touches through.
inline Image* Plate(Transform* parent, std::string name, Vec4 color, Vec2 anchor, Vec2 pos, Vec2 size,
                    std::string_view sprite = "rounded") {
    Image* i = Pic(parent, std::move(name), sprite, color, anchor, pos, size);
    i->type = ImageType::Sliced;
    i->preserveAspect = false;
    return i;
}

inline Text* Label(Transform* parent, std::string name, std::string text, float size, Vec2 anchor, Vec2 pos, Vec2 box,
                   Vec4 color = kWhite, TextAnchor align = TextAnchor::MiddleCenter, bool bold = true) {
    Text* t = UIFactory::CreateText(parent, std::move(name), std::move(text), size, align, color);
    t->bold = bold;
    t->shadow = true;
    RT(t)->Place(anchor, pos, box);
    return t;
}

inline Button* TextButton(Transform* parent, std::string name, std::string label, Vec4 color, Vec2 anchor, Vec2 pos,
                          Vec2 size = {340.0f, 116.0f}) {
    Button* b = UIFactory::CreateButton(parent, std::move(name), std::move(label), color, size);
    RT(b)->Place(anchor, pos, size);
    return b;
}
inline Button* RoundButton(Transform* parent, std::string name, std::string_view icon, Vec2 anchor, Vec2 pos,
                           float d = kKeySize, Vec4 color = kKey) {
    Button* b = UIFactory::CreateIconButton(parent, std::move(name), icon, color, d);
    RT(b)->Place(anchor, pos, {d, d});
    return b;
}
// A round button with a short word for an icon (for controls the atlas has no picture of).
inline Button* WordButton(Transform* parent, std::string name, std::string word, Vec2 anchor, Vec2 pos,
                          float d = kKeySize, Vec4 color = kKey) {
    Button* b = RoundButton(parent, std::move(name), "white", anchor, pos, d, color);
    if (Transform* icon = T(b)->Find("Icon")) icon->gameObject().SetActive(false);
    Text* t = UIFactory::CreateText(T(b), "Word", std::move(word), d * 0.24f);
    t->bold = true;
    t->shadow = true;
    t->wrap = false;
    t->bestFit = true;
    t->bestFitMinSize = 12.0f;
    RT(t)->Stretch(d * 0.1f, d * 0.1f, d * 0.1f, d * 0.1f);
    return b;
}
// A caption under a round button (inside its rectangle's width, below it).
inline Text* Caption(Button* b, std::string text) {
    Text* t = UIFactory::CreateText(T(b), "Caption", std::move(text), 20.0f, TextAnchor::MiddleCenter, kMuted);
    t->bold = true;
    t->shadow = true;
    RT(t)->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    RT(t)->pivot = {0.5f, 1.0f};
    RT(t)->anchoredPosition = {0.0f, -2.0f};
    RT(t)->sizeDelta = {140.0f, 26.0f};
    return t;
}
// A lamp ring over a round button, hidden: shown while the button's function is on.
inline GameObject* Lamp(Button* b, std::string name) {
    Image* ring = UIFactory::CreateImage(T(b), std::move(name), "ring", kLit);
    ring->raycastTarget = false;
    ring->preserveAspect = false;
    RT(ring)->Stretch(-6.0f, -6.0f, -6.0f, -6.0f);
    ring->gameObject().SetActive(false);
    return &ring->gameObject();
}

// A full-screen dimmed layer (touches go through it to the buttons on it only).
inline Image* Screen(Transform* canvas, std::string name, Vec4 color = kDim) {
    Image* p = UIFactory::CreatePanel(canvas, std::move(name), color, "white");
    p->raycastTarget = false;
    RT(p)->ignoreSafeArea = true;
    RT(p)->Stretch();
    return p;
}
// A card in the middle of its parent with a title on top.
inline Image* Card(Transform* parent, std::string name, Vec2 size, Vec2 pos = {0.0f, 0.0f}) {
    Image* c = UIFactory::CreatePanel(parent, std::move(name), kCard);
    c->raycastTarget = false;
    RT(c)->Place({0.5f, 0.5f}, pos, size);
    return c;
}

// A rectangle's anchored position (the UI moves by it, not by its transform).
inline void SetAnchored(GameObject& o, const Vec2& p) {
    if (auto* r = o.GetComponent<RectTransform>()) r->anchoredPosition = p;
}
// The colour alpha of every graphic on an object.
inline void SetAlpha(GameObject& o, const float& a) {
    if (auto* g = o.GetComponent<Image>()) g->color.a = a;
    if (auto* g = o.GetComponent<Text>()) g->color.a = a;
}

inline AudioSource* Sound(GameObject* host, std::shared_ptr<AudioClip> clip, float volume = 1.0f, bool loop = false) {
    auto* s = host->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = false;
    s->loop = loop;
    s->volume = volume;
    return s;
}

// The pieces, one file each.
void BuildDrivingHud(GameManager& gm, GameplayUIHandler& hud, CareerHudParts& parts);
void BuildMissionPanels(GameManager& gm, GameplayUIHandler& hud, CareerHudParts& parts);
void BuildFuelUi(GameManager& gm, CareerHudParts& parts);
void BuildResults(GameManager& gm, GameplayUIHandler& hud, CareerHudParts& parts);
void BuildMachinePanels(GameManager& gm, GameplayUIHandler& hud, CareerHudParts& parts);

}  // namespace career_hud
}  // namespace haulage
